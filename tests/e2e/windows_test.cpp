// Window numbers, selecting by Alt-digit and by mouse, the clipboard window and the
// arrangement commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool newWindow(Terminal& t) {
  return menuPick(t, "Alt-F", "Change Directory", "n");
}

// Starts with one untitled window and opens more until there are count.
bool startWithWindows(Terminal& t, int count) {
  if (!startedUp(t) || !t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "1"); }))
    return false;
  for (int n = 2; n <= count; ++n) {
    if (!newWindow(t)) return false;
    std::string number = n <= 9 ? std::to_string(n) : "";
    // Past nine the frontmost window shows no number.
    if (!t.waitForScreen([&](const Terminal& s) {
          return !s.screenContains("Change Directory") && cornerAt(s, 0, kDesktopTop) &&
                 numberOnRow(s, kDesktopTop) == number;
        }))
      return false;
  }
  return true;
}

TEST(Windows, NumbersOneToNineThenNoneAltDigitSelectsAndFreedNumbersReturn) {
  Terminal t(quietStart());
  ASSERT_TRUE(startWithWindows(t, 10)) << t.dump();
  // The eleventh looks like the tenth but for the text typed into the tenth.
  typeText(t, "tenth");
  ASSERT_TRUE(t.waitForText("tenth")) << t.dump();
  ASSERT_TRUE(newWindow(t)) << t.dump();
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("tenth") && cornerAt(s, 0, kDesktopTop) &&
           numberOnRow(s, kDesktopTop).empty();
  })) << t.dump();

  t.key("Alt-3");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "3"); })) << t.dump();

  t.key("Alt-4");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "4"); })) << t.dump();
  t.key("Alt-F3");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return !frontNumberIs(s, "4"); }))
      << t.dump();
  t.key("Alt-4");  // nothing to select now
  ASSERT_TRUE(newWindow(t)) << t.dump();
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Change Directory") && frontNumberIs(s, "4");
  })) << t.dump();
}

TEST(Windows, ClipboardShowsCopiedTextAndAltF3OnlyHidesIt) {
  Terminal t(quietStart());
  ASSERT_TRUE(startWithWindows(t, 1)) << t.dump();
  typeText(t, "copied words");
  t.key("Shift-Home");
  t.key("Ctrl-Ins");
  auto clipboardShown = [](const Terminal& s) {
    auto [y, x] = s.find(" Clipboard ");
    // The clipboard window covers the lower ten rows of the desktop.
    return y == kDesktopTop + 13 && s.rowText(y + 1).find("copied words") != std::string::npos;
  };
  ASSERT_TRUE(menuPick(t, "Alt-E", "Show Clipboard", "s")) << t.dump();
  EXPECT_TRUE(t.waitForScreen(clipboardShown)) << t.dump();

  t.key("Alt-F3");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Clipboard") && frontNumberIs(s, "1");
  })) << t.dump();

  ASSERT_TRUE(menuPick(t, "Alt-E", "Show Clipboard", "s")) << t.dump();
  EXPECT_TRUE(t.waitForScreen(clipboardShown)) << t.dump();
}

// How three windows stand, read from their top-left corners and numbers.
bool tiledThree(const Terminal& t) {
  // Every window shows its number: none covers another.
  int corners = 0;
  std::vector<bool> seen(4, false);
  for (int y = kDesktopTop; y < kDesktopBottom; ++y)
    for (int x = 0; x < t.cols(); ++x) {
      if (cornerAt(t, x, y)) ++corners;
      if (x == 0) continue;
      std::string number = numberOnRow(t, y, x);
      if (number.empty() || number[0] < '1' || number[0] > '3') continue;
      // A number on a frame row: the cell left of it is a frame line.
      std::string left = t.cell(x - 1, y).text;
      if (left == "\u2550" || left == "\u2500") seen[number[0] - '0'] = true;
    }
  return corners == 3 && seen[1] && seen[2] && seen[3] && !cornerAt(t, 1, kDesktopTop + 1);
}

bool cascadedThree(const Terminal& t) {
  for (int i = 0; i < 3; ++i)
    if (!cornerAt(t, i, kDesktopTop + i) ||
        numberOnRow(t, kDesktopTop + i) != std::to_string(i + 1))
      return false;
  return true;
}

// Only the frontmost window (3) can be seen, filling the desktop.
bool onlyThreeFills(const Terminal& t) {
  return frontNumberIs(t, "3") && !cornerAt(t, 1, kDesktopTop + 1) &&
         !cornerAt(t, 2, kDesktopTop + 2) && t.cell(79, kDesktopBottom).text != " ";
}

struct ArrangeStep {
  const char* what;
  const char* letter;  // in the Window menu; none: a click on the backmost window's top row
  std::function<bool(const Terminal&)> after;
};

// After a click on its top row, window 1 is in front of the cascade with the active frame.
bool oneBroughtForward(const Terminal& t) {
  return t.cell(0, kDesktopTop).text == kActiveTopLeft && numberOnRow(t, kDesktopTop) == "1" &&
         !cornerAt(t, 1, kDesktopTop + 1) && !cornerAt(t, 2, kDesktopTop + 2);
}

TEST(Windows, TileCascadeZoomAllAndMaximizeAllOnThreeWindows) {
  const ArrangeStep steps[] = {
      {"Tile All", "t", tiledThree},
      {"Cascade All", "d", cascadedThree},
      {"Zoom All after a cascade", "z", onlyThreeFills},
      {"Zoom All again", "z", cascadedThree},
      {"Tile All", "t", tiledThree},
      {"Maximize All", "x", onlyThreeFills},
      {"Cascade All", "d", cascadedThree},
      {"click on window 1", nullptr, oneBroughtForward},
  };
  Terminal t(quietStart());
  ASSERT_TRUE(startWithWindows(t, 3)) << t.dump();
  for (const ArrangeStep& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.letter) {
      ASSERT_TRUE(menuPick(t, "Alt-W", "Toggle Video Mode", s.letter)) << t.dump();
    } else {
      t.click(40, kDesktopTop);
    }
    EXPECT_TRUE(t.waitForScreen([&](const Terminal& scr) {
      return !scr.screenContains("Toggle Video Mode") && s.after(scr);
    })) << t.dump();
  }
}

}  // namespace
}  // namespace xot::e2e
