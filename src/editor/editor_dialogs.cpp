#include "editor/editor_dialogs.h"

namespace xot {

namespace {
EditorDialogs* installed = nullptr;
}  // namespace

EditorDialogs& editorDialogs() {
  static EditorDialogs silent;
  return installed != nullptr ? *installed : silent;
}

EditorDialogs* setEditorDialogs(EditorDialogs* dialogs) {
  EditorDialogs* previous = installed;
  installed = dialogs;
  return previous;
}

}  // namespace xot
