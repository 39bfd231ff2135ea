// The calculator: key sequences and what they show, the 6-byte real of the stored operand,
// the dialog's buttons, and the stored record.

#include "accessories/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "accessories/stream_check.h"
#include "framework/controls/button.h"
#include "framework/streams/object_stream.h"
#include "framework/test_screen.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::TestRoot;

// Backspace, Escape, Enter and the plus-minus sign, for the key strings below.
#define BS "\x08"
#define ESC "\x1B"
// PM is the byte the plus-minus button carries as its title, as the Layout test lists.
#define PM "\xF1"

// The display keeps the sign apart from the digits, and a ' ' sign shows as nothing.
std::string shown(const CalcDisplay& d) {
  return (d.sign == '-' ? "-" : "") + d.number;
}

// Each byte is passed as an unsigned key code, so keys of 0x80 and above such as PM stay positive.
void type(CalcDisplay& d, std::string_view keys) {
  for (char k : keys) d.calcKey(static_cast<uint8_t>(k));
}

// Each case starts from a fresh display. Status is kFirst after a result, when the next digit
// starts a new number. It is kValid while a number is typed, and kError after division by zero or
// overflow. In the error state the keys shown leave it unchanged, while C or c clears it.
TEST(CalcKeys, SequencesShowTheirResult) {
  // A percent after an operator takes that share of the operand: 200+10% is 200+20, 200*10% is 20,
  // and 200/10% is 200/0.1, which is 2000. With no pending operation, 50% stays 50.
  const struct {
    const char* keys;
    const char* shown;
    uint8_t status;
  } cases[] = {
      {"", "0", CalcDisplay::kFirst},
      {"12+3=", "15", CalcDisplay::kFirst},
      {"1+*2=", "2", CalcDisplay::kFirst},
      {"7/0=", "Error", CalcDisplay::kError},
      {"7/0=5+.-*" BS ESC "=\r" PM "_%", "Error", CalcDisplay::kError},
      {"7/0=c", "0", CalcDisplay::kFirst},
      {"7/0=C8", "8", CalcDisplay::kValid},
      {"200+10%", "220", CalcDisplay::kFirst},
      {"200-10%", "180", CalcDisplay::kFirst},
      {"200*10%", "20", CalcDisplay::kFirst},
      {"200/10%", "2000", CalcDisplay::kFirst},
      {"50%", "50", CalcDisplay::kFirst},
      {"50+%", "50", CalcDisplay::kFirst},
      {"1/3=", "0.3333333333", CalcDisplay::kFirst},
      {"2/3=", "0.6666666667", CalcDisplay::kFirst},
      {"10/4=", "2.5", CalcDisplay::kFirst},
      {"000", "0", CalcDisplay::kValid},
      {".5", "0.5", CalcDisplay::kValid},
      {"1.2.3", "1.23", CalcDisplay::kValid},
      {"1234567890123456", "123456789012345", CalcDisplay::kValid},
      {"12345678901234.56", "12345678901234.", CalcDisplay::kValid},
      {"5" PM BS, "-0", CalcDisplay::kValid},
      {"5_", "-5", CalcDisplay::kValid},
      {"12" BS, "1", CalcDisplay::kValid},
      {"12" ESC, "1", CalcDisplay::kValid},
      {"2+3=" BS, "0", CalcDisplay::kValid},
      {"2+3=" PM, "-5", CalcDisplay::kFirst},
      {"2+3=" PM "7", "7", CalcDisplay::kValid},
      {"2+3=" PM "+1=", "-4", CalcDisplay::kFirst},
      {"99999999*99999999=", "Error", CalcDisplay::kError},
      {"99999999999999+1=", "100000000000000", CalcDisplay::kFirst},
      {"999999999999999+1=", "Error", CalcDisplay::kError},
      {"2+3==", "5", CalcDisplay::kFirst},
      {"2+3\r", "5", CalcDisplay::kFirst},
      {"100-250=", "-150", CalcDisplay::kFirst},
      {"5" PM "-3=", "-8", CalcDisplay::kFirst},
      {"5-5=", "0", CalcDisplay::kFirst},
      {"0.1+0.2=", "0.3", CalcDisplay::kFirst},
      {"123456789.12345+0=", "123456789.12", CalcDisplay::kFirst},
      {"1/1000000000000=", "0", CalcDisplay::kFirst},
      {"1/30000000000=", "0", CalcDisplay::kFirst},
      {"1/20000000000=", "0.0000000001", CalcDisplay::kFirst},
      {"12.+1=", "13", CalcDisplay::kFirst},
      {".+1=", "1", CalcDisplay::kFirst},
      {"1" PM "/3000000000000=", "0", CalcDisplay::kFirst},
      {"3x#", "3", CalcDisplay::kValid},
  };
  // The number text holds at most 15 characters, the point included, so a 16th digit is dropped
  // and a second point is ignored. Results are shown with at most 11 significant digits and at
  // most 10 decimals. So 1/20000000000 (5e-11) rounds up to 0.0000000001, and 1/30000000000 rounds
  // to 0. A result of 10^15 or more is an error.
  for (const auto& c : cases) {
    CalcDisplay d(Rect(0, 0, 18, 1));
    type(d, c.keys);
    EXPECT_EQ(shown(d), c.shown) << c.keys;
    EXPECT_EQ(d.status, c.status) << c.keys;
  }
}

