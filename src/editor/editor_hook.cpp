/*
 * Defines the replaceable dialog function, starting as a stub that ignores its arguments and
 * answers kCmCancel.
 */
#include "editor/editor_hook.h"

#include "framework/core/event.h"

namespace xot {

uint16_t defaultEditorDialog(uint16_t code, void* info, uint32_t value) {
  (void)code;
  (void)info;
  (void)value;
  return kCmCancel;
}

EditorDialogFunc editorDialogHook = defaultEditorDialog;

}  // namespace xot
