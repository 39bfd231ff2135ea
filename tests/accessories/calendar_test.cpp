// The calendar: weekdays, the month grid as drawn, stepping between months, today's mark,
// and the record in the desktop file.

#include "accessories/calendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "accessories/stream_check.h"
#include "framework/streams/object_stream.h"
#include "framework/test_screen.h"
#include "system/host.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::TestRoot;

// Pins the test clock at noon on the given date, so the view's today mark and first month are
// predictable; the fixture's destructor unpins it again.
void setToday(int year, int month, int day) {
  LocalDateTime t;
  t.date = {year, month, day, 0};
  t.time = {12, 0, 0, 0};
  setTestClock(t);
}

// The window lies at (1, 1) of the root, so the view's cells start at (2, 2).
class CalendarTest : public ::testing::Test {
 public:
  // Today is pinned before the window is built, so the view it creates starts on December 2026, as
  // WindowLayout checks through shown().
  CalendarTest() : root(40, 14) {
    setToday(2026, 12, 12);
    window = root.insert(std::make_unique<CalendarWindow>());
    // The view is the window's current subview; the cast yields null if it is some other type,
    // which WindowLayout asserts against before the view is used.
    view = dynamic_cast<CalendarView*>(window->current());
  }
  // Unpins the clock so the fixed date does not carry into tests that expect the real time.
  ~CalendarTest() override { setTestClock(std::nullopt); }

  // Writes year and month straight into the view and redraws, bypassing the view's own stepping
  // and range limits, so a test can jump to any month, including the edge years.
  void show(int year, int month) {
    view->year = static_cast<int16_t>(year);
    view->month = static_cast<int16_t>(month);
    root.redraw();
  }
  // The view is 20 cells wide (bounds 1..21 inside the window), so each line is exactly the view's
  // width, starting at its first cell (2, 2).
  std::string line(int y) const { return root.row(2 + y).substr(2, 20); }
  // The colour of day cell (column 3 * cell) on view line y.
  uint8_t attrAt(int x, int y) const { return root.attr(2 + x, 2 + y); }
  void send(Event e) { root.handleEvent(e); }
  void key(uint16_t code) { send(test::keyEvent(code)); }
  void click(int x, int y, uint16_t what = kEvMouseDown) {
    send(test::mouseEvent(what, 2 + x, 2 + y));
  }
  std::pair<int, int> shown() const { return {view->year, view->month}; }

  TestRoot root;
  CalendarWindow* window;
  CalendarView* view;
};

