// Saving as the user meets it when more than one window or program has a say: a save
// question answered No in a close that is then cancelled, a file opened twice, a file
// changed by another program, and save as onto another existing file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool titled(const Terminal& t, const std::string& title) {
  return t.rowText(kDesktopTop).find(" " + title + " ") != std::string::npos;
}

// Starts on a.txt in window 1 and waits for its text.
bool startOnA(Terminal& t) {
  return startedUp(t) && t.waitForScreen([](const Terminal& s) {
    return frontNumberIs(s, "1") && s.screenContains("text of a");
  });
}

// Types text into the front window and waits for the modified mark.
bool typeAndMark(Terminal& t, const std::string& text) {
  typeText(t, text);
  return t.waitForScreen(
      [&](const Terminal& s) { return modifiedMarkShown(s) && s.screenContains(text); });
}

// A name typed into a file dialog in place of what it offers.
void typeFileName(Terminal& t, const std::string& name) {
  for (int i = 0; i < 12; ++i) t.key("Backspace");
  typeText(t, name);
  t.key("Enter");
}

struct CancelledCloseCase {
  const char* how;
  const char* altKey;  // the menu, and the letter of its item
  const char* item;
  const char* letter;
};

// No for a.txt, then Cancel for the untitled window: nothing closes, and a.txt is still
// modified, so closing it alone asks again.
TEST(Saving, NoInACloseCancelledLaterKeepsTheTextModified) {
  const CancelledCloseCase cases[] = {
      {"Exit", nullptr, nullptr, nullptr},
      {"Close All", "Alt-W", "Toggle Video Mode", "a"},
  };
  for (const CancelledCloseCase& c : cases) {
    SCOPED_TRACE(c.how);
    Terminal t(startWithFile("a.txt", "text of a\r\n"));
    ASSERT_TRUE(startOnA(t)) << t.dump();
    ASSERT_TRUE(typeAndMark(t, "EDIT ")) << t.dump();
    ASSERT_TRUE(menuPick(t, "Alt-F", "Change Directory", "n")) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "2"); }))
        << t.dump();
    ASSERT_TRUE(typeAndMark(t, "scratch")) << t.dump();
    t.key("Alt-1");
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "1"); }))
        << t.dump();
    if (c.altKey == nullptr) {
      t.key("Alt-X");
    } else {
      ASSERT_TRUE(menuPick(t, c.altKey, c.item, c.letter)) << t.dump();
    }
    ASSERT_TRUE(t.waitForText("modified. Save?")) << t.dump();
    t.key("n");
    ASSERT_TRUE(t.waitForText("Save untitled file?")) << t.dump();
    t.key("Esc");
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
      return !s.screenContains("Save untitled file?") && frontNumberIs(s, "1") &&
             modifiedMarkShown(s) && s.screenContains("EDIT text of a");
    })) << t.dump();
    EXPECT_TRUE(t.running());

    t.key("Alt-F3");
    EXPECT_TRUE(t.waitForText("modified. Save?")) << t.dump();
    t.key("Esc");
    EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
      return !s.screenContains("Save?") && frontNumberIs(s, "1") && modifiedMarkShown(s) &&
             s.screenContains("EDIT text of a");
    })) << t.dump();
    EXPECT_EQ(readDiskFile(t.workDir() + "/a.txt"), "text of a\r\n");
  }
}

// Opening a file that is already open, by its own name or through a symbolic link, brings
// its window to the front instead of opening a second one.
TEST(Saving, OpeningAnOpenFileBringsItsWindowForward) {
  for (const char* name : {"a.txt", "link.txt"}) {
    SCOPED_TRACE(name);
    Terminal t(startWithFile("a.txt", "text of a\r\n"));
    ASSERT_EQ(::symlink("a.txt", (t.workDir() + "/link.txt").c_str()), 0);
    ASSERT_TRUE(startOnA(t)) << t.dump();
    ASSERT_TRUE(typeAndMark(t, "EDIT ")) << t.dump();
    ASSERT_TRUE(menuPick(t, "Alt-F", "Change Directory", "n")) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
      return frontNumberIs(s, "2") && titled(s, "Untitled");
    })) << t.dump();

    t.key("F3");
    ASSERT_TRUE(t.waitForText("Open a file")) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return s.screenContains("Cancel"); }))
        << t.dump();
    typeFileName(t, name);
    // Window 1, with the edit typed into it, not a new window on the file as it is on disk.
    EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
      return !s.screenContains("Open a file") && frontNumberIs(s, "1") &&
             titled(s, t.workDir() + "/a.txt") && modifiedMarkShown(s) &&
             s.screenContains("EDIT text of a");
    })) << t.dump();

    // Closing it leaves the untitled window: there is no second window on a.txt.
    t.key("Alt-F3");
    ASSERT_TRUE(t.waitForText("modified. Save?")) << t.dump();
    t.key("n");
    EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
      return !s.screenContains("Save?") && frontNumberIs(s, "2") && titled(s, "Untitled");
    })) << t.dump();
  }
}

