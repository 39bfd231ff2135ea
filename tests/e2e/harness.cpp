// Key and mouse encodings follow xterm's "Control Sequences" document (ctlseqs): SS3 for
// unmodified F1-F4, CSI 1;m X and CSI n;m ~ for modified keys, ESC prefix for Alt, and
// the SGR (1006) mouse report format CSI < b ; x ; y M/m with 1-based cells.
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace xot::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Encodes one code point as 1 to 4 UTF-8 bytes; e.g. U+263A is below 0x10000, so it takes three
// bytes, E2 98 BA.
std::string utf8(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Returns -1 for the default colour, the palette index for an indexed colour, or the RGB packed
// with bit 24 set so it cannot collide with an index; e.g. red 255, green 0, blue 0 gives
// 0x1FF0000.
int colourIndex(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return 0x1000000 | (c.rgb.red << 16) | (c.rgb.green << 8) | c.rgb.blue;
}

// Strips the prefix only when something follows it, so a bare "Alt-" stays as the key name and
// later fails to match any key.
bool startsWithWord(std::string& name, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (name.size() <= n || name.compare(0, n, prefix) != 0) return false;
  name.erase(0, n);
  return true;
}

// A key that has an escape sequence of its own: CSI <final> (or SS3 <final> for F1-F4
// when unmodified) when number is 1, CSI <number> ~ otherwise.
struct SpecialKey {
  const char* name;
  int number;
  char final;
};

// Ins/Insert and Del/Delete are aliases with the same codes; every entry that does not end in '~'
// uses number 1.
constexpr SpecialKey kSpecialKeys[] = {
    {"F1", 1, 'P'},   {"F2", 1, 'Q'},     {"F3", 1, 'R'},   {"F4", 1, 'S'},   {"F5", 15, '~'},
    {"F6", 17, '~'},  {"F7", 18, '~'},    {"F8", 19, '~'},  {"F9", 20, '~'},  {"F10", 21, '~'},
    {"F11", 23, '~'}, {"F12", 24, '~'},   {"Up", 1, 'A'},   {"Down", 1, 'B'}, {"Right", 1, 'C'},
    {"Left", 1, 'D'}, {"Home", 1, 'H'},   {"End", 1, 'F'},  {"Ins", 2, '~'},  {"Insert", 2, '~'},
    {"Del", 3, '~'},  {"Delete", 3, '~'}, {"PgUp", 5, '~'}, {"PgDn", 6, '~'},
};

struct LiteralKey {
  const char* name;
  const char* bytes;
};

constexpr LiteralKey kLiteralKeys[] = {
    {"Enter", "\r"}, {"Tab", "\t"}, {"Esc", "\x1b"}, {"Backspace", "\x7f"}, {"Space", " "},
};

// The bytes an xterm sends for a named key, or "" for an unknown name.
std::string keyBytes(std::string name) {
  // The loop repeats until no prefix matches, so modifiers may come in any order; e.g.
  // "Ctrl-Shift-Up" sets ctrl and shift and leaves "Up".
  bool shift = false, alt = false, ctrl = false;
  for (bool more = true; more;) {
    more = false;
    if (startsWithWord(name, "Shift-")) shift = more = true;
    if (startsWithWord(name, "Alt-")) alt = more = true;
    if (startsWithWord(name, "Ctrl-")) ctrl = more = true;
  }
  // The xterm modifier parameter is 1 plus Shift 1, Alt 2, Ctrl 4; e.g. Ctrl-Shift-Up gives 6 and
  // the bytes ESC [ 1 ; 6 A.
  int modifier = 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0);
  for (const SpecialKey& k : kSpecialKeys) {
    if (name != k.name) continue;
    // e.g. F5 gives ESC [ 15 ~ and Shift-Del gives ESC [ 3 ; 2 ~.
    if (k.final == '~')
      return "\x1b[" + std::to_string(k.number) +
             (modifier > 1 ? ";" + std::to_string(modifier) : "") + "~";
    if (modifier > 1) return "\x1b[1;" + std::to_string(modifier) + k.final;
    // Unmodified F1-F4 use SS3 (ESC O P for F1); arrows, Home and End use CSI (ESC [ A for Up).
    return std::string(name[0] == 'F' ? "\x1bO" : "\x1b[") + k.final;
  }
  // Shift-Tab has its own back-tab sequence, checked before the literal table would send a plain
  // tab.
  if (name == "Tab" && shift) return "\x1b[Z";
  std::string bytes;
  for (const LiteralKey& k : kLiteralKeys)
    if (name == k.name) bytes = k.bytes;
  // Single characters only. Ctrl turns a letter into its control code: 'k' becomes 'K', 0x4B, and
  // 0x4B & 0x1F is 0x0B.
  if (bytes.empty() && name.size() == 1) {
    char c = name[0];
    unsigned char u = static_cast<unsigned char>(c);
    // "Alt-X" is the x key with Alt held: letters stay lower case unless Shift is named.
    if (ctrl && std::isalpha(u))
      c = static_cast<char>(std::toupper(u) & 0x1F);
    else if (shift)
      c = static_cast<char>(std::toupper(u));
    else if (alt)
      c = static_cast<char>(std::tolower(u));
    bytes = std::string(1, c);
  }
  // Unknown names, and words not in either table, give "", which key() reports as false.
  if (bytes.empty()) return "";
  // Alt sends ESC before the bytes, e.g. Alt-X gives ESC x; apart from this, literal keys ignore
  // modifiers, so Ctrl-Enter still sends "\r".
  return alt ? "\x1b" + bytes : bytes;
}

