// Terminal set-up follows the xterm control sequence reference: alternate screen (DECSET
// 1049), Alt as Esc prefix (1036, 1039), button-event mouse tracking (1002) with SGR reports
// (1006), bracketed paste (2004), cursor shape (DECSCUSR) and the window resize request (CSI 8 ;
// rows ; cols t).

#include "system/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "system/host_fault.h"
#include "system/recovery.h"

namespace xot {
namespace {

// Auto-wrap off, so that drawing the bottom-right cell can never scroll. xterm sends Alt and
// Meta as an Esc prefix only with modes 1036 and 1039 on; the user's own setting is saved
// and restored (XTSAVE, XTRESTORE).
constexpr std::string_view kXtermEnter =
    "\x1b[?1049h\x1b[?7l\x1b[?1036;1039s\x1b[?1036;1039h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
// Everything the enter sequence and the renderer change, back to the terminal's defaults,
// the scrolling margins too (a signal may come between a scroll's margins and their reset;
// the two screens share them). The alternate screen is cleared in the default colours
// before it is left: tmux, resized while the editor ran, otherwise brings some of its rows
// back onto the user's screen.
constexpr std::string_view kXtermLeave =
    "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036;1039r\x1b[?7h\x1b[r\x1b[0m\x1b[2J"
    "\x1b[0 q\x1b[?25h\x1b[?1049l";
// The Linux console (console_codes(4)) prints what it does not know, and has no alternate
// screen, SGR mouse reports, bracketed paste or XTSAVE: only auto-wrap and the X11 mouse
// reports it has, and a cleared screen on the way out.
constexpr std::string_view kConsoleEnter = "\x1b[?7l\x1b[?1000h";
constexpr std::string_view kConsoleLeave =
    "\x1b[?1000l\x1b[?7h\x1b[r\x1b[0m\x1b[?0c\x1b[?25h\x1b[H\x1b[2J";

constexpr char kWakeResize = 'W';
constexpr char kWakeRedraw = 'C';

// Every signal whose default action ends the process, except the two that a failed write
// raises (SIGPIPE, SIGXFSZ): those are ignored, so that the write fails and says so. The
// real-time signals (which also end a process) are added at run time.
constexpr std::array<int, 20> kEndingSignals = {
    SIGHUP, SIGTERM, SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE, SIGSEGV,
    SIGSYS, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGPROF, SIGIO,   SIGVTALRM, SIGPWR, SIGSTKFLT,
};
constexpr std::array<int, 2> kIgnoredSignals = {SIGPIPE, SIGXFSZ};
// These write the recovery files first. They are blocked except while the program waits
// for input (or for the command processor), so that the texts are never caught half
// changed.
constexpr std::array<int, 2> kRecoverySignals = {SIGHUP, SIGTERM};

bool isRecoverySignal(int sig) {
  return std::find(kRecoverySignals.begin(), kRecoverySignals.end(), sig) != kRecoverySignals.end();
}

// What the signal handlers need, set before they are installed. Only async-signal-safe
// calls touch it from a handler: write, tcsetattr, sigaction, sigprocmask, raise.
struct TerminalState {
  volatile sig_atomic_t exists = 0;
  volatile sig_atomic_t active = 0;  // raw mode and the enter sequence are in effect
  int inFd = -1;
  int outFd = -1;
  termios saved{};
  termios raw{};
  int wakeRead = -1;
  int wakeWrite = -1;
  std::string_view enter = kXtermEnter;
  std::string_view leave = kXtermLeave;
  // The renderer has moved the terminal's tab stops: tabRestore puts them back on leaving.
  volatile sig_atomic_t tabStopsMoved = 0;
  std::string_view tabRestore;
  bool handlersInstalled = false;
  // The actions and the mask from before us, given back on the way out and to children.
  std::array<struct sigaction, _NSIG> oldAction{};
  std::array<bool, _NSIG> changed{};
  sigset_t oldMask{};
  sigset_t handled{};   // every signal with our handler
  sigset_t deferred{};  // those of them that may wait: all but the crashes
};
TerminalState gState;
bool gAtExitRegistered = false;
// Room for the handlers when a crash comes from running out of stack.
alignas(16) char gSignalStack[64 * 1024];

// Blocks every signal we handle while the terminal's state and its flag change together.
class SignalBlock {
 public:
  SignalBlock() { ::sigprocmask(SIG_BLOCK, &gState.deferred, &before_); }
  ~SignalBlock() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t before_{};
};

void writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{fd, POLLOUT, 0};
        if (::poll(&pfd, 1, 1000) > 0) continue;
      }
      return;  // the terminal is gone; nothing sensible is left to do
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void wake(char why) {
  const int saved = errno;
  if (gState.wakeWrite >= 0) {
    const ssize_t n = ::write(gState.wakeWrite, &why, 1);
    (void)n;  // a full pipe already holds a wake-up
  }
  errno = saved;
}

// Both are called from handlers (with the handled signals blocked) and from the program,
// which blocks them first.
void leaveTerminal() {
  if (!gState.active) return;
  gState.active = 0;
  if (gState.tabStopsMoved) {
    writeAll(gState.outFd, gState.tabRestore);
    gState.tabStopsMoved = 0;
  }
  writeAll(gState.outFd, gState.leave);
  ::tcsetattr(gState.inFd, TCSANOW, &gState.saved);
  // Mouse reports still on their way would otherwise be typed into the shell.
  ::tcflush(gState.inFd, TCIFLUSH);
}

void enterTerminal() {
  ::tcsetattr(gState.inFd, TCSANOW, &gState.raw);
  writeAll(gState.outFd, gState.enter);
  gState.active = 1;
}

// Ends the process as sig would have, under the action it had before us: the default one
// (termination, core dump), or a crash reporter's (sanitizers).
void endBy(int sig) {
  ::sigaction(sig, &gState.oldAction[static_cast<size_t>(sig)], nullptr);
  ::raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the raised signal arrives here
}

void onEndingSignal(int sig) {
  const int saved = errno;
  if (isRecoverySignal(sig)) writeRecoveryFiles();
  leaveTerminal();
  endBy(sig);
  errno = saved;
}

void onWinch(int) {
  wake(kWakeResize);
}

void installStopHandler();

// A stop from outside (kill -TSTP; the keyboard's own suspend key is off in raw mode): give
// the terminal back while stopped and take it again on continuing.
void onStop(int) {
  const int saved = errno;
  const bool wasActive = gState.active;
  leaveTerminal();
  // The handler's mask holds SIGTSTP back: the raised one arrives at the unblocking, under
  // the default action now, and stops the process there until SIGCONT.
  ::raise(SIGTSTP);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  installStopHandler();
  if (wasActive) {
    enterTerminal();
    wake(kWakeRedraw);
  }
  errno = saved;
}

void installStopHandler() {
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sa.sa_mask = gState.deferred;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_RESTART;
  ::sigaction(SIGTSTP, &sa, nullptr);
}

// Installs handler for sig unless the signal was ignored before us (nohup) and must stay so,
// and notes the old action.
void takeSignal(int sig, void (*handler)(int), int flags, bool evenIfIgnored = false) {
  const auto i = static_cast<size_t>(sig);
  if (::sigaction(sig, nullptr, &gState.oldAction[i]) != 0) return;
  if (gState.oldAction[i].sa_handler == SIG_IGN && !evenIfIgnored) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_mask = gState.deferred;
  sa.sa_flags = flags;
  if (::sigaction(sig, &sa, nullptr) == 0) gState.changed[i] = true;
}

template <class Each>
void forEachEndingSignal(Each each) {
  for (const int sig : kEndingSignals) each(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) each(sig);
}

void installHandlers() {
  stack_t stack{};
  stack.ss_sp = gSignalStack;
  stack.ss_size = sizeof gSignalStack;
  ::sigaltstack(&stack, nullptr);
  gState.changed.fill(false);
  sigemptyset(&gState.handled);
  forEachEndingSignal([](int sig) { sigaddset(&gState.handled, sig); });
  sigaddset(&gState.handled, SIGTSTP);
  sigaddset(&gState.handled, SIGWINCH);
  // A crash in a handler still reaches its own handler and gives the terminal back.
  gState.deferred = gState.handled;
  for (const int sig : {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS}) {
    sigdelset(&gState.deferred, sig);
  }
  // While a handler runs no other one starts; a second ending signal waits until the
  // first has given the terminal back and ends the process.
  forEachEndingSignal([](int sig) { takeSignal(sig, onEndingSignal, SA_ONSTACK); });
  for (const int sig : kIgnoredSignals) {
    const auto i = static_cast<size_t>(sig);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(sig, &ignore, &gState.oldAction[i]) == 0) gState.changed[i] = true;
  }
  takeSignal(SIGWINCH, onWinch, SA_RESTART, true);  // sizes are followed whatever came before
  const auto stop = static_cast<size_t>(SIGTSTP);
  ::sigaction(SIGTSTP, nullptr, &gState.oldAction[stop]);
  if (gState.oldAction[stop].sa_handler != SIG_IGN) {
    installStopHandler();
    gState.changed[stop] = true;
  }
  // The recovery signals wait for the next wait for input.
  sigset_t recovery;
  sigemptyset(&recovery);
  for (const int sig : kRecoverySignals) sigaddset(&recovery, sig);
  ::sigprocmask(SIG_BLOCK, &recovery, &gState.oldMask);
  gState.handlersInstalled = true;
}

