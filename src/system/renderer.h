#pragma once
// Turns frames of cells into the bytes that update an xterm-compatible terminal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "system/backend.h"
#include "system/screen_buffer.h"

namespace xot {

enum class ColorMode : uint8_t {
  Color,       // 16 foreground and 16 background colours
  Monochrome,  // bold, underline and reverse only, as on a monochrome adapter
};

// Keeps what the terminal shows (cells, pen, cursor) and sends only the difference, in the
// fewest bytes it can find: changed cells in runs; a short gap of unchanged cells in the
// pen's colours rewritten rather than skipped when that is shorter than a move; the
// shortest cursor move (none, CR, LF, backspace, a tab, relative or absolute); only the parts
// of the attribute that changed; runs of blanks erased (ECH, EL) with the background colour,
// which xterm-compatible terminals fill erased cells with; rows of text that moved
// scrolled on the terminal; the cursor's place saved and restored (DECSC, DECRC) around a
// far change. The terminal's tab stops are cleared and set (TBC, HTS) where runs of changes
// often start (the rows of a turned page), so that CR and tabs reach them. A frame in several
// colours is sent either in row order or pen by pen (all cells of one attribute, then the next),
// whichever is shorter. In colour a blank is the same picture whatever its foreground, so only its
// background is compared and set. Every cell goes out as its code page 437 glyph, so no
// control byte from the buffer ever reaches the terminal, and no cell is sent twice in one
// frame. Rows that equal what is shown cost one comparison.
// Appends what a cell shows, in UTF-8: the character (control codes as their code page 437
// glyphs, C1 codes, surrogates and unassigned code points as U+FFFD, a lone combining mark
// on a blank) and its combining marks. The tail cell of a wide character adds nothing.
// On the Linux console (linuxConsole) the code page 437 glyphs its fonts lack are replaced
// by the nearest ones they have (consoleGlyph).
void appendCellGlyph(std::string& out, const Cell& cell, bool linuxConsole = false);

class Renderer {
 public:
  explicit Renderer(ColorMode mode = ColorMode::Color) : mode_(mode) {}

  // For the Linux console: glyphs its fonts have (consoleGlyph), its own cursor shape
  // sequence, and scrolling by deleting and inserting lines, which it knows.
  void setLinuxConsole(bool on) { linuxConsole_ = on; }

  // The bytes that make the terminal show screen and cursor. A first frame, a frame after
  // invalidate() and a frame of another size clear the screen and send every cell that is
  // not blank in the clearing colour.
  std::string render(const ScreenBuffer& screen, const CursorState& cursor);
  // Forgets what the terminal shows.
  void invalidate();
  // Whether a frame since the last invalidate() changed the terminal's tab stops; the
  // terminal's owner then sets them back (tabStopRestore) when it gives the terminal back.
  bool tabStopsChanged() const { return tabStopsChanged_; }

  const ScreenBuffer& shown() const { return shown_; }
  // Whether the last frame went pen by pen rather than in row order.
  bool sentByPen() const { return sentByPen_; }

 private:
  // What the terminal is set to, as far as this renderer knows (-1: unknown); a copy is
  // kept to try two orders of sending one frame.
  struct TerminalState {
    int pen = -1;
    int cursorX = -1;
    int cursorY = -1;
    bool atEdge = false;  // the cursor is in, or just beyond, the last column (cursorX -1)
    int cursorVisible = -1;
    int cursorShape = -1;
    // The pen and place saved by DECSC (-1: none).
    int savedPen = -1;
    int savedX = -1;
    int savedY = -1;
    // The terminal's tab stops, when known (set by this renderer after clearing all).
    bool tabsKnown = false;
    std::vector<int> tabStops;
    // Whether the stops this frame wants are set after clearing all the others.
    bool clearTabs = false;
  };