// C clears the number but keeps the stored operand. It resets pendingOp to '=', so 5= shows 5, not
// 12+5.
TEST(CalcKeys, ClearKeepsTheOperandAndEndsThePendingOperation) {
  CalcDisplay d(Rect(0, 0, 18, 1));
  type(d, "12+");
  const Real48 before = d.operand;
  type(d, "C");
  EXPECT_EQ(d.pendingOp, '=');
  EXPECT_EQ(d.operand, before);
  type(d, "5=");
  EXPECT_EQ(shown(d), "5");
}

// formatValue returns the digits with the sign split into sign. An empty text means the value
// rounds to 10^15 or more and cannot be shown. -1e-12 rounds to 0 and loses its minus.
TEST(CalcFormat, ElevenSignificantDigitsInFixedPoint) {
  const struct {
    double x;
    const char* text;  // empty: too large to show
    char sign;
  } cases[] = {
      {100, "100", ' '},
      {123456789.123456, "123456789.12", ' '},
      {2.0 / 3, "0.6666666667", ' '},
      {-2.5, "2.5", '-'},
      {0, "0", ' '},
      {-1e-12, "0", ' '},
      {99999999999.999, "100000000000", ' '},
      {99999999999999.0, "100000000000000", ' '},
      {999999999999999.0, "", ' '},  // eleven digits round it up to 10^15
      {1e15, "", ' '},
      {-1e15, "", '-'},
      {9.99999999999999e14, "", ' '},  // rounds up to 10^15
      {0.00000000005, "0.0000000001", ' '},
  };
  for (const auto& c : cases) {
    char sign = '?';
    EXPECT_EQ(CalcDisplay::formatValue(c.x, sign), c.text) << c.x;
    EXPECT_EQ(sign, c.sign) << c.x;
  }
}

// In these cases the first byte is the exponent with 0x81 for 2^0 and 0 for zero. The last byte
// holds the sign bit 0x80 and the top mantissa bits, with the leading 1 left implied. So 100 =
// 1.5625 * 2^6 gives 0x87 and 0x48. 1 + 2^-39 sets only the lowest mantissa bit, in the second
// byte.
TEST(CalcReal48, KnownEncodings) {
  const struct {
    double x;
    Real48 bytes;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0}},          {100, {0x87, 0, 0, 0, 0, 0x48}},
      {1, {0x81, 0, 0, 0, 0, 0}},       {-1, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},     {1.5, {0x81, 0, 0, 0, 0, 0x40}},
      {-100, {0x87, 0, 0, 0, 0, 0xC8}}, {1 + 1.0 / 549755813888.0, {0x81, 1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toReal48(c.x), c.bytes) << c.x;
    EXPECT_EQ(fromReal48(c.bytes), c.x) << c.x;
  }
}

