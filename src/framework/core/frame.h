#pragma once
// Frame: the border of a window with its title, number, close and zoom icons and resize
// corner. It passes mouse actions on the border to its window.

#include "framework/core/view.h"

namespace xot {

class Window;

// Colour indexes of the frame, which has no palette of its own (the window's 1-3).
constexpr uint8_t kFramePassive = 1;
constexpr uint8_t kFrameActive = 2;
constexpr uint8_t kFrameIcons = 3;

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);
  explicit Frame(StreamTag);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  uint16_t streamType() const override;

 private:
  Window* window() const;
  // Tracks the mouse over an icon from x to x+2 of the top row; true when released on it.
  bool trackIcon(Event& event, int x);
};

}  // namespace xot
