// The ASCII chart: the grid as drawn, selection by keys, typing and dragging, the
// information line, two charts side by side, and the stored records.

#include "accessories/ascii_chart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "accessories/stream_check.h"
#include "framework/streams/object_stream.h"
#include "framework/test_screen.h"
#include "system/cp437.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::TestRoot;

constexpr uint8_t kChartColor = 29;  // window entry 6 of the gray window set

// Each test gets an 80x14 root holding one chart window. The grid is the window's current view,
// and the information line is found by walking the window's subviews.
class AsciiChartTest : public ::testing::Test {
 public:
  AsciiChartTest() : root(80, 14) {
    window = root.insert(std::make_unique<AsciiChartWindow>());
    grid = dynamic_cast<AsciiGrid*>(window->current());
    window->forEach([&](View* p) {
      if (auto* i = dynamic_cast<AsciiInfoLine*>(p)) info = i;
    });
  }
  void send(Event e) { root.handleEvent(e); }
  void key(uint16_t code) { send(test::keyEvent(code)); }
  // The information line's text on the screen (window interior line 9, row 10).
  std::string infoRow() const { return root.row(10).substr(1, 32); }
  Point cell() const { return grid->cursor; }

  TestRoot root;
  AsciiChartWindow* window;
  AsciiGrid* grid = nullptr;
  AsciiInfoLine* info = nullptr;
};

TEST_F(AsciiChartTest, Layout) {
  // The window is 34 by 12: 32 grid columns and 8 grid rows inside the frame, then a divider row
  // and the one-row information line.
  EXPECT_EQ(window->getBounds(), Rect(0, 0, 34, 12));
  EXPECT_EQ(window->title, "ASCII Chart");
  EXPECT_EQ(window->flags, kWfMove | kWfClose);
  EXPECT_EQ(window->palette, kWpGrayWindow);
  EXPECT_EQ(window->number, kWnNoNumber);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(grid->getBounds(), Rect(1, 1, 33, 9));
  EXPECT_EQ(info->getBounds(), Rect(1, 10, 33, 11));
  EXPECT_TRUE(grid->options & kOfFramed);
  EXPECT_TRUE(info->options & kOfFramed);
  EXPECT_TRUE(info->eventMask & kEvBroadcast);
  EXPECT_TRUE(grid->getState(kSfCursorVis | kSfCursorIns));
  EXPECT_EQ(cell(), Point(0, 0));
  EXPECT_EQ(info->charCode, 0);
}

TEST_F(AsciiChartTest, TheFrameDrawsALineBetweenTheGridAndTheInformationLine) {
  root.redraw();
  // Row 9 is the frame's divider between the grid rows 1 to 8 and the information line on row 10,
  // with junction characters at both frame columns.
  EXPECT_EQ(root.row(9).substr(0, 34), "\xC7" + std::string(32, '\xC4') + "\xB6");
  // " ASCII Chart " is 13 characters wide, and (34 - 13) / 2 = 10 centres it.
  EXPECT_EQ(root.row(0).find(" ASCII Chart "), 10u) << "the whole title, centred";
}

TEST_F(AsciiChartTest, GridShowsEveryCodeAsItself) {
  root.redraw();
  // Cell (x, y) shows code y * 32 + x through the CP437 mapping, so column 5 of row 3 is code 101.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(root.screen.at(1 + x, 1 + y).ch, cp437ToUnicode(static_cast<uint8_t>(y * 32 + x)))
          << x << "," << y;
      ASSERT_EQ(root.attr(1 + x, 1 + y), kChartColor);
    }
  }
}