  void clearScreen(const ScreenBuffer& screen);
  void markChangedRows(const ScreenBuffer& screen);
  void chooseTabStops(const ScreenBuffer& screen);
  void markStop();
  void choosePens(const ScreenBuffer& screen);
  // Sends every changed cell (all in row order, or pass by pass: the cells each pen of
  // passPens_ fits) and puts the cursor in place.
  void sendCells(const ScreenBuffer& screen, const CursorState& cursor, bool byPen);
  // Whether the changed cell (x, y) is sent in the current pass.
  bool inPass(const ScreenBuffer& screen, int x, int y) const;
  bool penFits(int pen, const Cell& c) const;
  // Text that moved up (by > 0) or down by whole rows between the rows top and bottom: moved
  // on the terminal too, the rows it uncovers erased in the background given.
  struct Scroll {
    int by = 0;  // 0: none
    int top = 0, bottom = 0, background = 0;
  };
  Scroll planScroll(const ScreenBuffer& screen) const;
  void scroll(const ScreenBuffer& screen, const Scroll& plan);
  void sendFrame(const ScreenBuffer& screen, const CursorState& cursor, bool cleared);
  uint64_t rowHash(const ScreenBuffer& s, int y) const;
  // Cells of the frame's row y that differ from the shown row shownY.
  int changedCells(const ScreenBuffer& screen, int y, int shownY) const;
  void renderRow(const ScreenBuffer& screen, int y);
  // True when the terminal's cell already shows what the new cell shows.
  bool looksSame(const Cell& shown, const Cell& wanted) const;
  bool isBlank(const Cell& c) const;
  // Whether the cell can be sent without changing the pen.
  bool fitsPen(const Cell& c) const;
  // Sends the character at (x, y); returns the cells it covered (2 for a wide one).
  int put(const ScreenBuffer& screen, int x, int y);
  bool changesFrom(const ScreenBuffer& screen, int x, int y) const;
  void saveCursor();
  void saveAtTarget(const ScreenBuffer& screen);
  void saveNearTarget(const ScreenBuffer& screen);
  void reach(const ScreenBuffer& screen, int x, int y);
  void moveTo(int x, int y);
  // Notes the cursor's column after cells were written up to nextX (excluded).
  void wrote(int nextX, int width);
  void setAttribute(uint8_t attr);
  void setBackground(uint8_t attr);
  void setColor(uint8_t attr);
  void setMonochrome(uint8_t attr);
  void showCursor(bool visible);

  ColorMode mode_;
  bool linuxConsole_ = false;
  ScreenBuffer shown_;
  ScreenBuffer mended_;           // the frame being sent, its cut wide characters made blank
  bool known_ = false;            // shown_ is what the terminal has
  std::vector<char> rowChanged_;  // per row of the frame: not equal to shown_'s row
  std::vector<int> passPens_;     // the pens of the passes of a frame sent pen by pen
  std::vector<int> tabVotes_;     // per column: the recent moves there, fading
  std::vector<int> tabCount_;     // per column: the votes and this frame's rows that start there
  std::vector<int> movedTo_;      // the columns this frame moves the cursor to
  int pass_ = -1;                 // the pass being sent; -1: all cells in row order
  int dominantPen_ = -1;          // the attribute most changed cells of the frame have
  std::string out_;
  TerminalState term_;
  // This frame's cursor place (-1: hidden).
  int targetX_ = -1;
  int targetY_ = -1;
  // The stops this frame sets where the cursor comes to them, the others cleared first
  // when term_.clearTabs.
  std::vector<int> wantedStops_;
  bool tabStopsChanged_ = false;
  bool sentByPen_ = false;
};

// The shortest bytes that move a terminal's cursor from (fromX, fromY) to (toX, toY), both
// 0-based; fromX or fromY -1 when unknown. Empty when the cursor is already there.
// tabStops are all the stops the terminal has, in order; empty when they are unknown (no
// tab is used).
std::string cursorMove(int fromX, int fromY, int toX, int toY,
                       const std::vector<int>& tabStops = {});

// Sets a terminal's tab stops back to every eighth column, as terminals start (for up to
// 512 columns).
std::string_view tabStopRestore();

}  // namespace xot
