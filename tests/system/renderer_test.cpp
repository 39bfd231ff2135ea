#include "system/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xot {
namespace {

// A 4x2 screen already on the terminal, cursor hidden, pen at light gray on black.
class RendererTest : public testing::Test {
 protected:
  void SetUp() override {
    EXPECT_EQ(renderer.render(screen, hidden),
              "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H\x1b[37;40m    \x1b[2;1H    ");
  }
  void put(int x, int y, char ch, uint8_t attr = 0x07) {
    screen.at(x, y) = Cell{static_cast<uint8_t>(ch), attr};
  }

  Renderer renderer;
  ScreenBuffer screen{4, 2};
  CursorState hidden;
};

TEST_F(RendererTest, NothingChangedSendsNothing) {
  EXPECT_EQ(renderer.render(screen, hidden), "");
}

TEST_F(RendererTest, OneCell) {
  put(1, 0, 'A');
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[1;2HA");
}

TEST_F(RendererTest, RunOfCellsNeedsOneMove) {
  put(1, 1, 'A');
  put(2, 1, 'B');
  put(3, 1, 'C');
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[2;2HABC");
}

TEST_F(RendererTest, TwoDistantCells) {
  put(0, 0, 'X');
  put(3, 1, 'Y');
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[1;1HX\x1b[2;4HY");
}

TEST_F(RendererTest, OnlyTheChangedAttributePartIsSent) {
  put(2, 0, ' ', 0x1F);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[1;3H\x1b[97;44m ");
  put(3, 0, ' ', 0x17);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[37m ");  // the next cell follows
  put(0, 1, ' ', 0x47);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[2;1H\x1b[41m ");
}

TEST_F(RendererTest, CursorOnly) {
  CursorState cursor{2, 1, true, CursorShape::Underline};
  EXPECT_EQ(renderer.render(screen, cursor), "\x1b[2;3H\x1b[3 q\x1b[?25h");
  EXPECT_EQ(renderer.render(screen, cursor), "");
  cursor.shape = CursorShape::Block;
  EXPECT_EQ(renderer.render(screen, cursor), "\x1b[1 q");
  cursor.x = 0;
  EXPECT_EQ(renderer.render(screen, cursor), "\x1b[2;1H");
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[?25l");
  // A cursor outside the screen is not shown.
  EXPECT_EQ(renderer.render(screen, CursorState{4, 0, true, CursorShape::Block}), "");
}

TEST_F(RendererTest, CursorIsHiddenWhileCellsChange) {
  const CursorState cursor{2, 1, true, CursorShape::Underline};
  renderer.render(screen, cursor);
  put(0, 0, 'Z');
  EXPECT_EQ(renderer.render(screen, cursor), "\x1b[?25l\x1b[1;1HZ\x1b[2;3H\x1b[?25h");
}

TEST_F(RendererTest, ControlCharactersAreSentAsGlyphs) {
  put(0, 0, '\x01');
  put(1, 0, '\x1b');
  put(2, 0, '\x00');
  put(3, 0, '\x7f');
  put(0, 1, '\x0a');
  put(1, 1, '\xcd');
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[1;1H\u263A\u2190 \u2302\x1b[2;1H\u25D9\u2550");
}

TEST_F(RendererTest, NewSizeOrInvalidateRedrawsEverything) {
  screen.resize(2, 1);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[0m\x1b[2J\x1b[1;1H\x1b[37;40m  ");
  renderer.invalidate();
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H\x1b[37;40m  ");
}

TEST(RendererColors, PcColorsBecomeAnsiColors) {
  const std::vector<std::pair<uint8_t, std::string>> cases = {
      {0x07, "37;40"},   // light gray on black
      {0x1E, "93;44"},   // yellow on blue
      {0x4F, "97;41"},   // white on red
      {0x30, "30;46"},   // black on cyan
      {0x2A, "92;42"},   // light green on green
      {0x5D, "95;45"},   // light magenta on magenta
      {0x68, "90;43"},   // dark gray on brown
      {0xF0, "30;107"},  // bit 7: bright background, not blinking
      {0x9C, "91;104"},  // light red on light blue
  };
  for (const auto& [attr, sgr] : cases) {
    Renderer renderer;
    ScreenBuffer screen(1, 1);
    screen.at(0, 0) = Cell{'x', attr};
    EXPECT_EQ(renderer.render(screen, CursorState{}),
              "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H\x1b[" + sgr + "mx")
        << std::hex << int{attr};
  }
}

TEST(RendererMonochrome, AttributesBecomeStyles) {
  Renderer renderer(ColorMode::Monochrome);
  ScreenBuffer screen(1, 1);
  const std::vector<std::pair<uint8_t, std::string>> steps = {
      {0x70, "\x1b[0;7m"},    // reverse
      {0x0F, "\x1b[1;27m"},   // bold
      {0x01, "\x1b[22;4m"},   // underline
      {0x09, "\x1b[1m"},      // bold underline
      {0x07, "\x1b[22;24m"},  // normal
      {0x78, "\x1b[1;7m"},    // bold reverse
      {0x17, "\x1b[22m"},     // any background is reverse
  };
  bool first = true;
  for (const auto& [attr, sgr] : steps) {
    screen.at(0, 0) = Cell{static_cast<uint8_t>('a' + attr % 26), attr};
    const std::string out = renderer.render(screen, CursorState{});
    const std::string prefix = first ? "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H" : "\x1b[1;1H";
    EXPECT_EQ(out, prefix + sgr + static_cast<char>('a' + attr % 26)) << std::hex << int{attr};
    first = false;
  }
}

}  // namespace
}  // namespace xot
