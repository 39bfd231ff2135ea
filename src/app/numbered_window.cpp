#include "app/numbered_window.h"

#include "app/commands.h"

namespace xot {

NumberedEditWindow::NumberedEditWindow(const Rect& bounds, std::string_view fileName,
                                       int16_t aNumber)
    : EditorWindow(bounds, fileName.substr(0, kMaxPathLength), aNumber) {
  options |= kOfTileable;
}

NumberedEditWindow::~NumberedEditWindow() {
  if (number != 0) returnWindowNumber(number);
}

}  // namespace xot
