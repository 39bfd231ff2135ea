// Files with LF line ends as a Linux user meets them: opened, shown one line per LF, edited
// and saved with LF line ends only; XOT_EOL=lf makes a new file an LF file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// The glyph a CR LF file shows for a lone LF (character 10 of the PC set).
const std::string kLfGlyph = "\u25d9";

// The text of a row of the front window, from its left frame on.
bool rowStarts(const Terminal& t, int y, const std::string& text) {
  return t.rowText(y).rfind("\u2551" + text, 0) == 0;
}

// The active window (the one with a double frame) shows text at the start of row y.
bool activeRowHas(const Terminal& t, int y, const std::string& text) {
  return t.rowText(y).find("\u2551" + text) != std::string::npos;
}

// Goes to another window and waits until it is active with text at the start of row y.
bool switchTo(Terminal& t, const std::string& altKey, int y, const std::string& text) {
  t.key(altKey);
  return t.waitForScreen([&](const Terminal& s) { return activeRowHas(s, y, text); });
}

// Saves the front window with F2 and waits until the modified mark is gone.
bool save(Terminal& t) {
  t.key("F2");
  return t.waitForScreen([](const Terminal& s) { return !modifiedMarkShown(s); });
}

TEST(LineEnds, AnLfFileIsEditedAndSavedWithLfOnly) {
  Terminal t(startWithFile("notes.txt", "first line\n\tsecond\nthird\n"));
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return rowStarts(s, 2, "first line") && rowStarts(s, 3, "        second") &&
           rowStarts(s, 4, "third");
  })) << t.dump();
  EXPECT_FALSE(t.screenContains(kLfGlyph)) << t.dump();

  // Enter with auto-indent (Ctrl-O) after the tab of the second line, a word deleted
  // (Ctrl-T) and a line deleted (Ctrl-Y).
  t.key("Down");
  t.key("End");
  t.key("Ctrl-O");
  t.key("Enter");
  typeText(t, "new");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return rowStarts(s, 4, "        new") && indicatorShows(s, " 3:12 ");
  })) << t.dump();
  t.key("Down");
  t.key("Home");
  t.key("Ctrl-Y");
  t.key("Up");
  t.key("Home");
  t.key("Ctrl-T");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return rowStarts(s, 4, "new") && !s.screenContains("third") && indicatorShows(s, " 3:1 ");
  })) << t.dump();
  ASSERT_TRUE(save(t)) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/notes.txt"), "first line\n\tsecond\nnew\n");
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

// A line copied from an LF file into a CR LF file and back: each file keeps its own line
// ends.
TEST(LineEnds, TheClipboardConvertsBetweenAnLfAndACrLfWindow) {
  Options o;
  o.args = {"./", "NUL", "NUL", "list.txt", "Y"};
  o.files = {{"list.txt", "lf.txt\r\ncrlf.txt\r\n"},
             {"lf.txt", "one\ntwo\n"},
             {"crlf.txt", "ONE\r\nTWO\r\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("crlf.txt") && s.screenContains("TWO");
  })) << t.dump();
  ASSERT_TRUE(switchTo(t, "Alt-1", 2, "one")) << t.dump();
  t.key("Shift-Down");
  t.key("Ctrl-Ins");
  ASSERT_TRUE(switchTo(t, "Alt-2", 3, "ONE")) << t.dump();
  t.key("Shift-Ins");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return activeRowHas(s, 3, "one") && activeRowHas(s, 4, "ONE") && s.screenContains(" 2:1 ");
  })) << t.dump();
  t.key("Shift-Down");
  t.key("Ctrl-Ins");
  ASSERT_TRUE(save(t)) << t.dump();
  ASSERT_TRUE(switchTo(t, "Alt-1", 2, "one")) << t.dump();
  t.key("Home");
  t.key("Shift-Ins");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return activeRowHas(s, 3, "ONE") && activeRowHas(s, 4, "two") && s.screenContains(" 3:1 ");
  })) << t.dump();
  ASSERT_TRUE(save(t)) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/lf.txt"), "one\nONE\ntwo\n");
  EXPECT_EQ(readDiskFile(t.workDir() + "/crlf.txt"), "one\r\nONE\r\nTWO\r\n");
  EXPECT_FALSE(t.screenContains(kLfGlyph)) << t.dump();
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

TEST(LineEnds, XotEolLfMakesANewFileAnLfFile) {
  for (const bool lf : {true, false}) {
    SCOPED_TRACE(lf ? "XOT_EOL=lf" : "no XOT_EOL");
    Options o;
    o.args = {"./", "NUL", "new.sh", "no-such-list.txt", "Y"};
    if (lf) o.env = {{"XOT_EOL", "lf"}};
    Terminal t(o);
    ASSERT_TRUE(startedUp(t)) << t.dump();
    ASSERT_TRUE(t.waitForText("new.sh")) << t.dump();
    typeText(t, "echo a");
    t.key("Enter");
    typeText(t, "echo b");
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return indicatorShows(s, " 2:7 "); }))
        << t.dump();
    ASSERT_TRUE(save(t)) << t.dump();
    EXPECT_EQ(readDiskFile(t.workDir() + "/new.sh"), lf ? "echo a\necho b" : "echo a\r\necho b");
    t.key("Alt-X");
    EXPECT_TRUE(t.waitExit().exited) << t.dump();
  }
}

}  // namespace
}  // namespace xot::e2e
