// The renderer's output played into a real terminal emulator (libvterm): after every frame of
// long random sequences (edits, typed characters, scrolled rows, blank runs, resizes, leaving
// and re-entering the alternate screen) the emulated screen must equal the frame, in colour
// or in monochrome styles, with the cursor where the frame puts it, and no frame may touch a
// cell twice. Every shortcut of the renderer (relative moves, rewritten gaps, erasures in the
// background colour, saved cursor, tabs to its own tab stop, moves kept from the last
// column, frames sent pen by pen) is checked by what a terminal makes of it.
#include <gtest/gtest.h>
#include <vterm.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "system/cp437.h"
#include "system/renderer.h"
#include "system/terminal_backend.h"
#include "system/unicode.h"

namespace xot {
namespace {

// PC colour order (blue 1, red 4) to ANSI order (red 1, blue 4), bright ones from 8.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

int ansiIndex(int pcColour) {
  return (pcColour & 8) + kAnsiOfPc[pcColour & 7];
}

std::string utf8Of(uint32_t c) {
  std::string out;
  appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

// A terminal as the backend sets it up: the alternate screen, auto-wrap off.
class Emulator {
 public:
  Emulator(int width, int height) : width_(width), height_(height) {
    vt_ = vterm_new(height, width);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.damage = &Emulator::onDamage;
    callbacks_.settermprop = &Emulator::onProp;
    callbacks_.moverect = &Emulator::onMove;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // What an earlier program may have left: scrolling margins, a colour, text.
    feed("\x1b[5;9r\x1b[45mleft over\x1b[?1049h\x1b[?7l");
    resetTouches();
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int width, int height) {
    vterm_set_size(vt_, height, width);
    width_ = width;
    height_ = height;
    resetTouches();
  }
  void resetTouches() {
    touches_.assign(static_cast<size_t>(width_) * height_, 0);
    uncovered_.assign(static_cast<size_t>(height_), false);
  }
  // The most times one cell was sent in a frame. Rows that a scroll uncovered were erased
  // by the terminal before they were sent: that erasure is not counted.
  // A wide character that the frame replaces is erased whole by the terminal when its first
  // cell is written: that erasure of its second cell is not counted either.
  int maxTouches(const ScreenBuffer* before = nullptr) const {
    int most = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
      const int x = static_cast<int>(i % width_), y = static_cast<int>(i / width_);
      const bool wasWide = before && before->contains(x, y) && before->at(x, y).ch == kWideTail;
      most = std::max(most, touches_[i] - (uncovered_[i / width_] ? 1 : 0) - (wasWide ? 1 : 0));
    }
    return most;
  }

  VTermScreenCell cell(int x, int y) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &c);
    return c;
  }
  // The cell's character and its combining marks; "" for the second cell of a wide one.
  std::string text(const VTermScreenCell& c) const {
    if (c.chars[0] == static_cast<uint32_t>(-1)) return "";
    if (c.chars[0] == 0) return " ";
    std::string s;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) s += utf8Of(c.chars[i]);
    return s;
  }
  // A colour as red-green-blue, whether the emulator keeps it indexed or not.
  uint32_t rgb(VTermColor c) const {
    vterm_screen_convert_color_to_rgb(screen_, &c);
    return (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
  }
  uint32_t indexRgb(int index) const {
    VTermColor c;
    vterm_color_indexed(&c, static_cast<uint8_t>(index));
    return rgb(c);
  }
  std::pair<int, int> cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.col, pos.row};
  }
  bool cursorVisible() const { return cursorVisible_; }

 private:
  static int onDamage(VTermRect rect, void* user) {
    auto* self = static_cast<Emulator*>(user);
    for (int y = rect.start_row; y < rect.end_row; ++y) {
      for (int x = rect.start_col; x < rect.end_col; ++x) {
        const size_t at = static_cast<size_t>(y) * self->width_ + x;
        if (x < self->width_ && at < self->touches_.size()) ++self->touches_[at];
      }
    }
    return 1;
  }
  // A scroll: the rows of the scrolled band (source and destination together) not covered
  // by dest are uncovered and erased.
  static int onMove(VTermRect dest, VTermRect src, void* user) {
    auto* self = static_cast<Emulator*>(user);
    const int first = std::min(src.start_row, dest.start_row);
    const int last = std::max(src.end_row, dest.end_row);
    for (int y = first; y < last; ++y) {
      const bool covered = y >= dest.start_row && y < dest.end_row;
      if (!covered && y < self->height_) self->uncovered_[y] = true;
    }
    return 1;
  }
  static int onProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE)
      static_cast<Emulator*>(user)->cursorVisible_ = value->boolean;
    return 1;
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int width_;
  int height_;
  std::vector<int> touches_;
  std::vector<bool> uncovered_;
  bool cursorVisible_ = true;
};

