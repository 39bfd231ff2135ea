// However the editor is ended, the user's terminal must be usable afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

void expectTerminalRestored(const Terminal& t) {
  EXPECT_FALSE(t.alternateScreen()) << t.dump();
  EXPECT_FALSE(t.mouseTracking()) << t.dump();
  EXPECT_FALSE(t.bracketedPaste()) << t.dump();
  EXPECT_TRUE(t.cursorVisible()) << t.dump();
  std::string difference;
  EXPECT_TRUE(t.termiosRestored(&difference)) << difference;
}

TEST(Signals, EveryEndingSignalRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGSEGV,   SIGABRT,  SIGBUS,
                  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,  SIGXCPU,   SIGUSR1,  SIGUSR2,
                  SIGALRM, SIGPROF, SIGIO,   SIGPWR,  SIGVTALRM, SIGSTKFLT}) {
    SCOPED_TRACE(strsignal(sig));
    Options o = quietStart();
    // Under the sanitizers the program's own handlers must see these signals, not the
    // sanitizer's reporting ones.
    const char* asan = std::getenv("ASAN_OPTIONS");
    o.env = {{"ASAN_OPTIONS", std::string(asan ? asan : "") +
                                  ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                                  "handle_abort=0:handle_sigill=0:handle_sigtrap=0"}};
    Terminal t(o);
    ASSERT_TRUE(startedUp(t)) << t.dump();
    EXPECT_TRUE(t.alternateScreen());
    t.signal(sig);
    ExitStatus s = t.waitExit();
    // The conventional ending: the handler restores the terminal and dies of the same
    // signal, so that the shell sees why; 128 + the signal is accepted as well.
    EXPECT_TRUE((s.signaled && s.signal == sig) || (s.exited && s.code == 128 + sig))
        << "exited " << s.exited << " code " << s.code << " signal " << s.signal;
    expectTerminalRestored(t);
  }
}

// A save beyond the file size limit (ulimit -f) raises SIGXFSZ: the save fails with its
// message and the editor goes on, the text still modified and the file as it was.
TEST(Signals, ASaveOverTheFileSizeLimitFailsAndTheEditorGoesOn) {
  Options o = startWithFile("a.txt", "text of a\r\n");
  o.program = "/bin/sh";
  std::vector<std::string> args = {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", binaryPath()};
  args.insert(args.end(), o.args.begin(), o.args.end());
  o.args = args;
  Terminal t(o);
  ASSERT_TRUE(startedUp(t) && t.waitForText("text of a")) << t.dump();
  t.send("\x1b[200~" + std::string(4000, 'x') + "\x1b[201~");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return modifiedMarkShown(s); })) << t.dump();
  t.key("F2");
  ASSERT_TRUE(t.waitForText("Error")) << t.dump();
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Error") && modifiedMarkShown(s);
  })) << t.dump();
  EXPECT_TRUE(t.running());
  EXPECT_EQ(readDiskFile(t.workDir() + "/a.txt"), "text of a\r\n");
  EXPECT_EQ(dirNames(t.workDir()), std::vector<std::string>{"a.txt"}) << "no file left behind";
  t.key("Alt-X");
  ASSERT_TRUE(t.waitForText("Save?")) << t.dump();
  t.key("n");
  EXPECT_TRUE(t.waitExit().exited);
}

// kill -TSTP: the terminal is given back, then taken again and the screen drawn whole, and
// the editor goes on. (Started in a session of its own, its process group has no parent in
// the session: the kernel discards the stop itself, so it goes on at once; the stop proper
// is checked with the backend.)
TEST(Signals, AStopGivesTheTerminalBackAndTheScreenIsDrawnAgain) {
  Terminal t(startWithFile("a.txt", "text of a\r\n"));
  ASSERT_TRUE(startedUp(t) && t.waitForText("text of a")) << t.dump();
  const size_t before = t.received().size();
  t.signal(SIGTSTP);
  ASSERT_TRUE(t.waitForScreen([before](const Terminal& s) {
    const std::string after = s.received().substr(before);
    const size_t left = after.find("\x1b[?1049l");
    return left != std::string::npos && after.find("\x1b[?1049h", left) != std::string::npos &&
           s.screenContains("text of a") && menuBarShown(s) && fullStatusLine(s);
  })) << t.dump();
  EXPECT_TRUE(t.running());
  EXPECT_TRUE(t.alternateScreen());
  EXPECT_TRUE(t.mouseTracking());
  t.key("Alt-X");
  ExitStatus s = t.waitExit();
  EXPECT_TRUE(s.exited && s.code == 0) << t.dump();
  expectTerminalRestored(t);
}

TEST(Signals, AltXEndsWithCodeZeroAndRestoresTheTerminal) {
  Terminal t;
  ASSERT_TRUE(startEmpty(t)) << t.dump();
  EXPECT_TRUE(t.mouseTracking());
  t.key("Alt-X");
  ExitStatus s = t.waitExit();
  EXPECT_TRUE(s.exited) << t.dump();
  EXPECT_EQ(s.code, 0);
  expectTerminalRestored(t);
}

}  // namespace
}  // namespace xot::e2e
