// Output follows the xterm control sequence reference (ctlseqs): CUP (CSI row;col H), CUF,
// CUB, CUU, CUD (CSI n C/D/A/B), CHA (CSI col G), VPA (CSI row d), CR, LF, BS, SGR (CSI m),
// ED (CSI 2 J), EL (CSI K), ECH (CSI n X), DECSTBM (CSI t;b r), SU and SD (CSI n S/T), DECTCEM (CSI
// ? 25 h/l) and DECSCUSR (CSI Ps SP q). Erasing fills cells with the pen's background colour
// (xterm's "back color erase", which libvterm shares).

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
  out += std::to_string(n);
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

// Along a row: CR, backspaces, CUF, CUB or CHA. fromX is -1 when unknown.
std::string horizontalMove(int fromX, int toX) {
  if (fromX == toX) return {};
  std::string best = "\r";
  if (toX > 0) appendCsi(best, toX, 'C');
  std::string absolute;
  appendCsi(absolute, toX + 1, 'G');
  keepShorter(best, std::move(absolute));
  if (fromX >= 0) {
    std::string relative;
    if (toX > fromX) {
      appendCsi(relative, toX - fromX, 'C');
    } else {
      appendCsi(relative, fromX - toX, 'D');
      keepShorter(best, std::string(static_cast<size_t>(fromX - toX), '\b'));
    }
    keepShorter(best, std::move(relative));
  }
  return best;
}