// Random frames shaped like the editor's: boxes of one colour, runs of text, typed
// characters with a far indicator, rows shifted by scrolling, single odd cells.
class FrameMaker {
 public:
  explicit FrameMaker(uint32_t seed) : random_(seed) {}

  int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
  uint8_t attr() {
    static constexpr uint8_t kPalette[] = {0x07, 0x1E, 0x1F, 0x17, 0x70, 0x30, 0x3F, 0x4F,
                                           0x0F, 0x71, 0x01, 0x09, 0x78, 0xF0, 0x9C};
    return below(8) == 0 ? static_cast<uint8_t>(below(256)) : kPalette[below(sizeof kPalette)];
  }
  // A cell as views fill them: code page 437 glyphs, letters, now and then a wide
  // character (whose tail the caller may or may not write) or a letter with marks.
  Cell character(uint8_t a) {
    switch (below(6)) {
      case 0:
        return Cell{' ', a};
      case 1:  // control codes, box drawing, blanks
        return Cell{cp437ToUnicode(static_cast<uint8_t>(below(256))), a};
      case 2: {
        static constexpr char32_t kWide[] = {U'\u65E5', U'\u672C', U'\uD55C', U'\uFF21'};
        return Cell{kWide[below(4)], a};
      }
      case 3: {
        Cell c{static_cast<char32_t>('a' + below(26)), a};
        if (below(2)) c.addMark(U'\u0301');
        if (below(3) == 0) c.addMark(U'\u0323');
        return c;
      }
      default:
        return Cell{static_cast<char32_t>('a' + below(26)), a};
    }
  }
  // Puts a cell; a wide character gets its tail when there is room (and not always).
  void put(ScreenBuffer& s, int x, int y, const Cell& c) {
    s.at(x, y) = c;
    if (charWidth(c.ch) == 2 && x + 1 < s.width() && below(8) != 0)
      s.at(x + 1, y) = Cell{kWideTail, c.attr};
  }

  void change(ScreenBuffer& s, CursorState& cursor) {
    const int w = s.width(), h = s.height();
    const int ops = below(5);
    for (int op = 0; op < ops; ++op) {
      switch (below(6)) {
        case 0: {  // a box of one colour, blank or filled
          const int x0 = below(w), y0 = below(h), x1 = x0 + below(w - x0) + 1,
                    y1 = y0 + below(h - y0) + 1;
          const Cell c = below(2) ? Cell{' ', attr()} : character(attr());
          for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) s.at(x, y) = c;
          break;
        }
        case 1: {  // a run of text
          const int y = below(h), x0 = below(w), n = below(w - x0) + 1;
          const uint8_t a = attr();
          for (int x = x0; x < x0 + n; ++x) {
            const Cell c = character(a);
            put(s, x, y, c);
            if (charWidth(c.ch) == 2) ++x;
          }
          break;
        }
        case 2: {  // rows shifted up or down inside a band, as scrolled text
          const int top = below(h), bottom = top + below(h - top) + 1, by = below(3) + 1;
          const bool up = below(2);
          ScreenBuffer before = s;
          for (int y = top; y < bottom; ++y) {
            const int from = up ? y + by : y - by;
            if (from < top || from >= bottom) continue;
            for (int x = 0; x < w; ++x) s.at(x, y) = before.at(x, from);
          }
          break;
        }
        case 3: {  // a typed character: at the cursor, the cursor one on, a far indicator
          if (!s.contains(cursor.x, cursor.y)) break;
          put(s, cursor.x, cursor.y, character(s.at(cursor.x, cursor.y).attr));
          if (cursor.x + 1 < w) ++cursor.x;
          s.at(below(w), h - 1) = Cell{static_cast<uint8_t>('0' + below(10)), 0x1F};
          break;
        }
        case 4: {  // single cells anywhere
          for (int i = below(6); i >= 0; --i) put(s, below(w), below(h), character(attr()));
          break;
        }
        default: {  // the cursor goes elsewhere, or hides
          cursor.visible = below(5) != 0;
          cursor.x = below(w);
          cursor.y = below(h);
          cursor.shape = below(2) ? CursorShape::Block : CursorShape::Underline;
          break;
        }
      }
    }
  }

 private:
  std::mt19937 random_;
};

