#pragma once
// Unicode text as the screen and the editor see it: UTF-8 validity, the character at a byte
// offset, and how many screen cells a character takes. Widths and classes come from utf8proc.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xot {

// Shown in place of a byte that is not part of valid UTF-8 and of characters a terminal
// must not receive.
constexpr char32_t kReplacementChar = U'\uFFFD';

// One character read from UTF-8 text: a byte that does not start valid UTF-8 counts as a
// character of its own (valid false, codePoint U+FFFD), so every byte belongs to exactly
// one character.
struct TextChar {
  char32_t codePoint = 0;
  uint8_t length = 0;  // bytes, 1 to 4; 0 only at the end of the text
  bool valid = false;
};
TextChar decodeAt(std::string_view text, size_t pos);

// The whole text is valid UTF-8 (an empty or pure-ASCII text is).
bool isValidUtf8(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

// Screen cells of a character: 2 for East Asian wide ones, 0 for the combining marks and
// invisible format characters that belong to the character before them, else 1. Control
// codes take one cell (they are shown by a glyph of their own).
int charWidth(char32_t codePoint);
// A combining mark (non-spacing or enclosing) that a cell keeps with its base character.
bool isCombiningMark(char32_t codePoint);

// Byte offset just after the character that starts at pos, with the zero-width characters
// that follow it (a base and its combining marks are one step).
size_t nextCharEnd(std::string_view text, size_t pos);
// Byte offset where the character that ends at pos begins, the same way back; 0 at 0.
size_t prevCharStart(std::string_view text, size_t pos);
// Screen cells of a UTF-8 text as the cells would show it.
int textWidth(std::string_view text);

}  // namespace xot
