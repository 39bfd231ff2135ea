#pragma once
// The backend on a real xterm-compatible terminal.

#include <signal.h>
#include <termios.h>

#include <chrono>
#include <memory>
#include <string>

#include "system/backend.h"
#include "system/input_decoder.h"
#include "system/renderer.h"

namespace xot {

// What TERM names: a terminal we cannot drive (unset, empty, "dumb"), the Linux console, or
// any other terminal, all of which are driven as xterm is (the same bytes for every one).
enum class TerminalType : uint8_t { Unsupported, Xterm, LinuxConsole };
TerminalType terminalTypeOf(const char* term);
// What the backend sends to take the terminal and to give it back.
std::string_view enterSequence(TerminalType type);
std::string_view leaveSequence(TerminalType type);

// Reads from inFd and writes everything to outFd, both the same terminal. While it lives the
// terminal is in raw mode (no flow control, no signal keys) on the alternate screen with
// mouse reports (button motion, SGR format) and bracketed paste. The terminal is given back
// as it was on every way out: destruction, exit(), and every signal whose default action
// ends the process, after which the signal takes the course it had before us. SIGHUP and
// SIGTERM (which wait until the program waits for input) and a terminal that goes away
// (its input ends or fails) write the recovery files first (system/recovery.h). SIGPIPE and
// SIGXFSZ are ignored, so that the write that raised them fails instead. Only one may exist
// at a time.
class TerminalBackend : public Backend {
 public:
  // Null when the descriptors are not a terminal or another TerminalBackend exists.
  static std::unique_ptr<TerminalBackend> create(int inFd = 0, int outFd = 1);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  int width() const override { return width_; }
  int height() const override { return height_; }
  ScreenKind screenKind() const override { return screenKind_; }
  bool waitInput(int timeoutMs, std::vector<InputEvent>& out) override;
  void present(const ScreenBuffer& screen, const CursorState& cursor) override;
  void invalidate() override { renderer_.invalidate(); }
  bool requestRows(int rows) override;
  // The Linux console takes no resize request.
  bool canChangeRows() const override { return type_ != TerminalType::LinuxConsole; }
  void setClipboard(std::string_view utf8) override;  // OSC 52, the clipboard selection
  int hangUpFd() const override { return inFd_; }
  void suspend() override;
  void resume() override;

 private:
  TerminalBackend(int inFd, int outFd, const termios& saved);
  bool start();
  void updateSize();
  // Reads the self-pipe; true when the size may have changed or the terminal was taken
  // away and given back (then everything is redrawn).
  bool drainSignals();
  void decodePending(bool escTimedOut, bool pasteTimedOut, std::vector<InputEvent>& out);
  // Which silence the pending bytes wait for before they are decoded as they are.
  enum class PendingWait : uint8_t { None, Esc, Paste };
  PendingWait pendingWait() const;

  int inFd_;
  int outFd_;
  termios saved_;
  termios raw_;
  TerminalType type_;
  int width_ = 80;
  int height_ = 25;
  ScreenKind screenKind_;
  Renderer renderer_;
  DecodeOptions decodeOptions_;
  std::string pending_;
  DecodeRest skipping_ = DecodeRest::None;  // the rest of a cut paste or sequence
  bool escDecided_ = false;  // pending_ was decoded after the Esc timeout and still waits
  bool suspended_ = false;
  bool started_ = false;
  std::chrono::steady_clock::time_point lastByte_;
};

// The OSC 52 sequence that sets the clipboard ("c") to text: ESC ] 52 ; c ; base64 BEL
// (xterm's control sequences, "Operating System Commands").
std::string osc52Sequence(std::string_view text);

// In a child between fork and exec: the signal actions and mask as they were before the
// backend changed them. Async-signal-safe; does nothing while no backend exists.
void restoreSignalsForChild();
// The signal mask for waiting (the recovery signals let in), or null while no backend
// exists.
const sigset_t* waitingSignalMask();

// Which palette to use: XOT_SCREEN=color|bw|mono forces one; otherwise monochrome when
// NO_COLOR is set and not empty, else colour.
ScreenKind screenKindFromEnvironment();

}  // namespace xot
