#pragma once
// The month calendar: CalendarView draws one month and steps between months; the
// CalendarWindow holds one view.

#include <cstdint>

#include "framework/core/window.h"

namespace xot {

constexpr uint16_t kStreamCalendarView = 10020;
constexpr uint16_t kStreamCalendarWindow = 10021;

class CalendarView : public View {
 public:
  // The title reserves four columns for the year: a longer one would move the arrow marks
  // out of reach of the clicks, so the year stays within these bounds.
  static constexpr int16_t kMinYear = 1;
  static constexpr int16_t kMaxYear = 9999;

  explicit CalendarView(const Rect& bounds);
  explicit CalendarView(StreamTag);

  void draw() override;
  void handleEvent(Event& event) override;

  uint16_t streamType() const override { return kStreamCalendarView; }
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  static int monthLength(int month, int year);

  void nextMonth();
  void previousMonth();

  int16_t year = 0;
  int16_t month = 1;
  int16_t daysInMonth = 0;
  int16_t curYear = 0;
  int16_t curMonth = 0;
  int16_t curDay = 0;

 private:
  void readToday();
};

class CalendarWindow : public Window {
 public:
  CalendarWindow();
  explicit CalendarWindow(StreamTag tag) : Window(tag) {}
  uint16_t streamType() const override { return kStreamCalendarWindow; }
};

void registerCalendarTypes();

}  // namespace xot
