#pragma once
// NumberedEditWindow: an editor window that Tile and Cascade arrange and whose number goes
// back to the application's pool when it is destroyed. It is stored in the desktop file
// under its own registration number; a loaded one takes its stored number when that is
// free, else the lowest free one, else none.

#include <string_view>

#include "editor/editor_window.h"

namespace xot {

constexpr uint16_t kStreamNumberedEditWindow = 75;

class NumberedEditWindow : public EditorWindow {
 public:
  // A fileName whose full name is too long is refused by its editor (never cut).
  NumberedEditWindow(const Rect& bounds, std::string_view fileName, int16_t aNumber);
  explicit NumberedEditWindow(StreamTag tag);
  ~NumberedEditWindow() override;

  uint16_t streamType() const override { return kStreamNumberedEditWindow; }
  void load(ObjectStream& s) override;
};

void registerNumberedWindowType();

}  // namespace xot
