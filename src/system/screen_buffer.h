#pragma once
// A rectangle of character cells: the picture the framework draws and the renderer sends.

#include <array>
#include <cstdint>
#include <vector>

#include "system/unicode.h"

namespace xot {

// The second cell of a character two cells wide holds this in place of a character.
constexpr char32_t kWideTail = 0x110000;

// One screen cell: a Unicode character with up to two combining marks kept with it (marks
// outside the Basic Multilingual Plane and further marks are not shown), and its colours.
// A wide character fills its cell and the next one, which holds kWideTail.
struct Cell {
  char32_t ch = ' ';
  uint8_t attr = 0x07;  // background in the high nibble, foreground in the low nibble
  std::array<char16_t, 2> marks{};
  bool operator==(const Cell&) const = default;

  // Keeps a combining mark with the character; false when there is no room for it.
  bool addMark(char32_t mark) {
    if (mark > 0xFFFF) return false;
    for (char16_t& m : marks) {
      if (m == 0) {
        m = static_cast<char16_t>(mark);
        return true;
      }
    }
    return false;
  }
  bool hasMarks() const { return marks[0] != 0; }
};

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { resize(width, height); }

  void resize(int width, int height) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
  }
  int width() const { return width_; }
  int height() const { return height_; }
  Cell& at(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const Cell& at(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void fill(Cell c) { cells_.assign(cells_.size(), c); }
  bool operator==(const ScreenBuffer&) const = default;

  // Makes every wide character whole: a wide character without its tail cell (cut by a view
  // drawn over it, or in the last column) and a tail without its character become blanks
  // in their own colours. The renderer sends only whole characters.
  void mendWide() {
    for (int y = 0; y < height_; ++y) {
      Cell* row = &cells_[static_cast<size_t>(y) * width_];
      for (int x = 0; x < width_; ++x) {
        Cell& c = row[x];
        if (c.ch == kWideTail) {
          c = Cell{' ', c.attr};  // a tail whose character is gone
        } else if (c.ch >= 0x1100 && charWidth(c.ch) == 2) {
          if (x + 1 < width_ && row[x + 1].ch == kWideTail) {
            ++x;  // whole
          } else {
            c = Cell{' ', c.attr};
          }
        }
      }
    }
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace xot