// The cases exercise each branch of the leap rule: 2024 (divisible by 4) and 2000 (by 400) are
// leap, while 2100 (by 100 but not 400) and 2023 are not.
TEST(CalendarMonthLength, LeapYearsByTheGregorianRule) {
  const struct {
    int month, year, days;
  } cases[] = {{2, 2024, 29}, {2, 2000, 29}, {2, 2023, 28}, {2, 2100, 28},
               {1, 2023, 31}, {4, 2023, 30}, {12, 2100, 31}};
  for (const auto& c : cases)
    EXPECT_EQ(CalendarView::monthLength(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// The 22 by 10 window frames a 20 by 8 view, which is exactly the 20 columns and 8 lines that
// line() reads. The window moves and closes but does not grow and has no number.
TEST_F(CalendarTest, WindowLayout) {
  EXPECT_EQ(window->getBounds(), Rect(1, 1, 23, 11));
  EXPECT_EQ(window->title, "Calendar");
  EXPECT_EQ(window->flags, kWfMove | kWfClose);
  EXPECT_EQ(window->growMode, 0);
  EXPECT_EQ(window->number, kWnNoNumber);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getBounds(), Rect(1, 1, 21, 9));
  EXPECT_TRUE(view->getState(kSfSelected));
  EXPECT_EQ(shown(), std::make_pair(2026, 12));
}

TEST_F(CalendarTest, DrawsTheMonthGrid) {
  const struct {
    int year, month;
    const char* lines[8];
  } cases[] = {
      {2000,
       1,
       {"January   2000 \x1E  \x1F ", "Su Mo Tu We Th Fr Sa", "                   1",
        " 2  3  4  5  6  7  8", " 9 10 11 12 13 14 15", "16 17 18 19 20 21 22",
        "23 24 25 26 27 28 29", "30 31               "}},
      {2015,
       2,
       {"February  2015 \x1E  \x1F ", "Su Mo Tu We Th Fr Sa", " 1  2  3  4  5  6  7",
        " 8  9 10 11 12 13 14", "15 16 17 18 19 20 21", "22 23 24 25 26 27 28",
        "                    ", "                    "}},
      {2026,
       8,
       {"August    2026 \x1E  \x1F ", "Su Mo Tu We Th Fr Sa", "                   1",
        " 2  3  4  5  6  7  8", " 9 10 11 12 13 14 15", "16 17 18 19 20 21 22",
        "23 24 25 26 27 28 29", "30 31               "}},
      {2024,
       2,
       {"February  2024 \x1E  \x1F ", "Su Mo Tu We Th Fr Sa", "             1  2  3",
        " 4  5  6  7  8  9 10", "11 12 13 14 15 16 17", "18 19 20 21 22 23 24",
        "25 26 27 28 29      ", "                    "}},
      {2100,
       2,
       {"February  2100 \x1E  \x1F ", "Su Mo Tu We Th Fr Sa", "    1  2  3  4  5  6",
        " 7  8  9 10 11 12 13", "14 15 16 17 18 19 20", "21 22 23 24 25 26 27",
        "28                  ", "                    "}},
  };
  // All 8 lines are compared for every case, so leftover days from the month drawn before must be
  // blanked by the redraw.
  for (const auto& c : cases) {
    show(c.year, c.month);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(line(y), c.lines[y]) << c.year << "/" << c.month;
  }
}

TEST_F(CalendarTest, TodayIsMarkedOnlyInItsOwnMonth) {
  const uint8_t normal = 21;  // application entries through the cyan window set
  const uint8_t today = 22;
  root.redraw();
  // 12 December 2026 is a Saturday on the second week line: cell 6 of line 3.
  EXPECT_EQ(line(3).substr(18, 2), "12");
  // Both digit cells carry the mark, and the title cell keeps the normal colour.
  EXPECT_EQ(attrAt(18, 3), today);
  EXPECT_EQ(attrAt(19, 3), today);
  EXPECT_EQ(attrAt(15, 3), normal);
  EXPECT_EQ(attrAt(0, 0), normal);
  // Stepping by key redraws January 2027, where the same cell is not today.
  key('+');
  EXPECT_EQ(attrAt(18, 3), normal);
  // The mark needs year, month and day to match, not only month and day.
  show(2025, 12);  // same month, other year
  EXPECT_EQ(attrAt(15, 3), normal);
  EXPECT_EQ(attrAt(18, 3), normal);
  // Stepping into December by key brings the mark back, so the key path recomputes it too.
  show(2026, 11);
  key(kKeyDown);
  EXPECT_EQ(attrAt(18, 3), today);
}

TEST_F(CalendarTest, KeysAndArrowMarksStepTheMonth) {
  const struct {
    const char* name;
    std::function<void(CalendarTest&)> act;
    std::pair<int, int> after;  // starting from December 2026
  } cases[] = {
      {"plus", [](CalendarTest& t) { t.key('+'); }, {2027, 1}},
      {"down", [](CalendarTest& t) { t.key(kKeyDown); }, {2027, 1}},
      {"minus", [](CalendarTest& t) { t.key('-'); }, {2026, 11}},
      {"up", [](CalendarTest& t) { t.key(kKeyUp); }, {2026, 11}},
      {"other key", [](CalendarTest& t) { t.key('x'); }, {2026, 12}},
      {"up mark", [](CalendarTest& t) { t.click(15, 0); }, {2027, 1}},
      {"down mark", [](CalendarTest& t) { t.click(18, 0); }, {2026, 11}},
      {"held on up mark", [](CalendarTest& t) { t.click(15, 0, kEvMouseAuto); }, {2027, 1}},
      {"title col 14", [](CalendarTest& t) { t.click(14, 0); }, {2026, 12}},
      {"title col 16", [](CalendarTest& t) { t.click(16, 0); }, {2026, 12}},
      {"title col 17", [](CalendarTest& t) { t.click(17, 0); }, {2026, 12}},
      {"title col 19", [](CalendarTest& t) { t.click(19, 0); }, {2026, 12}},
      {"line 1 col 15", [](CalendarTest& t) { t.click(15, 1); }, {2026, 12}},
      {"line 7 col 18", [](CalendarTest& t) { t.click(18, 7); }, {2026, 12}},
      {"up then back",
       [](CalendarTest& t) {
         t.key('+');
         t.key('-');
       },
       {2026, 12}},
      {"twelve back",
       [](CalendarTest& t) {
         // Twelve steps back cross the year boundary and land on the same month a year earlier.
         for (int i = 0; i < 12; ++i) t.key('-');
       },
       {2025, 12}},
  };
  for (const auto& c : cases) {
    show(2026, 12);
    c.act(*this);
    EXPECT_EQ(shown(), c.after) << c.name;
  }
  // After stepping, the title text itself is redrawn, not just the stored month.
  show(2027, 1);
  key('+');
  EXPECT_EQ(line(0).substr(0, 14), "February  2027");
}

// The year is kept in 1..9999. A step that would leave that range is refused outright, so the
// month does not wrap either. Year 1 is right-aligned in the 4 columns.
TEST_F(CalendarTest, TheYearStaysWithinFourDigits) {
  show(9999, 12);
  key('+');
  EXPECT_EQ(shown(), std::make_pair(9999, 12));
  show(1, 1);
  key('-');
  EXPECT_EQ(shown(), std::make_pair(1, 1));
  EXPECT_EQ(line(0), "January      1 \x1E  \x1F ");
}

class CalendarStreamTest : public CalendarTest {
 protected:
  CalendarStreamTest() {
    // Both registrations are needed before readObjectAs can build a window and its view from their
    // stream types.
    registerViewTypes();
    registerCalendarTypes();
  }
  // The caller owns the restored window; in.ok() checks that the whole record was read cleanly.
  std::unique_ptr<CalendarWindow> roundTrip(const std::vector<uint8_t>& bytes) {
    MemoryStream in(bytes);
    std::unique_ptr<CalendarWindow> w(in.readObjectAs<CalendarWindow>());
    EXPECT_TRUE(in.ok());
    return w;
  }
  std::vector<uint8_t> stored() {
    MemoryStream out;
    out.writeObject(window);
    return out.bytes();
  }
};

// The shown month comes from the record, but today is taken from the clock at load time, here 4
// July 2030. The restored view also listens for held mouse buttons, so held clicks on the marks
// keep stepping.
TEST_F(CalendarStreamTest, RestoresTheShownMonthAndMarksTheDayOfRestoring) {
  show(2024, 2);
  auto bytes = stored();
  setToday(2030, 7, 4);
  auto w = roundTrip(bytes);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->streamType(), kStreamCalendarWindow);
  EXPECT_EQ(w->title, "Calendar");
  auto* v = dynamic_cast<CalendarView*>(w->current());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->year, 2024);
  EXPECT_EQ(v->month, 2);
  EXPECT_EQ(v->curYear, 2030);
  EXPECT_EQ(v->curMonth, 7);
  EXPECT_EQ(v->curDay, 4);
  EXPECT_TRUE(v->eventMask & kEvMouseAuto);
}

