// SIGHUP and SIGTERM with unsaved text: every modified text is kept in a recovery file, the
// terminal is given back, and the next start that opens the file says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool typeAndMark(Terminal& t, const std::string& text) {
  typeText(t, text);
  return t.waitForScreen(
      [&](const Terminal& s) { return modifiedMarkShown(s) && s.screenContains(text); });
}

// Two modified files and one modified untitled text, in windows 1, 2 and 3.
bool editThreeTexts(Terminal& t) {
  if (!startedUp(t) || !t.waitForScreen([](const Terminal& s) {
        return frontNumberIs(s, "1") && s.screenContains("text of a");
      })) {
    return false;
  }
  if (!typeAndMark(t, "A1 ")) return false;
  t.key("F3");
  if (!t.waitForScreen([](const Terminal& s) { return s.screenContains("Cancel"); })) return false;
  for (int i = 0; i < 12; ++i) t.key("Backspace");
  typeText(t, "b.txt");
  t.key("Enter");
  if (!t.waitForScreen([](const Terminal& s) {
        return frontNumberIs(s, "2") && s.screenContains("text of b");
      })) {
    return false;
  }
  if (!typeAndMark(t, "B1 ")) return false;
  if (!menuPick(t, "Alt-F", "Change Directory", "n")) return false;
  if (!t.waitForScreen([](const Terminal& s) { return frontNumberIs(s, "3"); })) return false;
  return typeAndMark(t, "untitled text");
}

TEST(Recovery, EndingSignalsKeepEveryModifiedTextAndRestoreTheTerminal) {
  for (const int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    Options o = startWithFile("a.txt", "text of a\r\n");
    o.files.push_back({"b.txt", "text of b\r\n"});
    Terminal t(o);
    // Someone plants a link where a.txt's recovery file would go.
    const std::string victim = t.workDir() + "/../victim";
    ASSERT_EQ(::symlink(victim.c_str(), (t.workDir() + "/a.txt.xot-recovery").c_str()), 0);
    ASSERT_TRUE(editThreeTexts(t)) << t.dump();

    t.signal(sig);
    const ExitStatus s = t.waitExit();
    EXPECT_TRUE((s.signaled && s.signal == sig) || (s.exited && s.code == 128 + sig))
        << "exited " << s.exited << " code " << s.code << " signal " << s.signal;
    EXPECT_FALSE(t.alternateScreen()) << t.dump();
    EXPECT_FALSE(t.mouseTracking()) << t.dump();
    EXPECT_FALSE(t.bracketedPaste()) << t.dump();
    std::string difference;
    EXPECT_TRUE(t.termiosRestored(&difference)) << difference;

    EXPECT_EQ(readDiskFile(t.workDir() + "/a.txt.xot-recovery-2"), "A1 text of a\r\n");
    EXPECT_EQ(readDiskFile(t.workDir() + "/b.txt.xot-recovery"), "B1 text of b\r\n");
    EXPECT_EQ(readDiskFile(t.homeDir() + "/untitled.xot-recovery"), "untitled text");
    EXPECT_FALSE(diskFileExists(victim)) << "the planted link was followed";
    // The files themselves are untouched.
    EXPECT_EQ(readDiskFile(t.workDir() + "/a.txt"), "text of a\r\n");
    EXPECT_EQ(readDiskFile(t.workDir() + "/b.txt"), "text of b\r\n");
  }
}

struct HangUpCase {
  const char* name;
  bool sighupIgnored;  // started under nohup: only the end of input tells
  bool inShell;        // the terminal closes while DOS Shell runs
};

