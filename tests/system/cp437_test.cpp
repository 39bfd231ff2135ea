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

}  // namespace
}  // namespace xot
