/*
 * Reads UTF-8 one character at a time through utf8proc, where a byte that starts no valid sequence
 * becomes a one-byte U+FFFD character, and builds validity checks, repair, cell widths and cursor
 * steps on that single decoder. nextCharEnd and prevCharStart treat a base character and the
 * zero-width characters after it as one step, so stepping over text never stops between a base and
 * its marks. textWidth adds up charWidth, with one extra rule for a mark that opens the text.
 */
#include "system/unicode.h"

#include <utf8proc.h>

namespace xot {

// Past the end the all-zero TextChar with length 0 comes back. A non-positive length or a negative
// code point from utf8proc means the bytes are invalid; only one byte is consumed then, so the
// next call starts again at the following byte.
TextChar decodeAt(std::string_view text, size_t pos) {
  if (pos >= text.size()) return {};
  utf8proc_int32_t cp = 0;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos);
  const utf8proc_ssize_t n =
      utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
  if (n <= 0 || cp < 0) return {kReplacementChar, 1, false};
  return {static_cast<char32_t>(cp), static_cast<uint8_t>(n), true};
}

bool isValidUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // ASCII bytes skip the decoder, so pure-ASCII text never reaches utf8proc.
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const TextChar c = decodeAt(text, pos);
    if (!c.valid) return false;
    pos += c.length;
  }
  return true;
}

std::string toValidUtf8(std::string_view text) {
  // Valid text is returned as it stands; only broken text is rebuilt. Each bad byte grows to three
  // output bytes, so the reserve is only a small headroom.
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t pos = 0; pos < text.size();) {
    const TextChar c = decodeAt(text, pos);
    if (c.valid) {
      out.append(text.substr(pos, c.length));
    } else {
      // Each invalid byte is replaced on its own: two stray bytes in a row give six output bytes,
      // two replacement characters.
      out += "\xEF\xBF\xBD";  // U+FFFD
    }
    pos += c.length;
  }
  return out;
}

bool isCombiningMark(char32_t cp) {
  // Code points below U+0300 and above the Unicode range are rejected before utf8proc is asked.
  if (cp < 0x300 || cp > 0x10FFFF) return false;
  const auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
  return cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_ME;
}

int charWidth(char32_t cp) {
  if (cp < 0x300) return 1;  // ASCII, Latin-1 and every control code: one cell
  if (cp > 0x10FFFF) return 1;
  const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(cp));
  const auto cat = static_cast<utf8proc_category_t>(p->category);
  if (cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_ME) return 0;
  // Surrogate, private-use and unassigned code points take one cell whatever width utf8proc gives
  // them.
  if (cat == UTF8PROC_CATEGORY_CS || cat == UTF8PROC_CATEGORY_CO || cat == UTF8PROC_CATEGORY_CN)
    return 1;  // shown as a substitute glyph
  // Widths above 2 are capped at 2; a width of 0 from utf8proc passes through as 0.
  return p->charwidth >= 2 ? 2 : p->charwidth;
}

namespace {
// Control codes (line ends, tabs) never carry marks: a mark after one stands alone.
bool takesMarks(const TextChar& c) {
  // Invalid bytes, C0 control codes and DEL take no marks.
  return c.valid && c.codePoint >= 0x20 && c.codePoint != 0x7F;
}
}  // namespace

size_t nextCharEnd(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  const TextChar base = decodeAt(text, pos);
  pos += base.length;
  if (!takesMarks(base)) return pos;
  // Only a byte of 0x80 or more can start a mark, so an ASCII byte ends the step at once. Each
  // following zero-width character is taken; an invalid byte or a character with width stops the
  // step.
  while (pos < text.size() && static_cast<uint8_t>(text[pos]) >= 0x80) {
    const TextChar c = decodeAt(text, pos);
    if (!c.valid || charWidth(c.codePoint) != 0) break;
    pos += c.length;
  }
  return pos;
}

namespace {
// Start of the single character (no marks) that ends at pos.
size_t prevCodePointStart(std::string_view text, size_t pos) {
  // A valid character is at most 4 bytes; try the longest valid one ending exactly at pos.
  for (size_t len = 2; len <= 4 && len <= pos; ++len) {
    const size_t start = pos - len;
    const auto lead = static_cast<uint8_t>(text[start]);
    // A continuation byte cannot start a character, so a longer window is tried. The first byte
    // that is not a continuation decides the result. If it decodes to exactly len bytes it is the
    // start, for example C3 A9 ending at pos gives pos - 2. Otherwise the loop stops.
    if ((lead & 0xC0) == 0x80) continue;
    const TextChar c = decodeAt(text, start);
    if (c.valid && c.length == len) return start;
    break;
  }
  // No longer character ends exactly here, so the single byte before pos, ASCII or invalid, is the
  // character.
  return pos - 1;
}
}  // namespace

size_t prevCharStart(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  // A pos past the end is clamped to the text's end.
  if (pos > text.size()) pos = text.size();
  size_t start = prevCodePointStart(text, pos);
  // Steps back over zero-width characters only while the character before them takes marks, so the
  // result is the start of the base. A mark after a control code, or at offset 0, is a step of its
  // own, as it is in nextCharEnd.
  while (start > 0) {
    const TextChar c = decodeAt(text, start);
    if (!c.valid || charWidth(c.codePoint) != 0) break;
    const size_t before = prevCodePointStart(text, start);
    if (!takesMarks(decodeAt(text, before))) break;
    start = before;
  }
  return start;
}

int textWidth(std::string_view text) {
  int cells = 0;
  bool any = false;
  // Invalid bytes count with the width of U+FFFD. Because any becomes true after the first
  // character, only a zero-width character at the very start takes a cell. A lone U+0301 gives 1,
  // 'e' then U+0301 gives 1, and a line end followed by a mark gives 1 + 0.
  for (size_t pos = 0; pos < text.size();) {
    const TextChar c = decodeAt(text, pos);
    const int w = charWidth(c.codePoint);
    cells += w == 0 && !any ? 1 : w;  // a mark with no base before it stands on a blank
    any = true;
    pos += c.length;
  }
  return cells;
}

}  // namespace xot
