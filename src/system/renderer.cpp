// Output follows the xterm control sequence reference (ctlseqs): CUP (CSI row;col H), CUF,
// CUB, CUU, CUD (CSI n C/D/A/B), CHA (CSI col G), VPA (CSI row d), CR, LF, BS, SGR (CSI m),
// ED (CSI 2 J), EL (CSI K), ECH (CSI n X), DECSTBM (CSI t;b r), SU and SD (CSI n S/T), DECTCEM (CSI
// ? 25 h/l), DECSCUSR (CSI Ps SP q), HT, HTS (ESC H) and TBC (CSI 3 g). Erasing fills cells with
// the pen's background colour (xterm's "back color erase", which libvterm shares).

#include "system/renderer.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "system/cp437.h"
#include "system/unicode.h"

namespace xot {
namespace {

// The renderer's own tab stops go in the first 256 columns, where every terminal keeps them
// (the Linux console keeps no more); the stops set back on leaving cover the widest screen.
constexpr int kMaxTabColumns = 256;
constexpr int kRestoredTabColumns = 1024;

// PC colour order (blue 1, red 4) to ANSI order (red 1, blue 4).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t kBold = 1, kUnderline = 2, kReverse = 4;

// The monochrome adapter's reading of an attribute: intensity bit 3 is bold, a background
// shows as reverse video, and blue on black (foreground 1) as underline.
uint8_t monochromeStyle(uint8_t attr) {
  const int fg = attr & 0x07;
  const int bg = (attr >> 4) & 0x07;
  uint8_t style = 0;
  if (attr & 0x08) style |= kBold;
  if (bg != 0) {
    style |= kReverse;
  } else if (fg == 1) {
    style |= kUnderline;
  }
  return style;
}

void appendNumber(std::string& out, int n) {
  char digits[12];
  char* p = digits + sizeof digits;
  unsigned v = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n < 0) *--p = '-';
  out.append(p, static_cast<size_t>(digits + sizeof digits - p));
}

// CSI n <final>, the parameter left out when it is the default 1.
void appendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) appendNumber(out, n);
  out += final;
}

void keepShorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

// The tabs that take the cursor from column from to the stop to: one per stop passed.
size_t tabsBetween(const std::vector<int>& stops, int from, int to) {
  return static_cast<size_t>(
      std::count_if(stops.begin(), stops.end(), [&](int s) { return s > from && s <= to; }));
}

int digitCount(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// The bytes of CSI n <final>, the parameter left out when it is 1.
int csiLength(int n) {
  return n == 1 ? 3 : 3 + digitCount(n);
}

// A move along a row or a column: what it sends, and its length in bytes. The candidates
// are weighed by length and only the shortest is built.
struct Step {
  enum Kind {
    None,
    CrForward,
    Absolute,
    Tabs,
    CrTabs,
    Backspaces,
    Forward,
    Backward,
    Down,
    Up,
    LineFeeds,
    Row
  };
  Kind kind = None;
  int n = 0;     // the count or the column or row (0-based)
  int back = 0;  // backspaces after tabs
  int length = 0;
};

void keepShorter(Step& best, const Step& candidate) {
  if (candidate.length < best.length) best = candidate;
}

// Along a row: CR, backspaces, tabs, CUF, CUB or CHA. fromX is -1 when unknown; stops are
// all the tab stops there are.
Step horizontalStep(int fromX, int toX, const std::vector<int>& stops) {
  if (fromX == toX) return {};
  Step best{Step::CrForward, toX, 0, 1 + (toX > 0 ? csiLength(toX) : 0)};
  keepShorter(best, {Step::Absolute, toX, 0, csiLength(toX + 1)});
  for (const int stop : stops) {
    if (stop < toX || stop - toX > 2) continue;
    // Tabs to a stop (from its left, else after CR), then back.
    const int back = stop - toX;
    if (fromX >= 0 && fromX < stop) {
      const int tabs = static_cast<int>(tabsBetween(stops, fromX, stop));
      keepShorter(best, {Step::Tabs, tabs, back, tabs + back});
    }
    const int tabs = static_cast<int>(tabsBetween(stops, 0, stop));
    keepShorter(best, {Step::CrTabs, tabs, back, 1 + tabs + back});
  }
  if (fromX >= 0) {
    if (toX > fromX) {
      keepShorter(best, {Step::Forward, toX - fromX, 0, csiLength(toX - fromX)});
    } else {
      keepShorter(best, {Step::Backspaces, fromX - toX, 0, fromX - toX});
      keepShorter(best, {Step::Backward, fromX - toX, 0, csiLength(fromX - toX)});
    }
  }
  return best;
}

// Along a column: LFs (margins are only set around a scroll and reset at once, and no move
// goes below the last row, so LF cannot scroll), CUD, CUU or VPA.
Step verticalStep(int fromY, int toY) {
  if (fromY == toY) return {};
  Step best{Step::Row, toY, 0, csiLength(toY + 1)};
  if (toY > fromY) {
    keepShorter(best, {Step::LineFeeds, toY - fromY, 0, toY - fromY});
    keepShorter(best, {Step::Down, toY - fromY, 0, csiLength(toY - fromY)});
  } else {
    keepShorter(best, {Step::Up, fromY - toY, 0, csiLength(fromY - toY)});
  }
  return best;
}

void appendStep(std::string& out, const Step& step) {
  switch (step.kind) {
    case Step::None:
      break;
    case Step::CrForward:
      out += '\r';
      if (step.n > 0) appendCsi(out, step.n, 'C');
      break;
    case Step::Absolute:
      appendCsi(out, step.n + 1, 'G');
      break;
    case Step::CrTabs:
      out += '\r';
      [[fallthrough]];
    case Step::Tabs:
      out.append(static_cast<size_t>(step.n), '\t');
      out.append(static_cast<size_t>(step.back), '\b');
      break;
    case Step::Backspaces:
      out.append(static_cast<size_t>(step.n), '\b');
      break;
    case Step::Forward:
      appendCsi(out, step.n, 'C');
      break;
    case Step::Backward:
      appendCsi(out, step.n, 'D');
      break;
    case Step::Down:
      appendCsi(out, step.n, 'B');
      break;
    case Step::Up:
      appendCsi(out, step.n, 'A');
      break;
    case Step::LineFeeds:
      out.append(static_cast<size_t>(step.n), '\n');
      break;
    case Step::Row:
      appendCsi(out, step.n + 1, 'd');
      break;
  }
}

std::string verticalMove(int fromY, int toY) {
  std::string out;
  appendStep(out, verticalStep(fromY, toY));
  return out;
}

void appendSgr(std::string& out, const std::string& parts) {
  if (parts.empty()) return;
  out += "\x1b[";
  out += parts;
  out += 'm';
}

void addPart(std::string& parts, int n) {
  if (!parts.empty()) parts += ';';
  appendNumber(parts, n);
}

int background(uint8_t attr) {
  return attr >> 4;
}

// Cell equality field by field: the defaulted comparison calls memcmp for the marks.
bool sameCell(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.attr == b.attr && a.marks[0] == b.marks[0] && a.marks[1] == b.marks[1];
}

// Rewriting at most this many unchanged cells can be shorter than a move.
constexpr int kMaxBridge = 8;

}  // namespace

