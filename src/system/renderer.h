#pragma once
// Turns frames of cells into the bytes that update an xterm-compatible terminal.

#include <cstdint>
#include <string>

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
// shortest cursor move (none, CR, LF, backspace, relative or absolute); only the parts of
// the attribute that changed; runs of blanks erased (ECH, EL) with the background colour,
// which xterm-compatible terminals fill erased cells with; rows of text that moved
// scrolled on the terminal; the cursor's place saved and
// restored (DECSC, DECRC) around a far change. In colour a blank is the same
// picture whatever its foreground, so only its background is compared and set. Every cell
// goes out as its code page 437 glyph, so no control byte from the buffer ever reaches the
// terminal, and no cell is sent twice in one frame.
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

  const ScreenBuffer& shown() const { return shown_; }

 private:
  void clearScreen(const ScreenBuffer& screen);
  void scrollShown(const ScreenBuffer& screen);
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
  void setAttribute(uint8_t attr);
  void setBackground(uint8_t attr);
  void setColor(uint8_t attr);
  void setMonochrome(uint8_t attr);
  void showCursor(bool visible);

  ColorMode mode_;
  bool linuxConsole_ = false;
  ScreenBuffer shown_;
  ScreenBuffer mended_;  // the frame being sent, its cut wide characters made blank
  bool known_ = false;   // shown_ is what the terminal has
  std::string out_;
  // What the terminal is set to; -1 for unknown.
  int pen_ = -1;
  int cursorX_ = -1;
  int cursorY_ = -1;
  int cursorVisible_ = -1;
  int cursorShape_ = -1;
  // This frame's cursor place (-1: hidden), and the pen saved with it by DECSC (-1: none).
  int targetX_ = -1;
  int targetY_ = -1;
  int savedPen_ = -1;
  int savedX_ = -1;
  int savedY_ = -1;
};

// The shortest bytes that move a terminal's cursor from (fromX, fromY) to (toX, toY), both
// 0-based; fromX or fromY -1 when unknown. Empty when the cursor is already there.
std::string cursorMove(int fromX, int fromY, int toX, int toY);

}  // namespace xot