// The view record ends with year and month as 16-bit little-endian values: 0xE8 + 0x07 × 256 =
// 2024, followed by 2.
TEST_F(CalendarStreamTest, TheViewRecordEndsWithYearAndMonth) {
  show(2024, 2);
  MemoryStream out;
  view->store(out);
  const auto& b = out.bytes();
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(std::vector<uint8_t>(b.end() - 4, b.end()),
            (std::vector<uint8_t>{0xE8, 0x07, 0x02, 0x00}));
}

// Each record is a plain View record followed by raw year and month. Loading clamps the month to
// 1..12 and the year to 1..9999, so -300 becomes 1 and 32767 becomes 12.
TEST_F(CalendarStreamTest, DamagedYearOrMonthIsBroughtIntoRange) {
  const struct {
    int16_t year, month;
    int wantYear, wantMonth;
  } cases[] = {{2026, 13, 2026, 12}, {2026, 0, 2026, 1}, {2026, -5, 2026, 1},
               {20000, 5, 9999, 5},  {0, 5, 1, 5},       {-300, 32767, 1, 12}};
  for (const auto& c : cases) {
    MemoryStream out;
    view->View::store(out);
    out.writeI16(c.year);
    out.writeI16(c.month);
    MemoryStream in(out.bytes());
    // The StreamTag constructor builds an empty view for load() to fill.
    CalendarView v{StreamTag{}};
    v.load(in);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(v.year, c.wantYear) << c.year;
    EXPECT_EQ(v.month, c.wantMonth) << c.month;
  }
}

// The stored window is cut at its last byte, in the middle, and after 3 bytes; reading each cut
// copy is expected to fail.
TEST_F(CalendarStreamTest, ACutRecordIsAnError) {
  auto bytes = stored();
  test::expectCutRecordsFail(bytes, {bytes.size() - 1, bytes.size() / 2, 3});
}

}  // namespace
}  // namespace xot
