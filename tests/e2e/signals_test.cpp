// However the editor is ended, the user's terminal must be usable afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <cstdlib>

#include "e2e/editor_screen.h"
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
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) {
    SCOPED_TRACE(strsignal(sig));
    Options o = quietStart();
    // Under the sanitizers the program's own handlers must see these signals, not the
    // sanitizer's reporting ones.
    const char* asan = std::getenv("ASAN_OPTIONS");
    o.env = {{"ASAN_OPTIONS", std::string(asan ? asan : "") +
                                  ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0"}};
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