// describe always gives 32 characters: the decimal right-aligned in three places and the hex as
// two upper-case digits. The code 0 case states its length because the text holds a NUL.
TEST(AsciiInfoText, CharacterDecimalAndHex) {
  const struct {
    int code;
    std::string text;
  } cases[] = {
      {65, "  Char: A Decimal:  65 Hex: 41  "},
      {255, "  Char: \xFF Decimal: 255 Hex: FF  "},
      {5, "  Char: \x05 Decimal:   5 Hex: 05  "},
      {0, std::string("  Char: \0 Decimal:   0 Hex: 00  ", 32)},
      {171, "  Char: \xAB Decimal: 171 Hex: AB  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiInfoLine::describe(c.code), c.text) << c.code;
    EXPECT_EQ(AsciiInfoLine::describe(c.code).size(), 32u);
  }
}

// Arrows stop at the grid's edges. A printable or high key jumps to the cell of its own code: 'A'
// (65) goes to (1, 2), 200 to (8, 6), space (32) to (0, 1) and Enter (13) to (13, 0). 0x3B00,
// whose low byte is 0, goes to (0, 0).
TEST_F(AsciiChartTest, KeysMoveTheSelectionWithoutWrapping) {
  const struct {
    Point from;
    uint16_t key;
    Point to;
  } cases[] = {
      {{5, 3}, kKeyHome, {0, 0}},  {{5, 3}, kKeyEnd, {31, 7}},   {{5, 0}, kKeyUp, {5, 0}},
      {{5, 3}, kKeyUp, {5, 2}},    {{5, 7}, kKeyDown, {5, 7}},   {{5, 3}, kKeyDown, {5, 4}},
      {{0, 3}, kKeyLeft, {0, 3}},  {{5, 3}, kKeyLeft, {4, 3}},   {{31, 3}, kKeyRight, {31, 3}},
      {{5, 3}, kKeyRight, {6, 3}}, {{5, 3}, 'A', {1, 2}},        {{5, 3}, 200, {8, 6}},
      {{5, 3}, 0x3B00, {0, 0}},    {{5, 3}, kKeyEnter, {13, 0}}, {{0, 0}, ' ', {0, 1}},
  };
  for (const auto& c : cases) {
    grid->setCursor(c.from.x, c.from.y);
    Event e = test::keyEvent(c.key);
    root.handleEvent(e);
    EXPECT_EQ(e.what, kEvNothing) << c.key;  // every key press is consumed
    EXPECT_EQ(cell(), c.to) << c.key;
    // The information line follows the grid's announcement, so its code is always y * 32 + x of
    // the new cell.
    EXPECT_EQ(info->charCode, c.to.y * 32 + c.to.x) << c.key;
  }
}

TEST_F(AsciiChartTest, TheInformationLineIsRedrawnEvenWhenNothingMoved) {
  key('A');
  EXPECT_EQ(infoRow(), "  Char: A Decimal:  65 Hex: 41  ");
  EXPECT_EQ(root.attr(1, 10), kChartColor);
  key(kKeyEnd);
  // The information row is overwritten by hand. A Down at the bottom edge leaves the cell on 255,
  // yet the line must still be drawn again.
  for (int x = 1; x < 33; ++x) root.screen.at(x, 10).ch = '#';
  key(kKeyDown);
  EXPECT_EQ(infoRow(), "  Char: \xFF Decimal: 255 Hex: FF  ");
}

TEST_F(AsciiChartTest, DraggingFollowsTheMouseInsideTheGrid) {
  // Press on code 33, drag over code 66, then out of the grid, release outside.
  root.queue = {test::mouseEvent(kEvMouseMove, 3, 3, 1, kMeMouseMoved),
                test::mouseEvent(kEvMouseMove, 3, 12, 1, kMeMouseMoved),
                test::mouseEvent(kEvMouseMove, 50, 3, 1, kMeMouseMoved),
                test::mouseEvent(kEvMouseUp, 50, 3, 0)};
  // Screen (2, 2) is grid cell (1, 1), code 33. The move to (3, 3) is cell (2, 2), code 66. The
  // later moves fall outside the grid and leave that cell selected. The empty queue shows that the
  // drag read every event up to the release.
  Event press = test::mouseEvent(kEvMouseDown, 2, 2);
  root.handleEvent(press);
  EXPECT_EQ(press.what, kEvNothing);
  EXPECT_TRUE(root.queue.empty());
  EXPECT_EQ(cell(), Point(2, 2));
  EXPECT_EQ(info->charCode, 66);
}

// The window inserted last is the focused one, so typed keys reach only its grid. A key handed
// straight to the first grid changes only the first information line, so each grid announces only
// to its own line.
TEST_F(AsciiChartTest, TwoChartsSelectIndependently) {
  auto* other = root.insert(std::make_unique<AsciiChartWindow>());
  other->moveTo(40, 0);
  auto* otherGrid = dynamic_cast<AsciiGrid*>(other->current());
  AsciiInfoLine* otherInfo = nullptr;
  other->forEach([&](View* p) {
    if (auto* i = dynamic_cast<AsciiInfoLine*>(p)) otherInfo = i;
  });
  ASSERT_NE(otherGrid, nullptr);
  ASSERT_NE(otherInfo, nullptr);
  key('z');  // goes to the focused chart, the one inserted last
  EXPECT_EQ(otherInfo->charCode, 'z');
  EXPECT_EQ(info->charCode, 0);
  Event e = test::keyEvent(kKeyEnd);
  grid->handleEvent(e);
  EXPECT_EQ(info->charCode, 255);
  EXPECT_EQ(otherInfo->charCode, 'z');
}

class AsciiStreamTest : public AsciiChartTest {
 public:
  AsciiStreamTest() {
    // Both view and chart types must be registered before windows can be written and read back by
    // type.
    registerViewTypes();
    registerAsciiTypes();
  }
  // The whole window is written as one object record, with its grid and information line inside
  // it.
  std::vector<uint8_t> stored() {
    MemoryStream out;
    out.writeObject(window);
    return out.bytes();
  }
};

TEST_F(AsciiStreamTest, ARestoredChartKeepsItsSelection) {
  key('A');
  auto bytes = stored();
  MemoryStream in(bytes);
  std::unique_ptr<AsciiChartWindow> w(in.readObjectAs<AsciiChartWindow>());
  ASSERT_TRUE(in.ok());
  ASSERT_NE(w, nullptr);
  auto* g = dynamic_cast<AsciiGrid*>(w->current());
  ASSERT_NE(g, nullptr);
  // After 'A' the selection is cell (1, 2), code 65.
  EXPECT_EQ(g->cursor, Point(1, 2));
  AsciiInfoLine* i = nullptr;
  w->forEach([&](View* p) {
    if (auto* l = dynamic_cast<AsciiInfoLine*>(p)) i = l;
  });
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->charCode, 65);
  // The restored grid still announces to its own information line.
  Event e = test::keyEvent('B');
  g->handleEvent(e);
  EXPECT_EQ(i->charCode, 66);
}

