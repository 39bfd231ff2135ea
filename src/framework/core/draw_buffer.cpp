/*
 * Builds one screen row of up to kMaxWidth cells, each with a code point, combining marks and an
 * attribute, before the row is written to a view. Each move function writes from an indent, clips
 * at the row's width and returns the number of cells it filled. Byte input is translated through
 * cp437ToUnicode. moveUtf8 decodes UTF-8 and goes through putCodePoint, which attaches zero-width
 * marks to the previous cell and stores a double-width character as a head cell followed by a
 * kWideTail cell.
 */
#include "framework/core/draw_buffer.h"

#include <algorithm>
#include <memory>

#include "system/cp437.h"
#include "system/unicode.h"

namespace xot {

namespace {

// Number of cells of a run of count that fit from indent into width.
int fit(int indent, int count, int width) {
  if (indent < 0 || indent >= width || count <= 0) return 0;
  // For example, width 80, indent 75 and count 10 give 5.
  return std::min(count, width - indent);
}

}  // namespace

DrawBuffer::DrawBuffer(int width) : width_(std::clamp(width, 0, kMaxWidth)) {
  std::uninitialized_fill_n(cells_, width_, Cell{});
}

int DrawBuffer::moveChar(int indent, uint8_t c, uint8_t attr, int count) {
  int n = fit(indent, count, width_);
  for (int i = 0; i < n; ++i) {
    Cell& cell = cells_[indent + i];
    // A zero character or a zero attribute keeps what the cell already has, so moveChar(x, 0,
    // attr, n) only recolours.
    if (c != 0) {
      cell.ch = cp437ToUnicode(c);
      cell.marks = {};
    }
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
    // Each tilde toggles between the low byte of attrs and the high byte and takes no cell, which
    // is why cstrLen leaves tildes out.
    if (ch == '~') {
      high = !high;
      continue;
    }
    if (i >= width_) break;
    cells_[i].ch = cp437ToUnicode(static_cast<uint8_t>(ch));
    cells_[i].marks = {};
    cells_[i].attr = static_cast<uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
    ++i;
  }
  return i - indent;
}

int DrawBuffer::moveBuf(int indent, const uint8_t* source, uint8_t attr, int count) {
  int n = fit(indent, count, width_);
  for (int i = 0; i < n; ++i) {
    Cell& cell = cells_[indent + i];
    cell.ch = cp437ToUnicode(source[i]);
    cell.marks = {};
    if (attr != 0) cell.attr = attr;
  }
  return n;
}

void DrawBuffer::putChar(int indent, uint8_t c) {
  if (indent < 0 || indent >= width_) return;
  cells_[indent].ch = cp437ToUnicode(c);
  cells_[indent].marks = {};
}

int DrawBuffer::putCodePoint(int indent, char32_t c, uint8_t attr, int limit) {
  limit = std::min(limit, width_);
  if (indent < 0 || indent >= limit) return 0;
  const int width = charWidth(c);
  if (width == 0) {
    if (indent > 0) {
      // When the previous cell is the tail of a wide character, the mark goes on the character's
      // head; zero-width characters that are not marks are dropped.
      Cell& base = cells_[indent - 1].ch == kWideTail && indent > 1 ? cells_[indent - 2]
                                                                    : cells_[indent - 1];
      if (isCombiningMark(c)) base.addMark(c);
      return 0;
    }
    // At the start of the row a mark has nothing to join, so it gets a blank cell of its own.
    Cell& cell = cells_[indent];
    cell.ch = ' ';
    cell.marks = {};
    if (isCombiningMark(c)) cell.addMark(c);
    if (attr != 0) cell.attr = attr;
    return 1;
  }
  Cell& cell = cells_[indent];
  cell.marks = {};
  if (attr != 0) cell.attr = attr;
  // A wide character with only one cell left before the limit becomes a blank.
  if (width == 2 && indent + 1 >= limit) {
    cell.ch = ' ';
    return 1;
  }
  cell.ch = c;
  if (width == 2) {
    Cell& tail = cells_[indent + 1];
    tail.ch = kWideTail;
    tail.marks = {};
    if (attr != 0) tail.attr = attr;
  }
  return width;
}

int DrawBuffer::moveUtf8(int indent, std::string_view utf8, uint8_t attr, int maxCells) {
  if (indent < 0) return 0;
  // Writing stops at the buffer's end or after maxCells cells, whichever comes first.
  const int limit = std::min(width_, indent + std::max(0, maxCells));
  int x = indent;
  for (size_t pos = 0; pos < utf8.size() && x < limit;) {
    const TextChar c = decodeAt(utf8, pos);
    // A mark joins the character before it only within this text.
    if (x == indent && charWidth(c.codePoint) == 0) {
      Cell& cell = cells_[x];
      cell.ch = ' ';
      cell.marks = {};
      if (isCombiningMark(c.codePoint)) cell.addMark(c.codePoint);
      if (attr != 0) cell.attr = attr;
      ++x;
    } else {
      x += putCodePoint(x, c.codePoint, attr, limit);
    }
    pos += c.length;
  }
  return x - indent;
}

int cstrLen(std::string_view str) {
  return static_cast<int>(str.size() - std::count(str.begin(), str.end(), '~'));
}

}  // namespace xot
