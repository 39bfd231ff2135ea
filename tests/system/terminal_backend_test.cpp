#include "system/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "system/host_fault.h"
#include "system/keys.h"

namespace xot {
namespace {

constexpr std::string_view kLeave =
    "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036;1039r\x1b[?7h\x1b[r\x1b[0m\x1b[2J"
    "\x1b[0 q\x1b[?25h\x1b[?1049l";

TerminalBackend* gLeftOpen = nullptr;

// A pseudo-terminal: the backend gets the terminal side, the test plays the terminal.
class PtyTest : public testing::Test {
 protected:
  void SetUp() override {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ::ioctl(master, TIOCSWINSZ, &ws);
    ASSERT_EQ(::tcgetattr(slave, &original), 0);
  }
  void TearDown() override {
    ::close(slave);
    ::close(master);
  }

  // What the backend wrote, read until it contains want or nothing more comes.
  std::string readUntil(std::string_view want) {
    while (received.find(want) == std::string::npos) {
      pollfd pfd{master, POLLIN, 0};
      if (::poll(&pfd, 1, 5000) <= 0) break;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      received.append(buf, static_cast<size_t>(n));
    }
    return received;
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Waits (boundedly) until the backend has delivered count events.
  std::vector<InputEvent> events(TerminalBackend& backend, size_t count) {
    std::vector<InputEvent> out;
    for (int i = 0; i < 50 && out.size() < count; ++i) backend.waitInput(200, out);
    return out;
  }
  termios current() {
    termios t{};
    ::tcgetattr(slave, &t);
    return t;
  }
  static bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
  }

  int master = -1;
  int slave = -1;
  termios original{};
  std::string received;
};

TEST(Osc52, SetsTheClipboardSelectionToTheTextInBase64) {
  struct Case {
    std::string text, payload;
  };
  const Case cases[] = {
      {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"h\u00e9\n\xff", "aMOpCv8="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(osc52Sequence(c.text), "\x1b]52;c;" + c.payload + "\a") << c.payload;
  }
}

TEST(TerminalBackendCreate, NeedsATerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_EQ(TerminalBackend::create(fds[0], fds[1]), nullptr);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(PtyTest, TakesTheTerminalAndGivesItBack) {
  {
    auto backend = TerminalBackend::create(slave, slave);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(TerminalBackend::create(slave, slave), nullptr) << "only one at a time";
    readUntil("\x1b[?2004h");
    for (const char* mode :
         {"\x1b[?1049h", "\x1b[?1036;1039h", "\x1b[?1002h", "\x1b[?1006h", "\x1b[?2004h"}) {
      EXPECT_NE(received.find(mode), std::string::npos) << mode + 1;
    }
    const termios raw = current();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(backend->width(), 80);
    EXPECT_EQ(backend->height(), 25);
  }
  EXPECT_NE(readUntil(kLeave).find(kLeave), std::string::npos);
  EXPECT_TRUE(sameModes(current(), original));
}

TEST_F(PtyTest, DecodesWhatTheTerminalSends) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  // Ctrl-S, Ctrl-Q and Ctrl-C are keys, not flow control or signals.
  type("\x1b[Aa\x13\x11\x03\x1b[<0;5;6M");
  const std::vector<InputEvent> got = events(*backend, 6);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].keyCode, kKeyUp);
  EXPECT_EQ(got[1].keyCode, 0x1E61);
  EXPECT_EQ(got[2].keyCode, 0x1F13);
  EXPECT_EQ(got[3].keyCode, 0x1011);
  EXPECT_EQ(got[4].keyCode, 0x2E03);
  EXPECT_EQ(got[5].kind, InputKind::Mouse);
  EXPECT_EQ(got[5].x, 4);
  EXPECT_EQ(got[5].y, 5);
}

TEST_F(PtyTest, LoneEscIsDeliveredOnceNothingFollows) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  type("\x1b");
  const std::vector<InputEvent> got = events(*backend, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].keyCode, kKeyEsc);
}

TEST_F(PtyTest, AnUnfinishedPasteWaitsForItsEnd) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  type("\x1b[200~abc");
  std::vector<InputEvent> got;
  backend->waitInput(150, got);
  EXPECT_TRUE(got.empty());
  type("def\x1b[201~");
  got = events(*backend, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "abcdef");
}

// A paste whose end never comes ends after a second of silence; keys typed after it are
// keys again.
TEST_F(PtyTest, APasteThatStaysSilentEndsAndKeysWorkAgain) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  type("\x1b[200~abc");
  std::vector<InputEvent> got = events(*backend, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, InputKind::Paste);
  EXPECT_EQ(got[0].text, "abc");
  type("x\x1b[A");
  got = events(*backend, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].keyCode, 0x2D78);
  EXPECT_EQ(got[1].keyCode, kKeyUp);
}