void appendCellGlyph(std::string& out, const Cell& cell, bool linuxConsole) {
  const char32_t ch = cell.ch;
  if (ch == kWideTail) return;
  if (linuxConsole) {
    // The glyphs of code page 437 that its fonts lack become the nearest ones they have.
    const auto byte = cp437FromUnicode(ch);
    if (byte && (ch < 0x20 || ch == 0x7F || cp437ToUnicode(*byte) == ch)) {
      out += consoleGlyph(*byte);
      for (const char16_t mark : cell.marks) {
        if (mark != 0 && isCombiningMark(mark)) appendUtf8(out, mark);
      }
      return;
    }
  }
  if (ch < 0x20 || ch == 0x7F) {
    out += cp437Glyph(static_cast<uint8_t>(ch));
  } else if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0xA0 || ch > 0x10FFFF) {
    appendUtf8(out, kReplacementChar);
  } else {
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(ch));
    if (category == UTF8PROC_CATEGORY_CS || category == UTF8PROC_CATEGORY_CN) {
      appendUtf8(out, kReplacementChar);
    } else if (charWidth(ch) == 0) {
      out.push_back(' ');  // a mark or an invisible character with nothing to stand on
      if (isCombiningMark(ch)) appendUtf8(out, ch);
    } else {
      appendUtf8(out, ch);
    }
  }
  for (const char16_t mark : cell.marks) {
    if (mark != 0 && isCombiningMark(mark)) appendUtf8(out, mark);
  }
}

std::string cursorMove(int fromX, int fromY, int toX, int toY, const std::vector<int>& tabStops) {
  if (fromX == toX && fromY == toY && fromX >= 0) return {};
  std::string out;
  if (fromY >= 0) {
    const int absolute = 3 + (toY > 0 || toX > 0 ? digitCount(toY + 1) : 0) +
                         (toX > 0 ? 1 + digitCount(toX + 1) : 0);
    const Step vertical = verticalStep(fromY, toY);
    const Step horizontal = horizontalStep(fromX, toX, tabStops);
    if (vertical.length + horizontal.length < absolute) {
      appendStep(out, vertical);
      appendStep(out, horizontal);
      return out;
    }
  }
  out = "\x1b[";
  if (toY > 0 || toX > 0) appendNumber(out, toY + 1);
  if (toX > 0) {
    out += ';';
    appendNumber(out, toX + 1);
  }
  out += 'H';
  return out;
}

std::string_view tabStopRestore() {
  static const std::string restore = [] {
    std::string s = "\x1b[3g\r";
    for (int column = 8; column < kRestoredTabColumns; column += 8) s += "\x1b[8C\x1bH";
    return s + "\r";
  }();
  return restore;
}

void Renderer::invalidate() {
  known_ = false;
  term_.pen = term_.cursorX = term_.cursorY = term_.cursorVisible = term_.cursorShape = -1;
  term_.atEdge = false;
  tabStopsChanged_ = false;
}

bool Renderer::isBlank(const Cell& c) const {
  return (c.ch == ' ' || c.ch == 0) && !c.hasMarks();
}

