#include <gtest/gtest.h>

#include "framework/draw_buffer.h"

namespace xot {
namespace {

std::string chars(const DrawBuffer& b, int from, int n) {
  std::string s;
  for (int i = from; i < from + n; ++i) s += static_cast<char>(b[i].ch);
  return s;
}

std::string attrs(const DrawBuffer& b, int from, int n) {
  std::string s;
  for (int i = from; i < from + n; ++i) s += b[i].attr == 0x1F ? 'H' : b[i].attr == 0x17 ? 'n' : '?';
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
    int n = c.cstr ? b.moveCStr(c.indent, c.text, 0x1F17) : b.moveStr(c.indent, c.text, 0x17);
    EXPECT_EQ(n, c.written) << c.name;
    EXPECT_EQ(chars(b, 0, 5), c.expectChars) << c.name;
    EXPECT_EQ(attrs(b, 0, 5), c.expectAttrs) << c.name;
  }
  DrawBuffer b;
  b.moveChar(0, 'x', 0x17, 3);
  b.moveStr(0, "ab", 0);  // attribute 0 keeps what is there
  EXPECT_EQ(attrs(b, 0, 3), "nnn");
  EXPECT_EQ(b.moveStr(DrawBuffer::kMaxWidth - 2, "abcd", 0x17), 2);
  EXPECT_EQ(b.moveChar(-1, 'x', 0x17, 3), 0);
  EXPECT_EQ(b.moveCStr(DrawBuffer::kMaxWidth - 1, "~ab~", 0x1F17), 1);
  EXPECT_EQ(cstrLen("~F~ile ~x~"), 6);
}

}  // namespace
}  // namespace xot