// A sequence too long to keep, arriving in two reads, is dropped whole.
TEST_F(PtyTest, AnOverlongSequenceInPiecesTypesNothing) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  std::string params;
  while (params.size() < 200) params += "1;";
  type("\x1b[" + params);
  std::vector<InputEvent> got;
  backend->waitInput(20, got);
  EXPECT_TRUE(got.empty());
  type(params + "Hq");
  got = events(*backend, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].keyCode, 0x1071);
}

TEST_F(PtyTest, ReportsANewSize) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  winsize ws{};
  ws.ws_col = 100;
  ws.ws_row = 40;
  ::ioctl(master, TIOCSWINSZ, &ws);
  ::raise(SIGWINCH);  // we are not the terminal's foreground process, so send it ourselves
  std::vector<InputEvent> out;
  EXPECT_TRUE(backend->waitInput(5000, out));
  EXPECT_EQ(backend->width(), 100);
  EXPECT_EQ(backend->height(), 40);
  EXPECT_FALSE(backend->waitInput(0, out));
}

// A size change is followed even when the parent had SIGWINCH ignored.
TEST_F(PtyTest, ANewSizeIsReportedEvenWhenSigwinchWasIgnored) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGWINCH, SIG_IGN);
    auto backend = TerminalBackend::create(slave, slave);
    if (!backend) ::_exit(99);
    winsize ws{};
    ws.ws_col = 90;
    ws.ws_row = 30;
    ::ioctl(master, TIOCSWINSZ, &ws);
    ::raise(SIGWINCH);
    std::vector<InputEvent> out;
    ::_exit(backend->waitInput(5000, out) && backend->width() == 90 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(PtyTest, PresentWritesTheRenderedFrame) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  ScreenBuffer screen(2, 1);
  screen.at(0, 0).ch = 'O';
  screen.at(1, 0).ch = 0x01;
  backend->present(screen, CursorState{});
  EXPECT_NE(readUntil("O\u263A").find("\x1b[37;40m\x1b[2J\x1b[HO\u263A"), std::string::npos);
}

// A resize and back to the same size may have cut the terminal's cells or dropped its tab
// stops (tmux drops them all): the next frame is drawn whole, not as a difference.
TEST_F(PtyTest, AResizeAndBackDrawsTheNextFrameWhole) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  ScreenBuffer screen(80, 25);
  for (int x = 0; x < 6; ++x) screen.at(x + 70, 3).ch = static_cast<char32_t>("marker"[x]);
  const CursorState cursor{0, 24, true, CursorShape::Underline};
  backend->present(screen, cursor);
  readUntil("marker");
  for (const int columns : {40, 80}) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = 25;
    ::ioctl(master, TIOCSWINSZ, &ws);
    ::raise(SIGWINCH);
  }
  std::vector<InputEvent> out;
  ASSERT_TRUE(backend->waitInput(5000, out));
  ASSERT_EQ(backend->width(), 80);
  received.clear();
  backend->present(screen, cursor);
  const std::string frame = readUntil("marker");
  EXPECT_NE(frame.find("\x1b[2J"), std::string::npos) << "the screen cleared and drawn again";
  EXPECT_NE(frame.find("marker"), std::string::npos);
}

// Frames that moved the terminal's tab stops have them set back when the terminal is given
// back; without such frames nothing is added to the leaving sequence.
TEST_F(PtyTest, TabStopsMovedByFramesAreSetBackOnLeaving) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  ScreenBuffer screen(80, 25);
  const CursorState cursor{0, 24, true, CursorShape::Underline};
  backend->present(screen, cursor);
  backend->suspend();
  EXPECT_EQ(readUntil(kLeave).find(tabStopRestore()), std::string::npos);
  received.clear();
  backend->resume();
  backend->present(screen, cursor);
  // Six rows changed from column 5 on: the tab stop goes there.
  for (int y = 2; y < 8; ++y)
    for (int x = 5; x < 20; ++x) screen.at(x, y).ch = static_cast<char32_t>('a' + (x * y) % 26);
  backend->present(screen, cursor);
  backend->suspend();
  const std::string out = readUntil(kLeave);
  ASSERT_NE(out.find("\x1b[3g\x1bH"), std::string::npos) << "the frame sets the tab stop";
  EXPECT_NE(out.find(std::string(tabStopRestore()) + std::string(kLeave)), std::string::npos);
}

