// A line longer than the 256 columns the view shows: the cursor and what is typed beyond
// them stay on the screen.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

TEST(LongLines, TypingBeyondColumn256IsShownWhereTheCursorIs) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('a' + i % 26);
  Terminal t(startWithFile("long.txt", line + "\nshort\n"));
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForText("short")) << t.dump();
  t.key("End");
  typeText(t, "XY");
  // The 78 columns inside the frame end with the line's last letters, then XY and the cursor.
  const std::string tail = line.substr(300 - 75) + "XY";
  ASSERT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return s.rowText(2).find(tail) != std::string::npos && indicatorShows(s, " 1:303 ");
  })) << t.dump();
  const auto [y, x] = t.find("XY");
  EXPECT_EQ(t.cursor(), std::make_pair(x + 2, y)) << t.dump();
  EXPECT_TRUE(t.cursorVisible());
  t.key("F2");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !modifiedMarkShown(s); })) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/long.txt"), line + "XY\nshort\n");
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
