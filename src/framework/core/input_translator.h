#pragma once
// Turns the backend's input into framework events: key codes, mouse presses with double
// clicks, releases, moves, auto-repeat while a button is held, the wheel and pastes. Time
// is passed in (milliseconds of a steady clock), so tests need no sleeping.

#include <cstdint>
#include <deque>

#include "framework/core/event.h"
#include "system/input.h"

namespace xot {

class InputTranslator {
 public:
  // The mouse layer's settings, shared by the whole program.
  static int doubleDelay;    // double-click interval in ticks of kTickMs (8 at start)
  static bool mouseReverse;  // swaps the left and right buttons
  static constexpr int kTickMs = 55;
  static constexpr int kRepeatDelayMs = 400;
  static constexpr int kRepeatIntervalMs = 100;

  void translate(const InputEvent& in, int64_t nowMs, std::deque<Event>& out);
  // Appends the auto-repeat events due by nowMs while a button is held.
  void tick(int64_t nowMs, std::deque<Event>& out);
  // Milliseconds until the next auto-repeat is due, or -1 while no button is held.
  int msToNextRepeat(int64_t nowMs) const;
  uint8_t buttons() const { return buttons_; }

 private:
  uint8_t buttons_ = 0;
  uint8_t shift_ = 0;
  Point where_;
  int64_t nextRepeat_ = 0;
  // The last press that could start a double click.
  bool haveLastDown_ = false;
  uint8_t lastDownButtons_ = 0;
  Point lastDownWhere_;
  int64_t lastDownTime_ = 0;
};

}  // namespace xot
