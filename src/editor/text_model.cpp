#include "editor/text_model.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_hook.h"
#include "framework/memory.h"
#include "system/cp437.h"

namespace xot {

TextModel* clipboardEditor = nullptr;

bool isWordChar(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

LineEnd newTextLineEnd = LineEnd::crlf;

LineEnd detectLineEnd(std::string_view bytes) {
  return bytes.find('\r') == std::string_view::npos && bytes.find('\n') != std::string_view::npos
             ? LineEnd::lf
             : LineEnd::crlf;
}

std::string convertLineBreaks(std::string_view text, LineEnd to) {
  const std::string_view lineBreak = to == LineEnd::lf ? "\n" : "\r\n";
  std::string out;
  out.reserve(text.size() + (to == LineEnd::lf ? 0 : text.size() / 8));
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += lineBreak;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

TextModel::TextModel(uint16_t aBufferSize) : bufferSize(aBufferSize) {}

std::string TextModel::text() const {
  std::string s;
  if (!textBuffer) return s;
  s.reserve(textLength);
  s.append(reinterpret_cast<const char*>(textBuffer), cursorOffset);
  s.append(reinterpret_cast<const char*>(textBuffer) + cursorOffset + gapLength,
           textLength - cursorOffset);
  return s;
}

// ---- Scans: each runs over at most the two stretches around the gap ----

uint16_t TextModel::countLineBreaks(const uint8_t* bytes, uint16_t n) const {
  const uint8_t lineBreak = lineBreakByte();
  uint16_t count = 0;
  const uint8_t* end = bytes + n;
  while (bytes < end) {
    const void* hit = std::memchr(bytes, lineBreak, static_cast<size_t>(end - bytes));
    if (!hit) break;
    ++count;
    bytes = static_cast<const uint8_t*>(hit) + 1;
  }
  return count;
}

uint16_t TextModel::countLineBreaksIn(uint16_t from, uint16_t to) const {
  if (from >= to) return 0;
  uint16_t count = 0;
  if (from < cursorOffset) {
    uint16_t e = std::min(to, cursorOffset);
    count += countLineBreaks(textBuffer + from, static_cast<uint16_t>(e - from));
    from = e;
  }
  if (from < to)
    count += countLineBreaks(textBuffer + from + gapLength, static_cast<uint16_t>(to - from));
  return count;
}

uint16_t TextModel::findByteForward(uint16_t from, uint16_t to, uint8_t byte) const {
  if (from < cursorOffset && from < to) {
    uint16_t e = std::min(to, cursorOffset);
    if (const void* hit = std::memchr(textBuffer + from, byte, e - from)) {
      return static_cast<uint16_t>(static_cast<const uint8_t*>(hit) - textBuffer);
    }
    from = e;
  }
  if (from < to) {
    if (const void* hit = std::memchr(textBuffer + from + gapLength, byte, to - from)) {
      return static_cast<uint16_t>(static_cast<const uint8_t*>(hit) - textBuffer - gapLength);
    }
  }
  return kNoOffset;
}

// Last occurrence in [from, to).
uint16_t TextModel::findByteBackward(uint16_t from, uint16_t to, uint8_t byte) const {
  if (to > cursorOffset && from < to) {
    uint16_t s = std::max(from, cursorOffset);
    if (const void* hit = memrchr(textBuffer + s + gapLength, byte, to - s)) {
      return static_cast<uint16_t>(static_cast<const uint8_t*>(hit) - textBuffer - gapLength);
    }
    to = s;
  }
  if (from < to) {
    if (const void* hit = memrchr(textBuffer + from, byte, to - from)) {
      return static_cast<uint16_t>(static_cast<const uint8_t*>(hit) - textBuffer);
    }
  }
  return kNoOffset;
}

uint16_t TextModel::lineStartOf(uint16_t p) const {
  p = std::min(p, textLength);
  uint16_t lineBreak = findByteBackward(0, p, lineBreakByte());
  if (lineBreak == kNoOffset) return 0;
  uint16_t start = static_cast<uint16_t>(lineBreak + 1);
  if (lineEnd == LineEnd::crlf && start < textLength && charAt(start) == kLf) ++start;
  return start;
}

uint16_t TextModel::lineEndOf(uint16_t p) const {
  if (p >= textLength) return textLength;
  uint16_t lineBreak = findByteForward(p, textLength, lineBreakByte());
  return lineBreak == kNoOffset ? textLength : lineBreak;
}

uint16_t TextModel::nextCharOffset(uint16_t p) const {
  if (p >= textLength) return textLength;
  if (lineEnd == LineEnd::crlf && p + 1 < textLength && charAt(p) == kCr && charAt(p + 1) == kLf) {
    return p + 2;
  }
  return p + 1;
}

uint16_t TextModel::prevCharOffset(uint16_t p) const {
  if (p <= 1) return 0;
  p = std::min(p, textLength);
  if (lineEnd == LineEnd::crlf && charAt(p - 2) == kCr && charAt(p - 1) == kLf) return p - 2;
  return p - 1;
}

uint16_t TextModel::nextWordStart(uint16_t p) const {
  while (p < textLength && isWordChar(charAt(p))) p = nextCharOffset(p);
  while (p < textLength && !isWordChar(charAt(p))) p = nextCharOffset(p);
  return p;
}

uint16_t TextModel::prevWordStart(uint16_t p) const {
  p = std::min(p, textLength);
  while (p > 0 && !isWordChar(charAt(prevCharOffset(p)))) p = prevCharOffset(p);
  while (p > 0 && isWordChar(charAt(prevCharOffset(p)))) p = prevCharOffset(p);
  return p;
}

namespace {
// Column after one character; saturates so that a 16-bit column never wraps.
inline int stepColumn(int column, uint8_t c) {
  if (c == kTab) column |= 7;
  return std::min(column + 1, 0x7FFF);
}
}  // namespace

int16_t TextModel::columnOf(uint16_t from, uint16_t to) const {
  int column = 0;
  to = std::min(to, textLength);
  for (uint16_t p = from; p < to; ++p) column = stepColumn(column, charAt(p));
  return static_cast<int16_t>(column);
}

uint16_t TextModel::offsetAtColumn(uint16_t from, int column) const {
  uint16_t p = std::min(from, textLength);
  const uint8_t lineBreak = lineBreakByte();
  int c = 0;
  while (c < column && p < textLength) {
    uint8_t ch = charAt(p);
    if (ch == lineBreak) break;
    int next = stepColumn(c, ch);
    if (next == c) break;  // saturated
    c = next;
    ++p;
  }
  if (c > column) --p;
  return p;
}

uint16_t TextModel::moveByLines(uint16_t p, int count) const {
  uint16_t prev = p;
  uint16_t s = lineStartOf(p);
  int column = columnOf(s, p);
  while (count != 0) {
    prev = s;
    if (count < 0) {
      s = prevLineStart(s);
      ++count;
    } else {
      s = nextLineStart(s);
      --count;
    }
  }
  return s != prev ? offsetAtColumn(s, column) : s;
}

// ---- Buffer ----

void TextModel::resetText(uint16_t length) {
  length = std::min(length, bufferSize);
  const uint16_t breaks =
      textBuffer ? countLineBreaks(textBuffer + bufferSize - length, length) : uint16_t{0};
  textLength = length;
  gapLength = static_cast<uint16_t>(bufferSize - length);
  selectionStart = selectionEnd = cursorOffset = 0;
  cursorColumn = cursorLine = scrollColumn = scrollLine = 0;
  columnLimit = kColumnLimit;
  lineCount = breaks + 1;
  cachedLine = 0;
  cachedLineStart = 0;
  undoDeletedCount = undoInsertedCount = 0;
  textModified = false;
  requestUpdate(refreshView);
}

void TextModel::acquireBuffer() {
  textBuffer = allocateKeepingReserve(bufferSize ? bufferSize : 1).release();
}

void TextModel::releaseBuffer() {
  delete[] textBuffer;
  textBuffer = nullptr;
}

bool TextModel::resizeBuffer(uint32_t newSize) {
  return newSize <= bufferSize;
}

void TextModel::initBuffer() {
  acquireBuffer();
  if (textBuffer) {
    bufferValid = true;
  } else {
    editorDialogHook(hookNoMemory, nullptr, 0);
    bufferSize = 0;
  }
  resetText(0);
}

void TextModel::moveGapTo(uint16_t p) {
  if (p < cursorOffset) {
    uint16_t n = static_cast<uint16_t>(cursorOffset - p);
    cursorLine -= countLineBreaks(textBuffer + p, n);
    std::memmove(textBuffer + p + gapLength, textBuffer + p, n);
  } else if (p > cursorOffset) {
    uint16_t n = static_cast<uint16_t>(p - cursorOffset);
    uint8_t* after = textBuffer + cursorOffset + gapLength;
    cursorLine += countLineBreaks(after, n);
    std::memmove(textBuffer + cursorOffset, after, n);
  }
  cursorOffset = p;
  cachedLine = cursorLine;
  cachedLineStart = lineStartOf(cursorOffset);
  cursorColumn = columnOf(cachedLineStart, cursorOffset);
}

// ---- Drawing ----

void TextModel::buildRow(Cell* cells, uint16_t start, int width, uint16_t colours,
                         int firstColumn) const {
  width = std::clamp(width, 0, static_cast<int>(kColumnLimit));
  const int first = std::max(firstColumn, 0);
  const int end = first + width;
  const uint8_t normal = static_cast<uint8_t>(colours & 0xFF);
  const uint8_t selected = static_cast<uint8_t>(colours >> 8);
  struct Stretch {
    uint16_t end;
    uint8_t attr;
  };
  const Stretch stretches[4] = {{selectionStart, normal},
                                {cursorOffset, selected},
                                {selectionEnd, selected},
                                {textLength, normal}};
  const uint8_t lineBreak = lineBreakByte();
  int column = 0;
  // Columns left of the first one shown are counted, not stored.
  auto put = [&](uint8_t ch, uint8_t a) {
    if (column >= first) cells[column - first] = {cp437ToUnicode(ch), a};
    ++column;
  };
  uint16_t p = std::min(start, textLength);
  uint8_t attr = normal;
  bool done = width == 0;
  for (const Stretch& s : stretches) {
    if (done) break;
    if (s.end <= p) continue;
    attr = s.attr;
    for (; p < s.end && !done; ++p) {
      uint8_t c = charAt(p);
      if (c == lineBreak) {
        done = true;
        break;
      }
      if (c == kTab) {
        do {
          put(' ', attr);
        } while ((column & 7) != 0 && column < end);
      } else {
        put(c, attr);
      }
      if (column >= end) done = true;
    }
  }
  if (!done) attr = normal;  // the text ended: the rest of the row is not selected
  column = std::max(column, first);
  while (column < end) put(' ', attr);
}

}  // namespace xot