// The terminal window is closed: the texts are kept as for SIGHUP, also when SIGHUP is
// ignored and while DOS Shell runs, and the editor ends rather than run on unreachable.
TEST(Recovery, AClosedTerminalKeepsTheTexts) {
  const HangUpCase cases[] = {
      {"hang-up", false, false},
      {"hang-up with SIGHUP ignored", true, false},
      {"hang-up in DOS Shell", false, true},
      {"hang-up in DOS Shell with SIGHUP ignored", true, true},
  };
  for (const HangUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Options o = startWithFile("a.txt", "text of a\r\n");
    o.program = "/bin/sh";
    std::vector<std::string> args = {
        "-c", std::string(c.sighupIgnored ? "trap '' HUP; " : "") + "exec \"$0\" \"$@\"",
        binaryPath()};
    args.insert(args.end(), o.args.begin(), o.args.end());
    o.args = args;
    // A command processor that never reads its input.
    o.files.push_back({"sleeper.sh", "#!/bin/sh\nexec sleep 30 </dev/null >/dev/null 2>&1\n"});
    o.env = {{"COMSPEC", "./sleeper.sh"}};
    Terminal t(o);
    ASSERT_EQ(::chmod((t.workDir() + "/sleeper.sh").c_str(), 0755), 0);
    ASSERT_TRUE(startedUp(t) && t.waitForText("text of a")) << t.dump();
    ASSERT_TRUE(typeAndMark(t, "A1 ")) << t.dump();
    if (c.inShell) {
      ASSERT_TRUE(menuPick(t, "Alt-F", "DOS Shell", "d")) << t.dump();
      ASSERT_TRUE(t.waitForText("Type EXIT")) << t.dump();
    }
    t.hangUp();
    const ExitStatus s = t.waitExit();
    EXPECT_TRUE(s.exited || s.signaled) << "still running";
    EXPECT_EQ(readDiskFile(t.workDir() + "/a.txt.xot-recovery"), "A1 text of a\r\n");
    EXPECT_EQ(readDiskFile(t.workDir() + "/a.txt"), "text of a\r\n");
  }
}

TEST(Recovery, OpeningAFileWithARecoveryFileSaysSoBeforeEditing) {
  Options o = startWithFile("b.txt", "text of b\r\n");
  o.files.push_back({"b.txt.xot-recovery", "B1 text of b\r\n"});
  Terminal t(o);
  ASSERT_TRUE(t.waitForText("Unsaved text of")) << t.dump();
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(today, sizeof today, "%Y-%m-%d", &tm);
  EXPECT_TRUE(t.screenContains(t.workDir() + "/b.txt")) << t.dump();
  EXPECT_TRUE(t.screenContains(" b.txt.xot-recovery ")) << t.dump();
  EXPECT_TRUE(t.screenContains(today)) << t.dump();
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Unsaved text of") && s.screenContains("text of b");
  })) << t.dump();
}

// A saved desktop brings back a window on a file that has a recovery file: that is said
// too, before the About box.
TEST(Recovery, AWindowFromTheDesktopFileIsReportedToo) {
  Terminal t(startWithFile("notes.txt", "remember me\r\n"));
  ASSERT_TRUE(startedUp(t) && t.waitForText("remember me")) << t.dump();
  ASSERT_TRUE(menuPick(t, "Alt-D", "Save Desktop", "s")) << t.dump();
  ASSERT_TRUE(t.waitForScreen(
      [&](const Terminal&) { return diskFileExists(t.workDir() + "/XOTEDIT.DSK"); }));
  ASSERT_TRUE(t.waitForQuiet(milliseconds(300)));
  t.key("Alt-X");
  ASSERT_TRUE(t.waitExit().exited) << t.dump();
  ASSERT_TRUE(t.writeFile("notes.txt.xot-recovery", "unsaved\r\n"));

  Options again;
  again.files = {{"XOTEDIT.DSK", readDiskFile(t.workDir() + "/XOTEDIT.DSK")}};
  Terminal u(again);
  ASSERT_TRUE(u.waitForText("Unsaved text of")) << u.dump();
  EXPECT_TRUE(u.screenContains(" notes.txt.xot-recovery ")) << u.dump();
  u.key("Enter");
  ASSERT_TRUE(u.waitForScreen(aboutShown)) << u.dump();
}

}  // namespace
}  // namespace xot::e2e
