/*
 * Shows part of a larger area whose top-left visible cell is delta, and keeps delta equal to its
 * scroll bars' values. A bar broadcasts a change, and handleEvent passes it to scrollDraw, which
 * copies the values into delta and redraws. setLimit sets each bar's range to 0..limit-size, so
 * the area's far edge can be scrolled to but not past. An axis without a bar keeps its own delta,
 * which scrollTo clamps directly.
 */
#include "framework/controls/scroller.h"

#include <algorithm>

#include "framework/controls/scroll_bar.h"

namespace xot {

Scroller::Scroller(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar)
    : View(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
  options |= kOfSelectable;
  eventMask |= kEvBroadcast;
}

Scroller::Scroller(StreamTag tag) : View(tag) {}

Palette Scroller::getPalette() const {
  return Palette("\x06\x07", 2);
}

void Scroller::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEvBroadcast && event.message.command == kCmScrollBarChanged &&
      event.message.infoPtr != nullptr &&
      (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
    scrollDraw();
  }
}

void Scroller::scrollDraw() {
  Point d{hScrollBar != nullptr ? hScrollBar->value : delta.x,
          vScrollBar != nullptr ? vScrollBar->value : delta.y};
  if (d != delta) {
    delta = d;
    drawView();
  }
}

void Scroller::scrollTo(int x, int y) {
  if (hScrollBar != nullptr) hScrollBar->setValue(x);
  // setValue clamps and broadcasts, and delta is then read back from the bar: for example, limit
  // 100, width 20 and x=95 give 80.
  if (vScrollBar != nullptr) vScrollBar->setValue(y);
  Point d{
      hScrollBar != nullptr ? hScrollBar->value : std::clamp(x, 0, std::max(0, limit.x - size.x)),
      vScrollBar != nullptr ? vScrollBar->value : std::clamp(y, 0, std::max(0, limit.y - size.y))};
  if (d != delta) {
    delta = d;
    drawView();
  }
}

void Scroller::setLimit(int x, int y) {
  limit = {x, y};
  if (hScrollBar != nullptr) {
    // The page step is one less than the visible width, so one column stays in view after paging.
    hScrollBar->setParams(hScrollBar->value, 0, std::max(0, x - size.x), std::max(1, size.x - 1),
                          1);
  }
  if (vScrollBar != nullptr) {
    vScrollBar->setParams(vScrollBar->value, 0, std::max(0, y - size.y), std::max(1, size.y - 1),
                          1);
  }
  scrollDraw();
}

void Scroller::changeBounds(const Rect& bounds) {
  origin = bounds.a;
  size = bounds.b - bounds.a;
  // The bars' maxima depend on size, so they are recomputed for the new bounds.
  setLimit(limit.x, limit.y);
  drawView();
}

void Scroller::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (kSfActive | kSfSelected)) {
    const bool show = getState(kSfActive | kSfSelected);
    for (ScrollBar* bar : {hScrollBar, vScrollBar}) {
      if (bar == nullptr) continue;
      if (show) {
        bar->show();
      } else {
        bar->hide();
      }
    }
  }
}

}  // namespace xot
