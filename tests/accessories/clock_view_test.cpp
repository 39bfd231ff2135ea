// The clock: what it shows, when it redraws, and the colour it takes from its owner.

#include "accessories/clock_view.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/group.h"
#include "system/cp437.h"
#include "system/host.h"

namespace xot {
namespace {

// A root group with its own screen and a palette whose entry 2 is recognisable.
class Root : public Group {
 public:
  Root() : Group(Rect(0, 0, 20, 1)), screen(20, 1) { buffer = &screen; }
  Palette getPalette() const override { return palette; }
  std::string row() const {
    std::string s;
    for (int x = 0; x < screen.width(); ++x)
      s += static_cast<char>(cp437FromUnicode(screen.at(x, 0).ch).value_or('?'));
    return s;
  }
  ScreenBuffer screen;
  std::string palette = "\x71\x5E\x33";
};

class ClockViewTest : public ::testing::Test {
 protected:
  ClockViewTest() { clock = root.insert(std::make_unique<ClockView>(Rect(11, 0, 20, 1))); }
  ~ClockViewTest() override { setTestClock(std::nullopt); }

  void at(int h, int m, int s) {
    LocalDateTime t;
    t.date = {2026, 12, 12, 0};
    t.time = {h, m, s, 0};
    setTestClock(t);
  }
  // Marks the clock's cells so that a redraw shows.
  void smudge() {
    for (int x = 11; x < 20; ++x) root.screen.at(x, 0).ch = '#';
  }
  std::string shown() const { return root.row().substr(11); }

  Root root;
  ClockView* clock;
};

TEST(ClockFormat, TwoDigitsEachUnlessLarger) {
  struct Case {
    uint16_t h, m, s;
    const char* text;
  } cases[] = {{9, 5, 3, "09:05:03"},    {0, 0, 0, "00:00:00"},
               {23, 59, 59, "23:59:59"}, {13, 5, 9, "13:05:09"},
               {100, 7, 1, "100:07:01"}, {65535, 65535, 65535, "65535:65535:65535"}};
  ClockView clock(Rect(0, 0, 9, 1));
  for (const Case& c : cases) EXPECT_EQ(clock.formatTime(c.h, c.m, c.s), c.text);
}

TEST_F(ClockViewTest, StartsEmptyWithNothingShown) {
  EXPECT_EQ(clock->timeText, "");
  EXPECT_EQ(clock->refreshSeconds, 1);
  EXPECT_EQ(clock->lastHour, 65535);
  EXPECT_EQ(clock->lastMinute, 65535);
  EXPECT_EQ(clock->lastSecond, 65535);
  EXPECT_EQ(clock->options & kOfSelectable, 0);
}

TEST_F(ClockViewTest, RedrawsExactlyWhenTheSecondsChange) {
  struct Step {
    int h, m, s;
    const char* shown;  // after update; "#########" when nothing was redrawn
  } steps[] = {
      {10, 0, 0, "10:00:00 "},  // the first update draws even at second 0
      {10, 0, 0, "#########"},  // same second: nothing drawn
      {10, 0, 1, "10:00:01 "},
      {10, 0, 7, "10:00:07 "},  // seconds skipped: shown at once
      {10, 59, 59, "10:59:59 "},
      {11, 0, 0, "11:00:00 "},  // 59 -> 0 wraps as an unsigned
                                // difference
      {23, 59, 59, "23:59:59 "},
      {0, 0, 0, "00:00:00 "},
      {0, 0, 0, "#########"},
  };
  for (const Step& step : steps) {
    at(step.h, step.m, step.s);
    smudge();
    clock->update();
    EXPECT_EQ(shown(), step.shown) << step.h << ":" << step.m << ":" << step.s;
  }
  EXPECT_EQ(clock->timeText, "00:00:00");
  EXPECT_EQ(clock->lastHour, 0);
  EXPECT_EQ(clock->lastSecond, 0);
}

TEST_F(ClockViewTest, DrawsWithOwnersEntryTwoOverItsWholeWidth) {
  at(13, 5, 9);
  clock->update();
  for (int x = 11; x < 20; ++x) EXPECT_EQ(root.screen.at(x, 0).attr, 0x5E) << x;
  EXPECT_EQ(shown(), "13:05:09 ");
  root.palette = "\x71\x2A";
  clock->drawView();
  EXPECT_EQ(root.screen.at(19, 0).attr, 0x2A);
}

}  // namespace
}  // namespace xot
