#include "system/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xot {
namespace {

// The clearing of a first frame: cursor hidden, pen reset, scrolling margins reset, then
// the screen erased in the given attribute.
std::string clearIn(const std::string& sgr) {
  return "\x1b[?25l\x1b[0m\x1b[r\x1b[" + sgr + "m\x1b[2J";
}

// A 4x2 screen already on the terminal, cursor hidden, pen at light gray on black.
class RendererTest : public testing::Test {
 protected:
  void SetUp() override { EXPECT_EQ(renderer.render(screen, hidden), clearIn("37;40")); }
  void put(int x, int y, char ch, uint8_t attr = 0x07) {
    screen.at(x, y) = Cell{static_cast<uint8_t>(ch), attr};
  }

  Renderer renderer;
  ScreenBuffer screen{4, 2};
  CursorState hidden;
};

// Characters go out as themselves in UTF-8; a wide one covers its cell and the next, a
// combining mark goes with its base, and a wide character that was cut shows as a blank.
TEST_F(RendererTest, UnicodeCharactersWideOnesAndMarks) {
  screen.at(0, 0) = Cell{U'\u65E5'};
  screen.at(1, 0) = Cell{kWideTail};
  Cell e{'e'};
  e.addMark(U'\u0301');
  screen.at(2, 0) = e;
  screen.at(3, 0) = Cell{U'\u00E9'};
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[H\u65E5e\u0301\u00E9");
  // Only the tail's colour changed: the whole character is sent again.
  screen.at(1, 0).attr = 0x1F;
  EXPECT_EQ(renderer.render(screen, hidden), "\r\u65E5");
  // In the last column, or without its tail, a wide character is a blank.
  screen.at(3, 1) = Cell{U'\u672C'};
  screen.at(0, 1) = Cell{kWideTail};
  EXPECT_EQ(renderer.render(screen, hidden), "");
  // A narrow character over the first half: the terminal erases the whole wide one, and
  // the second half is sent as what it now is.
  screen.at(0, 0) = Cell{'a'};
  screen.at(1, 0) = Cell{'b'};
  EXPECT_EQ(renderer.render(screen, hidden), "\rab");
}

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
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[HX\n\x1b[4GY");
}

TEST_F(RendererTest, OnlyTheChangedAttributePartIsSent) {
  put(2, 0, 'a', 0x1F);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[1;3H\x1b[97;44ma");
  put(3, 0, 'b', 0x17);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[37mb");  // the next cell follows
  put(0, 1, 'c', 0x47);
  EXPECT_EQ(renderer.render(screen, hidden), "\n\r\x1b[41mc");
}

TEST_F(RendererTest, CursorOnly) {
  CursorState cursor{2, 1, true, CursorShape::Underline};
  EXPECT_EQ(renderer.render(screen, cursor), "\x1b[2;3H\x1b[3 q\x1b[?25h");
  EXPECT_EQ(renderer.render(screen, cursor), "");
  cursor.shape = CursorShape::Block;
  EXPECT_EQ(renderer.render(screen, cursor), "\x1b[1 q");
  cursor.x = 0;
  EXPECT_EQ(renderer.render(screen, cursor), "\r");
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[?25l");
  // A cursor outside the screen is not shown.
  EXPECT_EQ(renderer.render(screen, CursorState{4, 0, true, CursorShape::Block}), "");
}

// A frame is one write, which terminals show as a whole: hiding the cursor around the
// changes would only add bytes.
TEST_F(RendererTest, CursorStaysShownWhileCellsChange) {
  const CursorState cursor{2, 1, true, CursorShape::Underline};
  renderer.render(screen, cursor);
  put(0, 0, 'Z');
  EXPECT_EQ(renderer.render(screen, cursor), "\x1b[HZ\n\x1b[C");
}

TEST_F(RendererTest, ControlCharactersAreSentAsGlyphs) {
  put(0, 0, '\x01');
  put(1, 0, '\x1b');
  put(2, 0, '\x00');
  put(3, 0, '\x7f');
  put(0, 1, '\x0a');
  screen.at(1, 1) = Cell{0x9B};    // CSI of the C1 set
  screen.at(2, 1) = Cell{0xD800};  // a surrogate
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[H\u263A\u2190 \u2302\n\r\u25D9\uFFFD\uFFFD");
}

TEST_F(RendererTest, NewSizeOrInvalidateRedrawsEverything) {
  screen.resize(2, 1);
  put(1, 0, 'x');
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[0m\x1b[r\x1b[37;40m\x1b[2J\x1b[1;2Hx");
  renderer.invalidate();
  EXPECT_EQ(renderer.render(screen, hidden), clearIn("37;40") + "\x1b[1;2Hx");
}

TEST_F(RendererTest, FewUnchangedCellsInThePenAreRewrittenInsteadOfAMove) {
  put(0, 0, 'A');
  put(2, 0, 'B');
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[HA B");
  // In another colour the unchanged cell cannot be rewritten: a move.
  put(1, 0, 'c', 0x1E);
  renderer.render(screen, hidden);
  put(0, 0, 'D');
  put(2, 0, 'E');
  EXPECT_EQ(renderer.render(screen, hidden), "\r\x1b[37;40mD\x1b[CE");
}

TEST_F(RendererTest, ABlankShowsOnlyItsBackground) {
  put(1, 0, ' ', 0x1E);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[1;2H\x1b[44m ");
  // Another foreground on a blank is the same picture: nothing to send.
  put(1, 0, ' ', 0x1F);
  EXPECT_EQ(renderer.render(screen, hidden), "");
  // The pen's foreground is kept where only blanks follow.
  put(2, 0, ' ', 0x4A);
  EXPECT_EQ(renderer.render(screen, hidden), "\x1b[41m ");
}

TEST(RendererErase, RunsOfBlanksAreErasedInTheirBackground) {
  Renderer renderer;
  ScreenBuffer screen(30, 3);
  const CursorState hidden;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 30; ++x) screen.at(x, y) = Cell{static_cast<uint8_t>('a' + x % 26), 0x1E};
  renderer.render(screen, hidden);
  // Row 0: twelve blanks before a kept cell; row 1: blanks to the end of the row; row 2:
  // three blanks, shorter as spaces.
  for (int x = 2; x < 14; ++x) screen.at(x, 0) = Cell{' ', 0x1F};
  for (int x = 10; x < 30; ++x) screen.at(x, 1) = Cell{' ', 0x07};
  for (int x = 4; x < 7; ++x) screen.at(x, 2) = Cell{' ', 0x1E};
  EXPECT_EQ(renderer.render(screen, hidden),
            "\x1b[1;3H\x1b[12X\n\x1b[8C\x1b[40m\x1b[K\n\x1b[5G\x1b[44m   ");
}

TEST(RendererErase, AFirstFrameIsClearedInTheCommonestBlankColour) {
  Renderer renderer;
  ScreenBuffer screen(3, 2);
  screen.fill(Cell{' ', 0x1E});
  screen.at(0, 0) = Cell{' ', 0x70};
  screen.at(2, 1) = Cell{'x', 0x1E};
  EXPECT_EQ(renderer.render(screen, CursorState{}),
            clearIn("93;44") + "\x1b[H\x1b[47m \n\x1b[C\x1b[44mx");
}

// A typed character: its glyph where the cursor stands, the cursor one on, a digit of a
// far indicator in another colour. The cursor's place and pen are saved after the glyph
// and restored after the digit, so the next key starts in the text's pen.
TEST(RendererTyping, TheCursorsPlaceIsSavedAroundTheIndicator) {
  Renderer renderer;
  ScreenBuffer screen(80, 25);
  screen.fill(Cell{' ', 0x1E});
  CursorState cursor{5, 2, true, CursorShape::Underline};
  renderer.render(screen, cursor);
  screen.at(5, 2) = Cell{'h', 0x1E};
  screen.at(11, 23) = Cell{'7', 0x1F};
  cursor.x = 6;
  EXPECT_EQ(renderer.render(screen, cursor),
            "h\x1b"
            "7\x1b[24;12H\x1b[97m7\x1b"
            "8");
  // A typed blank changes no cell: the place is saved before the first change.
  screen.at(11, 23) = Cell{'8', 0x1F};
  cursor.x = 7;
  EXPECT_EQ(renderer.render(screen, cursor),
            "\x1b"
            "7\x1b[24;12H\x1b[97m8\x1b"
            "8\x1b[C");
  screen.at(7, 2) = Cell{'i', 0x1E};
  screen.at(11, 23) = Cell{'9', 0x1F};
  cursor.x = 8;
  EXPECT_EQ(renderer.render(screen, cursor),
            "i\x1b"
            "7\x1b[24;12H\x1b[97m9\x1b"
            "8");
}

struct MoveCase {
  int fromX, fromY, toX, toY;
  std::string bytes;
};

TEST(RendererCursorMove, ShortestSequence) {
  const MoveCase cases[] = {
      {3, 4, 3, 4, ""},             // already there
      {-1, -1, 0, 0, "\x1b[H"},     // unknown: absolute
      {-1, -1, 0, 4, "\x1b[5H"},    //
      {-1, -1, 3, 0, "\x1b[1;4H"},  //
      {-1, 2, 0, 2, "\r"},          // column unknown, row known
      {-1, 2, 0, 3, "\n\r"},        //
      {-1, 2, 5, 2, "\x1b[6G"},     //
      {5, 3, 0, 3, "\r"},           // carriage return
      {5, 3, 4, 3, "\b"},           // backspace
      {5, 3, 3, 3, "\b\b"},         //
      {9, 3, 2, 3, "\x1b[3G"},      // absolute column beats CR and a move right
      {50, 3, 40, 3, "\x1b[41G"},   //
      {5, 3, 6, 3, "\x1b[C"},       // forward
      {5, 3, 5, 4, "\n"},           // line feed
      {5, 3, 5, 6, "\n\n\n"},       //
      {5, 3, 5, 9, "\x1b[6B"},      //
      {5, 3, 5, 1, "\x1b[2d"},      //
      {5, 3, 6, 4, "\n\x1b[C"},     //
      {60, 20, 3, 1, "\x1b[2;4H"},  // far: absolute
  };
  for (const MoveCase& c : cases) {
    EXPECT_EQ(cursorMove(c.fromX, c.fromY, c.toX, c.toY), c.bytes)
        << c.fromX << "," << c.fromY << " to " << c.toX << "," << c.toY;
  }
}

TEST(RendererColors, PcColorsBecomeAnsiColors) {
  const std::vector<std::pair<uint8_t, std::string>> cases = {
      {0x07, ""},        // light gray on black: the pen of the clearing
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
              clearIn("37;40") + "\x1b[H" + (sgr.empty() ? "" : "\x1b[" + sgr + "m") + "x")
        << std::hex << int{attr};
  }
}

TEST(RendererMonochrome, AttributesBecomeStyles) {
  Renderer renderer(ColorMode::Monochrome);
  ScreenBuffer screen(1, 1);
  const std::vector<std::pair<uint8_t, std::string>> steps = {
      {0x70, "\x1b[7m"},      // reverse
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
    const std::string prefix = first ? "\x1b[?25l\x1b[0m\x1b[r\x1b[2J\x1b[H" : "\r";
    EXPECT_EQ(out, prefix + sgr + static_cast<char>('a' + attr % 26)) << std::hex << int{attr};
    first = false;
  }
}

}  // namespace
}  // namespace xot
