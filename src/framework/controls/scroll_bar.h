#pragma once
// ScrollBar: a value between min and max shown as an indicator on a bar with two arrows.
// Changes are broadcast to the owner (kCmScrollBarChanged, infoPtr = the bar).

#include "framework/core/view.h"

namespace xot {

class ScrollBar : public View {
 public:
  // Vertical when the bounds are one column wide, else horizontal.
  explicit ScrollBar(const Rect& bounds);
  explicit ScrollBar(StreamTag);

  void draw() override;
  Palette getPalette() const override;  // page area, arrows, indicator -> window 4, 5, 5
  void handleEvent(Event& event) override;
  virtual void scrollDraw();  // tells the owner that the value changed
  // How much a part moves the value (arrows by arStep, page areas by pgStep).
  virtual int scrollStep(int part);

  void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
  void setRange(int aMin, int aMax);
  void setStep(int aPgStep, int aArStep);
  void setValue(int aValue);
  bool vertical() const { return size.x == 1; }

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  // Parts of the bar under the mouse.
  static constexpr int kPartArrowDec = 0;
  static constexpr int kPartArrowInc = 1;
  static constexpr int kPartPageDec = 2;
  static constexpr int kPartPageInc = 3;
  static constexpr int kPartIndicator = 4;
  static constexpr int kPartNone = -1;

  int value = 0;
  int minVal = 0;
  int maxVal = 0;
  int pgStep = 1;
  int arStep = 1;

 private:
  int length() const { return vertical() ? size.y : size.x; }
  int indicatorPos() const;  // 1 .. length-2
  int partAt(Point local) const;
};

}  // namespace xot
