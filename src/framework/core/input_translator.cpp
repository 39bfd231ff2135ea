/*
 * Converts backend input records into framework events appended to the caller's queue. Keys and
 * pastes pass straight through. Mouse records update the held-button mask, last position and shift
 * state, which tick later reuses to emit auto-repeat events. Each press is compared with the
 * remembered previous press to mark double clicks. Callers translate records and call tick with
 * the same clock, and msToNextRepeat tells a waiting loop how long it may sleep.
 */
#include "framework/core/input_translator.h"

#include <algorithm>

namespace xot {

int InputTranslator::doubleDelay = 8;
bool InputTranslator::mouseReverse = false;

namespace {

// Exchanges only the left and right bits and keeps the others: with left alone held, the result
// has right alone.
uint8_t swapped(uint8_t buttons) {
  uint8_t left = buttons & kButtonLeft;
  uint8_t right = buttons & kButtonRight;
  buttons &= ~(kButtonLeft | kButtonRight);
  if (left) buttons |= kButtonRight;
  if (right) buttons |= kButtonLeft;
  return buttons;
}

}  // namespace

void InputTranslator::translate(const InputEvent& in, int64_t nowMs, std::deque<Event>& out) {
  Event e;
  switch (in.kind) {
    case InputKind::Key:
      e.what = kEvKeyDown;
      e.keyDown.keyCode = in.keyCode;
      e.keyDown.shiftState = in.shiftState;
      e.keyDown.codePoint = in.codePoint;
      out.push_back(e);
      return;
    case InputKind::Paste:
      e.what = kEvPaste;
      e.text = in.text;
      out.push_back(e);
      return;
    case InputKind::None:
      return;
    case InputKind::Mouse:
      break;
  }
  const uint8_t held = mouseReverse ? swapped(in.buttons) : in.buttons;
  e.mouse.where = {in.x, in.y};
  e.mouse.shiftState = in.shiftState;
  e.mouse.buttons = held;
  where_ = e.mouse.where;
  shift_ = in.shiftState;
  switch (in.action) {
    case MouseAction::Press: {
      // Only the buttons that went down with this record: with right already held and now left
      // plus right, pressed is left.
      const uint8_t pressed = held & ~buttons_;
      e.what = kEvMouseDown;
      // A double click needs the same newly pressed buttons on the same cell, within doubleDelay
      // ticks; at the default 8 that is under 440 ms.
      if (haveLastDown_ && pressed == lastDownButtons_ && e.mouse.where == lastDownWhere_ &&
          nowMs - lastDownTime_ < static_cast<int64_t>(doubleDelay) * kTickMs) {
        e.mouse.eventFlags = kMeDoubleClick;
        haveLastDown_ = false;  // a third click starts over
      } else {
        haveLastDown_ = true;
        lastDownButtons_ = pressed;
        lastDownWhere_ = e.mouse.where;
        lastDownTime_ = nowMs;
      }
      buttons_ = held;
      // Auto-repeat begins 400 ms after the press; tick then spaces repeats by 100 ms.
      nextRepeat_ = nowMs + kRepeatDelayMs;
      break;
    }
    case MouseAction::Release:
      e.what = kEvMouseUp;
      buttons_ = held;
      break;
    case MouseAction::Move:
      e.what = kEvMouseMove;
      e.mouse.eventFlags = kMeMouseMoved;
      buttons_ = held;
      break;
    case MouseAction::WheelUp:
    case MouseAction::WheelDown:
      e.what = kEvMouseWheel;
      // The wheel reports the buttons held from earlier records and leaves buttons_ as it was.
      e.mouse.buttons = buttons_;
      e.mouse.eventFlags = in.action == MouseAction::WheelUp ? kMeWheelUp : kMeWheelDown;
      break;
  }
  out.push_back(e);
}

void InputTranslator::tick(int64_t nowMs, std::deque<Event>& out) {
  if (buttons_ == 0) return;
  // After a long pause only one repeat is due: the holder sees a steady rate, not a burst.
  if (nowMs >= nextRepeat_) {
    Event e;
    e.what = kEvMouseAuto;
    e.mouse.where = where_;
    e.mouse.buttons = buttons_;
    e.mouse.shiftState = shift_;
    out.push_back(e);
    nextRepeat_ += kRepeatIntervalMs;
    // Example: nextRepeat_ 1000 and now 1350 gives one event; 1100 is already past, so the next is
    // due at 1450.
    if (nextRepeat_ <= nowMs) nextRepeat_ = nowMs + kRepeatIntervalMs;
  }
}

int InputTranslator::msToNextRepeat(int64_t nowMs) const {
  if (buttons_ == 0) return -1;
  // An overdue repeat gives 0, so a wait does not block.
  return static_cast<int>(std::max<int64_t>(0, nextRepeat_ - nowMs));
}

}  // namespace xot