struct Mismatch {
  int x = -1, y = -1;
  std::string what;
};

// The first cell where the emulator differs from the frame.
Mismatch compare(const Emulator& e, const ScreenBuffer& frame, ColorMode mode,
                 bool console = false) {
  ScreenBuffer s = frame;
  s.mendWide();  // cut wide characters show as blanks
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      const Cell& want = s.at(x, y);
      const VTermScreenCell got = e.cell(x, y);
      std::string glyph;
      appendCellGlyph(glyph, want, console);
      if (e.text(got) != glyph) return {x, y, "glyph " + e.text(got) + " for " + glyph};
      if (want.ch == kWideTail) continue;  // its colours are the character's
      const int width = x + 1 < s.width() && s.at(x + 1, y).ch == kWideTail ? 2 : 1;
      if (got.width != width)
        return {x, y,
                "width " + std::to_string(got.width) + " of " + glyph + " next " +
                    e.text(e.cell(x + 1, y))};
      if (mode == ColorMode::Color) {
        const bool blank = glyph == " ";
        // A blank shows only its background.
        if (!blank && e.rgb(got.fg) != e.indexRgb(ansiIndex(want.attr & 0x0F)))
          return {x, y, "foreground"};
        if (e.rgb(got.bg) != e.indexRgb(ansiIndex(want.attr >> 4))) return {x, y, "background"};
        if (got.attrs.bold || got.attrs.reverse || got.attrs.underline)
          return {x, y, "a style in colour"};
      } else {
        const bool reverse = (want.attr & 0x70) != 0;
        const bool underline = !reverse && (want.attr & 0x07) == 1;
        const bool bold = (want.attr & 0x08) != 0;
        if (bool(got.attrs.reverse) != reverse || (got.attrs.underline != 0) != underline ||
            bool(got.attrs.bold) != bold)
          return {x, y, "style"};
      }
    }
  }
  return {};
}

// How often the renderer's shortcuts were taken in a run of frames.
struct Shortcuts {
  int scrolled = 0;  // frames with a scroll
  int tabStops = 0;  // frames that set the tab stop
  int tabs = 0;      // frames that move by a tab
  int byPen = 0;     // frames sent pen by pen
  Shortcuts& operator+=(const Shortcuts& o) {
    scrolled += o.scrolled;
    tabStops += o.tabStops;
    tabs += o.tabs;
    byPen += o.byPen;
    return *this;
  }
};

bool scrolls(const std::string& out) {
  for (const char* end : {"S\x1b[r", "T\x1b[r", "M\x1b[r", "L\x1b[r"}) {
    if (out.find(end) != std::string::npos) return true;
  }
  return false;
}

