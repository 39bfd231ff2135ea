// Keys and pastes as terminals send them, through the real binary: Ctrl-H is byte 0x08,
// Ctrl-Home and Ctrl-End move through the text, a paste whose end never comes ends, and an
// over-long control sequence types nothing.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// Waits for both lines so that keys reach the loaded text.
bool startOnText(Terminal& t) {
  return startedUp(t) && t.waitForText("hello world") && t.waitForText("second line");
}

TEST(Input, CtrlHAndItsTwoKeyCommandsDelete) {
  Terminal t(startWithFile("a.txt", "hello world\r\nsecond line\r\n"));
  ASSERT_TRUE(startOnText(t)) << t.dump();
  t.key("End");
  // Ctrl-H at the end of the line deletes the d before the cursor.
  t.key("Ctrl-H");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("hello worl ") && !s.screenContains("hello world");
  })) << t.dump();
  // Left puts the cursor before the last l. Ctrl-Q Ctrl-H then deletes everything to its left, so
  // the row starts with that l.
  t.key("Left");
  t.key("Ctrl-Q");
  t.key("Ctrl-H");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.rowText(kDesktopTop + 1).rfind("\u2551l ", 0) == 0 && s.screenContains("second line");
  })) << t.dump();
  EXPECT_FALSE(t.screenContains("\u2302")) << "no character 127 typed";
}

TEST(Input, CtrlHomeAndCtrlEndGoToTheStartAndEndOfTheText) {
  Terminal t(startWithFile("a.txt", "hello world\r\nsecond line\r\n"));
  ASSERT_TRUE(startOnText(t)) << t.dump();
  // The file ends with CR LF, so the end of the text is on an empty third line, at 3:1.
  t.key("Ctrl-End");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return indicatorShows(s, "3:1"); }))
      << t.dump();
  t.key("Ctrl-Home");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return indicatorShows(s, "1:1"); }))
      << t.dump();
}

TEST(Input, APasteWithoutItsEndEndsAndKeysWorkAgain) {
  Terminal t(startWithFile("a.txt", "hello world\r\nsecond line\r\n"));
  ASSERT_TRUE(startOnText(t)) << t.dump();
  // ESC[200~ opens a bracketed paste whose ESC[201~ never comes. The text is inserted anyway, and
  // the paste has to end on its own.
  t.send("\x1b[200~pasted ");
  ASSERT_TRUE(t.waitForText("pasted hello world")) << t.dump();
  t.key("X");
  EXPECT_TRUE(t.waitForText("pasted Xhello world")) << t.dump();
}

TEST(Input, AnOverlongSequenceTypesNothing) {
  Terminal t(startWithFile("a.txt", "hello world\r\nsecond line\r\n"));
  ASSERT_TRUE(startOnText(t)) << t.dump();
  // 150 copies of "1;", sent twice after ESC[ and closed by H, give over 600 parameter bytes in
  // two writes. The editor must drop the whole sequence, and the Z typed after it must still
  // arrive.
  std::string params;
  while (params.size() < 300) params += "1;";
  t.send("\x1b[" + params);
  t.send(params + "H");
  t.key("Z");
  ASSERT_TRUE(t.waitForText("Zhello world")) << t.dump();
  // No "1;1" on screen shows that none of the parameter bytes were typed as text.
  EXPECT_FALSE(t.screenContains("1;1")) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
