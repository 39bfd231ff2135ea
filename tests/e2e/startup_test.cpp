// The first screen the user sees: menu bar, status line, clock and the About box.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// regex_match needs the whole clock text to match, including the trailing space. "09:05:30 "
// passes, but "9:05:30 " and "24:00:00 " do not.
bool clockShown(const Terminal& t) {
  static const std::regex time("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9] ");
  return std::regex_match(clockText(t), time);
}

TEST(Startup, DrawsMenuBarStatusLineAndClock) {
  Terminal t;
  ASSERT_TRUE(startedUp(t)) << t.dump();
  EXPECT_TRUE(t.waitForScreen(clockShown)) << t.dump();
  // The first reading is kept so the test can wait for a different one, which proves the clock
  // ticks.
  std::string first = clockText(t);
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) { return clockText(s) != first; }))
      << "the clock does not tick\n"
      << t.dump();
  EXPECT_TRUE(clockShown(t)) << t.dump();
}

TEST(Startup, AboutBoxIsCentredWithCentredLines) {
  Terminal t;
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForScreen(aboutShown)) << t.dump();
  // 46 by 17 cells, centred on the desktop (rows 1 to 23 of 25).
  const int left = (80 - 46) / 2, right = left + 45, top = 1 + (23 - 17) / 2;
  auto [titleY, titleX] = t.find("About");
  EXPECT_EQ(titleY, top) << t.dump();
  EXPECT_GT(titleX, left);
  EXPECT_LT(titleX, right);
  for (const char* line :
       {"Xotarium (XOT)", "XOT Editor (Real Mode) v1.11", "Last Modified: 08-18-1993"}) {
    SCOPED_TRACE(line);
    auto [y, x] = t.find(line);
    ASSERT_GT(y, top) << t.dump();
    int width = static_cast<int>(std::string(line).size());
    // The text spans the columns between the frame's sides.
    int spaceLeft = x - (left + 1), spaceRight = (right - 1) - (x + width - 1);
    EXPECT_LE(std::abs(spaceLeft - spaceRight), 1) << t.dump();
  }
  auto [okY, okX] = t.find("OK");
  // The OK button sits on row 18, which is top plus 14, and between columns 34 and 45.
  EXPECT_EQ(okY, top + 14) << t.dump();
  EXPECT_GT(okX, left + 17);
  EXPECT_LT(okX, left + 28);
}

struct AboutCase {
  std::vector<std::string> args;
  bool shown;
};

TEST(Startup, OnlyAnUpperCaseYSkipsTheAboutBox) {
  // The first four arguments are the same in every case, so only the fifth differs. Only an upper
  // case "Y" skips the About box.
  const AboutCase cases[] = {
      {{}, true},
      {{"./", "NUL", "NUL", "no-such-list.txt", "Y"}, false},
      {{"./", "NUL", "NUL", "no-such-list.txt", "y"}, true},
      {{"./", "NUL", "NUL", "no-such-list.txt", "N"}, true},
      {{"./", "NUL", "NUL", "no-such-list.txt"}, true},
  };
  for (const AboutCase& c : cases) {
    std::string args;
    for (auto& a : c.args) args += a + " ";
    SCOPED_TRACE("arguments: " + args);
    Options o;
    o.args = c.args;
    Terminal t(o);
    ASSERT_TRUE(startedUp(t)) << t.dump();
    // A check made at once could miss a box that has not been drawn yet, and the cases that expect
    // no box would then pass for the wrong reason.
    t.waitForQuiet(std::chrono::milliseconds(300));
    EXPECT_EQ(aboutShown(t), c.shown) << t.dump();
  }
}

bool framed(const Terminal& t) {
  // The clock is included as well, so each new size must also redraw the clock.
  return menuBarShown(t) && fullStatusLine(t) && clockShown(t);
}

TEST(Startup, RedrawsForANewTerminalSize) {
  Terminal t;
  ASSERT_TRUE(startEmpty(t)) << t.dump();
  t.resize(100, 30);
  EXPECT_TRUE(t.waitForScreen(framed)) << t.dump();
  t.resize(80, 25);
  EXPECT_TRUE(t.waitForScreen(framed)) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
