/*
 * Draws and steps a month calendar. CalendarView keeps the shown year and month as well as today's
 * date. draw lays out a title with two arrow marks, a weekday header and up to six weeks. Clicks
 * on the marks, or the +, - and arrow keys, move one month at a time within kMinYear..kMaxYear.
 * Stream records hold only the year and the month; today's date is read again on load.
 */
#include "accessories/calendar.h"

#include <algorithm>
#include <cstdio>

#include "framework/streams/object_stream.h"
#include "system/cp437.h"
#include "system/host.h"
#include "system/keys.h"

namespace xot {

namespace {

// Each name is padded to ten characters: with "%4d" and the spaces, the up mark lands at column 15
// and the down mark at column 18.
constexpr const char* kMonthNames[13] = {"",           "January   ", "February  ", "March     ",
                                         "April     ", "May       ", "June      ", "July      ",
                                         "August    ", "September ", "October   ", "November  ",
                                         "December  "};
// February has 28 here; monthLength adds the leap day.
constexpr int kDaysPerMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int kUpMarkColumn = 15;
constexpr int kDownMarkColumn = 18;

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool isLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

CalendarView::CalendarView(const Rect& bounds) : View(bounds) {
  options |= kOfSelectable;
  eventMask |= kEvMouseAuto;
  readToday();
  year = curYear;
  month = curMonth;
}

CalendarView::CalendarView(StreamTag tag) : View(tag) {}

// Clamped so that today's date stays within the table and title bounds.
void CalendarView::readToday() {
  LocalDate today = currentDate();
  curYear = static_cast<int16_t>(std::clamp<int>(today.year, kMinYear, kMaxYear));
  curMonth = static_cast<int16_t>(std::clamp(today.month, 1, 12));
  curDay = static_cast<int16_t>(std::clamp(today.day, 1, 31));
}

int CalendarView::monthLength(int month, int year) {
  // Clamping keeps the table index within 1..12 whatever month is passed.
  month = std::clamp(month, 1, 12);
  return kDaysPerMonth[month] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

void CalendarView::draw() {
  const uint8_t normal = mapColor(6);
  const uint8_t today = mapColor(7);
  // The fields are public, so the month is clamped again before it indexes kMonthNames.
  month = std::clamp<int16_t>(month, 1, 12);
  daysInMonth = static_cast<int16_t>(monthLength(month, year));

  DrawBuffer b(size.x);
  char title[32];
  std::snprintf(title, sizeof title, "%s%4d %c  %c", kMonthNames[month], int{year}, kTriangleUp,
                kTriangleDown);
  b.moveChar(0, ' ', normal, size.x);
  b.moveStr(0, title, normal);
  writeLine(0, 0, size.x, 1, b);

  b.moveChar(0, ' ', normal, size.x);
  b.moveStr(0, "Su Mo Tu We Th Fr Sa", normal);
  writeLine(0, 1, size.x, 1, b);

  // If the first of the month falls in column 3, d starts at -2 and the first three cells stay
  // blank.
  int d = 1 - dayOfWeek(year, month, 1);
  // Six week lines hold any month: 31 days plus at most 6 blank cells fit in 42.
  for (int line = 2; line < 8; ++line) {
    b.moveChar(0, ' ', normal, size.x);
    for (int cell = 0; cell < 7; ++cell, ++d) {
      if (d < 1 || d > daysInMonth) continue;
      char text[8];
      std::snprintf(text, sizeof text, "%2d", d);
      bool isToday = year == curYear && month == curMonth && d == curDay;
      b.moveStr(cell * 3, text, isToday ? today : normal);
    }
    writeLine(0, line, size.x, 1, b);
  }
}

void CalendarView::nextMonth() {
  if (month >= 12) {
    // Stepping stops at December of kMaxYear; there is no wrap-around.
    if (year >= kMaxYear) return;
    month = 1;
    ++year;
  } else {
    ++month;
  }
}

void CalendarView::previousMonth() {
  if (month <= 1) {
    if (year <= kMinYear) return;
    month = 12;
    --year;
  } else {
    --month;
  }
}

void CalendarView::handleEvent(Event& event) {
  View::handleEvent(event);
  // Only the selected view reacts.
  if (!getState(kSfSelected)) return;
  // The event is left unhandled on purpose: the rest of the routing still sees it.
  if (event.what == kEvMouseDown || event.what == kEvMouseAuto) {
    Point p = makeLocal(event.mouse.where);
    // Only the title line counts; kEvMouseAuto repeats the step while the button is held on a
    // mark.
    if (p.y != 0) return;
    if (p.x == kUpMarkColumn) {
      nextMonth();
      drawView();
    } else if (p.x == kDownMarkColumn) {
      previousMonth();
      drawView();
    }
  } else if (event.what == kEvKeyDown) {
    const char ch = static_cast<char>(event.keyDown.charCode());
    if (ch == '+' || event.keyDown.keyCode == kKeyDown) {
      nextMonth();
    } else if (ch == '-' || event.keyDown.keyCode == kKeyUp) {
      previousMonth();
    }
    // Redraws after any key, even keys that changed nothing.
    drawView();
  }
}

void CalendarView::store(ObjectStream& s) const {
  View::store(s);
  s.writeI16(year);
  s.writeI16(month);
}

void CalendarView::load(ObjectStream& s) {
  View::load(s);
  // Today's date is not in the record, so it is read fresh.
  readToday();
  // A damaged record must not index past the month tables or push the title's marks away.
  year = std::clamp<int16_t>(s.readI16(), kMinYear, kMaxYear);
  month = std::clamp<int16_t>(s.readI16(), 1, 12);
}

CalendarWindow::CalendarWindow() : Window(Rect(1, 1, 23, 11), "Calendar", kWnNoNumber) {
  // A fixed-size window: it cannot grow or zoom, and growMode 0 keeps it from following its
  // owner's resizing.
  flags &= static_cast<uint8_t>(~(kWfGrow | kWfZoom));
  growMode = 0;
  palette = kWpCyanWindow;
  Rect r = getExtent();
  // The view fills the interior inside the frame.
  r.grow(-1, -1);
  insert(std::make_unique<CalendarView>(r));
}

void registerCalendarTypes() {
  registerType(kStreamCalendarView, [] { return std::make_unique<CalendarView>(StreamTag{}); });
  registerType(kStreamCalendarWindow, [] { return std::make_unique<CalendarWindow>(StreamTag{}); });
}

}  // namespace xot
