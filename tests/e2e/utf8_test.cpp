// UTF-8 files as a Linux user meets them: opened from the command line, shown as their
// characters (wide ones two cells), edited by whole characters and saved as UTF-8; a code
// page 437 file refuses a character it cannot hold, with a message.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool save(Terminal& t) {
  t.key("F2");
  return t.waitForScreen([](const Terminal& s) { return !modifiedMarkShown(s); });
}

TEST(Utf8Files, AUtf8FileIsEditedByWholeCharactersAndSavedAsUtf8) {
  Options o;
  o.args = {"notes.txt"};
  o.files = {{"notes.txt", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\ne\xcc\x81t\xc3\xa9\n"}};
  Terminal t(o);
  ASSERT_TRUE(t.waitForText("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac")) << t.dump();
  // End of the first line: 4 + 1 + 2 + 2 cells.
  t.key("End");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return indicatorShows(s, " 1:10 "); }))
      << t.dump();
  // Backspace takes the whole wide character; Left steps over the other one.
  t.key("Backspace");
  t.key("Left");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return indicatorShows(s, " 1:6 "); }))
      << t.dump();
  typeText(t, "\xe8\xaa\x9e");  // typed before the remaining wide character
  // The second line: a letter with its combining mark is one step.
  t.key("Down");
  t.key("Home");
  t.key("Delete");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("caf\xc3\xa9 \xe8\xaa\x9e\xe6\x97\xa5") &&
           s.screenContains("t\xc3\xa9 ") && indicatorShows(s, " 2:1 ");
  })) << t.dump();
  // A paste of mixed scripts goes in as it came.
  t.send("\x1b[200~\xd0\x9f\xd1\x80\xd0\xb8 \xce\xb1\xce\xb2 \xed\x95\x9c\x1b[201~");
  ASSERT_TRUE(t.waitForText("\xd0\x9f\xd1\x80\xd0\xb8 \xce\xb1\xce\xb2 \xed\x95\x9c")) << t.dump();
  ASSERT_TRUE(save(t)) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/notes.txt"),
            "caf\xc3\xa9 \xe8\xaa\x9e\xe6\x97\xa5\n"
            "\xd0\x9f\xd1\x80\xd0\xb8 \xce\xb1\xce\xb2 \xed\x95\x9ct\xc3\xa9\n");
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

TEST(Utf8Files, CharactersTypedInANewFileAreSavedAsUtf8) {
  Options o;
  o.args = {"new.txt"};
  Terminal t(o);
  ASSERT_TRUE(t.waitForText("new.txt")) << t.dump();
  typeText(t,
           "a\xc3\xa9\xe6\x97\xa5"
           "b");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains(
               "a\xc3\xa9\xe6\x97\xa5"
               "b") &&
           indicatorShows(s, " 1:6 ");
  })) << t.dump();
  ASSERT_TRUE(save(t)) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/new.txt"),
            "a\xc3\xa9\xe6\x97\xa5"
            "b");
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

// The Find dialog takes the word as typed, shows it as its characters and finds it.
TEST(Utf8Files, AUtf8WordTypedInTheFindDialogIsFound) {
  Options o;
  o.args = {"words.txt"};
  o.files = {{"words.txt", "\xe6\x97\xa5 caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n"}};
  Terminal t(o);
  ASSERT_TRUE(t.waitForText("caf\xc3\xa9")) << t.dump();
  ASSERT_TRUE(menuPick(t, "Alt-S", "Repeat Find/Search", "f")) << t.dump();
  ASSERT_TRUE(t.waitForText("Find Text")) << t.dump();
  typeText(t, "\xe6\x97\xa5\xe6\x9c\xac");
  ASSERT_TRUE(t.waitForText("\xe6\x97\xa5\xe6\x9c\xac ")) << t.dump();
  t.key("Enter");
  // Found in cells 8 to 11: the cursor after it, in cell 12, column 13.
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Find Text") && indicatorShows(s, " 1:13 ");
  })) << t.dump();
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

TEST(Utf8Files, ACodePage437FileRefusesACharacterItCannotHold) {
  Options o;
  o.args = {"dos.txt"};
  o.files = {{"dos.txt", "caf\x82\r\n"}};
  Terminal t(o);
  ASSERT_TRUE(t.waitForText("caf\xc3\xa9")) << t.dump();
  t.key("End");
  typeText(t, "\xc3\xa8");  // e grave: code page 437 has it
  ASSERT_TRUE(t.waitForText("caf\xc3\xa9\xc3\xa8")) << t.dump();
  typeText(t, "\xe6\x97\xa5");
  ASSERT_TRUE(t.waitForText("which has no such character")) << t.dump();
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("which has no such character");
  })) << t.dump();
  ASSERT_TRUE(save(t)) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/dos.txt"), "caf\x82\x8a\r\n");
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
