#pragma once
// NumberedEditWindow: an editor window that Tile and Cascade arrange and whose number goes
// back to the application's pool when it is destroyed.

#include <string_view>

#include "editor/editor_window.h"

namespace xot {

class NumberedEditWindow : public EditorWindow {
 public:
  // fileName is cut to 79 characters.
  NumberedEditWindow(const Rect& bounds, std::string_view fileName, int16_t aNumber);
  ~NumberedEditWindow() override;
};

}  // namespace xot