bool Renderer::looksSame(const Cell& shown, const Cell& wanted) const {
  if (sameCell(shown, wanted)) return true;
  return mode_ == ColorMode::Color && isBlank(shown) && isBlank(wanted) &&
         background(shown.attr) == background(wanted.attr);
}

bool Renderer::fitsPen(const Cell& c) const {
  if (term_.pen < 0) return false;
  if (term_.pen == c.attr) return true;
  return mode_ == ColorMode::Color && isBlank(c) && background(c.attr) == background(term_.pen);
}

// Each frame is sent the shortest of up to four ways: with or without the scroll that looks
// best (if any), each in row order or pen by pen.
std::string Renderer::render(const ScreenBuffer& frame, const CursorState& cursor) {
  out_.clear();
  out_.reserve(4096);
  mended_ = frame;
  mended_.mendWide();
  const ScreenBuffer& screen = mended_;
  const bool cleared =
      !known_ || shown_.width() != screen.width() || shown_.height() != screen.height();
  if (cleared) clearScreen(screen);
  const size_t width = static_cast<size_t>(screen.width());
  if (tabVotes_.size() != width) tabVotes_.assign(width, 0);
  for (int& votes : tabVotes_) votes = votes * 3 / 4;
  const bool showing = cursor.visible && screen.contains(cursor.x, cursor.y);
  targetX_ = showing ? cursor.x : -1;
  targetY_ = showing ? cursor.y : -1;
  markChangedRows(screen);
  Scroll plan;
  if (!cleared && mode_ == ColorMode::Color) plan = planScroll(screen);
  const TerminalState start = term_;
  sendFrame(screen, cursor, cleared);
  if (plan.by != 0) {
    const TerminalState plain = term_;
    const std::string plainBytes = out_;
    const std::vector<int> plainMoves = movedTo_;
    const bool plainByPen = sentByPen_;
    term_ = start;
    out_.clear();
    scroll(screen, plan);
    markChangedRows(screen);
    sendFrame(screen, cursor, cleared);
    if (plainBytes.size() <= out_.size()) {
      out_ = plainBytes;
      term_ = plain;
      movedTo_ = plainMoves;
      sentByPen_ = plainByPen;
    }
  }
  for (const int x : movedTo_) tabVotes_[static_cast<size_t>(x)] += 8;
  if (term_.tabsKnown) tabStopsChanged_ = true;
  std::swap(shown_, mended_);  // the frame sent is what the terminal shows
  known_ = true;
  return out_;
}

// Sends the frame's changes to what shown_ holds (its changed rows marked), in row order or
// pen by pen, whichever is shorter.
void Renderer::sendFrame(const ScreenBuffer& screen, const CursorState& cursor, bool cleared) {
  term_.savedPen = -1;
  // A cleared screen is sent in row order only and sets no tab stops: the first frame comes
  // sooner.
  passPens_.clear();
  dominantPen_ = -1;
  if (!cleared) choosePens(screen);
  saveNearTarget(screen);
  wantedStops_.clear();
  term_.clearTabs = false;
  if (!cleared) chooseTabStops(screen);
  const TerminalState start = term_;
  const size_t mark = out_.size();
  movedTo_.clear();
  sendCells(screen, cursor, false);
  sentByPen_ = false;
  if (passPens_.size() > 1) {
    sentByPen_ = true;
    const TerminalState rowOrder = term_;
    const std::string rows = out_.substr(mark);
    const std::vector<int> rowMoves = movedTo_;
    term_ = start;
    out_.resize(mark);
    movedTo_.clear();
    sendCells(screen, cursor, true);
    if (rows.size() <= out_.size() - mark) {
      out_.resize(mark);
      out_ += rows;
      term_ = rowOrder;
      movedTo_ = rowMoves;
      sentByPen_ = false;
    }
  }
}

void Renderer::sendCells(const ScreenBuffer& screen, const CursorState& cursor, bool byPen) {
  if (!byPen) {
    pass_ = -1;
    for (int y = 0; y < screen.height(); ++y) renderRow(screen, y);
  } else {
    // The commonest pen first; then, each time, the pen whose first cell comes next in row
    // order from the cursor's row (round from the bottom to the top).
    const int passes = static_cast<int>(passPens_.size());
    std::vector<bool> done(static_cast<size_t>(passes));
    for (int sent = 0; sent < passes; ++sent) {
      int next = 0;
      if (sent > 0) {
        int nearest = -1;
        const int h = screen.height(), from = std::max(term_.cursorY, 0);
        for (int p = 1; p < passes; ++p) {
          if (done[p]) continue;
          pass_ = p;
          int distance = h;  // none left: last
          for (int d = 0; d < h && distance == h; ++d) {
            const int y = (from + d) % h;
            if (!rowChanged_[y]) continue;
            for (int x = 0; x < screen.width(); ++x) {
              if (!looksSame(shown_.at(x, y), screen.at(x, y)) && inPass(screen, x, y)) {
                distance = d;
                break;
              }
            }
          }
          if (nearest < 0 || distance < nearest) {
            nearest = distance;
            next = p;
          }
        }
      }
      done[next] = true;
      pass_ = next;
      for (int y = 0; y < screen.height(); ++y) renderRow(screen, y);
    }
  }
  pass_ = -1;
  if (targetX_ < 0) {
    showCursor(false);
    return;
  }
  // DECRC also brings back the pen saved with the place.
  if (term_.savedPen >= 0) {
    const size_t restore =
        2 + cursorMove(term_.savedX, term_.savedY, cursor.x, cursor.y, term_.tabStops).size();
    if (restore <=
        cursorMove(term_.cursorX, term_.cursorY, cursor.x, cursor.y, term_.tabStops).size()) {
      out_ +=
          "\x1b"
          "8";
      term_.cursorX = term_.savedX;
      term_.cursorY = term_.savedY;
      term_.atEdge = false;
      term_.pen = term_.savedPen;
    }
  }
  moveTo(cursor.x, cursor.y);
  const int shape = static_cast<int>(cursor.shape);
  if (term_.cursorShape != shape) {
    // Blinking block (1) or blinking underline (3), as the PC cursor blinks; the Linux
    // console's own sequence has full block 6 and underline 2.
    if (linuxConsole_) {
      out_ += cursor.shape == CursorShape::Block ? "\x1b[?6c" : "\x1b[?2c";
    } else {
      out_ += cursor.shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
    }
    term_.cursorShape = shape;
  }
  showCursor(true);
}

