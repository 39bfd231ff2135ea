#pragma once
// ClockView: the time of day (hh:mm:ss) on one line, redrawn when the seconds change.

#include <cstdint>
#include <string>

#include "framework/core/view.h"

namespace xot {

class ClockView : public View {
 public:
  static constexpr size_t kMaxTimeText = 10;

  explicit ClockView(const Rect& bounds);

  void draw() override;
  // Hour, minute and second in two digits each (more when larger), separated by colons.
  virtual std::string formatTime(uint16_t hour, uint16_t minute, uint16_t second);
  // Reads the system time and redraws when the seconds value moved on by refreshSeconds.
  virtual void update();

  uint8_t refreshSeconds = 1;
  uint16_t lastHour = 0xFFFF;
  uint16_t lastMinute = 0xFFFF;
  uint16_t lastSecond = 0xFFFF;
  std::string timeText;  // at most kMaxTimeText characters; empty before the first display
};

}  // namespace xot
