#pragma once
// One row of cells that a view fills before writing it to the screen.

#include <cassert>
#include <cstdint>
#include <string_view>

#include "system/screen_buffer.h"

namespace xot {

class DrawBuffer {
 public:
  static constexpr int kMaxWidth = 1024;

  // A row of width cells (0 to kMaxWidth), blanks in light grey on black to start with.
  // Only those cells are set up, so a view pays for the width it draws, not for kMaxWidth.
  explicit DrawBuffer(int width = kMaxWidth);
  DrawBuffer(const DrawBuffer&) = delete;
  DrawBuffer& operator=(const DrawBuffer&) = delete;

  int width() const { return width_; }
  Cell* data() { return cells_; }
  const Cell* data() const { return cells_; }
  Cell& operator[](int i) {
    assert(i >= 0 && i < width_ && "a cell outside the draw buffer");
    return cells_[i];
  }
  const Cell& operator[](int i) const {
    assert(i >= 0 && i < width_ && "a cell outside the draw buffer");
    return cells_[i];
  }

  // Each returns the number of cells written; writes are clipped to the buffer's width.
  // The byte forms take code page 437 characters and store their Unicode glyphs.
  // Fills count cells from indent with c (attr 0 keeps the attributes already there).
  int moveChar(int indent, uint8_t c, uint8_t attr, int count);
  // Copies str from indent (attr 0 keeps the attributes already there).
  int moveStr(int indent, std::string_view str, uint8_t attr);
  // Copies str, toggling between the low byte of attrs and its high byte at each '~'.
  int moveCStr(int indent, std::string_view str, uint16_t attrs);
  // Copies count characters of source.
  int moveBuf(int indent, const uint8_t* source, uint8_t attr, int count);
  void putChar(int indent, uint8_t c);
  void putAttribute(int indent, uint8_t a) {
    if (indent >= 0 && indent < width_) cells_[indent].attr = a;
  }

  // Unicode text. Puts one character at indent and returns the cells it took: 2 for a wide
  // one (its second cell the wide tail), 0 for a combining mark, which joins the cell
  // before indent (or stands on a blank at indent when there is none), 1 otherwise. A wide
  // character that would pass limit (or the buffer's end) takes one blank cell instead.
  // attr 0 keeps colours.
  int putCodePoint(int indent, char32_t c, uint8_t attr, int limit = kMaxWidth);
  // Copies UTF-8 text from indent into at most maxCells cells (bytes that are not UTF-8
  // show as U+FFFD); returns the cells used.
  int moveUtf8(int indent, std::string_view utf8, uint8_t attr, int maxCells = kMaxWidth);

 private:
  int width_;
  // Room for the widest row; only the first width_ cells are ever set up, written or read.
  union {
    Cell cells_[kMaxWidth];
  };
};

// Length of a string without its '~' markers.
int cstrLen(std::string_view str);

}  // namespace xot
