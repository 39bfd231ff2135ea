// Long paths: a name is used whole wherever it comes from, up to the longest name the
// editor keeps (255 bytes), and refused with a message beyond it; no file is ever made
// under a cut name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// levels directories of 50 characters each, below the working directory.
std::string deepDirectory(int levels) {
  std::string dir;
  for (int i = 0; i < levels; ++i) dir += (i ? "/" : "") + std::string(49, 'a' + i) + "d";
  return dir;
}

bool titleEndsWith(const Terminal& t, const std::string& name) {
  return t.rowText(kDesktopTop).find(name + " ") != std::string::npos;
}

TEST(LongNames, AFileInADeepDirectoryIsSavedAndOpenedUnderItsWholeName) {
  const std::string deep = deepDirectory(3);
  Options o;
  o.directory = deep;
  o.args = {"notes.txt"};
  o.files = {{deep + "/notes.txt", "old\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  const std::string dir = t.workDir() + "/" + deep;
  const std::string notes = dir + "/notes.txt";
  ASSERT_GT(notes.size(), 150u);
  ASSERT_LT(notes.size(), 255u);
  // The title keeps its end, the file's name.
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return titleEndsWith(s, "/notes.txt") && s.screenContains("old");
  })) << t.dump();

  // Save As starts from the whole name: Enter saves the same file.
  typeText(t, "new ");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return modifiedMarkShown(s); }));
  ASSERT_TRUE(menuPick(t, "Alt-F", "Change Directory", "a")) << t.dump();
  ASSERT_TRUE(t.waitForText("Save file as")) << t.dump();
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Save file as") && !modifiedMarkShown(s);
  })) << t.dump();
  EXPECT_EQ(readDiskFile(notes), "new old\n");
  EXPECT_EQ(readDiskFile(dir + "/notes.BAK"), "old\n");

  // The Open dialog takes a name there too, and makes it whole.
  t.key("F3");
  ASSERT_TRUE(t.waitForText("Open a file")) << t.dump();
  typeText(t, "other.txt");
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Open a file") && titleEndsWith(s, "/other.txt") &&
           numberOnRow(s, kDesktopTop) == "2";
  })) << t.dump();
  std::vector<std::string> names = dirNames(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"notes.BAK", "notes.txt", "other.txt"}));
}

TEST(LongNames, ANameBeyondTheLimitIsRefusedWithAMessageAndNothingIsMade) {
  const std::string deep = deepDirectory(5);
  Options o;
  o.directory = deep;
  o.args = {"notes.txt"};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_GT(t.workDir().size() + deep.size() + 11, 255u);
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("Error") && s.screenContains("the limit is 255 bytes.");
  })) << t.dump();
  EXPECT_TRUE(t.screenContains("notes.txt")) << t.dump();
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("Error"); }))
      << t.dump();
  EXPECT_TRUE(dirNames(t.workDir() + "/" + deep).empty());
  EXPECT_FALSE(cornerAt(t, 0, kDesktopTop)) << "a window\n" << t.dump();
  // The program goes on.
  t.key("Alt-X");
  const ExitStatus status = t.waitExit();
  EXPECT_TRUE(status.exited && status.code == 0) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
