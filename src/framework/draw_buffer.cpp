/*
 * Fills a fixed row of cells, each holding a character and an attribute, from strings, repeated
 * characters or raw bytes. Every run is clipped at kMaxWidth, and each call returns the number of
 * cells written.
 */
#include "framework/draw_buffer.h"

#include <algorithm>

namespace xot {

namespace {

// Number of cells of a run of count that fit from indent.
int fit(int indent, int count) {
  if (indent < 0 || indent >= DrawBuffer::kMaxWidth || count <= 0) return 0;
  // A run past the end is cut short; e.g. ten cells starting at kMaxWidth - 3 write 3.
  return std::min(count, DrawBuffer::kMaxWidth - indent);
}

}  // namespace

int DrawBuffer::moveChar(int indent, uint8_t c, uint8_t attr, int count) {
  int n = fit(indent, count);
  for (int i = 0; i < n; ++i) {
    Cell& cell = cells_[indent + i];
    // A zero c or attr keeps that part of each cell, so one call can recolour without changing the
    // text, or the reverse.
    if (c != 0) cell.ch = c;
    if (attr != 0) cell.attr = attr;
  }
  return n;
}

int DrawBuffer::moveStr(int indent, std::string_view str, uint8_t attr) {
  return moveBuf(indent, reinterpret_cast<const uint8_t*>(str.data()), attr,
                 static_cast<int>(str.size()));
}

int DrawBuffer::moveCStr(int indent, std::string_view str, uint16_t attrs) {
  if (indent < 0) return 0;
  bool high = false;
  int i = indent;
  for (char ch : str) {
    // Each tilde switches between the low attribute byte and the high one and takes no cell.
    if (ch == '~') {
      high = !high;
      continue;
    }
    if (i >= kMaxWidth) break;
    cells_[i].ch = static_cast<uint8_t>(ch);
    cells_[i].attr = static_cast<uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
    ++i;
  }
  return i - indent;
}

int DrawBuffer::moveBuf(int indent, const uint8_t* source, uint8_t attr, int count) {
  int n = fit(indent, count);
  for (int i = 0; i < n; ++i) {
    Cell& cell = cells_[indent + i];
    cell.ch = source[i];
    if (attr != 0) cell.attr = attr;
  }
  return n;
}

int cstrLen(std::string_view str) {
  // This is the width moveCStr fills; e.g. "~F~iles" takes 5 cells.
  return static_cast<int>(str.size() - std::count(str.begin(), str.end(), '~'));
}

}  // namespace xot
