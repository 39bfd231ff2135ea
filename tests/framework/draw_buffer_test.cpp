/*
 * Tests DrawBuffer, a row of cells that each hold a code point, combining marks and an attribute.
 * The moveChar, moveStr, moveCStr, moveBuf, moveUtf8 and put calls write into these cells, and
 * each move returns how many cells it filled. Writes are cut at the buffer's width and at a
 * negative start. chars and attrs turn cells back into short strings so that each case can be
 * compared as text.
 */
#include "framework/core/draw_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "system/cp437.h"
#include "system/unicode.h"

namespace xot {
namespace {

// Maps each cell back through cp437FromUnicode, so code page 437 characters compare as bytes and
// anything without a code page form shows as '?'.
std::string chars(const DrawBuffer& b, int from, int n) {
  std::string s;
  for (int i = from; i < from + n; ++i)
    s += static_cast<char>(cp437FromUnicode(b[i].ch).value_or('?'));
  return s;
}

// Only 0x1F ('H') and 0x17 ('n') get letters. The 0x70 fill and the default 0x07 both show as '?'.
std::string attrs(const DrawBuffer& b, int from, int n) {
  std::string s;
  for (int i = from; i < from + n; ++i)
    s += b[i].attr == 0x1F ? 'H' : b[i].attr == 0x17 ? 'n' : '?';
  return s;
}

TEST(DrawBuffer, MovesKeepOrReplaceAttributesAndClipAtTheEnd) {
  struct Case {
    const char* name;
    int indent;
    std::string text;
    bool cstr;
    std::string expectChars, expectAttrs;
    int written;
  };
  const Case cases[] = {
      {"plain string", 1, "abc", false, ".abc.", "?nnn?", 3},
      {"tilde toggles", 0, "~F~ile", true, "File.", "Hnnn?", 4},
      {"two highlights", 0, "a~b~c~d~", true, "abcd.", "nHnH?", 4},
  };
  for (const Case& c : cases) {
    DrawBuffer b;
    b.moveChar(0, '.', 0x70, 5);
    // moveCStr takes two attributes in one word: the low byte 0x17 for normal text and the high
    // byte 0x1F for text between tildes. The tildes themselves fill no cell, so "~F~ile" writes 4.
    int n = c.cstr ? b.moveCStr(c.indent, c.text, 0x1F17) : b.moveStr(c.indent, c.text, 0x17);
    EXPECT_EQ(n, c.written) << c.name;
    EXPECT_EQ(chars(b, 0, 5), c.expectChars) << c.name;
    EXPECT_EQ(attrs(b, 0, 5), c.expectAttrs) << c.name;
  }
  DrawBuffer b;
  b.moveChar(0, 'x', 0x17, 3);
  b.moveStr(0, "ab", 0);  // attribute 0 keeps what is there
  EXPECT_EQ(attrs(b, 0, 3), "nnn");
  // Clipping: 4 characters starting 2 cells before kMaxWidth write only 2, and a start of -1
  // writes nothing. cstrLen counts only the visible characters: "File", a space and "x", 6 in all.
  EXPECT_EQ(b.moveStr(DrawBuffer::kMaxWidth - 2, "abcd", 0x17), 2);
  EXPECT_EQ(b.moveChar(-1, 'x', 0x17, 3), 0);
  EXPECT_EQ(b.moveCStr(DrawBuffer::kMaxWidth - 1, "~ab~", 0x1F17), 1);
  EXPECT_EQ(cstrLen("~F~ile ~x~"), 6);
}

}  // namespace
}  // namespace xot

