// Bytes of a file that are control codes elsewhere reach the terminal as their code page
// 437 glyphs, never as the raw codes that would move the cursor or start a sequence.
#include <gtest/gtest.h>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

struct GlyphCase {
  char byte;
  const char* glyph;
};

TEST(Glyphs, ControlBytesInAFileShowAsTheirGlyphs) {
  const GlyphCase cases[] = {
      {'\x01', "\u263A"}, {'\x07', "\u2022"}, {'\x08', "\u25D8"}, {'\x0C', "\u2640"},
      {'\x0E', "\u266B"}, {'\x1B', "\u2190"}, {'\x7F', "\u2302"}, {'\x9B', "\u00A2"},
      {'\x90', "\u00C9"}, {'\xF0', "\u2261"}, {'\xFF', "\u00A0"},
  };
  std::string line = "<", expected = "<";
  for (const GlyphCase& c : cases) {
    line += c.byte;
    expected += c.glyph;
  }
  line += ">";
  expected += ">";
  Options o;
  o.args = {"./", "NUL", "bytes.txt", "NUL", "Y"};
  o.files = {{"bytes.txt", line + "\r\n"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  EXPECT_TRUE(t.waitForText(expected)) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
