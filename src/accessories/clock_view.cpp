/*
 * Shows the time of day on one line. update is polled and reads the host clock; only when the
 * seconds have moved on by refreshSeconds does it store the new time, format it and redraw. draw
 * paints the stored text.
 */
#include "accessories/clock_view.h"

#include <cstdio>

#include "system/host.h"

namespace xot {

ClockView::ClockView(const Rect& bounds) : View(bounds) {}

void ClockView::draw() {
  DrawBuffer b(size.x);
  uint8_t color = mapColor(2);
  b.moveChar(0, ' ', color, size.x);
  b.moveStr(0, timeText, color);
  writeLine(0, 0, size.x, 1, b);
}

std::string ClockView::formatTime(uint16_t hour, uint16_t minute, uint16_t second) {
  char text[24];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned{hour}, unsigned{minute},
                unsigned{second});
  return text;
}

void ClockView::update() {
  LocalTime now = currentTime();
  auto second = static_cast<uint16_t>(now.second);
  // Unsigned 16-bit difference: 59 -> 0 and the initial 65535 both count as a change.
  if (static_cast<uint16_t>(second - lastSecond) < refreshSeconds) return;
  lastHour = static_cast<uint16_t>(now.hour);
  lastMinute = static_cast<uint16_t>(now.minute);
  lastSecond = second;
  // Clipped to kMaxTimeText, the bound the header promises for timeText.
  timeText = formatTime(lastHour, lastMinute, lastSecond).substr(0, kMaxTimeText);
  drawView();
}

}  // namespace xot
