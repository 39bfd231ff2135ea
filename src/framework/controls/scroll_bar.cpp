/*
 * Keeps an integer value within minVal..maxVal, shown as an indicator cell between two arrow
 * cells. Every change goes through setParams, which clamps the value and redraws. When the value
 * moves, setParams calls scrollDraw, which broadcasts kCmScrollBarChanged to the owner. Mouse
 * clicks and drags, the wheel and keys are all turned into setValue calls. The indicator cell and
 * the value are converted into each other by proportional arithmetic with rounding.
 */
#include "framework/controls/scroll_bar.h"

#include <algorithm>

#include "framework/core/group.h"
#include "system/cp437.h"
#include "system/keys.h"

namespace xot {

namespace {

constexpr uint8_t kPageColor = 1;
constexpr uint8_t kArrowColor = 2;
constexpr uint8_t kIndicatorColor = 3;
constexpr uint8_t kPageChar = 0xB1;
constexpr uint8_t kIndicatorChar = 0xFE;
// One wheel notch moves the value by three arrow steps.
constexpr int kWheelLines = 3;

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  // A vertical bar follows the owner's right edge and lengthens downward; a horizontal one follows
  // the bottom edge and lengthens to the right.
  growMode =
      vertical() ? (kGfGrowLoX | kGfGrowHiX | kGfGrowHiY) : (kGfGrowLoY | kGfGrowHiX | kGfGrowHiY);
  eventMask |= kEvMouseWheel;
}

ScrollBar::ScrollBar(StreamTag tag) : View(tag) {
  eventMask |= kEvMouseWheel;
}

Palette ScrollBar::getPalette() const {
  return Palette("\x04\x05\x05", 3);
}

int ScrollBar::indicatorPos() const {
  int range = maxVal - minVal;
  // The track holds track+1 indicator positions, cells 1 to length-2. For example, length 12 gives
  // track 9; with range 0..99 and value 50, (450 + 49) / 99 = 5, so the indicator is at cell 6.
  int track = length() - 3;
  // With an empty range or no room, the indicator sits on cell 1.
  if (range <= 0 || track <= 0) return 1;
  return static_cast<int>((static_cast<long>(value - minVal) * track + range / 2) / range) + 1;
}

void ScrollBar::draw() {
  DrawBuffer b(length());
  const int n = b.width();
  b.moveChar(0, kPageChar, mapColor(kPageColor), n);
  const uint8_t arrows = mapColor(kArrowColor);
  b.moveChar(0, vertical() ? kTriangleUp : kTriangleLeft, arrows, 1);
  b.moveChar(n - 1, vertical() ? kTriangleDown : kTriangleRight, arrows, 1);
  // With fewer than 3 cells the indicator is not drawn, so the arrows stay visible.
  if (n >= 3) b.moveChar(indicatorPos(), kIndicatorChar, mapColor(kIndicatorColor), 1);
  if (vertical()) {
    // A vertical bar writes one cell per row.
    for (int y = 0; y < n; ++y) writeCells(0, y, b.data() + y, 1);
  } else {
    writeCells(0, 0, b.data(), n);
  }
}

int ScrollBar::partAt(Point local) const {
  if (!getExtent().contains(local)) return kPartNone;
  const int along = vertical() ? local.y : local.x;
  const int n = length();
  if (along == 0) return kPartArrowDec;
  if (along == n - 1) return kPartArrowInc;
  const int pos = indicatorPos();
  if (along == pos) return kPartIndicator;
  return along < pos ? kPartPageDec : kPartPageInc;
}

int ScrollBar::scrollStep(int part) {
  switch (part) {
    case kPartArrowDec:
      return -arStep;
    case kPartArrowInc:
      return arStep;
    case kPartPageDec:
      return -pgStep;
    case kPartPageInc:
      return pgStep;
    default:
      return 0;
  }
}

void ScrollBar::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case kEvMouseDown: {
      // The owner is told about the click before any tracking begins.
      message(owner(), kEvBroadcast, kCmScrollBarClicked, this);
      const int part = partAt(makeLocal(event.mouse.where));
      if (part == kPartIndicator) {
        const int track = length() - 3;
        do {
          Point p = makeLocal(event.mouse.where);
          // The inverse of indicatorPos: with length 12 and range 0..99, dragging to cell 6 gives
          // (5 * 99 + 4) / 9 = 55.
          int along = std::clamp(vertical() ? p.y : p.x, 1, std::max(1, length() - 2));
          if (track > 0) {
            long range = maxVal - minVal;
            setValue(minVal + static_cast<int>(((along - 1) * range + track / 2) / track));
          }
        } while (mouseEvent(event, kEvMouseMove));
      } else if (part != kPartNone) {
        do {
          // The action repeats only while the mouse stays on the same part, so a page click stops
          // once the indicator reaches the mouse.
          if (partAt(makeLocal(event.mouse.where)) == part) setValue(value + scrollStep(part));
        } while (mouseEvent(event, kEvMouseAuto));
      }
      clearEvent(event);
      break;
    }
    case kEvMouseWheel: {
      int step = kWheelLines * std::max(1, arStep);
      if (event.mouse.eventFlags & kMeWheelUp) setValue(value - step);
      if (event.mouse.eventFlags & kMeWheelDown) setValue(value + step);
      clearEvent(event);
      break;
    }
    case kEvKeyDown: {
      // A hidden bar ignores keys, and unlisted keys return without clearing the event.
      if (!(state & kSfVisible)) break;
      int wanted = value;
      const uint16_t key = event.keyDown.keyCode;
      if (vertical()) {
        switch (key) {
          case kKeyUp:
            wanted += scrollStep(kPartArrowDec);
            break;
          case kKeyDown:
            wanted += scrollStep(kPartArrowInc);
            break;
          case kKeyPgUp:
            wanted += scrollStep(kPartPageDec);
            break;
          case kKeyPgDn:
            wanted += scrollStep(kPartPageInc);
            break;
          case kKeyCtrlPgUp:
            wanted = minVal;
            break;
          case kKeyCtrlPgDn:
            wanted = maxVal;
            break;
          default:
            return;
        }
      } else {
        switch (key) {
          case kKeyLeft:
            wanted += scrollStep(kPartArrowDec);
            break;
          case kKeyRight:
            wanted += scrollStep(kPartArrowInc);
            break;
          case kKeyCtrlLeft:
            wanted += scrollStep(kPartPageDec);
            break;
          case kKeyCtrlRight:
            wanted += scrollStep(kPartPageInc);
            break;
          case kKeyHome:
            wanted = minVal;
            break;
          case kKeyEnd:
            wanted = maxVal;
            break;
          default:
            return;
        }
      }
      // setValue clamps the result, so stepping past either end stops at the limit.
      setValue(wanted);
      clearEvent(event);
      break;
    }
  }
}

void ScrollBar::scrollDraw() {
  message(owner(), kEvBroadcast, kCmScrollBarChanged, this);
}

void ScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
  // An inverted range collapses to one value: min 0 and max -1 become 0..0, with value 0.
  aMax = std::max(aMax, aMin);
  aValue = std::clamp(aValue, aMin, aMax);
  const int old = value;
  const bool changed = aValue != value || aMin != minVal || aMax != maxVal;
  value = aValue;
  minVal = aMin;
  maxVal = aMax;
  pgStep = aPgStep;
  arStep = aArStep;
  // Changing only the steps neither redraws nor broadcasts, and a range change alone redraws
  // without broadcasting.
  if (changed) drawView();
  if (old != value) scrollDraw();
}

void ScrollBar::setRange(int aMin, int aMax) {
  setParams(value, aMin, aMax, pgStep, arStep);
}

void ScrollBar::setStep(int aPgStep, int aArStep) {
  setParams(value, minVal, maxVal, aPgStep, aArStep);
}

void ScrollBar::setValue(int aValue) {
  setParams(aValue, minVal, maxVal, pgStep, arStep);
}

}  // namespace xot