// Returns how often the shortcuts were taken. With console, the renderer works for the Linux
// console: its glyphs, its scrolling and cursor sequences.
Shortcuts playRandomFrames(ColorMode mode, uint32_t seed, int frames, bool console = false) {
  Shortcuts taken;
  FrameMaker make(seed);
  int w = 40, h = 12;
  Emulator emulator(w, h);
  Renderer renderer(mode);
  renderer.setLinuxConsole(console);
  ScreenBuffer screen(w, h);
  CursorState cursor{3, 2, true, CursorShape::Underline};
  for (int frame = 0; frame < frames; ++frame) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", frame " + std::to_string(frame));
    bool cleared = frame == 0;
    const int event = make.below(40);
    if (event == 0) {  // a new size: the terminal first, then a frame of that size
      w = 10 + make.below(71);
      h = 3 + make.below(23);
      emulator.resize(w, h);
      ScreenBuffer resized(w, h);
      for (int y = 0; y < std::min(h, screen.height()); ++y)
        for (int x = 0; x < std::min(w, screen.width()); ++x) resized.at(x, y) = screen.at(x, y);
      screen = resized;
      cursor.x = std::min(cursor.x, w - 1);
      cursor.y = std::min(cursor.y, h - 1);
      cleared = true;
    } else if (event == 1) {  // the terminal given back to the shell and taken again
      emulator.feed("\x1b[0m\x1b[?25h\x1b[?1049lshell output\r\n\x1b[?1049h\x1b[?7l");
      renderer.invalidate();
      cleared = true;
    }
    ScreenBuffer before = screen;
    before.mendWide();
    make.change(screen, cursor);
    emulator.resetTouches();
    const std::string out = renderer.render(screen, cursor);
    taken.scrolled += scrolls(out);
    taken.tabStops += out.find("\x1b[3g\x1bH") != std::string::npos;
    taken.tabs += out.find('\t') != std::string::npos;
    taken.byPen += renderer.sentByPen();
    if (console) {
      EXPECT_FALSE(out.find("\x1b[1 q") != std::string::npos ||
                   out.find("\x1b[3 q") != std::string::npos)
          << "a cursor shape the console would print";
      EXPECT_FALSE(out.find("S\x1b[r") != std::string::npos ||
                   out.find("T\x1b[r") != std::string::npos)
          << "a scroll the console does not know";
    }
    emulator.feed(out);
    const Mismatch m = compare(emulator, screen, mode, console);
    EXPECT_EQ(m.x, -1) << "cell " << m.x << "," << m.y << ": " << m.what;
    if (m.x != -1) return taken;
    const bool shown = cursor.visible && screen.contains(cursor.x, cursor.y);
    EXPECT_EQ(emulator.cursorVisible(), shown);
    if (shown) {
      EXPECT_EQ(emulator.cursor(), std::make_pair(cursor.x, cursor.y));
    }
    if (!cleared) {
      EXPECT_LE(emulator.maxTouches(&before), 1) << "a cell sent twice in one frame";
    }
    if (testing::Test::HasFailure()) return taken;
  }
  return taken;
}

TEST(RendererUnderEmulator, RandomFramesInColourShowExactly) {
  Shortcuts taken;
  for (uint32_t seed : {1u, 2u, 3u, 4u}) taken += playRandomFrames(ColorMode::Color, seed, 400);
  EXPECT_GT(taken.scrolled, 10) << "the frames should exercise scrolling";
  EXPECT_GT(taken.tabStops, 5) << "the frames should exercise setting the tab stop";
  EXPECT_GT(taken.tabs, 20) << "the frames should exercise tabs";
  EXPECT_GT(taken.byPen, 20) << "the frames should exercise sending pen by pen";
}

TEST(RendererUnderEmulator, RandomFramesForTheLinuxConsoleShowExactly) {
  Shortcuts taken;
  for (uint32_t seed : {7u, 8u}) taken += playRandomFrames(ColorMode::Color, seed, 400, true);
  EXPECT_GT(taken.scrolled, 5) << "the frames should exercise scrolling";
  EXPECT_GT(taken.tabs, 5) << "the frames should exercise tabs";
}

TEST(RendererUnderEmulator, RandomFramesInMonochromeShowExactly) {
  Shortcuts taken;
  for (uint32_t seed : {5u, 6u}) taken += playRandomFrames(ColorMode::Monochrome, seed, 400);
  EXPECT_GT(taken.tabs, 5) << "the frames should exercise tabs";
  EXPECT_GT(taken.byPen, 5) << "the frames should exercise sending pen by pen";
}

