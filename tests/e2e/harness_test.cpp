// The harness's own checks, against /bin/sh: a harness that misreads the terminal would
// let every end-to-end test pass or fail for the wrong reason.
#include "e2e/harness.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace xot::e2e {
namespace {

// Runs the script through /bin/sh -c, so each test's child sets terminal modes and its exit code
// by itself.
Options shell(const std::string& script) {
  Options o;
  o.program = "/bin/sh";
  o.args = {"-c", script};
  return o;
}

// Expected terminal state after the child ends; termios is true when the tty settings match those
// from before the child started.
struct LeftStateCase {
  const char* name;
  const char* script;
  bool alternate, mouse, paste, cursorVisible, termios;
};

// "untouched" sets nothing. "everything left on" enables the alternate screen (1049), mouse
// tracking (1002/1006) and bracketed paste (2004), hides the cursor (25l) and leaves the tty raw.
// "everything restored" saves stty -g, sets the same modes, clears them and restores the settings.
// Every case exits 3, so the exit code is checked too.
constexpr LeftStateCase kLeftState[] = {
    {"untouched", "exit 3", false, false, false, true, true},
    {"everything left on",
     "printf '\\033[?1049h\\033[?1002;1006h\\033[?2004h\\033[?25l'; stty raw -echo; exit 3", true,
     true, true, false, false},
    {"everything restored",
     "s=$(stty -g); printf '\\033[?1049h\\033[?1000h\\033[?1006h\\033[?2004h\\033[?25l';"
     "stty raw -echo; printf '\\033[?1006l\\033[?1000l\\033[?2004l\\033[?25h\\033[?1049l';"
     "stty \"$s\"; exit 3",
     false, false, false, true, true},
};

TEST(Harness, SeesTheTerminalStateAProgramLeaves) {
  for (const LeftStateCase& c : kLeftState) {
    SCOPED_TRACE(c.name);
    Terminal t(shell(c.script));
    ASSERT_TRUE(t.started());
    ExitStatus s = t.waitExit();
    EXPECT_TRUE(s.exited);
    EXPECT_EQ(s.code, 3);
    EXPECT_EQ(t.alternateScreen(), c.alternate);
    EXPECT_EQ(t.mouseTracking(), c.mouse);
    EXPECT_EQ(t.bracketedPaste(), c.paste);
    EXPECT_EQ(t.cursorVisible(), c.cursorVisible);
    std::string difference;
    EXPECT_EQ(t.termiosRestored(&difference), c.termios) << difference;
  }
}

TEST(Harness, ReadsTextColoursAndCursor) {
  // Writes ab, then X with SGR 31;44 (foreground 1, background 4), a reset, a space and the UTF-8
  // bytes of U+2550, and ends with a cursor move to row 3, column 5 (1-based).
  Terminal t(shell("printf 'ab\\033[31;44mX\\033[0m \\342\\225\\220\\033[3;5H'; exit 0"));
  ASSERT_TRUE(t.started());
  t.waitExit();
  // The prefix is 9 bytes: "abX " is 4, U+2550 is 3 in UTF-8, and two blank cells follow.
  EXPECT_EQ(t.rowText(0).substr(0, 9), "abX \u2550  ");
  // find gives (row, column), with the column counted in cells, not bytes.
  EXPECT_EQ(t.find("\u2550"), std::make_pair(0, 4));
  Cell red = t.cell(2, 0);
  EXPECT_EQ(red.text, "X");
  EXPECT_EQ(red.fg, 1);
  EXPECT_EQ(red.bg, 4);
  // The space after the reset has no set foreground, which reads as -1.
  EXPECT_EQ(t.cell(3, 0).fg, -1);
  // cursor() gives (x, y), the reverse of find; ESC[3;5H becomes (4, 2).
  EXPECT_EQ(t.cursor(), std::make_pair(4, 2));
}

TEST(Harness, ResizeReachesTheProgram) {
  // "ready" is printed only after the trap is set, so the resize cannot come too early.
  Terminal t(shell("trap 'stty size' WINCH; echo ready; while :; do sleep 0.05; done"));
  ASSERT_TRUE(t.waitForText("ready")) << t.dump();
  t.resize(100, 30);
  // stty size prints rows first, so resize(100, 30) shows "30 100".
  EXPECT_TRUE(t.waitForText("30 100")) << t.dump();
}

TEST(Harness, KeysArriveAsAnXtermSendsThem) {
  // od reads exactly 9 bytes, the three keys' total, then the shell exits.
  Terminal t(shell("stty raw -echo; echo ready; od -An -tx1 -N 9; stty sane"));
  ASSERT_TRUE(t.waitForText("ready"));
  // An unknown name returns false and sends nothing, so it adds no bytes.
  EXPECT_FALSE(t.key("NoSuchKey"));
  EXPECT_TRUE(t.key("Alt-X"));
  EXPECT_TRUE(t.key("Ctrl-K"));
  EXPECT_TRUE(t.key("Shift-Del"));
  t.waitExit();
  // Alt-X is 1b 78, Ctrl-K is 0b, and Shift-Del is CSI 3;2~ (6 bytes): 9 in all.
  EXPECT_TRUE(t.screenContains("1b 78 0b 1b 5b 33 3b 32 7e")) << t.dump();
}

TEST(Harness, ReportsTheEndingSignal) {
  Terminal t(shell("echo ready; while :; do sleep 0.05; done"));
  ASSERT_TRUE(t.waitForText("ready"));
  t.signal(SIGTERM);
  ExitStatus s = t.waitExit();
  EXPECT_TRUE(s.signaled);
  EXPECT_EQ(s.signal, SIGTERM);
}

}  // namespace
}  // namespace xot::e2e