// The enum values are the SGR button codes: 0, 1 and 2.
int mouseButtonCode(MouseButton b) {
  return static_cast<int>(b);
}

}  // namespace

// A non-empty XOT_BINARY in the environment wins over the build-time value; "" when neither
// exists, which makes the constructor's access check fail.
std::string binaryPath() {
  if (const char* env = std::getenv("XOT_BINARY"); env && *env) return env;
#ifdef XOT_BINARY
  return XOT_BINARY;
#else
  return "";
#endif
}

// Every early return leaves pid_ at -1, so started() is false, and the destructor still releases
// whatever was created up to that point.
Terminal::Terminal(Options options) : cols_(options.cols), rows_(options.rows) {
  vt_ = vterm_new(rows_, cols_);
  // UTF-8 input mode makes the emulator decode multibyte glyphs into single cells.
  vterm_set_utf8(vt_, 1);
  // The emulator's replies to queries are sent back to the program through onOutput.
  vterm_output_set_callback(vt_, &Terminal::onOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // Enabling the alternate screen lets mode 1049 switch buffers in the emulator as it would in a
  // real terminal.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  std::string program = options.program.empty() ? binaryPath() : options.program;
  // A missing or non-executable program stops construction before any directory is created.
  if (access(program.c_str(), X_OK) != 0) return;
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/xot-e2e-XXXXXX";
  if (!mkdtemp(pattern)) return;
  root_ = pattern;
  home_ = root_ + "/home";
  work_ = root_ + "/work";
  mkdir(home_.c_str(), 0700);
  mkdir(work_.c_str(), 0700);
  // The first file that fails to write stops construction; root_ is already set, so the destructor
  // removes the tree.
  for (auto& [name, content] : options.files)
    if (!writeFile(name, content)) return;
  std::string startDir = work_;
  if (!options.directory.empty()) {
    startDir += "/" + options.directory;
    std::error_code ignored;
    // Errors here are ignored; if the directory is missing, chdir in the child fails and it exits
    // with 126.
    std::filesystem::create_directories(startDir, ignored);
  }

  // Everything the child needs is built before fork.
  std::vector<std::pair<std::string, std::string>> env = {{"HOME", home_},
                                                          {"TERM", "xterm-256color"},
                                                          {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                                                          {"LANG", "C.UTF-8"}};
  // Only the sanitizer settings pass through from the test's own environment.
  for (const char* pass : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(pass)) env.emplace_back(pass, v);
  // An entry replaces a default with the same name or is appended; a later duplicate in
  // options.env overwrites an earlier one.
  for (auto& [key, value] : options.env) {
    auto it = std::find_if(env.begin(), env.end(), [&](auto& e) { return e.first == key; });
    if (it != env.end())
      it->second = value;
    else
      env.emplace_back(key, value);
  }
  std::vector<std::string> envStrings;
  for (auto& [key, value] : env) envStrings.push_back(key + "=" + value);
  std::vector<char*> envp;
  // envp and argv point into the strings' buffers, so those vectors must stay unchanged until
  // fork; the child works on its own copy of this memory.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings = {program};
  argStrings.insert(argStrings.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  // argv[0] is the program path itself, and execve does not search PATH.
  argv.push_back(nullptr);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  int slave = -1;
  // Giving openpty the size means the program sees rows_ x cols_ from its first query.
  if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return;
  // FD_CLOEXEC keeps the master from leaking into the program; the child also closes it
  // explicitly.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // This snapshot is what termiosRestored compares against after the program has run.
  haveBefore_ = tcgetattr(master_, &before_) == 0;

  pid_t pid = fork();
  if (pid == 0) {
    close(master_);
    // login_tty makes the slave the controlling terminal and stdin, stdout and stderr; exit 126
    // marks a setup failure, and 127 a failed exec.
    if (login_tty(slave) != 0) _exit(126);
    if (chdir(startDir.c_str()) != 0) _exit(126);
    sigset_t none;
    sigemptyset(&none);
    // The mask and the dispositions inherited from the test runner are reset; errors for signals
    // that cannot be changed are ignored.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent closes its slave copy so that reads on the master end (EIO) once the child's copies
  // are closed.
  close(slave);
  if (pid < 0) return;
  pid_ = pid;
}

// A child still running is killed and waited for with blocking options, so no zombie remains.
Terminal::~Terminal() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    reap(0);
  }
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
  if (!root_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
}

// Relative names are placed under work_, and missing parent directories are created; the result is
// false if the stream could not be opened or flushed.
bool Terminal::writeFile(const std::string& name, const std::string& content) const {
  std::filesystem::path path = name;
  if (path.is_relative()) path = std::filesystem::path(work_) / path;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary);
  out << content;
  return static_cast<bool>(out.flush());
}

void Terminal::onOutput(const char* bytes, size_t len, void* self) {
  // The emulator's answers to the program's queries (cursor position, device attributes).
  static_cast<Terminal*>(self)->send(std::string(bytes, len));
}

// Writes in a loop until every byte is sent, retrying on EINTR; it stops silently on other errors,
// on a zero-byte write or once the master is closed.
void Terminal::send(const std::string& bytes) {
  size_t done = 0;
  while (master_ >= 0 && done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

bool Terminal::key(const std::string& name) {
  std::string bytes = keyBytes(name);
  if (bytes.empty()) return false;
  send(bytes);
  return true;
}

// x and y become 1-based; e.g. a left click at (0,0) sends ESC [ < 0 ; 1 ; 1 M, then the same
// ending in m.
void Terminal::mouseReport(int code, int x, int y, bool pressed) {
  send("\x1b[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" + std::to_string(y + 1) +
       (pressed ? "M" : "m"));
}

void Terminal::press(int x, int y, MouseButton button) {
  mouseReport(mouseButtonCode(button), x, y, true);
}

void Terminal::release(int x, int y, MouseButton button) {
  mouseReport(mouseButtonCode(button), x, y, false);
}

void Terminal::click(int x, int y, MouseButton button) {
  press(x, y, button);
  release(x, y, button);
}

// The step count is the longer axis, and the points between are found by integer division; e.g.
// (0,0) to (4,2) moves through (1,0), (2,1), (3,1), (4,2). Motion reports use 32 plus the button
// code; equal endpoints send only press and release.
void Terminal::drag(int fromX, int fromY, int toX, int toY) {
  press(fromX, fromY);
  int steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
  for (int i = 1; i <= steps; ++i) {
    int x = fromX + (toX - fromX) * i / steps;
    int y = fromY + (toY - fromY) * i / steps;
    mouseReport(32 + mouseButtonCode(MouseButton::Left), x, y, true);
  }
  release(toX, toY);
}

void Terminal::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  // The emulator is resized before the pty, so output that answers the SIGWINCH is laid out at the
  // new size.
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The kernel sends SIGWINCH to the pty's foreground process group.
  ioctl(master_, TIOCSWINSZ, &ws);
}

void Terminal::feed(const char* bytes, size_t len) {
  // The bytes are counted and kept, modes are read from the raw bytes, and only then is the
  // emulator fed, so the cursor copied afterwards matches the screen.
  bytesReceived_ += len;
  received_.append(bytes, len);
  trackModes(bytes, len);
  vterm_input_write(vt_, bytes, len);
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  cursorX_ = pos.col;
  cursorY_ = pos.row;
}

// Follows DECSET/DECRST (CSI ? Pm h / CSI ? Pm l) and full resets, which is all the
// state the tests ask about; libvterm keeps some of these modes to itself.
void Terminal::trackModes(const char* bytes, size_t len) {
  // A sequence split across reads is completed with the bytes kept from the previous call.
  std::string data = pendingEscape_ + std::string(bytes, len);
  pendingEscape_.clear();
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\x1b') continue;
    if (i + 1 >= data.size()) {
      pendingEscape_ = data.substr(i);
      return;
    }
    // ESC c is a full reset, which forgets every recorded mode.
    if (data[i + 1] == 'c') {
      modes_.clear();
      continue;
    }
    if (data[i + 1] != '[') continue;
    if (i + 2 >= data.size()) {
      pendingEscape_ = data.substr(i);
      return;
    }
    if (data[i + 2] != '?') continue;
    size_t j = i + 3;
    while (j < data.size() && (std::isdigit(static_cast<unsigned char>(data[j])) || data[j] == ';'))
      ++j;
    if (j >= data.size()) {
      // An unfinished parameter run is kept only when shorter than 64 bytes; a longer one is
      // dropped.
      if (data.size() - i < 64) pendingEscape_ = data.substr(i);
      return;
    }
    // Other final bytes are ignored, so only CSI ? ... h or l is recorded.
    if (data[j] != 'h' && data[j] != 'l') continue;
    bool on = data[j] == 'h';
    std::string params = data.substr(i + 3, j - i - 3);
    size_t start = 0;
    // Splits on ';' and skips empty fields; e.g. "1049;25" with 'l' turns off both 1049 and 25.
    while (start <= params.size()) {
      size_t end = params.find(';', start);
      if (end == std::string::npos) end = params.size();
      if (end > start) modes_[std::atoi(params.substr(start, end - start).c_str())] = on;
      start = end + 1;
    }
    // Scanning resumes after the final byte.
    i = j;
  }
}

// whenUnset answers for a mode never seen; cursorVisible passes true because a terminal starts
// with the cursor shown.
bool Terminal::modeOn(int mode, bool whenUnset) const {
  auto it = modes_.find(mode);
  return it == modes_.end() ? whenUnset : it->second;
}

// Any one of these mouse modes being on counts as tracking.
bool Terminal::mouseTracking() const {
  for (int mode : {9, 1000, 1001, 1002, 1003, 1005, 1006, 1015})
    if (modeOn(mode)) return true;
  return false;
}

// Returns true after a timeout or a transient error even when no data arrived; false only without
// a master or after end of input. Negative timeouts become 0, and each call reads at most 64 KiB.
bool Terminal::pump(milliseconds timeout) {
  if (eof_ || master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  int ready = poll(&p, 1, static_cast<int>(std::max<int64_t>(0, timeout.count())));
  if (ready <= 0) return true;
  char buffer[65536];
  ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    feed(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  eof_ = true;  // EIO: every copy of the pty's other side is closed
  return false;
}

// The predicate is checked before any read, so a screen that is already ready returns at once; the
// final check after a timeout or end of input counts a screen completed by the last read.
bool Terminal::waitForScreen(const std::function<bool(const Terminal&)>& ready,
                             milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (!ready(*this)) {
    auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !pump(left)) return ready(*this);
  }
  return true;
}

bool Terminal::waitForText(const std::string& text, milliseconds timeout) {
  return waitForScreen([&](const Terminal& t) { return t.screenContains(text); }, timeout);
}

// The quiet window restarts whenever bytes arrive; a full silent window or the end of output gives
// true. The deadline is checked only between windows, so the wait can run over by up to one quiet
// period.
bool Terminal::waitForQuiet(milliseconds quiet, milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    uint64_t before = bytesReceived_;
    auto quietUntil = Clock::now() + quiet;
    while (bytesReceived_ == before && Clock::now() < quietUntil) {
      auto left = std::chrono::duration_cast<milliseconds>(quietUntil - Clock::now());
      if (!pump(left)) return true;
    }
    if (bytesReceived_ == before) return true;
  }
  return false;
}

// One entry per cell: empty cells become spaces, combining characters follow their base, and a
// cell that cannot be read is skipped.
std::string Terminal::rowText(int y) const {
  std::string out;
  for (int x = 0; x < cols_; ++x) {
    VTermScreenCell c;
    if (!vterm_screen_get_cell(screen_, VTermPos{y, x}, &c)) continue;
    if (c.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide glyph
    if (c.chars[0] == 0) {
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) out += utf8(c.chars[i]);
  }
  return out;
}

std::string Terminal::screenText() const {
  std::string out;
  for (int y = 0; y < rows_; ++y) out += rowText(y) + "\n";
  return out;
}

// The search runs one row at a time, so text that runs across rows is never found.
bool Terminal::screenContains(const std::string& text) const {
  return find(text).first >= 0;
}

// Returns {row, column}, row first, the reverse of cursor() and of click's (x, y); the column
// counts the code points before the match.
std::pair<int, int> Terminal::find(const std::string& text) const {
  for (int y = 0; y < rows_; ++y) {
    std::string row = rowText(y);
    size_t at = row.find(text);
    if (at == std::string::npos) continue;
    // Count the cells before the match: every byte that does not continue a UTF-8 sequence.
    int x = 0;
    for (size_t i = 0; i < at; ++i)
      if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++x;
    return {y, x};
  }
  return {-1, -1};
}

Cell Terminal::cell(int x, int y) const {
  Cell out;
  VTermScreenCell c;
  // A cell that cannot be read returns the default Cell with empty text, unlike the " " of a blank
  // cell.
  if (!vterm_screen_get_cell(screen_, VTermPos{y, x}, &c)) return out;
  out.text.clear();
  // The right-half marker ends the loop, so a wide glyph's second cell reads as " ".
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] && c.chars[i] != uint32_t(-1); ++i)
    out.text += utf8(c.chars[i]);
  if (out.text.empty()) out.text = " ";
  out.fg = colourIndex(c.fg, true);
  out.bg = colourIndex(c.bg, false);
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  // Any underline style counts as underlined.
  out.underline = c.attrs.underline != 0;
  out.blink = c.attrs.blink;
  return out;
}

// Fails when there is no snapshot or the master is closed, e.g. after hangUp; otherwise it
// compares field by field and reports only the first difference.
bool Terminal::termiosRestored(std::string* difference) const {
  termios now{};
  if (!haveBefore_ || tcgetattr(master_, &now) != 0) {
    if (difference) *difference = "cannot read the pty's settings";
    return false;
  }
  auto report = [&](const std::string& what, unsigned long was, unsigned long is) {
    if (difference)
      *difference = what + " was " + std::to_string(was) + ", is " + std::to_string(is);
    return false;
  };
  if (now.c_iflag != before_.c_iflag) return report("c_iflag", before_.c_iflag, now.c_iflag);
  if (now.c_oflag != before_.c_oflag) return report("c_oflag", before_.c_oflag, now.c_oflag);
  if (now.c_cflag != before_.c_cflag) return report("c_cflag", before_.c_cflag, now.c_cflag);
  if (now.c_lflag != before_.c_lflag) return report("c_lflag", before_.c_lflag, now.c_lflag);
  for (int i = 0; i < NCCS; ++i)
    if (now.c_cc[i] != before_.c_cc[i])
      return report("c_cc[" + std::to_string(i) + "]", before_.c_cc[i], now.c_cc[i]);
  return true;
}

// options 0 blocks and WNOHANG only polls; retries on EINTR. If the child has not ended, nothing
// changes.
void Terminal::reap(int options) {
  if (pid_ <= 0 || reaped_) return;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, options);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  reaped_ = true;
  if (WIFEXITED(status)) {
    status_.exited = true;
    status_.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    status_.signaled = true;
    status_.signal = WTERMSIG(status);
  }
}