void removeHandlers() {
  if (!gState.handlersInstalled) return;
  for (size_t i = 0; i < gState.changed.size(); ++i) {
    if (gState.changed[i]) ::sigaction(static_cast<int>(i), &gState.oldAction[i], nullptr);
  }
  gState.changed.fill(false);
  gState.handlersInstalled = false;
  ::sigprocmask(SIG_SETMASK, &gState.oldMask, nullptr);
}

// The terminal is gone (its input ended or failed): the same as SIGHUP, even when SIGHUP
// itself is ignored.
[[noreturn]] void hangUp() {
  ::sigprocmask(SIG_BLOCK, &gState.deferred, nullptr);
  writeRecoveryFiles();
  leaveTerminal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGHUP, &dfl, nullptr);
  ::raise(SIGHUP);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGHUP);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + SIGHUP);
}

termios rawModeOf(const termios& t) {
  termios raw = t;
  // IXON off so Ctrl-S and Ctrl-Q reach us; ISIG off so Ctrl-C, Ctrl-Z and Ctrl-\ are keys.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

void restoreSignalsForChild() {
  if (!gState.handlersInstalled) return;
  for (size_t i = 0; i < gState.changed.size(); ++i) {
    if (gState.changed[i]) ::sigaction(static_cast<int>(i), &gState.oldAction[i], nullptr);
  }
  ::sigprocmask(SIG_SETMASK, &gState.oldMask, nullptr);
}

const sigset_t* waitingSignalMask() {
  return gState.handlersInstalled ? &gState.oldMask : nullptr;
}

TerminalType terminalTypeOf(const char* term) {
  if (term == nullptr || *term == '\0') return TerminalType::Unsupported;
  const std::string_view name = term;
  if (name == "dumb") return TerminalType::Unsupported;
  if (name == "linux" || name.starts_with("linux-")) return TerminalType::LinuxConsole;
  return TerminalType::Xterm;
}

std::string_view enterSequence(TerminalType type) {
  return type == TerminalType::LinuxConsole ? kConsoleEnter : kXtermEnter;
}

std::string_view leaveSequence(TerminalType type) {
  return type == TerminalType::LinuxConsole ? kConsoleLeave : kXtermLeave;
}

ScreenKind screenKindFromEnvironment() {
  if (const char* forced = std::getenv("XOT_SCREEN")) {
    const std::string_view f = forced;
    if (f == "color") return ScreenKind::Color;
    if (f == "bw") return ScreenKind::BlackWhite;
    if (f == "mono") return ScreenKind::Monochrome;
  }
  const char* noColor = std::getenv("NO_COLOR");
  return noColor && *noColor ? ScreenKind::Monochrome : ScreenKind::Color;
}

std::unique_ptr<TerminalBackend> TerminalBackend::create(int inFd, int outFd) {
  if (gState.exists || !::isatty(inFd) || !::isatty(outFd)) return nullptr;
  termios saved;
  if (::tcgetattr(inFd, &saved) != 0) return nullptr;
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend(inFd, outFd, saved));
  if (!backend->start()) return nullptr;
  return backend;
}