void Renderer::markChangedRows(const ScreenBuffer& screen) {
  const int w = screen.width();
  rowChanged_.assign(static_cast<size_t>(screen.height()), 0);
  if (w == 0) return;
  for (int y = 0; y < screen.height(); ++y) {
    const Cell* row = &screen.at(0, y);
    rowChanged_[y] = !std::equal(row, row + w, &shown_.at(0, y), sameCell);
  }
}

bool Renderer::penFits(int pen, const Cell& c) const {
  return pen == c.attr ||
         (mode_ == ColorMode::Color && isBlank(c) && background(c.attr) == background(pen));
}

bool Renderer::inPass(const ScreenBuffer& screen, int x, int y) const {
  if (pass_ < 0) return true;
  const Cell* c = &screen.at(x, y);
  if (c->ch == kWideTail && x > 0) c = &screen.at(x - 1, y);  // goes with its character
  for (size_t p = 0; p < passPens_.size(); ++p) {
    if (penFits(passPens_[p], *c)) return static_cast<int>(p) == pass_;
  }
  return pass_ == 0;
}

// The pens of a frame sent pen by pen: the attribute most changed cells have, then each
// attribute in the order its first changed cell comes that no earlier pen fits (a blank
// fits any pen of its background). One pen: the frame goes in row order.
void Renderer::choosePens(const ScreenBuffer& screen) {
  std::array<int, 256> count{};
  const auto forChanged = [&](auto&& f) {
    for (int y = 0; y < screen.height(); ++y) {
      if (!rowChanged_[y]) continue;
      for (int x = 0; x < screen.width(); ++x) {
        if (looksSame(shown_.at(x, y), screen.at(x, y))) continue;
        const Cell& c =
            screen.at(x, y).ch == kWideTail && x > 0 ? screen.at(x - 1, y) : screen.at(x, y);
        f(c);
      }
    }
  };
  forChanged([&](const Cell& c) {
    if (mode_ != ColorMode::Color || !isBlank(c)) ++count[c.attr];
  });
  const auto most = std::max_element(count.begin(), count.end());
  if (*most == 0) return;
  dominantPen_ = static_cast<int>(most - count.begin());
  passPens_.push_back(dominantPen_);
  forChanged([&](const Cell& c) {
    for (const int pen : passPens_) {
      if (penFits(pen, c)) return;
    }
    passPens_.push_back(c.attr);
  });
  if (passPens_.size() == 1) passPens_.clear();
}

// The terminal's tab stops go where the cursor often resumes writing: where the rows of a
// turned page start and where they go on after the unchanged line numbers, or to a position
// indicator that counts each typed key. Tabs there (after CR, or from the left) take a byte
// or two where other moves take three or more; clearing the stops takes four bytes and
// setting one two. Up to three columns where five or more runs of changes start in this
// frame get the stops, unless the present ones serve nearly as many; else a column with a
// clear lead in the recent moves (fading within a few frames) gets the only stop.
void Renderer::chooseTabStops(const ScreenBuffer& screen) {
  wantedStops_.clear();
  term_.clearTabs = false;
  const int width = screen.width();
  if (width < 2) return;
  tabCount_.assign(static_cast<size_t>(width), 0);
  for (int y = 0; y < screen.height(); ++y) {
    if (!rowChanged_[y]) continue;
    int unchanged = -1;  // unchanged cells since the last change; -1 before the first
    for (int x = 0; x < width; ++x) {
      if (looksSame(shown_.at(x, y), screen.at(x, y))) {
        if (unchanged >= 0) ++unchanged;
        continue;
      }
      if (unchanged < 0 || unchanged >= 2) ++tabCount_[x];
      unchanged = 0;
    }
  }
  const auto served = [&](const std::vector<int>& stops) {
    int n = 0;
    for (const int s : stops) n += tabCount_[s];
    return n;
  };
  const auto want = [&](std::vector<int> columns) {
    std::sort(columns.begin(), columns.end());
    if (term_.tabsKnown &&
        std::includes(term_.tabStops.begin(), term_.tabStops.end(), columns.begin(), columns.end()))
      return;
    // Stops that are all wanted stay; any other means clearing them all first.
    term_.clearTabs =
        !term_.tabsKnown || !std::includes(columns.begin(), columns.end(), term_.tabStops.begin(),
                                           term_.tabStops.end());
    wantedStops_ = std::move(columns);
  };
  // Terminals keep stops in the first columns only (the Linux console in 256).
  const int usable = std::min(width, kMaxTabColumns);
  std::vector<int> columns;
  for (int x = 1; x < usable; ++x) {
    if (tabCount_[x] >= 5) columns.push_back(x);
  }
  if (!columns.empty()) {
    std::stable_sort(columns.begin(), columns.end(),
                     [&](int a, int b) { return tabCount_[a] > tabCount_[b]; });
    if (columns.size() > 3) columns.resize(3);
    if (!term_.tabsKnown || served(columns) >= served(term_.tabStops) + 4) want(std::move(columns));
    return;
  }
  for (int x = 0; x < width; ++x) tabCount_[x] = tabVotes_[x] + 8 * tabCount_[x];
  const int best = static_cast<int>(
      std::max_element(tabCount_.begin() + 1, tabCount_.begin() + usable) - tabCount_.begin());
  int present = 0;
  for (const int s : term_.tabStops) present = std::max(present, tabCount_[s]);
  if (tabCount_[best] >= present + 24) want({best});
}