// An editor window scrolled by a line, then by three the other way: text rows between frame
// columns move on the terminal; only the uncovered rows and the scroll bar are sent.
TEST(RendererUnderEmulator, ScrolledTextMovesOnTheTerminal) {
  const int w = 80, h = 25;
  Emulator emulator(w, h);
  Renderer renderer;
  ScreenBuffer screen(w, h);
  const CursorState cursor{1, 22, true, CursorShape::Underline};
  const auto show = [&](int firstLine) {
    screen.fill(Cell{' ', 0x1E});
    for (int y = 2; y < 23; ++y) {
      screen.at(0, y) = Cell{0xBA, 0x1F};
      screen.at(79, y) = Cell{0xB1, 0x31};
      // Lines unlike their neighbours, as text is.
      std::string line;
      for (uint32_t n = static_cast<uint32_t>(firstLine + y + 100) * 2654435761u; line.size() < 50;
           n = n * 1103515245u + 12345u)
        line += static_cast<char>('a' + (n >> 24) % 26);
      for (size_t i = 0; i < line.size(); ++i)
        screen.at(1 + static_cast<int>(i), y) = Cell{static_cast<uint8_t>(line[i]), 0x1E};
    }
  };
  show(0);
  emulator.feed(renderer.render(screen, cursor));
  for (int first : {1, -2}) {
    SCOPED_TRACE("first line " + std::to_string(first));
    show(first);
    emulator.resetTouches();
    const std::string out = renderer.render(screen, cursor);
    EXPECT_TRUE(scrolls(out)) << out;
    EXPECT_LT(out.size(), first == 1 ? 120u : 300u) << out;  // some 1,100 bytes without
    emulator.feed(out);
    const Mismatch m = compare(emulator, screen, ColorMode::Color);
    EXPECT_EQ(m.x, -1) << "cell " << m.x << "," << m.y << ": " << m.what;
    EXPECT_LE(emulator.maxTouches(), 1);
    EXPECT_EQ(emulator.cursor(), std::make_pair(1, 22));
  }
}

// Pages of numbered lines turned in a window between frame columns, a scroll bar's thumb
// moving: the rows of each page start where the unchanged line numbers end, which the
// renderer makes its tab stop, so that each row is reached by LF, CR and a tab; the thumb
// goes after the text in its own pen.
TEST(RendererUnderEmulator, TurnedPagesReachEachRowByATab) {
  const int w = 80, h = 25;
  Emulator emulator(w, h);
  Renderer renderer;
  ScreenBuffer screen(w, h);
  const CursorState cursor{1, 21, true, CursorShape::Underline};
  const auto show = [&](int firstLine) {
    screen.fill(Cell{' ', 0x1E});
    for (int x = 0; x < w; ++x) {
      screen.at(x, 0) = Cell{static_cast<char32_t>(x % 7 ? 'm' : ' '), 0x70};   // a menu bar
      screen.at(x, 22) = Cell{U'\u2550', 0x1F};                                 // the frame
      screen.at(x, 24) = Cell{static_cast<char32_t>(x % 5 ? 's' : ' '), 0x70};  // a status line
    }
    for (int y = 1; y < 22; ++y) {
      screen.at(0, y) = Cell{0xBA, 0x1F};
      screen.at(79, y) = Cell{y == 1 + firstLine / 20 ? U'\u25A0' : U'\u2592', 0x31};
      char number[16];
      std::snprintf(number, sizeof number, "%04d", firstLine + y);
      std::string line = number;
      for (uint32_t n = static_cast<uint32_t>(firstLine + y) * 2654435761u; line.size() < 44;
           n = n * 1103515245u + 12345u)
        line += (n >> 28) % 5 == 0 ? ' ' : static_cast<char>('a' + (n >> 24) % 26);
      for (size_t i = 0; i < line.size(); ++i)
        screen.at(1 + static_cast<int>(i), y) = Cell{static_cast<uint8_t>(line[i]), 0x1E};
    }
  };
  show(0);
  emulator.feed(renderer.render(screen, cursor));
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    show(page * 20);
    emulator.resetTouches();
    const std::string out = renderer.render(screen, cursor);
    emulator.feed(out);
    const Mismatch m = compare(emulator, screen, ColorMode::Color);
    ASSERT_EQ(m.x, -1) << "cell " << m.x << "," << m.y << ": " << m.what;
    EXPECT_LE(emulator.maxTouches(), 1);
    EXPECT_EQ(emulator.cursor(), std::make_pair(1, 21));
    // The stop is set once, on the first page; twenty rows are reached by LF CR HT.
    EXPECT_EQ(out.find("\x1b[3g\x1bH") != std::string::npos, page == 1) << out;
    size_t byTab = 0;
    for (size_t at = out.find("\n\r\t"); at != std::string::npos; at = out.find("\n\r\t", at + 1))
      ++byTab;
    EXPECT_GE(byTab, 19u) << testing::PrintToString(out);
    EXPECT_TRUE(renderer.sentByPen()) << "the thumb after the text";
  }
}

