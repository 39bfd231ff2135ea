// The Open and Change Directory dialogs with the keyboard alone, as a user types them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool titled(const Terminal& t, const std::string& title) {
  return t.rowText(kDesktopTop).find(" " + title + " ") != std::string::npos;
}

Options filesInWork() {
  Options o = quietStart();
  o.files = {{"alpha.txt", "text of alpha\n"},
             {"beta.txt", "text of beta\n"},
             {".profile", "hidden\n"},
             {"sub/inner.txt", "text of inner\n"}};
  return o;
}

bool openDialogUp(Terminal& t) {
  t.key("F3");
  return t.waitForText("Open a file");
}

TEST(FileDialogs, TabIntoTheListThenEnterOpensTheFocusedFile) {
  Terminal t(filesInWork());
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(openDialogUp(t)) << t.dump();
  t.key("Tab");
  // The Name line reads the first file at once.
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    const std::string nameLine = s.rowText(s.find("Name").first + 1);
    return nameLine.find("alpha.txt") != std::string::npos &&
           nameLine.find("*.*") == std::string::npos;
  })) << t.dump();
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return !s.screenContains("Open a file") && titled(s, t.workDir() + "/alpha.txt") &&
           s.screenContains("text of alpha");
  })) << t.dump();
}

TEST(FileDialogs, EndReachesTheLastEntryAndEnterWalksIntoIt) {
  Terminal t(filesInWork());
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(openDialogUp(t)) << t.dump();
  // alpha.txt, beta.txt, .profile (after the others), .., sub/: End is sub/.
  t.key("Tab");
  t.key("End");
  ASSERT_TRUE(t.waitForText("sub/*.*")) << t.dump();
  t.key("Enter");
  ASSERT_TRUE(t.waitForText("inner.txt")) << t.dump();
  t.key("Enter");  // the list still has the focus: its first entry is inner.txt
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return !s.screenContains("Open a file") && titled(s, t.workDir() + "/sub/inner.txt");
  })) << t.dump();
}

TEST(FileDialogs, EnterOnATreeLineChangesToItAndOkAccepts) {
  Terminal t(filesInWork());
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(menuPick(t, "Alt-F", "Change Directory", "c")) << t.dump();
  ASSERT_TRUE(t.waitForText("Directory tree")) << t.dump();
  // The tree ends with the working directory's line and its subdirectory, sub.
  t.key("Tab");
  t.key("Down");
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([&](const Terminal& s) {
    // The directory name line now ends in sub/.
    return s.screenContains("Change Directory") && s.screenContains("sub/");
  })) << t.dump();
  t.key("Alt-K");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Directory tree");
  })) << t.dump();
  // The Open dialog now starts in sub.
  ASSERT_TRUE(openDialogUp(t)) << t.dump();
  EXPECT_TRUE(t.waitForText("inner.txt")) << t.dump();
  typeText(t, "new.txt");
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return titled(s, t.workDir() + "/sub/new.txt");
  })) << t.dump();
  EXPECT_TRUE(diskFileExists(t.workDir() + "/sub/new.txt"));
}

TEST(FileDialogs, ATypedNameStartingWithTildeIsInTheHomeDirectory) {
  Terminal t(filesInWork());
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.writeFile(t.homeDir() + "/plan.txt", "text of plan\n"));
  ASSERT_TRUE(openDialogUp(t)) << t.dump();
  typeText(t, "~/plan.txt");
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return titled(s, t.homeDir() + "/plan.txt") && s.screenContains("text of plan");
  })) << t.dump();
}

TEST(FileDialogs, ANameThatIsNotUtf8IsOpenedAndSavedByItsExactBytes) {
  const std::string odd = "old\xff\xfe.txt";  // written by a program that is not UTF-8
  Options o = quietStart();
  o.files = {{odd, "text of odd\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(openDialogUp(t)) << t.dump();
  t.key("Tab");  // its only file is the first entry
  t.key("Enter");
  // Shown with a substitute glyph for each byte that is not UTF-8.
  const std::string shown = "old\uFFFD\uFFFD.txt";
  ASSERT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return !s.screenContains("Open a file") && s.screenContains("text of odd") &&
           titled(s, t.workDir() + "/" + shown);
  })) << t.dump();
  typeText(t, "new ");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return modifiedMarkShown(s); }));
  t.key("F2");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !modifiedMarkShown(s); })) << t.dump();
  EXPECT_EQ(readDiskFile(t.workDir() + "/" + odd), "new text of odd\n");
  std::vector<std::string> names = dirNames(t.workDir());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"old\xff\xfe.BAK", odd}));
}

TEST(FileDialogs, Utf8NamesAreShownAndTypedAsTheirCharacters) {
  Options o = quietStart();
  o.files = {{"caf\u00e9.txt", "text of cafe\n"}, {"\u65e5\u672c.txt", "wide\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(openDialogUp(t)) << t.dump();
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("caf\u00e9.txt") && s.screenContains("\u65e5\u672c.txt");
  })) << t.dump();
  // Typed, the name is the existing file's, not a new one.
  typeText(t, "caf\u00e9.txt");
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return !s.screenContains("Open a file") && titled(s, t.workDir() + "/caf\u00e9.txt") &&
           s.screenContains("text of cafe");
  })) << t.dump();
  EXPECT_EQ(dirNames(t.workDir()).size(), 2u);
}

}  // namespace
}  // namespace xot::e2e
