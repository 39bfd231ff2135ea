#pragma once
// Scroller: a view onto a larger area, scrolled by its two scroll bars (either may be null).
// delta is the area's cell shown at the view's top-left corner; limit is the area's size.

#include "framework/core/view.h"

namespace xot {

class ScrollBar;

class Scroller : public View {
 public:
  Scroller(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar);
  explicit Scroller(StreamTag);

  void handleEvent(Event& event) override;  // follows its bars' changes
  void changeBounds(const Rect& bounds) override;
  void setState(uint16_t aState, bool enable) override;  // bars shown while active and selected
  Palette getPalette() const override;                   // normal, selected -> window 6, 7

  virtual void scrollDraw();  // takes delta from the bars and redraws when it moved
  void scrollTo(int x, int y);
  void setLimit(int x, int y);

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  ScrollBar* hScrollBar = nullptr;
  ScrollBar* vScrollBar = nullptr;
  Point delta;
  Point limit;
};

}  // namespace xot
