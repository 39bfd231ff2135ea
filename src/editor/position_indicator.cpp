/*
 * Shows the cursor's line and column, counted from 1, and a modified mark on a one-row strip.
 * showPosition stores both values and redraws only on a change, and draw uses a different fill and
 * colour while the view is being dragged.
 */
#include "editor/position_indicator.h"

#include <cstdio>
#include <cstring>

namespace xot {

PositionIndicator::PositionIndicator(const Rect& bounds) : View(bounds) {
  growMode = kGfGrowLoY | kGfGrowHiY;
}

void PositionIndicator::draw() {
  const bool dragging = state & kSfDragging;
  const uint8_t colour = mapColor(dragging ? 2 : 1);
  DrawBuffer b(size.x);
  b.moveChar(0, dragging ? 196 : 205, colour, size.x);
  if (showModified) b.putChar(0, 15);
  char text[32];
  std::snprintf(text, sizeof text, " %d:%d ", position.y + 1, position.x + 1);
  const int colon = static_cast<int>(std::strchr(text, ':') - text) + 1;
  // colon is the index of ':' plus one, so the colon always lands in column 7: " 12:5 " gives
  // colon 4, so the text starts at column 4.
  b.moveStr(8 - colon, text, colour);
  writeLine(0, 0, size.x, 1, b);
}

Palette PositionIndicator::getPalette() const {
  return "\x02\x03";
}

void PositionIndicator::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState == kSfDragging) drawView();
}

void PositionIndicator::showPosition(Point aPosition, bool modified) {
  if (position == aPosition && showModified == modified) return;
  position = aPosition;
  showModified = modified;
  drawView();
}

}  // namespace xot