TerminalBackend::TerminalBackend(int inFd, int outFd, const termios& saved)
    : inFd_(inFd),
      outFd_(outFd),
      saved_(saved),
      raw_(rawModeOf(saved)),
      type_(terminalTypeOf(std::getenv("TERM"))),
      screenKind_(screenKindFromEnvironment()),
      renderer_(screenKind_ == ScreenKind::Monochrome ? ColorMode::Monochrome : ColorMode::Color) {
  renderer_.setLinuxConsole(type_ == TerminalType::LinuxConsole);
  // The tty's erase character tells which byte this terminal's Backspace key sends.
  decodeOptions_.backspaceSendsCtrlH = saved.c_cc[VERASE] == 0x08;
}

bool TerminalBackend::start() {
  int fds[2];
  if (FaultInjector::instance().check(FileOp::pipe) != 0) return false;
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  gState.wakeRead = fds[0];
  gState.wakeWrite = fds[1];
  gState.inFd = inFd_;
  gState.outFd = outFd_;
  gState.saved = saved_;
  gState.raw = raw_;
  gState.enter = enterSequence(type_);
  gState.leave = leaveSequence(type_);
  gState.tabRestore = tabStopRestore();
  gState.exists = 1;
  started_ = true;
  if (!gAtExitRegistered) {
    std::atexit([] {
      SignalBlock block;
      leaveTerminal();
    });
    gAtExitRegistered = true;
  }
  installHandlers();
  {
    SignalBlock block;
    enterTerminal();
  }
  updateSize();
  return true;
}