TEST_F(PtyTest, SuspendGivesTheTerminalBackAndResumeTakesIt) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);
  backend->suspend();
  EXPECT_NE(readUntil(kLeave).find(kLeave), std::string::npos);
  EXPECT_TRUE(sameModes(current(), original));
  received.clear();
  backend->resume();
  EXPECT_NE(readUntil("\x1b[?1049h").find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(current().c_lflag & ICANON, 0u);
  std::vector<InputEvent> out;
  EXPECT_TRUE(backend->waitInput(5000, out)) << "the caller is told to draw everything";
}

// A stop from outside (kill -TSTP): while stopped the terminal is the shell's again, modes
// and main screen; on SIGCONT the program takes it back and is told to draw everything.
TEST_F(PtyTest, AStopGivesTheTerminalBackUntilContinued) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A process group of its own beside the test's in the same session: not orphaned, so
    // the stop is not discarded by the kernel.
    ::setpgid(0, 0);
    auto backend = TerminalBackend::create(slave, slave);
    if (!backend) ::_exit(99);
    std::vector<InputEvent> out;
    for (int i = 0; i < 100; ++i) {
      if (backend->waitInput(100, out)) ::_exit(out.empty() ? 0 : 97);
    }
    ::_exit(98);
  }
  readUntil("\x1b[?2004h");
  received.clear();
  ASSERT_EQ(::kill(pid, SIGTSTP), 0);
  int status = 0;
  // The terminal is read meanwhile, as a terminal would: a program that never stops but
  // keeps writing must not block.
  pid_t waited = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waited == 0 && std::chrono::steady_clock::now() < deadline) {
    waited = ::waitpid(pid, &status, WUNTRACED | WNOHANG);
    pollfd pfd{master, POLLIN, 0};
    char buf[4096];
    if (waited == 0 && ::poll(&pfd, 1, 100) > 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) received.append(buf, static_cast<size_t>(n));
    }
  }
  if (waited != pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ASSERT_EQ(waited, pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << status;
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  EXPECT_EQ(received.find("\x1b[?1049h"), std::string::npos) << "taken again while stopped";
  EXPECT_NE(readUntil(kLeave).find(kLeave), std::string::npos) << "given back before stopping";
  EXPECT_TRUE(sameModes(current(), original));
  received.clear();
  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  EXPECT_NE(readUntil("\x1b[?2004h").find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(current().c_lflag & (ICANON | ECHO), 0u);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "98: not told to redraw; 97: input came instead";
}

TEST_F(PtyTest, RequestRowsAsksTheTerminalAndTheAnswerArrivesAsAResize) {
  auto backend = TerminalBackend::create(slave, slave);
  ASSERT_NE(backend, nullptr);

  // A terminal that does what it is asked: it resizes, and the kernel signals SIGWINCH to
  // the terminal's foreground process (raised here, as this test is not one).
  std::thread terminal([this] {
    readUntil("\x1b[8;50;80t");
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 50;
    ::ioctl(master, TIOCSWINSZ, &ws);
  });
  EXPECT_TRUE(backend->requestRows(50));
  terminal.join();
  EXPECT_NE(received.find("\x1b[8;50;80t"), std::string::npos);
  ::raise(SIGWINCH);
  std::vector<InputEvent> out;
  EXPECT_TRUE(backend->waitInput(5000, out)) << "the resize is reported";
  EXPECT_EQ(backend->height(), 50);

  // One that ignores the request: it is sent, and no resize follows.
  received.clear();
  EXPECT_TRUE(backend->requestRows(25));
  EXPECT_NE(readUntil("\x1b[8;25;80t").find("\x1b[8;25;80t"), std::string::npos);
  EXPECT_FALSE(backend->waitInput(50, out));
  EXPECT_EQ(backend->height(), 50);
}

// A child takes the terminal and dies by a signal (or exits without cleaning up); the
// terminal must be given back all the same, for every signal whose default action ends a
// process. SIGHUP and SIGTERM arrive once the program waits for input.
TEST_F(PtyTest, EveryWayOutRestoresTheTerminal) {
  std::vector<int> signals = {SIGHUP,    SIGTERM,   SIGINT,   SIGQUIT,  SIGILL, SIGTRAP,
                              SIGABRT,   SIGBUS,    SIGFPE,   SIGSEGV,  SIGSYS, SIGUSR1,
                              SIGUSR2,   SIGALRM,   SIGXCPU,  SIGPROF,  SIGIO,  SIGPWR,
                              SIGVTALRM, SIGSTKFLT, SIGRTMIN, SIGRTMAX, 0};
  for (const int sig : signals) {
    SCOPED_TRACE(sig == 0 ? "exit" : strsignal(sig));
    received.clear();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      // Without a sanitizer's crash handler in the way, the signal's default action shows.
      ::signal(sig == 0 ? SIGTERM : sig, SIG_DFL);
      auto backend = TerminalBackend::create(slave, slave);
      if (!backend) ::_exit(99);
      if (sig == 0) {
        gLeftOpen = backend.release();  // still reachable: not a leak, just never destroyed
        std::exit(3);
      }
      ::raise(sig);
      std::vector<InputEvent> out;
      backend->waitInput(5000, out);
      ::_exit(98);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (sig == 0) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 3);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << status;
      EXPECT_EQ(WTERMSIG(status), sig);
    }
    EXPECT_NE(readUntil(kLeave).find(kLeave), std::string::npos);
    EXPECT_TRUE(sameModes(current(), original));
  }
}

