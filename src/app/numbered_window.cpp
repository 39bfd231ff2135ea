#include "app/numbered_window.h"

#include "app/commands.h"
#include "framework/streams/object_stream.h"

namespace xot {

NumberedEditWindow::NumberedEditWindow(const Rect& bounds, std::string_view fileName,
                                       int16_t aNumber)
    : EditorWindow(bounds, fileName, aNumber) {
  options |= kOfTileable;
}

NumberedEditWindow::NumberedEditWindow(StreamTag tag) : EditorWindow(tag) {}

NumberedEditWindow::~NumberedEditWindow() {
  if (number != 0) returnWindowNumber(number);
}

void NumberedEditWindow::load(ObjectStream& s) {
  EditorWindow::load(s);
  // The stored number is only a wish: the window holds a number only once the pool gave it.
  const int16_t stored = number;
  number = 0;
  if (s.ok() && windowNumberPool != nullptr) number = windowNumberPool->take(stored);
  options |= kOfTileable;
}

void registerNumberedWindowType() {
  registerType(kStreamNumberedEditWindow,
               [] { return std::make_unique<NumberedEditWindow>(StreamTag{}); });
}

}  // namespace xot