TerminalBackend::~TerminalBackend() {
  // A backend that never started changed nothing: not even the signal actions.
  if (!started_) return;
  {
    SignalBlock block;
    leaveTerminal();
  }
  removeHandlers();
  ::close(gState.wakeRead);
  ::close(gState.wakeWrite);
  gState.wakeRead = gState.wakeWrite = -1;
  gState.exists = 0;
}

void TerminalBackend::updateSize() {
  winsize ws{};
  if (::ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    width_ = ws.ws_col;
    height_ = ws.ws_row;
  }
}

bool TerminalBackend::drainSignals() {
  bool changed = false;
  char buf[64];
  for (;;) {
    const ssize_t n = ::read(gState.wakeRead, buf, sizeof buf);
    if (n <= 0) break;
    changed = true;
  }
  // Both wake-ups (a redraw request, a resize) mean nothing on the terminal is trusted any
  // more: after a resize it may have cut cells or dropped tab stops, also when the size came
  // back to what it was. Reported even when the size is the same: the caller lays out and
  // draws everything again.
  if (changed) {
    renderer_.invalidate();
    updateSize();
  }
  return changed;
}

TerminalBackend::PendingWait TerminalBackend::pendingWait() const {
  if (skipping_ != DecodeRest::None) return PendingWait::Paste;
  if (pending_.empty() || pending_[0] != '\x1b') return PendingWait::None;
  return escDecided_ ? PendingWait::Paste : PendingWait::Esc;
}

void TerminalBackend::decodePending(bool escTimedOut, bool pasteTimedOut,
                                    std::vector<InputEvent>& out) {
  const std::string_view all = pending_;
  size_t pos = 0;
  while (pos < all.size()) {
    const std::string_view rest = all.substr(pos);
    if (skipping_ != DecodeRest::None) {
      const PasteSkip skip =
          skipping_ == DecodeRest::Paste ? skipPasteRest(rest) : skipSequenceRest(rest);
      pos += skip.consumed;
      if (!skip.finished) break;
      skipping_ = DecodeRest::None;
      continue;
    }
    DecodeResult r = decodeInput(rest, escTimedOut, decodeOptions_, pasteTimedOut);
    if (r.status == DecodeStatus::Partial) break;
    skipping_ = r.status == DecodeStatus::Complete ? r.rest : DecodeRest::None;
    if (r.status == DecodeStatus::Complete && r.event.kind != InputKind::None) {
      out.push_back(std::move(r.event));
    }
    pos += r.consumed;
  }
  pending_.erase(0, pos);
}

