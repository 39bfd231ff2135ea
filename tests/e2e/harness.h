#pragma once
// Runs the real editor binary in a pseudo-terminal and reads its screen through libvterm,
// so that tests type keys, click and check what a user would see.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace xot::e2e {

using std::chrono::milliseconds;

// Generous: the sanitizer build starts several times slower than the normal one.
constexpr milliseconds kDefaultTimeout{15000};

struct Options {
  std::vector<std::string> args;
  // Added to (or replacing) the small default environment: HOME, TERM, PATH, LANG.
  std::vector<std::pair<std::string, std::string>> env;
  // Files written below the working directory before the program starts (name, content).
  std::vector<std::pair<std::string, std::string>> files;
  // Where the program starts, relative to the working directory (created when missing).
  std::string directory;
  int cols = 80;
  int rows = 25;
  // Empty: the binary under test (XOT_BINARY in the environment, else the build's).
  std::string program;
};

struct ExitStatus {
  bool exited = false;  // ended by exit(); code is valid
  int code = -1;
  bool signaled = false;  // ended by a signal; signal is valid
  int signal = 0;
};

// One cell as the terminal shows it. Colours are palette indexes, -1 for the default.
struct Cell {
  std::string text;  // UTF-8 of the glyph, " " for an empty cell
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;
};

enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

class Terminal {
 public:
  // Starts the program in a new temporary directory: HOME is <dir>/home and the working
  // directory <dir>/work. Check started() before use.
  explicit Terminal(Options options = {});
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& homeDir() const { return home_; }
  const std::string& workDir() const { return work_; }
  // Writes a file below the temporary directory (relative names are taken from workDir).
  bool writeFile(const std::string& name, const std::string& content) const;

  // Input. key() takes names such as "F10", "Alt-X", "Ctrl-K", "Shift-Del", "Alt-F3",
  // "Enter", "Esc", "Up", "a"; it returns false (and sends nothing) for an unknown name.
  void send(const std::string& bytes);
  bool key(const std::string& name);
  // Mouse reports in the SGR encoding; x and y are 0-based cells.
  void press(int x, int y, MouseButton button = MouseButton::Left);
  void release(int x, int y, MouseButton button = MouseButton::Left);
  void click(int x, int y, MouseButton button = MouseButton::Left);
  void drag(int fromX, int fromY, int toX, int toY);
  // Changes the pty's size and tells the program (SIGWINCH).
  void resize(int cols, int rows);

  // Reads what the program wrote for at most the given time; false once it has ended and
  // everything it wrote has been read.
  bool pump(milliseconds timeout);
  bool waitForText(const std::string& text, milliseconds timeout = kDefaultTimeout);
  bool waitForScreen(const std::function<bool(const Terminal&)>& ready,
                     milliseconds timeout = kDefaultTimeout);
  // Waits until the program has written nothing for the given quiet time.
  bool waitForQuiet(milliseconds quiet, milliseconds timeout = kDefaultTimeout);

  // The screen.
  int cols() const { return cols_; }
  int rows() const { return rows_; }
  std::string rowText(int y) const;
  std::string screenText() const;  // all rows, each ended by '\n'
  bool screenContains(const std::string& text) const;
  // The row and column where text first appears, or {-1, -1}.
  std::pair<int, int> find(const std::string& text) const;
  Cell cell(int x, int y) const;
  std::pair<int, int> cursor() const { return {cursorX_, cursorY_}; }

  // Terminal modes as the program left them, from the private mode sequences it wrote.
  bool cursorVisible() const { return modeOn(25, true); }
  bool alternateScreen() const { return modeOn(1049) || modeOn(1047) || modeOn(47); }
  bool mouseTracking() const;
  bool bracketedPaste() const { return modeOn(2004); }
  // True when the pty's settings equal those before the program started; otherwise
  // describes the first difference.
  bool termiosRestored(std::string* difference = nullptr) const;

  // Ending.
  bool running();
  void signal(int sig);
  // Closes the terminal, as a terminal window that is closed: the program sees a hang-up
  // (SIGHUP, and end of input). Nothing more is read from it.
  void hangUp();
  // Waits for the program to end and returns how it ended (exited false, signaled false
  // when it did not end in time). Output written before the end is read.
  ExitStatus waitExit(milliseconds timeout = kDefaultTimeout);

  // Everything the program wrote so far, in bytes; resettable for measurements.
  uint64_t bytesReceived() const { return bytesReceived_; }
  // The bytes themselves, from the start (for sequences the screen does not show).
  const std::string& received() const { return received_; }
  void resetBytesReceived() { bytesReceived_ = 0; }
  // Diagnostic for failed expectations: the screen and the modes.
  std::string dump() const;

 private:
  static void onOutput(const char* bytes, size_t len, void* self);
  void feed(const char* bytes, size_t len);
  void trackModes(const char* bytes, size_t len);
  bool modeOn(int mode, bool whenUnset = false) const;
  void mouseReport(int code, int x, int y, bool press);
  void reap(int options);

  pid_t pid_ = -1;
  int master_ = -1;
  bool eof_ = false;
  ExitStatus status_;
  bool reaped_ = false;
  int cols_ = 80;
  int rows_ = 25;
  int cursorX_ = 0;
  int cursorY_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  termios before_{};
  bool haveBefore_ = false;
  std::map<int, bool> modes_;
  std::string pendingEscape_;  // an unfinished control sequence carried between reads
  uint64_t bytesReceived_ = 0;
  std::string received_;
  std::string root_;
  std::string home_;
  std::string work_;
};

// Where the binary under test is.
std::string binaryPath();

}  // namespace xot::e2e