TEST_F(AsciiStreamTest, TheInfoRecordEndsWithTheCodeInFourBytes) {
  // The code is stored last, as four bytes with the low byte first.
  info->charCode = 0xAB;
  MemoryStream out;
  info->store(out);
  const auto& b = out.bytes();
  EXPECT_EQ(std::vector<uint8_t>(b.end() - 4, b.end()), (std::vector<uint8_t>{0xAB, 0, 0, 0}));
}

TEST_F(AsciiStreamTest, DamagedValuesAreBroughtBackToTheChart) {
  // A code outside 0 to 255 loads as 0 without failing the stream, -1 included. A grid cursor off
  // the 32 by 8 grid is clamped, so (500, 40) becomes (31, 7).
  for (int32_t code : {256, -1, 0x7FFFFFFF}) {
    MemoryStream out;
    // Only the View part is written, then a hand-made code, so the bad value sits exactly where
    // the information line reads its code.
    info->View::store(out);
    out.writeI32(code);
    MemoryStream in(out.bytes());
    AsciiInfoLine l{StreamTag{}};
    l.load(in);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(l.charCode, 0) << code;
  }
  grid->cursor = {500, 40};
  MemoryStream out;
  grid->store(out);
  MemoryStream in(out.bytes());
  AsciiGrid g{StreamTag{}};
  g.load(in);
  EXPECT_EQ(g.cursor, Point(31, 7));
}

TEST_F(AsciiStreamTest, ACutRecordIsAnError) {
  auto bytes = stored();
  // The record is cut to each of these lengths: one byte short, twenty bytes short, and five bytes
  // long.
  test::expectCutRecordsFail(bytes, {bytes.size() - 1, bytes.size() - 20, 5});
}

}  // namespace
}  // namespace xot