// SIGPIPE and SIGXFSZ do not end the program: the write that raised them fails instead.
TEST_F(PtyTest, WriteFailureSignalsAreSurvived) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto backend = TerminalBackend::create(slave, slave);
    if (!backend) ::_exit(99);
    ::raise(SIGPIPE);
    ::raise(SIGXFSZ);
    int fds[2];
    if (::pipe(fds) != 0) ::_exit(97);
    ::close(fds[0]);
    const bool failed = ::write(fds[1], "x", 1) < 0 && errno == EPIPE;
    ::_exit(failed ? 5 : 96);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 5);
}

// A backend that cannot start (here: its pipe cannot be made) leaves every signal
// action as it was, an ignored SIGHUP (nohup) included.
TEST_F(PtyTest, AFailedStartLeavesTheSignalActionsAlone) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGUSR1, [](int) {});
    std::vector<struct sigaction> before(_NSIG);
    for (int sig = 1; sig < _NSIG; ++sig) ::sigaction(sig, nullptr, &before[sig]);
    sigset_t maskBefore;
    ::sigprocmask(SIG_SETMASK, nullptr, &maskBefore);
    FaultInjector::instance().failEvery(FileOp::pipe, EMFILE);
    if (TerminalBackend::create(slave, slave) != nullptr) ::_exit(96);
    for (int sig = 1; sig < _NSIG; ++sig) {
      struct sigaction now {};
      ::sigaction(sig, nullptr, &now);
      if (now.sa_handler != before[sig].sa_handler || now.sa_flags != before[sig].sa_flags) {
        ::_exit(100 + sig);
      }
    }
    sigset_t maskNow;
    ::sigprocmask(SIG_SETMASK, nullptr, &maskNow);
    for (int sig = 1; sig < _NSIG; ++sig) {
      if (sigismember(&maskNow, sig) != sigismember(&maskBefore, sig)) ::_exit(95);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "above 100: the action of signal (code - 100) changed";
  EXPECT_TRUE(sameModes(current(), original));
}

// The terminal goes away (its input fails): the program ends as by SIGHUP, even with SIGHUP
// ignored, after giving the terminal back as far as it still can.
TEST_F(PtyTest, ATerminalThatGoesAwayIsAHangUp) {
  for (const bool nohup : {false, true}) {
    SCOPED_TRACE(nohup ? "SIGHUP ignored" : "SIGHUP default");
    const int otherMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(otherMaster, 0);
    ASSERT_EQ(::grantpt(otherMaster), 0);
    ASSERT_EQ(::unlockpt(otherMaster), 0);
    const std::string name = ::ptsname(otherMaster);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::signal(SIGHUP, nohup ? SIG_IGN : SIG_DFL);
      ::close(otherMaster);
      const int tty = ::open(name.c_str(), O_RDWR | O_NOCTTY);
      auto backend = TerminalBackend::create(tty, tty);
      if (!backend) ::_exit(99);
      std::vector<InputEvent> out;
      for (int i = 0; i < 100; ++i) backend->waitInput(100, out);
      ::_exit(98);
    }
    // Once the child has taken the terminal, the terminal closes.
    std::string seen;
    while (seen.find("\x1b[?2004h") == std::string::npos) {
      pollfd pfd{otherMaster, POLLIN, 0};
      if (::poll(&pfd, 1, 5000) <= 0) break;
      char buf[1024];
      const ssize_t n = ::read(otherMaster, buf, sizeof buf);
      if (n <= 0) break;
      seen.append(buf, static_cast<size_t>(n));
    }
    ::close(otherMaster);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
  }
}