bool TerminalBackend::waitInput(int timeoutMs, std::vector<InputEvent>& out) {
  using Clock = std::chrono::steady_clock;
  const size_t before = out.size();
  const bool forever = timeoutMs < 0;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  bool changed = drainSignals();
  while (out.size() == before && !changed) {
    const Clock::time_point now = Clock::now();
    int waitMs = forever ? -1
                         : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                                std::max(deadline - now, Clock::duration::zero()))
                                                .count());
    // Bytes that wait for more are taken as they are after a silence: a lone Esc after
    // kEscTimeout, a paste without its end marker (or the rest of a cut one) after
    // kPasteTimeout.
    const PendingWait wait = pendingWait();
    const Clock::duration silence =
        wait == PendingWait::Esc ? Clock::duration(kEscTimeout) : Clock::duration(kPasteTimeout);
    if (wait != PendingWait::None) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          std::max(lastByte_ + silence - now, Clock::duration::zero()));
      const int leftMs = static_cast<int>(left.count());
      waitMs = waitMs < 0 ? leftMs : std::min(waitMs, leftMs);
    }
    std::array<pollfd, 2> fds = {pollfd{gState.wakeRead, POLLIN, 0}, pollfd{inFd_, POLLIN, 0}};
    // The recovery signals are let in only here, where no text is being changed.
    timespec limit{};
    if (waitMs >= 0) {
      limit.tv_sec = waitMs / 1000;
      limit.tv_nsec = static_cast<long>(waitMs % 1000) * 1000000L;
    }
    const int ready =
        ::ppoll(fds.data(), fds.size(), waitMs >= 0 ? &limit : nullptr, &gState.oldMask);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && fds[0].revents) changed = drainSignals();
    if (ready > 0 && fds[1].revents) {
      char buf[4096];
      const ssize_t n = ::read(inFd_, buf, sizeof buf);
      if (n > 0) {
        pending_.append(buf, static_cast<size_t>(n));
        lastByte_ = Clock::now();
        escDecided_ = false;
        decodePending(false, false, out);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        hangUp();
      }
    }
    if (wait != PendingWait::None && pendingWait() == wait && Clock::now() - lastByte_ >= silence) {
      if (wait == PendingWait::Esc) {
        decodePending(true, false, out);
        escDecided_ = true;  // anything still left (a paste) waits for its end marker
      } else {
        skipping_ = DecodeRest::None;
        decodePending(true, true, out);
        pending_.clear();  // nothing left can be finished after so long
        escDecided_ = false;
      }
    }
    if (!forever && Clock::now() >= deadline) break;
  }
  return changed;
}

void TerminalBackend::present(const ScreenBuffer& screen, const CursorState& cursor) {
  if (suspended_) return;
  const std::string bytes = renderer_.render(screen, cursor);
  const bool movesStops = renderer_.tabStopsChanged();
  if (movesStops) gState.tabStopsMoved = 1;
  writeAll(outFd_, bytes);
  // A stop (SIGTSTP) in the middle of the write sets the stops back, and the rest of the
  // frame may then move them again.
  if (movesStops) gState.tabStopsMoved = 1;
}

std::string osc52Sequence(std::string_view text) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = "\x1b]52;c;";
  out.reserve(out.size() + (text.size() + 2) / 3 * 4 + 1);
  size_t i = 0;
  for (; i + 3 <= text.size(); i += 3) {
    const uint32_t v = static_cast<uint8_t>(text[i]) << 16 |
                       static_cast<uint8_t>(text[i + 1]) << 8 | static_cast<uint8_t>(text[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(v >> shift) & 63];
  }
  const size_t rest = text.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(text[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(text[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  out += '\a';
  return out;
}

void TerminalBackend::setClipboard(std::string_view utf8) {
  // The console would print the sequence.
  if (suspended_ || type_ == TerminalType::LinuxConsole) return;
  writeAll(outFd_, osc52Sequence(utf8));
}

bool TerminalBackend::requestRows(int rows) {
  if (rows <= 0) return false;
  // XTWINOPS 8: resize the text area to rows x columns. A terminal that does it reports
  // the new size through SIGWINCH; many refuse in silence.
  writeAll(outFd_, "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(width_) + "t");
  return true;
}

void TerminalBackend::suspend() {
  if (suspended_) return;
  {
    SignalBlock block;
    leaveTerminal();
  }
  suspended_ = true;
}

void TerminalBackend::resume() {
  if (!suspended_) return;
  {
    SignalBlock block;
    enterTerminal();
  }
  suspended_ = false;
  renderer_.invalidate();
  // The size may have changed meanwhile; the next waitInput reports it.
  wake(kWakeRedraw);
}

}  // namespace xot