// Sets a wanted tab stop where the cursor now is.
void Renderer::markStop() {
  if (term_.cursorX < 1 ||
      !std::binary_search(wantedStops_.begin(), wantedStops_.end(), term_.cursorX) ||
      (term_.tabsKnown && !term_.clearTabs &&
       std::binary_search(term_.tabStops.begin(), term_.tabStops.end(), term_.cursorX)))
    return;
  if (term_.clearTabs) {
    out_ += "\x1b[3g";
    term_.tabStops.clear();
    term_.tabsKnown = true;
    term_.clearTabs = false;
  }
  out_ += "\x1bH";
  term_.tabStops.insert(
      std::upper_bound(term_.tabStops.begin(), term_.tabStops.end(), term_.cursorX), term_.cursorX);
}

bool Renderer::changesFrom(const ScreenBuffer& screen, int x, int y) const {
  for (; y < screen.height(); ++y, x = 0) {
    if (!rowChanged_[y]) continue;
    for (; x < screen.width(); ++x) {
      if (!looksSame(shown_.at(x, y), screen.at(x, y))) return true;
    }
  }
  return false;
}

void Renderer::saveCursor() {
  out_ +=
      "\x1b"
      "7";
  term_.savedPen = term_.pen;
  term_.savedX = term_.cursorX;
  term_.savedY = term_.cursorY;
}

// Where the cursor passes the place it must end at (a typed character is drawn just before
// it) and more cells follow, DECSC keeps that place and the pen: DECRC later returns to
// both in two bytes, and the next frame likely starts in that pen again.
void Renderer::saveAtTarget(const ScreenBuffer& screen) {
  if (term_.savedPen >= 0 || term_.cursorX != targetX_ || term_.cursorY != targetY_ ||
      term_.cursorX < 0)
    return;
  if (changesFrom(screen, term_.cursorX, term_.cursorY)) saveCursor();
}

// The same for a cursor that moves one cell along its row (a blank typed) while the first
// change is elsewhere, or stays where it is while a row's worth of cells or more changes (a
// page turned). A few cells elsewhere (a clock's tick) are not worth it: restoring the pen
// would only make the next such change set its own again.
void Renderer::saveNearTarget(const ScreenBuffer& screen) {
  if (term_.cursorX < 0 || term_.cursorY != targetY_ || std::abs(term_.cursorX - targetX_) > 1 ||
      term_.pen < 0)
    return;
  if (!looksSame(shown_.at(term_.cursorX, term_.cursorY), screen.at(term_.cursorX, term_.cursorY)))
    return;
  if (term_.cursorX == targetX_) {
    int changes = 0;
    for (int y = 0; y < screen.height() && changes < screen.width(); ++y)
      changes += changedCells(screen, y, y);
    if (changes < screen.width()) return;
  }
  // On a page turned, the first change's pen, when it is the frame's commonest, is set
  // before the save: the restore then leaves it, and the next page needs no SGR for it.
  for (int y = 0; y < screen.height(); ++y) {
    if (!rowChanged_[y]) continue;
    for (int x = 0; x < screen.width(); ++x) {
      if (looksSame(shown_.at(x, y), screen.at(x, y))) continue;
      if (term_.cursorX == targetX_ && dominantPen_ >= 0 && penFits(dominantPen_, screen.at(x, y)))
        setAttribute(static_cast<uint8_t>(dominantPen_));
      saveCursor();
      return;
    }
  }
}