TEST(CalcReal48, RoundTripsWithinThirtyNineBitsAndClampsTheRange) {
  for (double x : {1.0 / 3, 2.0 / 3, 123456789.12, -0.1, 1e-30, 1.5e38, 999999999999999.0}) {
    const double back = fromReal48(toReal48(x));
    // 39 mantissa bits keep the round trip within a relative error of 2^-39.
    EXPECT_LE(std::fabs(back - x), std::fabs(x) * std::ldexp(1.0, -39)) << x;
  }
  // Rounding that carries into the exponent.
  EXPECT_EQ(fromReal48(toReal48(std::nextafter(2.0, 0.0))), 2.0);
  // A value below the smallest exponent becomes all zero bytes.
  EXPECT_EQ(toReal48(1e-40), Real48{});  // below the smallest: zero
  const double big = fromReal48(toReal48(1e39));
  EXPECT_TRUE(std::isfinite(big));
  // A value above the largest exponent stays finite, above 1.7e38. The all-ones pattern reads as
  // the largest negative value.
  EXPECT_GT(big, 1.7e38);
  EXPECT_TRUE(std::isfinite(fromReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})));
  EXPECT_LT(fromReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0);
}

// ---- The dialog ----

class CalculatorTest : public ::testing::Test {
 protected:
  // The dialog goes into a 40x20 root; the display is the dialog's current view.
  CalculatorTest() : root(40, 20) {
    dialog = root.insert(std::make_unique<CalculatorDialog>());
    display = dynamic_cast<CalcDisplay*>(dialog->current());
  }
  std::vector<Button*> buttons() const {
    std::vector<Button*> list;
    dialog->forEach([&](View* p) {
      if (auto* b = dynamic_cast<Button*>(p)) list.push_back(b);
    });
    return list;
  }
  // A button is found by its one-character title.
  Button* button(char title) const {
    for (Button* b : buttons())
      if (b->title() == std::string(1, title)) return b;
    return nullptr;
  }
  // The display's line, at (3, 2) of the dialog at (5, 3).
  std::string displayRow() const { return root.row(5).substr(8, 18); }

  TestRoot root;
  CalculatorDialog* dialog;
  CalcDisplay* display;
};

TEST_F(CalculatorTest, Layout) {
  EXPECT_EQ(dialog->getBounds(), Rect(5, 3, 29, 18));
  EXPECT_EQ(dialog->title, "Calculator");
  EXPECT_TRUE(dialog->options & kOfFirstClick);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->getBounds(), Rect(3, 2, 21, 3));
  EXPECT_EQ(display->eventMask, kEvKeyDown | kEvBroadcast);
  const std::string titles =
      "C\x1B%\xF1"
      "789/456*123-0.=+";
  auto list = buttons();
  ASSERT_EQ(list.size(), 20u);
  // The 20 titles run row by row through a grid of 5-by-2 buttons, four to a row, starting at (2,
  // 4). Button i sits at x = (i % 4) * 5 + 2 and y = (i / 4) * 2 + 4, so '=' (i = 18) is at (12,
  // 12).
  for (int i = 0; i < 20; ++i) {
    Button* b = button(titles[i]);
    ASSERT_NE(b, nullptr) << i;
    const int x = (i % 4) * 5 + 2;
    const int y = (i / 4) * 2 + 4;
    EXPECT_EQ(b->getBounds(), Rect(x, y, x + 5, y + 2)) << i;
    EXPECT_EQ(b->command(), kCmCalcButton);
    EXPECT_TRUE(b->flags() & kBfBroadcast);
    EXPECT_FALSE(b->options & kOfSelectable);
  }
}

// The 18-cell row right-aligns the sign and digits and leaves the last column blank. Fifteen
// digits with a minus fill 16 of the 17 cells left of that column.
TEST_F(CalculatorTest, DisplayRightAlignsTheNumberWithItsSign) {
  const struct {
    const char* keys;
    const char* row;
  } cases[] = {
      {"", "                0 "},
      {"12+3=", "               15 "},
      {"5" PM, "               -5 "},
      {"7/0=", "            Error "},
      {"123456789012345" PM, " -123456789012345 "},
  };
  for (const auto& c : cases) {
    // One display is reused for every case, so it is cleared first.
    display->clear();
    type(*display, c.keys);
    display->drawView();
    EXPECT_EQ(displayRow(), c.row) << c.keys;
    EXPECT_EQ(root.attr(8, 5), 50) << c.keys;  // "Input normal" of the gray dialog set
  }
}

