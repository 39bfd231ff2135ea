// Files from the command line, the list file, New, Open, saving with a backup and the save
// question when the program ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// Matches the title only with a space on each side, so " notes.txt " does not match inside "
// notes.txt.bak ".
bool titled(const Terminal& t, int y, const std::string& title) {
  return t.rowText(y).find(" " + title + " ") != std::string::npos;
}

// A file named at start-up must open as window 1, titled with its full path, with the cursor at
// 1:1 and no modified mark.
TEST(Files, StartFileOpensInWindowOneWithItsPath) {
  Terminal t(startWithFile("notes.txt", "first line\r\nsecond line\r\n"));
  ASSERT_TRUE(startedUp(t)) << t.dump();
  // The title shows the absolute path, the working directory plus the name, not the name as given.
  const std::string path = t.workDir() + "/notes.txt";
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return titled(s, kDesktopTop, path) && frontNumberIs(s, "1");
  })) << t.dump();
  // Waiting for the second line shows the whole file was loaded, not only its first row.
  EXPECT_TRUE(t.waitForText("second line")) << t.dump();
  EXPECT_TRUE(indicatorShows(t, " 1:1 ")) << t.dump();
  EXPECT_FALSE(modifiedMarkShown(t)) << t.dump();
}

TEST(Files, TypingMarksTheWindowAndF2SavesKeepingTheOldVersionAsBak) {
  // The old text mixes a CRLF and an LF line end, so the byte comparisons after saving show both
  // ends are written back unchanged.
  const std::string old = "old text\r\nline two\n";
  Terminal t(startWithFile("notes.txt", old));
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForText("line two")) << t.dump();
  typeText(t, "new ");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return modifiedMarkShown(s) && indicatorShows(s, " 1:5 ");
  })) << t.dump();
  // Typing alone must leave the file on disk untouched.
  EXPECT_EQ(readDiskFile(t.workDir() + "/notes.txt"), old) << "saved before F2";

  t.key("F2");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return !modifiedMarkShown(s); })) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/notes.txt"), "new " + old);
  // The backup takes the file's name with .BAK in place of .txt and holds the bytes from before
  // the save.
  EXPECT_EQ(readDiskFile(t.workDir() + "/notes.BAK"), old);

  // A second save replaces the backup with the version it overwrites.
  typeText(t, "x");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return modifiedMarkShown(s); }));
  t.key("F2");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return !modifiedMarkShown(s); })) << t.dump();
  // The cursor stayed after "new ", so x lands there; the backup now holds "new " + old, the
  // version this save overwrote.
  EXPECT_EQ(readDiskFile(t.workDir() + "/notes.txt"), "new x" + old);
  EXPECT_EQ(readDiskFile(t.workDir() + "/notes.BAK"), "new " + old);
}

// Each list entry that cannot be opened gives an error box answered with Enter, and the entries
// after it still load: a.txt opens, big.txt (70000 bytes) fails, adir is a directory, a.txt/inner
// runs through a file, and b.txt opens.
TEST(Files, ListFileFailuresAreShownAndAnsweredThenStartUpGoesOn) {
  Options o;
  o.args = {"./", "NUL", "NUL", "list.txt", "Y"};
  o.files = {{"list.txt", "a.txt\n\nbig.txt\nadir\na.txt/inner\nb.txt\n"},
             {"a.txt", "text of a\n"},
             {"big.txt", std::string(70000, 'x')},
             {"adir/x", ""},
             {"b.txt", "text of b\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  // Each failure in its turn, on a screen that shows what was opened before it.
  // (Parts of the messages that stay on one row of the box.)
  for (const char* message : {"work/big.txt is", "work/adir.", "work/a.txt/inne"}) {
    SCOPED_TRACE(message);
    ASSERT_TRUE(t.waitForScreen([&](const Terminal& s) {
      return s.screenContains("Error") && s.screenContains(message);
    })) << t.dump();
    // a.txt was opened first, so its text stays visible behind every box.
    EXPECT_TRUE(t.screenContains("text of a")) << t.dump();
    t.key("Enter");
    // Confirms Enter closed this box before the next failure is looked for.
    ASSERT_TRUE(t.waitForScreen([&](const Terminal& s) { return !s.screenContains(message); }))
        << t.dump();
  }
  // Two windows, cascaded, the last one in front; the program answers as usual.
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    // Window 1's corner is expected at column 0 of the top desktop row and window 2's one cell
    // right and one row down, with b.txt's text shown.
    return cornerAt(s, 0, kDesktopTop) && numberOnRow(s, kDesktopTop) == "1" &&
           cornerAt(s, 1, kDesktopTop + 1) && numberOnRow(s, kDesktopTop + 1) == "2" &&
           s.screenContains("text of b");
  })) << t.dump();
  // No corner at column 2 on the third row: neither the failed entries nor the blank line opened a
  // window.
  EXPECT_FALSE(cornerAt(t, 2, kDesktopTop + 2)) << "a third window\n" << t.dump();
  t.key("Alt-X");
  const ExitStatus status = t.waitExit();
  EXPECT_TRUE(status.exited && status.code == 0) << t.dump();
}