// A row's picture as a number; in colour blanks count by their background only.
uint64_t Renderer::rowHash(const ScreenBuffer& s, int y) const {
  uint64_t h = 1469598103934665603ull;
  for (int x = 0; x < s.width(); ++x) {
    const Cell& c = s.at(x, y);
    if (mode_ == ColorMode::Color && isBlank(c)) {
      h = (h ^ (0x100000000ull | static_cast<uint64_t>(background(c.attr)))) * 1099511628211ull;
      continue;
    }
    h = (h ^ (static_cast<uint64_t>(c.ch) << 8 | c.attr)) * 1099511628211ull;
    if (c.hasMarks())
      h = (h ^ (static_cast<uint64_t>(c.marks[0]) << 16 | c.marks[1])) * 1099511628211ull;
  }
  return h;
}

int Renderer::changedCells(const ScreenBuffer& screen, int y, int shownY) const {
  if (y == shownY && !rowChanged_[y]) return 0;
  int n = 0;
  for (int x = 0; x < screen.width(); ++x) n += !looksSame(shown_.at(x, shownY), screen.at(x, y));
  return n;
}

// Text that moved up or down by whole rows (a scrolled editor) is moved on the terminal too:
// margins around the rows (DECSTBM), a scroll (SU, SD) that fills the rows it uncovers with
// the pen's background, margins reset. Chosen only where that is clearly shorter than
// sending the moved rows again.
Renderer::Scroll Renderer::planScroll(const ScreenBuffer& screen) const {
  const int h = screen.height();
  if (h < 3 || std::none_of(rowChanged_.begin(), rowChanged_.end(), [](char c) { return c; }))
    return {};
  std::vector<uint64_t> wanted(h), have(h);
  for (int y = 0; y < h; ++y) {
    wanted[y] = rowHash(screen, y);
    have[y] = rowHash(shown_, y);
  }
  // For each distance that some row moved by exactly (by > 0: the text moved up), the band
  // of rows where sending the moved row costs the fewest cells less than sending the row in
  // place, less the cells of the rows the scroll uncovers (erased, then sent).
  int bestBy = 0, bestFirst = 0, bestLast = -1, bestNet = 0, bestBackground = 0;
  std::vector<int> inPlace(h);
  for (int y = 0; y < h; ++y) inPlace[y] = wanted[y] == have[y] ? 0 : changedCells(screen, y, y);
  for (int by = -(h - 2); by <= h - 2; ++by) {
    if (by == 0) continue;
    bool moved = false;
    for (int y = std::max(0, -by); y < std::min(h, h - by) && !moved; ++y)
      moved = inPlace[y] > 0 && wanted[y] == have[y + by];
    if (!moved) continue;
    // The band with the largest gain (a maximum subarray).
    int gain = 0, first = 0, bandGain = 0, bandFirst = 0, bandLast = -1;
    for (int y = std::max(0, -by); y < std::min(h, h - by); ++y) {
      const int rowGain =
          inPlace[y] - (wanted[y] == have[y + by] ? 0 : changedCells(screen, y, y + by));
      if (gain <= 0) {
        gain = 0;
        first = y;
      }
      gain += rowGain;
      if (gain > bandGain) {
        bandGain = gain;
        bandFirst = first;
        bandLast = y;
      }
    }
    if (bandLast < bandFirst) continue;
    // The rows the scroll uncovers: below the band when the text moved up, above it
    // otherwise. They are erased in the commonest blank background they must show.
    const int uncoveredFirst = by > 0 ? bandLast + 1 : bandFirst + by;
    const int uncoveredLast = by > 0 ? bandLast + by : bandFirst - 1;
    std::array<int, 16> count{};
    for (int y = uncoveredFirst; y <= uncoveredLast; ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (isBlank(screen.at(x, y))) ++count[background(screen.at(x, y).attr)];
      }
    }
    const int eraseBackground =
        static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    int net = bandGain - 24;  // the margins, the scroll, the margins reset
    for (int y = uncoveredFirst; y <= uncoveredLast; ++y) {
      net += inPlace[y];
      for (int x = 0; x < screen.width(); ++x) {
        const Cell& c = screen.at(x, y);
        net -= !(isBlank(c) && background(c.attr) == eraseBackground);
      }
    }
    if (net > bestNet) {
      bestNet = net;
      bestBy = by;
      bestFirst = bandFirst;
      bestLast = bandLast;
      bestBackground = eraseBackground;
    }
  }
  if (bestNet <= 0) return {};
  return {bestBy, bestBy > 0 ? bestFirst : bestFirst + bestBy,
          bestBy > 0 ? bestLast + bestBy : bestLast, bestBackground};
}

void Renderer::scroll(const ScreenBuffer& screen, const Scroll& plan) {
  const int top = plan.top, bottom = plan.bottom, bestBy = plan.by;
  const int eraseBackground = plan.background;
  const uint8_t eraseAttr =
      static_cast<uint8_t>(eraseBackground << 4 | (term_.pen >= 0 ? term_.pen & 0x0F : 0x07));
  setBackground(eraseAttr);
  out_ += "\x1b[";
  appendNumber(out_, top + 1);
  out_ += ';';
  appendNumber(out_, bottom + 1);
  out_ += 'r';
  if (linuxConsole_) {
    // From the region's top line: deleting lines scrolls up, inserting them scrolls down.
    out_ += "\x1b[";
    appendNumber(out_, top + 1);
    out_ += 'H';
    appendCsi(out_, std::abs(bestBy), bestBy > 0 ? 'M' : 'L');
  } else {
    appendCsi(out_, std::abs(bestBy), bestBy > 0 ? 'S' : 'T');
  }
  out_ += "\x1b[r";
  term_.cursorX = term_.cursorY = -1;  // the margins move the cursor home
  term_.atEdge = false;
  const ScreenBuffer before = shown_;
  for (int y = top; y <= bottom; ++y) {
    const int from = y + bestBy;
    for (int x = 0; x < screen.width(); ++x) {
      shown_.at(x, y) = from >= top && from <= bottom ? before.at(x, from) : Cell{' ', eraseAttr};
    }
  }
}

