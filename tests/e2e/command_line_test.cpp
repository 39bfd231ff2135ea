// The command line as Linux users type it: `xotedit FILE...` opens the files at once, with
// no About box; --help prints the usage on the terminal and never takes it over.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool titled(const Terminal& t, int y, const std::string& title) {
  return t.rowText(y).find(" " + title + " ") != std::string::npos;
}

TEST(CommandLine, OneFileOpensInWindowOneWithoutTheAboutBox) {
  Options o;
  o.args = {"notes.txt"};
  o.files = {{"notes.txt", "first line\nsecond line\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  const std::string path = t.workDir() + "/notes.txt";
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    return titled(s, kDesktopTop, path) && frontNumberIs(s, "1") && s.screenContains("second line");
  })) << t.dump();
  EXPECT_FALSE(aboutShown(t)) << t.dump();
  // Edited and saved like any other file.
  typeText(t, "new ");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return modifiedMarkShown(s); })) << t.dump();
  t.key("F2");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !modifiedMarkShown(s); })) << t.dump();
  EXPECT_EQ(readDiskFile(path).substr(0, 14), "new first line");
}

TEST(CommandLine, SeveralFilesOpenInOrderAndAMissingOneIsCreated) {
  Options o;
  o.args = {"a.txt", "sub/b.txt", "new.txt"};
  o.files = {{"a.txt", "text of a\n"}, {"sub/b.txt", "text of b\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  // Cascaded, numbered in the order given; the last one is in front.
  EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
    for (int i = 0; i < 3; ++i)
      if (!cornerAt(s, i, kDesktopTop + i) ||
          numberOnRow(s, kDesktopTop + i) != std::to_string(i + 1))
        return false;
    return titled(s, kDesktopTop + 2, t.workDir() + "/new.txt");
  })) << t.dump();
  EXPECT_FALSE(aboutShown(t)) << t.dump();
  EXPECT_TRUE(diskFileExists(t.workDir() + "/new.txt"));
  EXPECT_EQ(readDiskFile(t.workDir() + "/new.txt"), "");
}

TEST(CommandLine, OptionsPrintAndEndWithoutTakingTheTerminal) {
  struct Case {
    std::string option;
    int code;
    std::string printed;
  } cases[] = {
      {"--help", 0, "Usage: xotedit FILE..."},
      {"--version", 0, "XOT Editor (Real Mode) 1.11"},
      {"--no-such-option", 2, "unknown option --no-such-option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Options o;
    o.args = {c.option};
    Terminal t(o);
    const ExitStatus status = t.waitExit();
    ASSERT_TRUE(status.exited) << t.dump();
    EXPECT_EQ(status.code, c.code);
    EXPECT_NE(t.received().find(c.printed), std::string::npos) << t.received();
    EXPECT_FALSE(t.alternateScreen());
    EXPECT_FALSE(t.mouseTracking());
    std::string difference;
    EXPECT_TRUE(t.termiosRestored(&difference)) << difference;
  }
}

}  // namespace
}  // namespace xot::e2e
