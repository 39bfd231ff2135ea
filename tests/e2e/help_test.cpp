// Help from a fresh home directory (no XOTHELP.HLP there): F1 finds the help file that comes
// with the program and shows the topic of what is in front of the user; cross-references are
// followed with Tab and Enter and with a double click.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// The help window's frame title and a topic's first line.
bool helpShows(const Terminal& t, const std::string& title) {
  return t.screenContains("\u2550 Help \u2550") && t.screenContains("\u2551 " + title + " ");
}

TEST(Help, F1ShowsTheTopicOfWhatIsInFront) {
  const struct {
    const char* where;
    bool noParameters;
    std::function<void(Terminal&)> reach;
    const char* waitFor;  // what shows that the place is reached
    const char* title;    // the first line of its topic
  } cases[] = {
      {"the editor", false, [](Terminal&) {}, "Untitled", "The editor window"},
      {"an empty desktop started with no parameters", true, [](Terminal&) {}, "F10 Menu",
       "The editor window"},
      {"the File menu at New", false, [](Terminal& t) { t.key("Alt-F"); }, "Change Directory",
       "File > New"},
      {"the Edit menu at Copy", false,
       [](Terminal& t) {
         t.key("Alt-E");
         t.key("Down");
         t.key("Down");
       },
       "Show Clipboard", "Edit > Copy (Ctrl+Ins, Ctrl-K K)"},
      {"the Open dialog", false, [](Terminal& t) { t.key("F3"); }, "Open a file",
       "The editor window"},
      {"the calculator", false,
       [](Terminal& t) {
         t.key("F10");
         t.key("Down");
         t.key("c");
       },
       "\u2550 Calculator \u2550", "Calculator"},
      {"the Mouse options dialog", false,
       [](Terminal& t) {
         t.key("Alt-D");
         t.key("m");
       },
       "Reverse mouse buttons", "Mouse options dialog"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Terminal t(c.noParameters ? Options{} : quietStart());
    ASSERT_TRUE(c.noParameters ? startEmpty(t) : startedUp(t)) << t.dump();
    c.reach(t);
    ASSERT_TRUE(t.waitForText(c.waitFor)) << t.dump();
    t.key("F1");
    EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) { return helpShows(s, c.title); }))
        << t.dump();
    EXPECT_FALSE(t.screenContains("Could not open help file.")) << t.dump();
    // Code page 437 text of the help file shows as its glyphs.
    if (std::string(c.title) == "Calculator") {
      EXPECT_TRUE(t.screenContains("\u00b1  or _")) << t.dump();
      EXPECT_TRUE(t.screenContains("\u2190 Backspace Esc")) << t.dump();
    }
    t.key("Esc");
    EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
      return !s.screenContains("\u2550 Help \u2550");
    })) << t.dump();
  }
}

TEST(Help, CrossReferencesAreFollowedByKeyAndByDoubleClick) {
  Terminal t(quietStart());
  ASSERT_TRUE(startedUp(t)) << t.dump();
  t.key("F1");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return helpShows(s, "The editor window"); }))
      << t.dump();

  // The first reference is selected; Tab selects the second, Enter follows it.
  t.key("Tab");
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return helpShows(s, "Selecting, the clipboard and undo");
  })) << t.dump();

  // A double click on a reference follows it.
  const auto [y, x] = t.find("Copy (Ctrl+Ins)");
  ASSERT_GE(y, 0) << t.dump();
  t.click(x + 2, y);
  t.click(x + 2, y);
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return helpShows(s, "Edit > Copy (Ctrl+Ins, Ctrl-K K)");
  })) << t.dump();

  // Every topic ends with the way to the contents: Shift-Tab from the first reference
  // selects it.
  t.key("Shift-Tab");
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return helpShows(s, "Contents"); }))
      << t.dump();
  t.key("Esc");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("\u2550 Help \u2550");
  })) << t.dump();
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