// The tab stops a renderer moved are set back to every eighth column by tabStopRestore().
TEST(RendererUnderEmulator, TabStopsAreSetBackToEveryEighthColumn) {
  Emulator emulator(100, 3);
  emulator.feed("\x1b[3g\x1b[1;5H\x1bH");
  emulator.feed(std::string(tabStopRestore()));
  emulator.feed("\r");
  for (const int stop : {8, 16, 24}) {
    emulator.feed("\t");
    EXPECT_EQ(emulator.cursor().first, stop);
  }
  emulator.feed("\x1b[90G\t");
  EXPECT_EQ(emulator.cursor().first, 96);
  emulator.feed("\t");
  EXPECT_EQ(emulator.cursor().first, 99);  // no stop beyond: the last column
}

// A signal may end the program between a scroll's margins and their reset: the terminal
// given back scrolls the user's whole screen again, whichever kind it is.
TEST(RendererUnderEmulator, TerminalGivenBackMidScrollScrollsTheWholeScreen) {
  for (const TerminalType type : {TerminalType::Xterm, TerminalType::LinuxConsole}) {
    Emulator emulator(40, 12);
    emulator.feed(std::string(enterSequence(type)));
    emulator.feed("\x1b[3;9r");  // the frame got this far
    emulator.feed(std::string(tabStopRestore()));
    emulator.feed(std::string(leaveSequence(type)) + "\x1b[H\x1b[2J");
    for (int i = 0; i < 20; ++i) emulator.feed("line " + std::to_string(i) + "\r\n");
    // Twelve rows: the last eleven lines, then the cursor's empty row.
    for (int y = 0; y < 11; ++y) {
      std::string row;
      for (int x = 0; x < 7; ++x) row += emulator.text(emulator.cell(x, y));
      EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), "line " + std::to_string(y + 9))
          << "row " << y << (type == TerminalType::Xterm ? " (xterm)" : " (console)");
    }
  }
}

// The editor's own case: characters typed one by one in one colour while an indicator in
// another colour counts far away, with an occasional clock tick elsewhere.
TEST(RendererUnderEmulator, TypingWithAFarIndicatorShowsExactly) {
  const int w = 80, h = 25;
  Emulator emulator(w, h);
  Renderer renderer;
  ScreenBuffer screen(w, h);
  screen.fill(Cell{' ', 0x1E});
  CursorState cursor{1, 2, true, CursorShape::Underline};
  const std::string text = "the quick brown fox jumps over the lazy dog  ";
  for (int i = 0; i < 70; ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    screen.at(cursor.x, cursor.y) = Cell{static_cast<uint8_t>(text[i % text.size()]), 0x1E};
    ++cursor.x;
    const std::string column = std::to_string(cursor.x);
    for (size_t d = 0; d < column.size(); ++d)
      screen.at(10 + static_cast<int>(d), h - 2) = Cell{static_cast<uint8_t>(column[d]), 0x1F};
    if (i % 7 == 0) screen.at(78, 0) = Cell{static_cast<uint8_t>('0' + i % 10), 0x30};
    emulator.resetTouches();
    emulator.feed(renderer.render(screen, cursor));
    const Mismatch m = compare(emulator, screen, ColorMode::Color);
    ASSERT_EQ(m.x, -1) << "cell " << m.x << "," << m.y << ": " << m.what;
    ASSERT_EQ(emulator.cursor(), std::make_pair(cursor.x, cursor.y));
    if (i > 0) {
      ASSERT_LE(emulator.maxTouches(), 1);
    }
  }
}

}  // namespace
}  // namespace xot
