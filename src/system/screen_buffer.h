#pragma once
// A rectangle of character cells: the picture the framework draws and the renderer sends.

#include <cstdint>
#include <vector>

namespace xot {

struct Cell {
  uint8_t ch = ' ';     // code page 437 character
  uint8_t attr = 0x07;  // background in the high nibble, foreground in the low nibble
  bool operator==(const Cell&) const = default;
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

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace xot
