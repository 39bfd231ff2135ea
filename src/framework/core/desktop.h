#pragma once
// Desktop: the group that holds the windows over a background pattern, and arranges them.

#include "framework/core/group.h"

namespace xot {

// The desktop's pattern: the whole view filled with one character in colour 1.
class Background : public View {
 public:
  Background(const Rect& bounds, uint8_t pattern);
  explicit Background(StreamTag);
  void draw() override;
  Palette getPalette() const override;  // application entry 1
  uint16_t streamType() const override;

  uint8_t pattern = 0xB0;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  void handleEvent(Event& event) override;  // kCmNext, kCmPrev
  // Arrange the visible tileable windows within r (our coordinates).
  void tile(const Rect& r);
  void cascade(const Rect& r);
  // True when some subview is visible and tileable: something to arrange.
  bool hasTileable() const;

  Background* background = nullptr;
};

}  // namespace xot