// Clears with the background most blank cells have (erasing fills with the pen's
// background), so that those cells need not be sent at all. Scrolling margins are reset so
// that LF moves never scroll.
void Renderer::clearScreen(const ScreenBuffer& screen) {
  showCursor(false);
  out_ += "\x1b[0m\x1b[r";
  term_.pen = term_.cursorX = term_.cursorY = -1;
  term_.atEdge = false;
  uint8_t clearAttr = 0x07;
  if (mode_ == ColorMode::Color) {
    std::array<int, 256> count{};
    int best = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        const Cell& c = screen.at(x, y);
        if (isBlank(c) && ++count[c.attr] > best) {
          best = count[c.attr];
          clearAttr = c.attr;
        }
      }
    }
    setAttribute(clearAttr);
  } else {
    term_.pen = 0x07;  // SGR 0: no bold, underline or reverse
  }
  out_ += "\x1b[2J";
  // A terminal of another size, or one given back meanwhile, may have set its own.
  term_.tabsKnown = false;
  term_.tabStops.clear();
  shown_.resize(screen.width(), screen.height());
  shown_.fill(Cell{' ', clearAttr});
}

void Renderer::renderRow(const ScreenBuffer& screen, int y) {
  if (!rowChanged_[y]) return;
  const int width = screen.width();
  const auto changed = [&](int x) {
    return !looksSame(shown_.at(x, y), screen.at(x, y)) && inPass(screen, x, y);
  };
  for (int x = 0; x < width;) {
    if (!changed(x)) {
      ++x;
      continue;
    }
    const Cell& cell = screen.at(x, y);
    if (cell.ch == kWideTail) {
      // Only the tail's colour changed: the whole character goes again.
      x = x - 1 + put(screen, x - 1, y);
      saveAtTarget(screen);
      continue;
    }
    if (mode_ != ColorMode::Color || !isBlank(cell)) {
      x += put(screen, x, y);
      saveAtTarget(screen);
      // The changed printable ASCII characters in the pen that follow go out as they are,
      // as put() would send them, up to where the cursor must stop (the frame's cursor
      // place, a tab stop to set).
      const int run = x;
      while (x < width && term_.cursorX == x && term_.cursorY == y &&
             !(y == targetY_ && x == targetX_)) {
        const Cell& c = screen.at(x, y);
        if (c.attr != term_.pen || c.ch <= ' ' || c.ch > '~' || c.hasMarks() || !changed(x) ||
            std::binary_search(wantedStops_.begin(), wantedStops_.end(), x))
          break;
        out_.push_back(static_cast<char>(c.ch));
        ++x;
        term_.cursorX = x;
      }
      if (x > run) {
        wrote(x, width);
        saveAtTarget(screen);
      }
      continue;
    }
    // A run of blanks of one background: spaces, or an erase where that is shorter.
    int end = x, last = x;
    while (end < width && isBlank(screen.at(end, y)) &&
           background(screen.at(end, y).attr) == background(cell.attr)) {
      if (changed(end)) last = end;
      ++end;
    }
    const int count = last - x + 1;
    reach(screen, x, y);
    setBackground(cell.attr);
    std::string erase;
    if (end == width) {
      erase = "\x1b[K";
    } else {
      appendCsi(erase, count, 'X');
    }
    // An erase leaves the cursor where it was: a later change in this row then needs a
    // move (one to another row costs the same from either place).
    bool moreInRow = false;
    for (int i = last + 1; i < width && !moreInRow; ++i) moreInRow = changed(i);
    const size_t eraseCost = erase.size() + (moreInRow ? 4 : 0);
    if (eraseCost < static_cast<size_t>(count)) {
      out_ += erase;
    } else {
      out_.append(static_cast<size_t>(count), ' ');
      wrote(x + count, width);
      saveAtTarget(screen);
    }
    x = last + 1;
  }
}

// Sends one cell: a move (or a rewrite of the few unchanged cells before it), its
// attribute, its glyph.
int Renderer::put(const ScreenBuffer& screen, int x, int y) {
  const Cell& cell = screen.at(x, y);
  reach(screen, x, y);
  setAttribute(cell.attr);
  appendCellGlyph(out_, cell, linuxConsole_);
  const int cells = x + 1 < screen.width() && screen.at(x + 1, y).ch == kWideTail ? 2 : 1;
  if (cells == 2 && x + cells == screen.width()) {
    term_.cursorX = -1;  // terminals differ on where a wide character in the last columns leaves it
    term_.atEdge = false;
  } else {
    wrote(x + cells, screen.width());
  }
  return cells;
}