// A crash handler installed before us (a sanitizer's, say) still gets the signal, after the
// terminal is given back.
TEST_F(PtyTest, EarlierSignalHandlerRunsAfterTheRestore) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGTERM, [](int) { ::_exit(7); });
    auto backend = TerminalBackend::create(slave, slave);
    if (!backend) ::_exit(99);
    ::raise(SIGTERM);
    std::vector<InputEvent> out;
    backend->waitInput(5000, out);
    ::_exit(98);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_NE(readUntil(kLeave).find(kLeave), std::string::npos);
  EXPECT_TRUE(sameModes(current(), original));
}

// What goes out at start-up (and on the way out) for each TERM: the same for every terminal
// but the Linux console, which gets nothing it would print.
TEST_F(PtyTest, StartUpBytesFollowTerm) {
  const std::string xtermEnter =
      "\x1b[?1049h\x1b[?7l\x1b[?1036;1039s\x1b[?1036;1039h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
  const std::string consoleEnter = "\x1b[?7l\x1b[?1000h";
  const std::string consoleLeave = "\x1b[?1000l\x1b[?7h\x1b[r\x1b[0m\x1b[?0c\x1b[?25h\x1b[H\x1b[2J";
  struct Case {
    const char* term;
    TerminalType type;
    std::string enter, leave;
  };
  const std::vector<Case> cases = {
      {"xterm", TerminalType::Xterm, xtermEnter, std::string(kLeave)},
      {"xterm-256color", TerminalType::Xterm, xtermEnter, std::string(kLeave)},
      {"screen-256color", TerminalType::Xterm, xtermEnter, std::string(kLeave)},
      {"tmux-256color", TerminalType::Xterm, xtermEnter, std::string(kLeave)},
      {"rxvt-unicode-256color", TerminalType::Xterm, xtermEnter, std::string(kLeave)},
      {"vt220", TerminalType::Xterm, xtermEnter, std::string(kLeave)},
      {"alacritty", TerminalType::Xterm, xtermEnter, std::string(kLeave)},
      {"linux", TerminalType::LinuxConsole, consoleEnter, consoleLeave},
      {"linux-16color", TerminalType::LinuxConsole, consoleEnter, consoleLeave},
  };
  const char* old = std::getenv("TERM");
  const std::string saved = old != nullptr ? old : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    EXPECT_EQ(terminalTypeOf(c.term), c.type);
    ::setenv("TERM", c.term, 1);
    received.clear();
    {
      auto backend = TerminalBackend::create(slave, slave);
      ASSERT_NE(backend, nullptr);
      EXPECT_EQ(readUntil(c.enter), c.enter);
      EXPECT_EQ(backend->canChangeRows(), c.type == TerminalType::Xterm);
      received.clear();
      backend->setClipboard("abc");
    }
    const std::string out = readUntil(c.leave);
    const std::string clipboard = c.type == TerminalType::Xterm ? osc52Sequence("abc") : "";
    EXPECT_EQ(out, clipboard + c.leave);
    EXPECT_TRUE(sameModes(current(), original));
  }
  ::setenv("TERM", saved.c_str(), 1);
  for (const char* refused : {"dumb", ""})
    EXPECT_EQ(terminalTypeOf(refused), TerminalType::Unsupported);
  EXPECT_EQ(terminalTypeOf(nullptr), TerminalType::Unsupported);
}

TEST(ScreenKindFromEnvironment, NoColorAndForcedKinds) {
  struct Case {
    const char* noColor;
    const char* forced;
    ScreenKind kind;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, ScreenKind::Color},   {"", nullptr, ScreenKind::Color},
      {"1", nullptr, ScreenKind::Monochrome},  {"1", "color", ScreenKind::Color},
      {nullptr, "bw", ScreenKind::BlackWhite}, {nullptr, "mono", ScreenKind::Monochrome},
      {nullptr, "other", ScreenKind::Color},
  };
  for (const Case& c : cases) {
    c.noColor ? ::setenv("NO_COLOR", c.noColor, 1) : ::unsetenv("NO_COLOR");
    c.forced ? ::setenv("XOT_SCREEN", c.forced, 1) : ::unsetenv("XOT_SCREEN");
    EXPECT_EQ(screenKindFromEnvironment(), c.kind)
        << (c.noColor ? c.noColor : "-") << " " << (c.forced ? c.forced : "-");
  }
  ::unsetenv("NO_COLOR");
  ::unsetenv("XOT_SCREEN");
}

}  // namespace
}  // namespace xot
