#pragma once
// Code page 437, the PC screen character set: glyphs for every byte and the way back from
// Unicode, plus the small UTF-8 reader the terminal input side needs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xot {

// The Unicode character shown for a byte. Control codes have their PC glyphs (0x01 smiley,
// 0x7F house); 0x00 shows as a blank.
char32_t cp437ToUnicode(uint8_t byte);
// The same glyph as UTF-8, ready to send to a terminal (1 to 3 bytes).
std::string_view cp437Glyph(uint8_t byte);
// The byte for a Unicode character, or none. Characters below 0x80 map to themselves, so
// tabs and line ends survive; the PC glyphs of the control codes map back to those codes.
// The glyph of byte as the Linux console can show it: cp437Glyph where its fonts have the
// character, else the nearest one they have (single lines for double ones, ASCII arrows).
std::string_view consoleGlyph(uint8_t byte);
std::optional<uint8_t> cp437FromUnicode(char32_t codePoint);

enum class Utf8Status : uint8_t { Complete, Partial, Invalid };
struct Utf8Char {
  Utf8Status status = Utf8Status::Invalid;
  char32_t codePoint = 0;
  size_t length = 0;  // bytes used when Complete
};
// Reads one UTF-8 character from the start of bytes. Overlong forms, surrogates and values
// above U+10FFFF are Invalid; a correct but cut-off sequence is Partial.
Utf8Char readUtf8(std::string_view bytes);

// The line-drawing characters of a box: its corners and sides, and where a single line
// from inside meets each side (a menu box's separators, the lines between the framed parts
// of a window).
struct BoxGlyphs {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
  uint8_t joinLeft, joinRight, joinTop, joinBottom;
};
constexpr BoxGlyphs kSingleBox{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4, 0xC2, 0xC1};
constexpr BoxGlyphs kDoubleBox{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xC7, 0xB6, 0xD1, 0xCF};
constexpr uint8_t kSingleCross = 0xC5;

// The solid triangles that mark more to see, or a step, in a direction.
constexpr uint8_t kTriangleUp = 0x1E, kTriangleDown = 0x1F, kTriangleLeft = 0x11,
                  kTriangleRight = 0x10;

// Converts UTF-8 text to code page 437; characters with no byte and malformed input are
// dropped. A cut-off sequence at the end is dropped as well.
std::string utf8ToCp437(std::string_view utf8);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace xot
