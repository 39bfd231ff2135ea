/*
 * Keeps one installed, unowned EditorDialogs pointer: editorDialogHook returns it, or a static
 * silent instance while it is null, and setEditorDialogHook swaps it.
 */
#include "editor/editor_dialogs.h"

namespace xot {

namespace {
EditorDialogs* installed = nullptr;
}  // namespace

EditorDialogs& defaultEditorDialog() {
  static EditorDialogs silent;
  return silent;
}

EditorDialogs& editorDialogHook() {
  return installed != nullptr ? *installed : defaultEditorDialog();
}

EditorDialogs* setEditorDialogHook(EditorDialogs* dialogs) {
  EditorDialogs* previous = installed;
  installed = dialogs;
  return previous;
}

}  // namespace xot