bool Terminal::running() {
  reap(WNOHANG);
  return pid_ > 0 && !reaped_;
}

// Signals only a child not yet reaped, so a reused pid is never hit.
void Terminal::signal(int sig) {
  if (running()) kill(pid_, sig);
}

// Closing the master hangs up the slave side; eof_ makes pump and waitExit stop reading.
void Terminal::hangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  eof_ = true;
}

// Waits for both the reaping and end of input, so output written before the exit reaches the
// screen. After end of input it polls every 10 ms, and on timeout it returns status_ still at its
// defaults.
ExitStatus Terminal::waitExit(milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline && !(reaped_ && eof_)) {
    if (!eof_)
      pump(std::min(milliseconds(50),
                    std::chrono::duration_cast<milliseconds>(deadline - Clock::now())));
    else
      std::this_thread::sleep_for(milliseconds(10));
    reap(WNOHANG);
  }
  return status_;
}

// Shows each row between '|' marks so trailing spaces are visible.
std::string Terminal::dump() const {
  std::string out = "screen " + std::to_string(cols_) + "x" + std::to_string(rows_) + ", cursor " +
                    std::to_string(cursorX_) + "," + std::to_string(cursorY_) +
                    (cursorVisible() ? " visible" : " hidden") + "\nmodes:";
  for (auto& [mode, on] : modes_) out += " " + std::to_string(mode) + (on ? "h" : "l");
  out += "\n";
  for (int y = 0; y < rows_; ++y) out += "|" + rowText(y) + "|\n";
  return out;
}

}  // namespace xot::e2e