// Along a column: LFs (margins are only set around a scroll and reset at once, and no move
// goes below the last row, so LF cannot scroll), CUD, CUU or VPA.
std::string verticalMove(int fromY, int toY) {
  if (fromY == toY) return {};
  std::string best;
  appendCsi(best, toY + 1, 'd');
  std::string relative;
  if (toY > fromY) {
    appendCsi(relative, toY - fromY, 'B');
    keepShorter(best, std::string(static_cast<size_t>(toY - fromY), '\n'));
  } else {
    appendCsi(relative, fromY - toY, 'A');
  }
  keepShorter(best, std::move(relative));
  return best;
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

std::string cursorMove(int fromX, int fromY, int toX, int toY) {
  if (fromX == toX && fromY == toY && fromX >= 0) return {};
  std::string best = "\x1b[";
  if (toY > 0 || toX > 0) appendNumber(best, toY + 1);
  if (toX > 0) {
    best += ';';
    appendNumber(best, toX + 1);
  }
  best += 'H';
  if (fromY >= 0) keepShorter(best, verticalMove(fromY, toY) + horizontalMove(fromX, toX));
  return best;
}

void Renderer::invalidate() {
  known_ = false;
  pen_ = cursorX_ = cursorY_ = cursorVisible_ = cursorShape_ = -1;
}

bool Renderer::isBlank(const Cell& c) const {
  return (c.ch == ' ' || c.ch == 0) && !c.hasMarks();
}

bool Renderer::looksSame(const Cell& shown, const Cell& wanted) const {
  if (shown == wanted) return true;
  return mode_ == ColorMode::Color && isBlank(shown) && isBlank(wanted) &&
         background(shown.attr) == background(wanted.attr);
}

bool Renderer::fitsPen(const Cell& c) const {
  if (pen_ < 0) return false;
  if (pen_ == c.attr) return true;
  return mode_ == ColorMode::Color && isBlank(c) && background(c.attr) == background(pen_);
}

std::string Renderer::render(const ScreenBuffer& frame, const CursorState& cursor) {
  out_.clear();
  mended_ = frame;
  mended_.mendWide();
  const ScreenBuffer& screen = mended_;
  if (!known_ || shown_.width() != screen.width() || shown_.height() != screen.height()) {
    clearScreen(screen);
  } else if (mode_ == ColorMode::Color) {
    scrollShown(screen);
  }
  const bool showing = cursor.visible && screen.contains(cursor.x, cursor.y);
  targetX_ = showing ? cursor.x : -1;
  targetY_ = showing ? cursor.y : -1;
  savedPen_ = -1;
  saveNearTarget(screen);
  for (int y = 0; y < screen.height(); ++y) renderRow(screen, y);
  shown_ = screen;
  known_ = true;

  if (showing) {
    // DECRC also brings back the pen saved with the place.
    if (savedPen_ >= 0) {
      const size_t restore = 2 + cursorMove(savedX_, savedY_, cursor.x, cursor.y).size();
      if (restore <= cursorMove(cursorX_, cursorY_, cursor.x, cursor.y).size()) {
        out_ +=
            "\x1b"
            "8";
        cursorX_ = savedX_;
        cursorY_ = savedY_;
        pen_ = savedPen_;
      }
    }
    moveTo(cursor.x, cursor.y);
    const int shape = static_cast<int>(cursor.shape);
    if (cursorShape_ != shape) {
      // Blinking block (1) or blinking underline (3), as the PC cursor blinks; the Linux
      // console's own sequence has full block 6 and underline 2.
      if (linuxConsole_) {
        out_ += cursor.shape == CursorShape::Block ? "\x1b[?6c" : "\x1b[?2c";
      } else {
        out_ += cursor.shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
      }
      cursorShape_ = shape;
    }
    showCursor(true);
  } else {
    showCursor(false);
  }
  return out_;
}

bool Renderer::changesFrom(const ScreenBuffer& screen, int x, int y) const {
  for (; y < screen.height(); ++y, x = 0) {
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
  savedPen_ = pen_;
  savedX_ = cursorX_;
  savedY_ = cursorY_;
}

// Where the cursor passes the place it must end at (a typed character is drawn just before
// it) and more cells follow, DECSC keeps that place and the pen: DECRC later returns to
// both in two bytes, and the next frame likely starts in that pen again.
void Renderer::saveAtTarget(const ScreenBuffer& screen) {
  if (savedPen_ >= 0 || cursorX_ != targetX_ || cursorY_ != targetY_ || cursorX_ < 0) return;
  if (changesFrom(screen, cursorX_, cursorY_)) saveCursor();
}

// The same for a cursor that moves one cell along its row (a blank typed) while the first
// change is elsewhere, or stays where it is while a row's worth of cells or more changes (a
// page turned). A few cells elsewhere (a clock's tick) are not worth it: restoring the pen
// would only make the next such change set its own again.
void Renderer::saveNearTarget(const ScreenBuffer& screen) {
  if (cursorX_ < 0 || cursorY_ != targetY_ || std::abs(cursorX_ - targetX_) > 1 || pen_ < 0) return;
  if (!looksSame(shown_.at(cursorX_, cursorY_), screen.at(cursorX_, cursorY_))) return;
  if (cursorX_ == targetX_) {
    int changes = 0;
    for (int y = 0; y < screen.height() && changes < screen.width(); ++y)
      changes += changedCells(screen, y, y);
    if (changes < screen.width()) return;
  }
  if (changesFrom(screen, 0, 0)) saveCursor();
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
  int n = 0;
  for (int x = 0; x < screen.width(); ++x) n += !looksSame(shown_.at(x, shownY), screen.at(x, y));
  return n;
}

// Text that moved up or down by whole rows (a scrolled editor) is moved on the terminal too:
// margins around the rows (DECSTBM), a scroll (SU, SD) that fills the rows it uncovers with
// the pen's background, margins reset. Chosen only where that is clearly shorter than
// sending the moved rows again.
void Renderer::scrollShown(const ScreenBuffer& screen) {
  const int h = screen.height();
  if (h < 3) return;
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
  if (bestNet <= 0) return;
  const int top = bestBy > 0 ? bestFirst : bestFirst + bestBy;
  const int bottom = bestBy > 0 ? bestLast + bestBy : bestLast;
  const int eraseBackground = bestBackground;

  const uint8_t eraseAttr =
      static_cast<uint8_t>(eraseBackground << 4 | (pen_ >= 0 ? pen_ & 0x0F : 0x07));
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
  cursorX_ = cursorY_ = -1;  // the margins move the cursor home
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
  pen_ = cursorX_ = cursorY_ = -1;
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
    pen_ = 0x07;  // SGR 0: no bold, underline or reverse
  }
  out_ += "\x1b[2J";
  shown_.resize(screen.width(), screen.height());
  shown_.fill(Cell{' ', clearAttr});
}

void Renderer::renderRow(const ScreenBuffer& screen, int y) {
  const int width = screen.width();
  const auto changed = [&](int x) { return !looksSame(shown_.at(x, y), screen.at(x, y)); };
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
      cursorX_ = x + count < width ? x + count : -1;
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
  // After the last column the terminal waits to wrap; the column is then unknown.
  cursorX_ = x + cells < screen.width() ? x + cells : -1;
  return cells;
}

// Puts the cursor at (x, y): by rewriting the unchanged cells between it and the target
// when they are few, in the pen's colours and shorter than a move, else by the shortest move.
void Renderer::reach(const ScreenBuffer& screen, int x, int y) {
  if (cursorY_ == y && cursorX_ >= 0 && cursorX_ < x && x - cursorX_ <= kMaxBridge) {
    const std::string move = cursorMove(cursorX_, cursorY_, x, y);
    std::string bridge;
    // A bridge cannot start inside a wide character.
    bool fits = screen.at(cursorX_, y).ch != kWideTail;
    for (int i = cursorX_; i < x && fits && bridge.size() < move.size(); ++i) {
      const Cell& c = screen.at(i, y);
      fits = fitsPen(c);
      appendCellGlyph(bridge, c, linuxConsole_);
    }
    if (fits && bridge.size() < move.size()) {
      out_ += bridge;
      cursorX_ = x;
      return;
    }
  }
  moveTo(x, y);
}

void Renderer::moveTo(int x, int y) {
  out_ += cursorMove(cursorX_, cursorY_, x, y);
  cursorX_ = x;
  cursorY_ = y;
}

void Renderer::showCursor(bool visible) {
  if (cursorVisible_ == static_cast<int>(visible)) return;
  out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorVisible_ = visible;
}

void Renderer::setBackground(uint8_t attr) {
  if (pen_ < 0) {
    setAttribute(attr);
  } else if (background(static_cast<uint8_t>(pen_)) != background(attr)) {
    setAttribute(static_cast<uint8_t>((pen_ & 0x0F) | (attr & 0xF0)));
  }
}

void Renderer::setAttribute(uint8_t attr) {
  if (pen_ == attr) return;
  if (mode_ == ColorMode::Monochrome) {
    setMonochrome(attr);
  } else {
    setColor(attr);
  }
  pen_ = attr;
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
  if (pen_ < 0 || fgCode(pen_) != fgCode(attr)) addPart(parts, fgCode(attr));
  if (pen_ < 0 || bgCode(pen_) != bgCode(attr)) addPart(parts, bgCode(attr));
  appendSgr(out_, parts);
}

void Renderer::setMonochrome(uint8_t attr) {
  const uint8_t want = monochromeStyle(attr);
  std::string parts;
  uint8_t have = 0;
  if (pen_ < 0) {
    parts.push_back('0');  // not operator=: gcc 12 warns falsely (-Wrestrict) on it
  } else {
    have = monochromeStyle(static_cast<uint8_t>(pen_));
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
