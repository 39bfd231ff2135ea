#pragma once
// PositionIndicator: the cursor's line and column and the modified mark, in a window frame.

#include "framework/core/view.h"

namespace xot {

class PositionIndicator : public View {
 public:
  explicit PositionIndicator(const Rect& bounds);
  explicit PositionIndicator(StreamTag tag) : View(tag) {}

  void draw() override;
  Palette getPalette() const override;
  void setState(uint16_t aState, bool enable) override;
  // Records the position (column, line from 0) and the mark; redraws when either changed.
  void showPosition(Point aPosition, bool modified);

  uint16_t streamType() const override;  // its record is the plain view's

  Point position;
  bool showModified = false;
};

}  // namespace xot