TEST(Files, NewOpensAnUntitledWindowAndCreatesNoFile) {
  Terminal t(quietStart());
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    // The quiet start is expected to show one untitled window.
    return frontNumberIs(s, "1") && titled(s, kDesktopTop, "Untitled");
  })) << t.dump();
  // The directory listing is taken before New so the final comparison shows that nothing was
  // written to disk.
  std::vector<std::string> before = dirNames(t.workDir());
  // This menu pick is expected to open window 2, also titled Untitled, with its cursor at 1:1.
  ASSERT_TRUE(menuPick(t, "Alt-F", "Change Directory", "n")) << t.dump();
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return frontNumberIs(s, "2") && titled(s, kDesktopTop, "Untitled");
  })) << t.dump();
  EXPECT_TRUE(indicatorShows(t, " 1:1 ")) << t.dump();
  EXPECT_EQ(dirNames(t.workDir()), before);
}

// how labels the case in the failure trace; choose drives the Open dialog once it is fully drawn.
struct OpenCase {
  const char* how;
  std::function<void(Terminal&)> choose;
};

// Three ways of picking beta.txt in the Open dialog must all give the same result.
TEST(Files, OpenThroughTheFileDialogByKeyboardAndMouse) {
  const OpenCase cases[] = {
      {"typing the name",
       [](Terminal& t) {
         // Five Backspaces are sent to empty the name field before the name is typed.
         for (int i = 0; i < 5; ++i) t.key("Backspace");
         typeText(t, "beta.txt");
         t.key("Enter");
       }},
      {"walking the file list",
       [](Terminal& t) {
         // Tab moves focus into the file list, and Down steps from the first entry to beta.txt.
         t.key("Tab");
         t.key("Down");
         t.key("Enter");
       }},
      {"clicking the file and the Open button",
       [](Terminal& t) {
         // find returns {row, column}, so the binding is [y, x], while click takes (x, y).
         auto [y, x] = t.find("beta.txt");
         t.click(x, y);
         // Taken in order: the list has the file before the button is pressed.
         auto [by, bx] = t.find("Open  ");  // the button, not the title
         // bx + 1 clicks one cell into the match instead of on its first cell.
         t.click(bx + 1, by);
       }},
  };
  // Each case starts a fresh program in its own temporary directory, so no window from an earlier
  // case is carried over.
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.how);
    Options o = quietStart();
    o.files = {{"alpha.txt", "text of alpha\n"}, {"beta.txt", "text of beta\n"}};
    Terminal t(o);
    ASSERT_TRUE(startedUp(t)) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "1"); }))
        << t.dump();
    // F3 is expected to open the dialog titled "Open a file".
    t.key("F3");
    ASSERT_TRUE(t.waitForText("Open a file")) << t.dump();
    // The whole dialog is drawn before anything is picked from it by its place.
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
      return s.screenContains("alpha.txt") && s.screenContains("beta.txt") &&
             s.screenContains("Open  ") && s.screenContains("Cancel");
    })) << t.dump();
    c.choose(t);
    const std::string path = t.workDir() + "/beta.txt";
    // Success means window 2 in front, titled with beta.txt's absolute path, showing its text,
    // with the dialog gone.
    EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
      return frontNumberIs(s, "2") && titled(s, kDesktopTop, path) &&
             s.screenContains("text of beta") && !s.screenContains("Open a file");
    })) << t.dump();
  }
}

