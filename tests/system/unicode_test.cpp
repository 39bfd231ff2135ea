// Unicode text as the screen and the editor step through it: validity, character steps that
// keep marks with their base, and widths.

#include "system/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace xot {
namespace {

TEST(Unicode, ValidityOfWholeTexts) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII\r\n", true},
      {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80", true},
      {"caf\x82", false},              // a code page 437 e acute
      {"\xc3", false},                 // cut short at the end
      {"\xc0\xaf", false},             // overlong
      {"\xed\xa0\x80", false},         // a surrogate
      {"\xf4\x90\x80\x80", false},     // above U+10FFFF
      {std::string("a\0b", 3), true},  // NUL is ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(isValidUtf8(c.text), c.valid);
  }
  EXPECT_EQ(toValidUtf8("a\xff\xc3\xa9"), "a\xef\xbf\xbd\xc3\xa9");
}

TEST(Unicode, StepsCoverWholeCharactersWithTheirMarks) {
  // a | e + acute + dot below | wide | 4-byte | invalid byte | b
  const std::string text =
      "ae\xcc\x81\xcc\xa3\xe6\x97\xa5\xf0\x9f\x98\x80\xff"
      "b";
  const size_t bounds[] = {0, 1, 6, 9, 13, 14, 15};
  for (size_t i = 0; i + 1 < std::size(bounds); ++i) {
    EXPECT_EQ(nextCharEnd(text, bounds[i]), bounds[i + 1]) << i;
    EXPECT_EQ(prevCharStart(text, bounds[i + 1]), bounds[i]) << i;
  }
  EXPECT_EQ(nextCharEnd(text, text.size()), text.size());
  EXPECT_EQ(prevCharStart(text, 0), 0u);
  EXPECT_EQ(textWidth(text), 1 + 1 + 2 + 2 + 1 + 1);
}

TEST(Unicode, WidthsComeFromTheUnicodeTables) {
  EXPECT_EQ(charWidth(U'a'), 1);
  EXPECT_EQ(charWidth(0x01), 1) << "control codes show as a glyph";
  EXPECT_EQ(charWidth(U'\u00E9'), 1);
  EXPECT_EQ(charWidth(U'\u0301'), 0);
  EXPECT_EQ(charWidth(U'\u65E5'), 2);
  EXPECT_EQ(charWidth(U'\uAC00'), 2);
  EXPECT_EQ(charWidth(U'\uFF21'), 2);
  EXPECT_EQ(charWidth(U'\U0001F600'), 2);
  EXPECT_TRUE(isCombiningMark(U'\u0301'));
  EXPECT_FALSE(isCombiningMark(U'e'));
}

}  // namespace
}  // namespace xot