TEST_F(CalculatorTest, ButtonsReachTheDisplayByTheirFirstCharacter) {
  for (char k : std::string("12+3=")) button(k)->press();
  EXPECT_EQ(shown(*display), "15");
  // After the result, 4 begins a new number, so removing its one digit leaves 0.
  button('4')->press();
  button('\x1B')->press();  // the left arrow acts as Backspace
  EXPECT_EQ(shown(*display), "0");
  button('9')->press();
  button('\xF1')->press();
  EXPECT_EQ(shown(*display), "-9");
}

TEST_F(CalculatorTest, AClickOnAButtonLeavesTheFocusOnTheDisplay) {
  // The "7" button's top-left cell is (2, 6) in the dialog at (5, 3).
  root.queue = {test::mouseEvent(kEvMouseUp, 8, 9, 0)};
  Event press = test::mouseEvent(kEvMouseDown, 8, 9);
  root.handleEvent(press);
  EXPECT_EQ(shown(*display), "7");
  // The buttons are not selectable, and the display stays current after the click.
  EXPECT_EQ(dialog->current(), display);
}

TEST_F(CalculatorTest, EscapeAndEnterAreConsumedAndCloseNothing) {
  for (char k : std::string("12+3")) {
    Event e = test::keyEvent(static_cast<uint8_t>(k));
    root.handleEvent(e);
  };
  // Enter acts as '=' on the display. Escape acts as the back key, which turns the shown result
  // into 0. Both keys are consumed, so the dialog does not close.
  Event enter = test::keyEvent(kKeyEnter);
  root.handleEvent(enter);
  EXPECT_EQ(enter.what, kEvNothing);
  EXPECT_EQ(shown(*display), "15");
  Event esc = test::keyEvent(kKeyEsc);
  root.handleEvent(esc);
  EXPECT_EQ(esc.what, kEvNothing);
  EXPECT_TRUE(root.queue.empty());  // no cancel command on its way
  EXPECT_EQ(shown(*display), "0");
  EXPECT_EQ(dialog->owner(), &root);
}

// ---- The stored record ----

class CalculatorStreamTest : public CalculatorTest {
 protected:
  CalculatorStreamTest() {
    registerViewTypes();
    registerCalcTypes();
  }
  // The display's record with its 25 bytes replaced.
  static std::vector<uint8_t> withRecord(const CalcDisplay& d, const std::vector<uint8_t>& rec) {
    MemoryStream out;
    d.View::store(out);
    out.write(rec.data(), rec.size());
    return out.bytes();
  }
};

TEST_F(CalculatorStreamTest, TheRecordIsTwentyFiveBytesAsTheyStand) {
  type(*display, "100+25" PM);
  MemoryStream out;
  display->store(out);
  const auto& b = out.bytes();
  ASSERT_GE(b.size(), 25u);
  const std::vector<uint8_t> rec(b.end() - 25, b.end());
  // The bytes are the status (1 while typing), the text length, 15 text bytes padded with zeros,
  // the sign, the pending operator, and the 6-byte operand 100.
  const std::vector<uint8_t> want = {1, 2, '2', '5', 0,   0,   0,    0, 0, 0, 0, 0,   0,
                                     0, 0, 0,   0,   '-', '+', 0x87, 0, 0, 0, 0, 0x48};
  EXPECT_EQ(rec, want);
}

// A round trip keeps the status, number, sign, pending operation and operand. 2/3=*3= shows
// 2.0000000001 because the number comes back from its shown text 0.6666666667, and three times
// that is 2.0000000001.
TEST_F(CalculatorStreamTest, ARestoredCalculatorResumesWhereItWas) {
  const struct {
    const char* before;
    const char* after;
    const char* shown;
  } cases[] = {
      {"12+3", "=", "15"},
      {"7/0=", "5", "Error"},
      {"7/0=", "c", "0"},
      {"2/3=", "*3=", "2.0000000001"},  // the operand went through the stored text
      {"5" PM, "+1=", "-4"},
  };
  for (const auto& c : cases) {
    display->clear();
    type(*display, c.before);
    MemoryStream out;
    out.writeObject(dialog);
    MemoryStream in(out.bytes());
    std::unique_ptr<CalculatorDialog> loaded(in.readObjectAs<CalculatorDialog>());
    ASSERT_TRUE(in.ok()) << c.before;
    ASSERT_NE(loaded, nullptr);
    auto* d = dynamic_cast<CalcDisplay*>(loaded->current());
    ASSERT_NE(d, nullptr);
    int buttons = 0;
    // Every one of the 20 buttons must be read back with the dialog.
    loaded->forEach([&](View* p) { buttons += dynamic_cast<Button*>(p) != nullptr; });
    EXPECT_EQ(buttons, 20);
    type(*d, c.after);
    EXPECT_EQ(shown(*d), c.shown) << c.before << " then " << c.after;
  }
}

