/*
 * Holds a text in a gap buffer: the bytes before cursorOffset at the start of the buffer,
 * gapLength free bytes, then the rest at the end, so a text offset p at or after cursorOffset
 * lives at p + gapLength. Scans work on the two stretches around the gap separately or go through
 * charAt. moveGapTo puts the gap at a new cursor and recomputes cursorLine, the cached line start
 * and cursorColumn. With the cp437 charset each byte is one character. With UTF-8, code points are
 * grouped with the width-0 marks that follow them, columns come from charWidth, and a tab advances
 * to the next multiple of 8. buildRow turns one line into screen cells, coloured by the selection.
 */
#include "editor/text_model.h"

#include <utf8proc.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#include "editor/buffer_service.h"
#include "editor/editor_dialogs.h"
#include "system/cp437.h"
#include "system/unicode.h"

namespace xot {

TextModel* clipboardEditor = nullptr;

// ASCII letters, digits and underscore; used for bytes below 0x80 and for every byte of a cp437
// text.
bool isWordChar(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

LineEnd newTextLineEnd = LineEnd::crlf;
Charset newTextCharset = Charset::utf8;

Charset detectCharset(std::string_view bytes) {
  const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                 [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  // An all-ASCII text reads the same in either charset, so the default set for new texts decides.
  if (ascii) return newTextCharset;
  return isValidUtf8(bytes) ? Charset::utf8 : Charset::cp437;
}

bool convertFromUtf8(std::string_view utf8, Charset to, std::string& out) {
  if (to == Charset::utf8) {
    out = toValidUtf8(utf8);
    return true;
  }
  out.clear();
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const TextChar c = decodeAt(utf8, i);
    // An invalid sequence, or a code point with no cp437 byte, fails the whole conversion and
    // leaves out partly filled.
    const auto byte = c.valid ? cp437FromUnicode(c.codePoint) : std::nullopt;
    if (!byte) return false;
    out.push_back(static_cast<char>(*byte));
    i += c.length;
  }
  return true;
}

LineEnd detectLineEnd(std::string_view bytes) {
  // LF is chosen only when the text has an LF and no CR; an empty text or any CR gives CRLF.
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
      // A CR LF pair counts as one break, and a lone CR or LF is a break too: "a\r\nb\rc" to LF
      // gives "a\nb\nc".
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
  // Offsets before cursorOffset are read in place, and the rest are shifted by gapLength: with the
  // cursor at 4 and a gap of 5, offset 6 is byte 11.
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
  // The stretch after the gap is searched first, because the last occurrence is wanted.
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
  // In CRLF text, the line starts after the LF that follows the break byte.
  if (lineEnd == LineEnd::crlf && start < textLength && charAt(start) == kLf) ++start;
  return start;
}

uint16_t TextModel::lineEndOf(uint16_t p) const {
  if (p >= textLength) return textLength;
  uint16_t lineBreak = findByteForward(p, textLength, lineBreakByte());
  return lineBreak == kNoOffset ? textLength : lineBreak;
}

uint16_t TextModel::copyBytes(uint16_t from, uint16_t to, char* out) const {
  uint16_t n = 0;
  for (uint16_t p = from; p < to; ++p) out[n++] = static_cast<char>(charAt(p));
  return n;
}

uint16_t TextModel::nextCharOffset(uint16_t p) const {
  if (p >= textLength) return textLength;
  const uint8_t c = charAt(p);
  // A CR LF pair is stepped over as one character, so the cursor never stops between its two
  // bytes.
  if (lineEnd == LineEnd::crlf && c == kCr && p + 1 < textLength && charAt(p + 1) == kLf) {
    return p + 2;
  }
  if (charset == Charset::cp437 || c < 0x20 || c == 0x7F) return p + 1;
  // The character, then the marks that follow it (each a code point of width 0).
  uint16_t length = 1;
  // Only a byte of 0x80 or more begins a multi-byte code point; a byte that does not start valid
  // UTF-8 is a single character with no marks.
  if (c >= 0x80) {
    codePointAt(p, &length);
    if (length == 1) return p + 1;  // a byte that is not UTF-8 carries no marks
  }
  uint16_t q = static_cast<uint16_t>(p + length);
  // Only bytes of 0x80 or more are examined, since ASCII holds no marks; the run stops at an
  // invalid byte or at any code point of non-zero width.
  while (q < textLength && charAt(q) >= 0x80) {
    const char32_t mark = codePointAt(q, &length);
    if (mark == kReplacementChar || charWidth(mark) != 0) break;
    q = static_cast<uint16_t>(q + length);
  }
  return q;
}

uint16_t TextModel::prevCharOffset(uint16_t p) const {
  // Offsets 0 and 1 both step back to the start of the text.
  if (p <= 1) return 0;
  p = std::min(p, textLength);
  if (lineEnd == LineEnd::crlf && charAt(p - 2) == kCr && charAt(p - 1) == kLf) return p - 2;
  if (charset == Charset::cp437 || charAt(p - 1) < 0x80) return p - 1;
  // The code point that ends at end: its start, and whether it is valid UTF-8.
  const auto codePointBefore = [this](uint16_t end, char32_t& cp) {
    uint16_t start = static_cast<uint16_t>(end - 1);
    // Steps back over up to three continuation bytes to a lead byte, and accepts the sequence only
    // if it ends exactly at end. For C3 A9 ending at end, start moves back to C3 and the length is
    // 2. Otherwise the last byte alone is returned as a replacement character.
    for (int k = 0; k < 3 && start > 0 && (charAt(start) & 0xC0) == 0x80; ++k) --start;
    uint16_t length = 1;
    cp = codePointAt(start, &length);
    if (start + length == end && (length > 1 || charAt(start) < 0x80)) return start;
    cp = kReplacementChar;
    return static_cast<uint16_t>(end - 1);
  };
  char32_t cp = 0;
  uint16_t start = codePointBefore(p, cp);
  // Marks belong to the character before them, unless that is a control code or not UTF-8.
  while (start > 0 && cp != kReplacementChar && charWidth(cp) == 0) {
    char32_t before = 0;
    const uint16_t b = codePointBefore(start, before);
    if (before == kReplacementChar || before < 0x20 || before == 0x7F ||
        (charAt(b) < 0x20 || charAt(b) == 0x7F)) {
      break;
    }
    start = b;
    cp = before;
  }
  return start;
}

char32_t TextModel::codePointAt(uint16_t p, uint16_t* length) const {
  if (length) *length = 1;
  if (p >= textLength) return 0;
  const uint8_t c = charAt(p);
  // Control bytes and DEL are shown through the cp437 table in both charsets.
  if (c < 0x20 || c == 0x7F) return cp437ToUnicode(c);
  if (c < 0x80) return c;
  if (charset == Charset::cp437) return cp437ToUnicode(c);
  char bytes[4];
  // Up to four bytes are copied through copyBytes, because a sequence may straddle the gap.
  const uint16_t n = copyBytes(p, std::min<uint16_t>(textLength, p + 4), bytes);
  const TextChar t = decodeAt(std::string_view(bytes, n), 0);
  if (length) *length = t.length;
  return t.codePoint;
}

bool TextModel::isWordAt(uint16_t p) const {
  if (p >= textLength) return false;
  const uint8_t c = charAt(p);
  // Code points of 0x80 and above count as word characters by Unicode category: letters, marks and
  // numbers.
  if (c < 0x80 || charset == Charset::cp437) return isWordChar(c);
  const char32_t cp = codePointAt(p);
  if (cp == kReplacementChar) return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// Skips the rest of the current word, then the non-word characters after it; with no next word it
// ends at textLength.
uint16_t TextModel::nextWordStart(uint16_t p) const {
  while (p < textLength && isWordAt(p)) p = nextCharOffset(p);
  while (p < textLength && !isWordAt(p)) p = nextCharOffset(p);
  return p;
}

// Skips the non-word characters before p, then the word before them.
uint16_t TextModel::prevWordStart(uint16_t p) const {
  p = std::min(p, textLength);
  while (p > 0 && !isWordAt(prevCharOffset(p))) p = prevCharOffset(p);
  while (p > 0 && isWordAt(prevCharOffset(p))) p = prevCharOffset(p);
  return p;
}

namespace {
// Column after one character; saturates so that a 16-bit column never wraps.
inline int stepColumn(int column, uint8_t c) {
  // A tab moves to the next multiple of 8: column 3 becomes 7 and then 8.
  if (c == kTab) column |= 7;
  return std::min(column + 1, 0x7FFF);
}
}  // namespace

int TextModel::cellsAt(uint16_t p, int column) const {
  const uint8_t c = charAt(p);
  // A tab fills the cells up to the next multiple of 8: 5 cells from column 3.
  if (c == kTab) return (column | 7) + 1 - column;
  if (charset == Charset::cp437 || c < 0x80) return 1;
  const int w = charWidth(codePointAt(p));
  return w == 0 ? 1 : w;  // a mark with no character before it stands on a blank
}

int16_t TextModel::columnOf(uint16_t from, uint16_t to) const {
  int column = 0;
  to = std::min(to, textLength);
  if (charset == Charset::cp437) {
    for (uint16_t p = from; p < to; ++p) column = stepColumn(column, charAt(p));
    return static_cast<int16_t>(column);
  }
  // Code point by code point: marks add nothing, except one with no character before it.
  // Each stretch around the gap is read in place; a character cut by the gap is read whole.
  bool canCarry = false;
  for (uint16_t p = from; p < to;) {
    const uint16_t stretchEnd = p < cursorOffset ? std::min(to, cursorOffset) : to;
    const auto* bytes = reinterpret_cast<const char*>(textBuffer + physicalIndex(p));
    const std::string_view stretch(bytes, stretchEnd - p);
    size_t i = 0;
    while (i < stretch.size()) {
      const auto c = static_cast<uint8_t>(stretch[i]);
      if (c < 0x80) {
        column = stepColumn(column, c);
        canCarry = c >= 0x20 && c != 0x7F;
        ++i;
        continue;
      }
      TextChar t = decodeAt(stretch, i);
      // The sequence length that the lead byte announces. An invalid sequence that runs past the
      // stretch is cut by the gap, so it is read again whole through codePointAt. i may then pass
      // the stretch end, and p lands past the gap correctly.
      const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      if (!t.valid && i + need > stretch.size()) {
        uint16_t length = 1;
        t.codePoint = codePointAt(static_cast<uint16_t>(p + i), &length);
        t.length = static_cast<uint8_t>(length);
      }
      const int w = charWidth(t.codePoint);
      column = std::min(column + (w == 0 && !canCarry ? 1 : w), 0x7FFF);
      canCarry = true;
      i += t.length;
    }
    p = static_cast<uint16_t>(p + i);
  }
  return static_cast<int16_t>(column);
}

uint16_t TextModel::offsetAtColumn(uint16_t from, int column) const {
  uint16_t p = std::min(from, textLength);
  const uint8_t lineBreak = lineBreakByte();
  int c = 0;
  uint16_t last = p;
  // Walks one character at a time until the column is reached or the line ends; last remembers
  // where the character before p starts.
  while (c < column && p < textLength) {
    uint8_t ch = charAt(p);
    if (ch == lineBreak) break;
    int next = std::min(c + cellsAt(p, c), 0x7FFF);
    if (next == c) break;  // saturated
    c = next;
    last = p;
    p = charset == Charset::cp437 ? static_cast<uint16_t>(p + 1) : nextCharOffset(p);
  }
  // A target of 5 with a tab at column 3: the tab takes c to 8, so p goes back to the tab.
  if (c > column) p = last;  // the target fell inside a tab or a wide character
  return p;
}

uint16_t TextModel::moveByLines(uint16_t p, int count) const {
  uint16_t prev = p;
  uint16_t s = lineStartOf(p);
  // The column on the starting line is kept and applied to the target line. When the last step
  // leaves s where it was, the line start is returned and the column is not restored.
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
  // The text is expected at the end of the buffer: with the cursor at 0, the whole text lies after
  // the gap.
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

TextModel::~TextModel() {
  releaseBuffer();
  if (clipboardEditor == this) clipboardEditor = nullptr;
}

void TextModel::acquireBuffer() {
  // A size of 0 is raised to 1 byte, so the store is never asked for an empty block.
  acquireBufferFrom(heapBufferService(), bufferSize ? bufferSize : 1);
}

void TextModel::acquireBufferFrom(BufferService& store, size_t size) {
  releaseBuffer();
  store.acquire(textBuffer, size);
  // The store is recorded only when it supplied a buffer, so release is only asked of the store
  // that gave it.
  if (textBuffer != nullptr) bufferStore_ = &store;
}

bool TextModel::resizeStoredBuffer(size_t size) {
  return textBuffer != nullptr && bufferStore_ != nullptr && bufferStore_->resize(textBuffer, size);
}

void TextModel::releaseBuffer() {
  // A store that went first (the pool at exit) has already cleared textBuffer.
  if (textBuffer != nullptr && bufferStore_ != nullptr) bufferStore_->release(textBuffer);
  textBuffer = nullptr;
  bufferStore_ = nullptr;
}

bool TextModel::resizeBuffer(uint32_t newSize) {
  // The buffer never grows: only sizes that already fit are accepted.
  return newSize <= bufferSize;
}

void TextModel::initBuffer() {
  acquireBuffer();
  if (textBuffer) {
    bufferValid = true;
  } else {
    editorDialogHook().noMemory();
    // Without a buffer, bufferSize 0 makes resetText give an empty text, and bufferValid stays
    // false, so valid() refuses commands.
    bufferSize = 0;
  }
  resetText(0);
}

void TextModel::checkInvariants() const {
  // The text and the gap fill the buffer; the undo text lies in the gap; the cursor and the
  // selection stand in the text; the line counts agree.
  assert(uint32_t{textLength} + gapLength == bufferSize);
  assert(undoDeletedCount <= gapLength);
  assert(undoInsertedCount <= textLength);
  assert(cursorOffset <= textLength);
  assert(selectionStart <= selectionEnd && selectionEnd <= textLength);
  assert(lineCount >= 1 && cursorLine >= 0 && cursorLine < lineCount);
  assert(scrollLine >= 0 && scrollLine < lineCount);
}

void TextModel::moveGapTo(uint16_t p) {
  if (p < cursorOffset) {
    uint16_t n = static_cast<uint16_t>(cursorOffset - p);
    // Moving the gap left puts [p, cursorOffset) after it; their line breaks no longer lie before
    // the cursor, so cursorLine drops by their count.
    cursorLine -= countLineBreaks(textBuffer + p, n);
    std::memmove(textBuffer + p + gapLength, textBuffer + p, n);
  } else if (p > cursorOffset) {
    uint16_t n = static_cast<uint16_t>(p - cursorOffset);
    uint8_t* after = textBuffer + cursorOffset + gapLength;
    cursorLine += countLineBreaks(after, n);
    std::memmove(textBuffer + cursorOffset, after, n);
  }
  cursorOffset = p;
  // The cache is reset to the cursor's line, which is now known without a scan.
  cachedLine = cursorLine;
  cachedLineStart = lineStartOf(cursorOffset);
  cursorColumn = columnOf(cachedLineStart, cursorOffset);
  checkInvariants();
}

// ---- Drawing ----

// One character of a UTF-8 text [p, next) with its marks, from column on: a wide one cut by
// either edge of the shown columns [first, end) shows as a blank.
void TextModel::putCharacter(Cell* cells, uint16_t p, uint16_t next, int& column, int first,
                             int end, uint8_t attr) const {
  uint16_t length = 1;
  const char32_t base = codePointAt(p, &length);
  int width = charWidth(base);
  Cell head{base, attr};
  if (width == 0) {  // a mark with no character before it stands on a blank
    head.ch = ' ';
    if (isCombiningMark(base)) head.addMark(base);
    width = 1;
  }
  for (uint16_t q = static_cast<uint16_t>(p + length); q < next;) {
    uint16_t n = 1;
    const char32_t mark = codePointAt(q, &n);
    if (isCombiningMark(mark)) head.addMark(mark);
    q = static_cast<uint16_t>(q + n);
  }
  // A wide character that does not fit, at the right edge or with its left half left of first, is
  // shown as blanks in whichever of its cells are visible.
  if (width == 2 && (column + 1 >= end || column + 1 == first)) {
    head = Cell{' ', attr};
    if (column >= first && column < end) cells[column - first] = head;
    if (column + 1 >= first && column + 1 < end) cells[column + 1 - first] = head;
  } else {
    if (column >= first && column < end) cells[column - first] = head;
    if (width == 2 && column + 1 >= first && column + 1 < end)
      cells[column + 1 - first] = Cell{kWideTail, attr};
  }
  column += width;
}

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
  // The attribute changes as p passes each stretch end, in order; stretches that end at or before
  // p are skipped.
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
  // A width of 0 builds nothing.
  bool done = width == 0;
  for (const Stretch& s : stretches) {
    if (done) break;
    if (s.end <= p) continue;
    attr = s.attr;
    while (p < s.end && !done) {
      uint8_t c = charAt(p);
      if (c == lineBreak) {
        done = true;
        break;
      }
      if (c == kTab) {
        do {
          put(' ', attr);
        } while ((column & 7) != 0 && column < end);
      } else if (charset == Charset::cp437 ||
                 (c < 0x80 && (p + 1 >= textLength || charAt(p + 1) < 0x80))) {
        put(c, attr);
      } else {
        const uint16_t next = nextCharOffset(p);
        putCharacter(cells, p, next, column, first, end, attr);
        p = next;
        if (column >= end) done = true;
        continue;
      }
      ++p;
      if (column >= end) done = true;
    }
  }
  if (!done) attr = normal;  // the text ended: the rest of the row is not selected
  // Padding starts at the first shown column even when the line ended to its left.
  column = std::max(column, first);
  while (column < end) put(' ', attr);
}

}  // namespace xot
