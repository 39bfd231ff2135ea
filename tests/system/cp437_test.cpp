#include "system/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "system/keys.h"

namespace xot {
namespace {

TEST(Cp437, GlyphsOfControlAndDrawingCodes) {
  const std::vector<std::pair<uint8_t, std::string>> cases = {
      {0x00, " "},      {0x01, "\u263A"}, {0x09, "\u25CB"}, {0x0A, "\u25D9"}, {0x1B, "\u2190"},
      {0x1E, "\u25B2"}, {0x1F, "\u25BC"}, {0x20, " "},      {0x41, "A"},      {0x7E, "~"},
      {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0xB3, "\u2502"}, {0xC4, "\u2500"}, {0xCD, "\u2550"},
      {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xF0, "\u2261"}, {0xFA, "\u00B7"}, {0xFF, "\u00A0"},
  };
  for (const auto& [byte, glyph] : cases) {
    EXPECT_EQ(cp437Glyph(byte), glyph) << std::hex << int{byte};
  }
}

// Every byte shows as a printable character, never as a control code, and (except the
// blank shown for 0x00) as a glyph of its own that maps back to the byte.
TEST(Cp437, EveryByteHasADistinctPrintableGlyphThatMapsBack) {
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) {
    const std::string_view glyph = cp437Glyph(static_cast<uint8_t>(b));
    ASSERT_FALSE(glyph.empty());
    for (const char c : glyph) {
      EXPECT_FALSE(static_cast<uint8_t>(c) < 0x20 || c == 0x7F) << b;
    }
    const Utf8Char back = readUtf8(glyph);
    ASSERT_EQ(back.status, Utf8Status::Complete);
    EXPECT_EQ(back.length, glyph.size());
    EXPECT_EQ(back.codePoint, cp437ToUnicode(static_cast<uint8_t>(b)));
    if (b == 0) continue;
    EXPECT_TRUE(seen.insert(std::string(glyph)).second) << "duplicate glyph for " << b;
    EXPECT_EQ(cp437FromUnicode(back.codePoint), static_cast<uint8_t>(b));
  }
}

TEST(Cp437, FromUnicode) {
  EXPECT_EQ(cp437FromUnicode(U'\n'), 0x0A);
  EXPECT_EQ(cp437FromUnicode(U'\u03B2'), 0xE1);  // beta looks like the sharp s
  EXPECT_EQ(cp437FromUnicode(U'\u20AC'), std::nullopt);
  EXPECT_EQ(cp437FromUnicode(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, Utf8ToCp437DropsWhatItCannotShow) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain\r\n", "plain\r\n"},
      {"\xc3\xbc\xe2\x95\x94", "\x81\xc9"},
      {"a\xe2\x82\xac"
       "b",
       "ab"},  // euro sign
      {"a\xf0\x9f\x98\x80"
       "b",
       "ab"},  // emoji
      {"a\xff\xc3"
       "b",
       "ab"},                // malformed bytes
      {"a\xe2\x95", "a"},    // cut at the end
      {"\xe0\x80\xaf", ""},  // overlong '/'
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(utf8ToCp437(in), out) << in;
}

TEST(Keys, LetterOfAltCode) {
  EXPECT_EQ(letterOfAltCode(kKeyAltX), 'X');
  EXPECT_EQ(letterOfAltCode(altLetterCode('a')), 'A');
  EXPECT_EQ(letterOfAltCode(altLetterCode('Z')), 'Z');
  EXPECT_EQ(letterOfAltCode(0x1E61), 0);  // plain 'a'
  EXPECT_EQ(letterOfAltCode(kKeyAlt1), 0);
  EXPECT_EQ(letterOfAltCode(kKeyF1), 0);
}

// The Linux console shows only what its fonts share: ASCII, Latin-1, the single box lines
// and the VT100 graphics. Every byte still shows as a glyph of its own kind.
TEST(Cp437, ConsoleGlyphsAreInTheConsoleFonts) {
  const std::set<char32_t> extra = {0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C,
                                    0x2524, 0x252C, 0x2534, 0x253C, 0x2592, 0x25C6, 0x03C0,
                                    0x2264, 0x2265, 0x2260, 0x00A3, 0x00B7};
  for (int b = 0; b < 256; ++b) {
    const std::string glyph(consoleGlyph(static_cast<uint8_t>(b)));
    const std::string utf8 = glyph;
    ASSERT_FALSE(utf8.empty()) << b;
    // Decode the one character.
    char32_t c = static_cast<uint8_t>(utf8[0]);
    if (c >= 0x80) {
      const int length = c >= 0xE0 ? 3 : 2;
      ASSERT_EQ(utf8.size(), static_cast<size_t>(length)) << b;
      c &= length == 3 ? 0x0F : 0x1F;
      for (int i = 1; i < length; ++i) c = c << 6 | (static_cast<uint8_t>(utf8[i]) & 0x3F);
    } else {
      ASSERT_EQ(utf8.size(), 1u) << b;
    }
    const bool ascii = c >= 0x20 && c < 0x7F;
    const bool latin1 = c >= 0xA0 && c <= 0xFF;
    EXPECT_TRUE(ascii || latin1 || extra.count(c))
        << "byte " << b << " as U+" << std::hex << static_cast<uint32_t>(c);
    const char32_t original = cp437ToUnicode(static_cast<uint8_t>(b));
    if (original < 0x7F || (original >= 0xA0 && original <= 0xFF)) {
      EXPECT_EQ(glyph, cp437Glyph(static_cast<uint8_t>(b))) << "kept as it is: " << b;
    }
  }
  EXPECT_EQ(consoleGlyph(0xCD), "\u2500");  // double line: single
  EXPECT_EQ(consoleGlyph(0xC9), "\u250C");
  EXPECT_EQ(consoleGlyph(0x1E), "^");  // arrow: ASCII
}

}  // namespace
}  // namespace xot