// Puts the cursor at (x, y): by rewriting the unchanged cells between it (or the tab stop,
// reached by a tab) and the target when they are few, in the pen's colours and shorter than a
// move, else by the shortest move. Changed cells are never rewritten so: they are sent (or
// erased) once, in their own turn.
void Renderer::reach(const ScreenBuffer& screen, int x, int y) {
  if (term_.cursorX == x && term_.cursorY == y) return;  // a run goes on
  std::string best = cursorMove(term_.cursorX, term_.cursorY, x, y, term_.tabStops);
  int bridgeFrom = -1;
  std::string bridge;
  // From the cursor along the row, or from the nearest tab stop before the target.
  const auto stop = std::lower_bound(term_.tabStops.begin(), term_.tabStops.end(), x);
  const int nearStop = stop == term_.tabStops.begin() ? -1 : *(stop - 1);
  for (const int from : {term_.cursorY == y ? term_.cursorX : -1, nearStop}) {
    if (from < 0 || from >= x || x - from > kMaxBridge || best.empty()) continue;
    std::string way = from == term_.cursorX && term_.cursorY == y
                          ? std::string()
                          : cursorMove(term_.cursorX, term_.cursorY, from, y, term_.tabStops);
    // A bridge cannot start inside a wide character.
    bool fits = screen.at(from, y).ch != kWideTail;
    const size_t start = way.size();
    for (int i = from; i < x && fits && way.size() < best.size(); ++i) {
      const Cell& c = screen.at(i, y);
      fits = fitsPen(c) && looksSame(shown_.at(i, y), c);
      appendCellGlyph(way, c, linuxConsole_);
    }
    if (fits && way.size() < best.size()) {
      best = std::move(way);
      bridgeFrom = from;
      bridge = best.substr(start);
    }
  }
  if (bridgeFrom < 0) {
    moveTo(x, y);
    return;
  }
  if (bridgeFrom != term_.cursorX || term_.cursorY != y) moveTo(bridgeFrom, y);
  out_ += bridge;
  term_.cursorX = x;
  term_.atEdge = false;
  markStop();
}

// After a narrow character in the last column the cursor stays there (auto-wrap is off),
// though a terminal that waits to wrap keeps it just beyond: the column counts as unknown,
// except that a move straight up or down keeps it.
void Renderer::wrote(int nextX, int width) {
  term_.atEdge = nextX >= width;
  term_.cursorX = term_.atEdge ? -1 : nextX;
  markStop();
}

void Renderer::moveTo(int x, int y) {
  if (x > 0 && x != term_.cursorX) movedTo_.push_back(x);
  std::string move = cursorMove(term_.cursorX, term_.cursorY, x, y, term_.tabStops);
  if (term_.atEdge && term_.cursorY >= 0 && y != term_.cursorY && x == shown_.width() - 1)
    keepShorter(move, verticalMove(term_.cursorY, y));
  out_ += move;
  term_.cursorX = x;
  term_.cursorY = y;
  term_.atEdge = false;
  markStop();
}

void Renderer::showCursor(bool visible) {
  if (term_.cursorVisible == static_cast<int>(visible)) return;
  out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
  term_.cursorVisible = visible;
}

void Renderer::setBackground(uint8_t attr) {
  if (term_.pen < 0) {
    setAttribute(attr);
  } else if (background(static_cast<uint8_t>(term_.pen)) != background(attr)) {
    setAttribute(static_cast<uint8_t>((term_.pen & 0x0F) | (attr & 0xF0)));
  }
}

void Renderer::setAttribute(uint8_t attr) {
  if (term_.pen == attr) return;
  if (mode_ == ColorMode::Monochrome) {
    setMonochrome(attr);
  } else {
    setColor(attr);
  }
  term_.pen = attr;
}

void Renderer::setColor(uint8_t attr) {
  const auto fgCode = [](int a) {
    const int fg = a & 0x0F;
    return (fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7];
  };
  // Bit 7 is bright background (no blinking).
  const auto bgCode = [](int a) {
    const int bg = (a >> 4) & 0x0F;
    return (bg & 8 ? 100 : 40) + kAnsiOfPc[bg & 7];
  };
  std::string parts;
  if (term_.pen < 0 || fgCode(term_.pen) != fgCode(attr)) addPart(parts, fgCode(attr));
  if (term_.pen < 0 || bgCode(term_.pen) != bgCode(attr)) addPart(parts, bgCode(attr));
  appendSgr(out_, parts);
}

void Renderer::setMonochrome(uint8_t attr) {
  const uint8_t want = monochromeStyle(attr);
  std::string parts;
  uint8_t have = 0;
  if (term_.pen < 0) {
    parts.push_back('0');  // not operator=: gcc 12 warns falsely (-Wrestrict) on it
  } else {
    have = monochromeStyle(static_cast<uint8_t>(term_.pen));
  }
  struct Bit {
    uint8_t bit;
    int on, off;
  };
  for (const Bit b : {Bit{kBold, 1, 22}, Bit{kUnderline, 4, 24}, Bit{kReverse, 7, 27}}) {
    if ((want & b.bit) != (have & b.bit)) addPart(parts, (want & b.bit) ? b.on : b.off);
  }
  appendSgr(out_, parts);
}

}  // namespace xot