struct ChangedCase {
  const char* answer;
  bool overwrites;
};

// Another program appends a line to the file while it is being edited: F2 asks before the
// line is lost.
TEST(Saving, FileChangedByAnotherProgramIsOverwrittenOnlyOnYes) {
  const ChangedCase cases[] = {{"y", true}, {"n", false}, {"Esc", false}};
  for (const ChangedCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Terminal t(startWithFile("f.c", "int a;\r\n"));
    ASSERT_TRUE(startedUp(t)) << t.dump();
    ASSERT_TRUE(t.waitForText("int a;")) << t.dump();
    ASSERT_TRUE(typeAndMark(t, "int b; ")) << t.dump();
    const std::string path = t.workDir() + "/f.c";
    std::ofstream(path, std::ios::binary | std::ios::app) << "int outside;\r\n";

    t.key("F2");
    ASSERT_TRUE(t.waitForText("changed on disk. Overwrite?")) << t.dump();
    t.key(c.answer);
    if (c.overwrites) {
      EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
        return !s.screenContains("Overwrite?") && !modifiedMarkShown(s);
      })) << t.dump();
      EXPECT_EQ(readDiskFile(path), "int b; int a;\r\n");
      EXPECT_EQ(readDiskFile(t.workDir() + "/f.BAK"), "int a;\r\nint outside;\r\n");
    } else {
      EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
        return !s.screenContains("Overwrite?") && modifiedMarkShown(s) &&
               s.screenContains("int b; int a;");
      })) << t.dump();
      EXPECT_EQ(readDiskFile(path), "int a;\r\nint outside;\r\n");
      EXPECT_FALSE(diskFileExists(t.workDir() + "/f.BAK"));
    }
  }
}

struct SaveAsCase {
  const char* answer;
  bool replaces;
};

TEST(Saving, SaveAsOntoAnotherExistingFileAsksFirst) {
  const SaveAsCase cases[] = {{"y", true}, {"n", false}, {"Esc", false}};
  for (const SaveAsCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Options o = startWithFile("a.txt", "text of a\r\n");
    o.files.push_back({"other.txt", "text of other\r\n"});
    o.files.push_back({"other.BAK", "backup of other\r\n"});
    Terminal t(o);
    ASSERT_TRUE(startOnA(t)) << t.dump();
    ASSERT_TRUE(typeAndMark(t, "EDIT ")) << t.dump();
    ASSERT_TRUE(menuPick(t, "Alt-F", "Change Directory", "a")) << t.dump();
    ASSERT_TRUE(t.waitForText("Save file as")) << t.dump();
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return s.screenContains("Cancel"); }))
        << t.dump();
    typeFileName(t, "other.txt");
    ASSERT_TRUE(t.waitForText("exists. Overwrite?")) << t.dump();
    t.key(c.answer);
    const std::string other = t.workDir() + "/other.txt";
    if (c.replaces) {
      EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
        return !s.screenContains("Overwrite?") && titled(s, other) && !modifiedMarkShown(s);
      })) << t.dump();
      EXPECT_EQ(readDiskFile(other), "EDIT text of a\r\n");
      EXPECT_EQ(readDiskFile(t.workDir() + "/other.BAK"), "text of other\r\n");
    } else {
      EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
        return !s.screenContains("Overwrite?") && !s.screenContains("Save file as") &&
               titled(s, t.workDir() + "/a.txt") && modifiedMarkShown(s);
      })) << t.dump();
      EXPECT_EQ(readDiskFile(other), "text of other\r\n");
      EXPECT_EQ(readDiskFile(t.workDir() + "/other.BAK"), "backup of other\r\n");
    }
    EXPECT_EQ(readDiskFile(t.workDir() + "/a.txt"), "text of a\r\n");
  }
}

}  // namespace
}  // namespace xot::e2e
