// Find with its options, and replace-all with the question placed away from the match.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// Waits for three things in turn: startup, window 1 in front, and the file's last text on screen.
// Keys sent after this reach an editor that has already drawn the whole file.
bool startEditing(Terminal& t, const std::string& lastText) {
  return startedUp(t) && t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "1"); }) &&
         t.waitForText(lastText);
}

// Sets a check box by its Alt key when its mark differs from the wanted state.
void setCheckBox(Terminal& t, const std::string& label, const std::string& altKey, bool on) {
  // Its Alt key toggles the box, so the key is pressed only when the mark differs from what is
  // wanted. The wait's result is dropped, so callers check the mark themselves where it matters.
  if (checkBoxMarked(t, label) != on) t.key(altKey);
  t.waitForScreen([&](const Terminal& s) { return checkBoxMarked(s, label) == on; });
}

// In "concatenate cat", "cat" first appears inside the word at columns 4 to 6, leaving the cursor
// at 1:7. As a whole word it appears only at columns 13 to 15, leaving the cursor at 1:16.
struct FindCase {
  bool wholeWords;
  const char* position;  // of the cursor, at the end of the match
};

TEST(Search, FindWithAndWithoutWholeWords) {
  const FindCase cases[] = {{true, " 1:16 "}, {false, " 1:7 "}};
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.wholeWords ? "whole words" : "anywhere");
    Terminal t(startWithFile("cats.txt", "concatenate cat\n"));
    ASSERT_TRUE(startEditing(t, "concatenate")) << t.dump();
    ASSERT_TRUE(menuPick(t, "Alt-S", "Repeat Find/Search", "f")) << t.dump();
    ASSERT_TRUE(t.waitForText("Find Text")) << t.dump();
    typeText(t, "cat");
    setCheckBox(t, "Whole words only", "Alt-W", c.wholeWords);
    // This catches a toggle that setCheckBox waited on but never saw take effect.
    ASSERT_EQ(checkBoxMarked(t, "Whole words only"), c.wholeWords) << t.dump();
    t.key("Enter");
    EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
      return !s.screenContains("Find Text") && indicatorShows(s, c.position);
    })) << t.dump();
  }
}

// The rows are screen rows. matchRow is where "cat here" is drawn, and boxTop and boxBottom are
// the top and bottom frame rows of the question box.
struct PromptCase {
  const char* what;
  std::string text;
  int matchRow;  // on the screen
  int boxTop;    // the question's rows
  int boxBottom;
};

TEST(Search, ReplaceAllPromptStaysClearOfTheMatch) {
  std::string fourteenth;
  for (int i = 0; i < 13; ++i) fourteenth += "x\r\n";
  const PromptCase cases[] = {
      {"match on row 3: question near the bottom", "one\r\ncat here\r\n", 3, 15, 21},
      {"match on row 15: question near the top", fourteenth + "cat here\r\n", 15, 2, 8},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal t(startWithFile("pets.txt", c.text));
    ASSERT_TRUE(startEditing(t, "cat here")) << t.dump();
    // The placement expectations below depend on the match being on this row.
    ASSERT_EQ(t.find("cat here").first, c.matchRow) << t.dump();
    ASSERT_TRUE(menuPick(t, "Alt-S", "Repeat Find/Search", "s")) << t.dump();
    ASSERT_TRUE(t.waitForText("Search And Replace Text")) << t.dump();
    typeText(t, "cat");
    // Tab moves from the find field to the replace field.
    t.key("Tab");
    typeText(t, "dog");
    setCheckBox(t, "Prompt on replace", "Alt-P", true);
    setCheckBox(t, "Replace all", "Alt-R", true);
    t.key("Enter");
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
      return s.screenContains("Replace This Occurence?") && s.screenContains("Information");
    })) << t.dump();
    // The question lies strictly inside the frame, between boxTop and boxBottom.
    int y = t.find("Replace This Occurence?").first;
    EXPECT_GT(y, c.boxTop) << t.dump();
    EXPECT_LT(y, c.boxBottom) << t.dump();
    // The title stands on the box's top frame row.
    int titleRow = t.find("Information").first;
    EXPECT_EQ(titleRow, c.boxTop) << t.dump();
    // The file has only one match, so this answer ends the replace-all. "dog here" then stands on
    // the match's row.
    t.key("y");
    EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
      return !s.screenContains("Replace This Occurence?") &&
             s.find("dog here").first == c.matchRow && !s.screenContains("cat here");
    })) << t.dump();
  }
}

}  // namespace
}  // namespace xot::e2e