TEST_F(CalculatorStreamTest, RestoredButtonsStillWork) {
  MemoryStream out;
  out.writeObject(dialog);
  MemoryStream in(out.bytes());
  std::unique_ptr<CalculatorDialog> loaded(in.readObjectAs<CalculatorDialog>());
  ASSERT_NE(loaded, nullptr);
  auto* d = dynamic_cast<CalcDisplay*>(loaded->current());
  ASSERT_NE(d, nullptr);
  loaded->forEach([&](View* p) {
    if (auto* b = dynamic_cast<Button*>(p); b && b->title() == "7") b->press();
  });
  // The restored 7 button reaches the restored display.
  EXPECT_EQ(shown(*d), "7");
}

TEST_F(CalculatorStreamTest, DamagedRecordsStartCleared) {
  // rec builds a 25-byte record with the operand 100 and the given status, text, sign and
  // operator.
  auto rec = [](uint8_t status, std::string number, char sign, char op) {
    std::vector<uint8_t> r(25, 0);
    r[0] = status;
    r[1] = static_cast<uint8_t>(number.size());
    for (size_t i = 0; i < number.size() && i < 15; ++i) r[2 + i] = static_cast<uint8_t>(number[i]);
    r[17] = static_cast<uint8_t>(sign);
    r[18] = static_cast<uint8_t>(op);
    r[19] = 0x87;
    r[24] = 0x48;
    return r;
  };
  std::vector<uint8_t> tooLong = rec(1, "123456789012345", ' ', '+');
  tooLong[1] = 200;
  const struct {
    const char* name;
    std::vector<uint8_t> record;
    bool kept;
  } cases[] = {
      {"good", rec(1, "12.5", '-', '+'), true},
      {"good error", rec(2, "Error", ' ', '='), true},
      {"good enter", rec(0, "3", ' ', '\r'), true},
      {"status 3", rec(3, "12", ' ', '+'), false},
      {"length 200", tooLong, false},
      {"empty number", rec(1, "", ' ', '+'), false},
      {"letters", rec(1, "1a", ' ', '+'), false},
      {"two points", rec(1, "1.2.3", ' ', '+'), false},
      {"error text valid", rec(1, "Error", ' ', '+'), false},
      {"error with digits", rec(2, "12", ' ', '+'), false},
      {"sign x", rec(1, "12", 'x', '+'), false},
      {"operator q", rec(1, "12", ' ', 'q'), false},
  };
  // A record is kept only when its fields agree with each other: status 0 to 2, length 1 to 15,
  // digits with at most one point, "Error" only with status 2, sign ' ' or '-', and an operator
  // such as '+', '=' or Enter. Any mismatch loads the cleared state without failing the stream.
  for (const auto& c : cases) {
    MemoryStream in(withRecord(*display, c.record));
    CalcDisplay d{StreamTag{}};
    d.load(in);
    EXPECT_TRUE(in.ok()) << c.name;
    if (c.kept) {
      EXPECT_EQ(d.status, c.record[0]) << c.name;
      EXPECT_EQ(d.pendingOp, static_cast<char>(c.record[18])) << c.name;
      EXPECT_EQ(fromReal48(d.operand), 100) << c.name;
    } else {
      EXPECT_EQ(d.status, CalcDisplay::kFirst) << c.name;
      EXPECT_EQ(shown(d), "0") << c.name;
      EXPECT_EQ(d.pendingOp, '=') << c.name;
      EXPECT_EQ(d.operand, Real48{}) << c.name;
    }
  }
}

TEST_F(CalculatorStreamTest, ACutRecordIsAnError) {
  MemoryStream out;
  out.writeObject(dialog);
  const auto& bytes = out.bytes();
  // The dialog record is cut to each of these lengths.
  test::expectCutRecordsFail(bytes, {bytes.size() - 1, bytes.size() - 30, 10});
}

}  // namespace
}  // namespace xot