// named selects a start with notes.txt rather than the quiet start; question is the prompt
// expected; answer is the key sent; ends says whether the program must exit; saved says whether
// notes.txt must hold the typed text.
struct QuitCase {
  const char* what;
  bool named;
  const char* question;
  const char* answer;
  bool ends;
  bool saved;
};

TEST(Files, AltXAsksWhetherToSaveAModifiedWindow) {
  const QuitCase cases[] = {
      {"named, cancel", true, "Save?", "Esc", false, false},
      {"named, no", true, "Save?", "n", true, false},
      {"named, yes", true, "Save?", "y", true, true},
      {"untitled, cancel", false, "Save untitled file?", "Esc", false, false},
      {"untitled, no", false, "Save untitled file?", "n", true, false},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A named case edits notes.txt in window 1; an untitled case edits the quiet start's window.
    Options o = c.named ? startWithFile("notes.txt", "old\n") : quietStart();
    Terminal t(o);
    ASSERT_TRUE(startedUp(t)) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "1"); }))
        << t.dump();
    typeText(t, "typed ");
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return modifiedMarkShown(s); }))
        << t.dump();
    t.key("Alt-X");
    ASSERT_TRUE(t.waitForText(c.question)) << t.dump();
    if (c.named) {
      // Only the prompt for a named file is expected to contain "has been".
      EXPECT_TRUE(t.screenContains("has been")) << t.dump();
    }
    t.key(c.answer);
    if (c.ends) {
      ExitStatus st = t.waitExit();
      EXPECT_TRUE(st.exited) << t.dump();
      EXPECT_EQ(st.code, 0);
    } else {
      EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
        // After Esc the question is gone, while the edit and the modified mark remain.
        return !s.screenContains(c.question) && modifiedMarkShown(s) && s.screenContains("typed ");
      })) << t.dump();
      EXPECT_TRUE(t.running());
    }
    if (c.named) {
      // Typing at 1:1 puts "typed " before the old text, so a saved file reads "typed old\n".
      EXPECT_EQ(readDiskFile(t.workDir() + "/notes.txt"), c.saved ? "typed old\n" : "old\n");
    }
  }
}

// answer is the key sent to the Save? question; closed says whether the windows must close.
struct CloseAllCase {
  const char* answer;
  bool closed;
};

// With a modified named window behind an untitled front window, Close All asks about notes.txt;
// Esc must stop and keep both windows, and n must close them without saving.
TEST(Files, CloseAllStopsAtACancelledSaveQuestion) {
  const CloseAllCase cases[] = {{"Esc", false}, {"n", true}};
  for (const CloseAllCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Terminal t(startWithFile("notes.txt", "old\r\n"));
    ASSERT_TRUE(startedUp(t)) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "1"); }))
        << t.dump();
    typeText(t, "typed ");
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return modifiedMarkShown(s); }));
    // The new untitled window is unmodified, so only notes.txt can raise the question.
    ASSERT_TRUE(menuPick(t, "Alt-F", "Change Directory", "n")) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "2"); }))
        << t.dump();
    // This pick is expected to start closing all windows, shown by the Save? prompt that follows.
    ASSERT_TRUE(menuPick(t, "Alt-W", "Toggle Video Mode", "a")) << t.dump();
    ASSERT_TRUE(t.waitForText("Save?")) << t.dump();
    t.key(c.answer);
    if (c.closed) {
      EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
        // With no frame corner at column 0 on the top desktop row, the first window is gone.
        return !s.screenContains("Save?") && !cornerAt(s, 0, kDesktopTop);
      })) << t.dump();
    } else {
      // Both stay, the untitled one still in front.
      EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
        return !s.screenContains("Save?") && frontNumberIs(s, "2");
      })) << t.dump();
      // Alt-1 brings window 1 forward to show that it kept its edit and its mark.
      t.key("Alt-1");
      EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
        return frontNumberIs(s, "1") && modifiedMarkShown(s) && s.screenContains("typed old");
      })) << t.dump();
    }
    // Neither answer saves, so the file keeps its original bytes, CRLF included.
    EXPECT_EQ(readDiskFile(t.workDir() + "/notes.txt"), "old\r\n");
  }
}

}  // namespace
}  // namespace xot::e2e