namespace xot {
namespace {

TEST(DrawBuffer, Utf8TextTakesCellsByCharacterWidth) {
  DrawBuffer b;
  b.moveChar(0, ' ', 0x07, 12);
  // a, e with a combining acute, a wide character, a byte that is not UTF-8.
  EXPECT_EQ(b.moveUtf8(1, "ae\xcc\x81\xe6\x97\xa5\xff", 0x1F), 5);
  EXPECT_EQ(b[1].ch, U'a');
  EXPECT_EQ(b[2].ch, U'e');
  EXPECT_EQ(b[2].marks[0], u'\u0301');
  EXPECT_EQ(b[3].ch, U'\u65E5');
  EXPECT_EQ(b[4].ch, kWideTail);
  EXPECT_EQ(b[4].attr, 0x1F);
  EXPECT_EQ(b[5].ch, kReplacementChar);
  // A wide character that would pass the limit takes one blank; a mark at the start of a
  // text stands on a blank of its own.
  EXPECT_EQ(b.moveUtf8(0, "x\xe6\x97\xa5", 0x07, 2), 2);
  EXPECT_EQ(b[1].ch, U' ');
  EXPECT_EQ(b.moveUtf8(6, "\xcc\x81", 0x07), 1);
  EXPECT_EQ(b[6].ch, U' ');
  EXPECT_EQ(b[6].marks[0], u'\u0301');
  EXPECT_EQ(b[5].marks[0], 0) << "not joined to the cell before the text";
}

TEST(DrawBuffer, ABufferIsBlankAcrossItsWidthAndClipsEveryWritePastIt) {
  struct Case {
    const char* name;
    std::function<int(DrawBuffer&)> write;
    int written;
    std::string expectChars;
  };
  const Case cases[] = {
      {"moveChar", [](DrawBuffer& b) { return b.moveChar(2, 'x', 0x17, 5); }, 2, "  xx"},
      {"moveStr", [](DrawBuffer& b) { return b.moveStr(3, "abc", 0x17); }, 1, "   a"},
      {"moveCStr", [](DrawBuffer& b) { return b.moveCStr(2, "~a~bc", 0x1F17); }, 2, "  ab"},
      {"moveBuf",
       [](DrawBuffer& b) {
         const uint8_t bytes[] = {'a', 'b', 'c'};
         return b.moveBuf(2, bytes, 0x17, 3);
       },
       2, "  ab"},
      {"wide character in the last cell",
       [](DrawBuffer& b) { return b.moveUtf8(3, "\xe6\x97\xa5", 0x17); }, 1, "    "},
      {"putCodePoint past the end", [](DrawBuffer& b) { return b.putCodePoint(4, U'x', 0x17); }, 0,
       "    "},
      {"putChar and putAttribute past the end",
       [](DrawBuffer& b) {
         b.putChar(4, 'x');
         b.putAttribute(4, 0x17);
         b.putChar(-1, 'x');
         return 0;
       },
       0, "    "},
  };
  for (const Case& c : cases) {
    // Each case gets a new 4-cell buffer, blank in attribute 0x07, so every write starting at cell
    // 2 or later is cut at cell 4.
    DrawBuffer b(4);
    ASSERT_EQ(b.width(), 4);
    EXPECT_EQ(attrs(b, 0, 4), "????") << c.name << ": light grey on black to start with";
    EXPECT_EQ(b[0].attr, 0x07) << c.name;
    EXPECT_EQ(c.write(b), c.written) << c.name;
    EXPECT_EQ(chars(b, 0, 4), c.expectChars) << c.name;
  }
  // The width is held between 0 and kMaxWidth, and the default constructor gives kMaxWidth.
  EXPECT_EQ(DrawBuffer(-3).width(), 0);
  EXPECT_EQ(DrawBuffer(DrawBuffer::kMaxWidth + 1).width(), DrawBuffer::kMaxWidth);
  EXPECT_EQ(DrawBuffer().width(), DrawBuffer::kMaxWidth);
}

TEST(DrawBuffer, CodePage437BytesAreStoredAsTheirGlyphs) {
  DrawBuffer b;
  // moveStr reads its bytes as code page 437 and stores the Unicode glyph for each one.
  b.moveStr(0,
            "\xc9\x01"
            "A",
            0x07);
  EXPECT_EQ(b[0].ch, U'\u2554');
  EXPECT_EQ(b[1].ch, U'\u263A');
  EXPECT_EQ(b[2].ch, U'A');
}

}  // namespace
}  // namespace xot
