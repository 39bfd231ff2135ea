/*
 * Implements the four-function calculator and its dialog. Typed keys and the broadcasts of the
 * twenty buttons both reach CalcDisplay::calcKey, which edits the entry text held in number and
 * sign or passes operators to operatorKey. operatorKey applies the pending operator to the left
 * operand, kept as a Real48 through toReal48 and fromReal48, and shownValue parses the text back,
 * so each result goes through the displayed, rounded text before it is used again. store and load
 * move the display state as one 25-byte record, and CalculatorDialog::load rebuilds the buttons
 * around the loaded display.
 */
#include "accessories/calculator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/controls/button.h"
#include "framework/core/frame.h"
#include "framework/streams/object_stream.h"

namespace xot {

namespace {

constexpr uint8_t kCharBackspace = 8;
constexpr uint8_t kCharEscape = 27;
constexpr uint8_t kCharReturn = 13;
constexpr uint8_t kCharPlusMinus = 241;
// A stored exponent byte e scales the mantissa by 2^(e-129); the byte value 0 is kept for zero.
constexpr int kExponentBias = 129;
constexpr double kFractionScale = 549755813888.0;  // 2^39
// The low 39 bits: the fraction field, which also strips the sign bit from a reassembled value.
constexpr uint64_t kFractionMask = (uint64_t{1} << 39) - 1;

// '=' and Return fall to operatorKey's default case, so as a pending operator they compute nothing
// and the next entry simply replaces the value.
bool isPendingOp(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '=' || c == '%' ||
         c == static_cast<char>(kCharReturn);
}

// Digits with at most one point, 1 to 15 characters: what an entry or a result looks like.
bool isNumberText(const std::string& s) {
  // The sign is kept apart, so "-1" fails; "1.5" passes, while "1.2.3" and "" fail.
  if (s.empty() || s.size() > CalcDisplay::kMaxDigits) return false;
  int points = 0;
  for (char c : s) {
    if (c == '.') {
      ++points;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return points <= 1;
}

}  // namespace

// ---- The 6-byte real ----

Real48 toReal48(double value) {
  // Trace for 3.0: frexp gives m = 0.75 and exp2 = 2, so biased = 130 and fraction = 0.5 * 2^39 =
  // 2^38; fromReal48 then gives 1.5 * 2^1 = 3.
  Real48 r{};
  if (value == 0 || std::isnan(value)) return r;
  const bool negative = value < 0;
  int exp2 = 0;
  const double m = std::frexp(std::fabs(value), &exp2);  // m in [0.5, 1)
  int biased = exp2 - 1 + kExponentBias;
  auto fraction = static_cast<uint64_t>(std::llround((2 * m - 1) * kFractionScale));
  // Rounding m close to 1 can carry the fraction up to 2^39, which means a mantissa of 2; it
  // becomes 1 with the exponent raised by one.
  if (fraction > kFractionMask) {
    fraction = 0;
    ++biased;
  }
  // Values too small for the format become zero, and their sign is lost.
  if (biased <= 0) return r;  // below the smallest: zero
  // Overflow and infinity both become the largest magnitude, keeping the sign.
  if (biased > 255 || std::isinf(value)) {
    biased = 255;
    fraction = kFractionMask;
  }
  r[0] = static_cast<uint8_t>(biased);
  // Byte 1 gets fraction bits 0-7 and byte 5 gets bits 32-38, which leaves bit 7 of byte 5 free
  // for the sign.
  for (int i = 1; i <= 5; ++i) r[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  if (negative) r[5] |= 0x80;
  return r;
}

double fromReal48(const Real48& r) {
  if (r[0] == 0) return 0;
  uint64_t fraction = 0;
  // Bytes are taken from byte 5 down to byte 1, which undoes the least-significant-first layout.
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | r[i];
  fraction &= kFractionMask;
  const double m = 1 + static_cast<double>(fraction) / kFractionScale;
  // The implicit leading 1 is added back: exponent byte 129 with a zero fraction gives exactly 1.
  const double v = std::ldexp(m, r[0] - kExponentBias);
  return (r[5] & 0x80) ? -v : v;
}

// ---- CalcDisplay ----

CalcDisplay::CalcDisplay(const Rect& bounds) : View(bounds) {
  // Takes key presses and broadcasts; clear() sets up the first-entry state.
  options |= kOfSelectable;
  eventMask = kEvKeyDown | kEvBroadcast;
  clear();
}

Palette CalcDisplay::getPalette() const {
  return Palette("\x13", 1);
}

// Right-aligned, with the sign one column left of the digits and one blank column at the edge: for
// width 18 and "123", the sign goes at column 14 and the digits at 15-17.
void CalcDisplay::draw() {
  const uint8_t color = mapColor(1);
  const int w = size.x;
  const int len = static_cast<int>(number.size());
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', color, w);
  b.moveChar(w - len - 2, static_cast<uint8_t>(sign), color, 1);
  b.moveStr(w - len - 1, number, color);
  writeLine(0, 0, w, 1, b);
}

// Typed keys and button broadcasts go through the same calcKey; a button contributes the first
// character of its title, so the '\x1B' button acts as Escape.
void CalcDisplay::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEvKeyDown) {
    calcKey(event.keyDown.charCode());
    clearEvent(event);
  } else if (event.what == kEvBroadcast && event.message.command == kCmCalcButton) {
    auto* button = dynamic_cast<Button*>(static_cast<View*>(event.message.infoPtr));
    // Broadcasts not sent by a titled button are left uncleared.
    if (button == nullptr || button->title().empty()) return;
    calcKey(static_cast<uint8_t>(button->title()[0]));
    clearEvent(event);
  }
}

// pendingOp '=' means the first operator computes nothing and only records the shown value as the
// operand.
void CalcDisplay::clear() {
  status = kFirst;
  number = "0";
  sign = ' ';
  pendingOp = '=';
}

// kFirst means the display shows a result or a fresh zero, so the first key of an entry replaces
// it; in kValid, keys edit the text.
void CalcDisplay::beginEntry() {
  if (status == kFirst) {
    status = kValid;
    number = "0";
    sign = ' ';
  }
}

void CalcDisplay::showError() {
  status = kError;
  number = "Error";
  sign = ' ';
}

// Trace 1234.5: "%.10e" gives "1.2345000000e+03", exp10 = 3, the digits are padded to 14 and split
// as "1234" and "5000000000", and the trailing zeros go, leaving "1234.5". 0.125 takes the "%.10f"
// branch: "0.1250000000" becomes "0.125".
std::string CalcDisplay::formatValue(double x, char& sign) {
  sign = ' ';
  // NaN and infinity give empty text, which showValue turns into Error.
  if (!std::isfinite(x)) return {};
  char text[400];
  // Eleven significant digits first; values below 1 are rounded at the tenth decimal.
  std::snprintf(text, sizeof text, "%.10e", x);
  const char* e = std::strchr(text, 'e');
  const int exp10 = e ? std::atoi(e + 1) : 0;
  std::string fixed;
  if (exp10 < 0) {
    std::snprintf(text, sizeof text, "%.10f", x);
    fixed = text;
  } else {
    std::string digits;
    for (const char* p = text; p != e; ++p)
      if (*p >= '0' && *p <= '9') digits += *p;
    while (static_cast<int>(digits.size()) < exp10 + 11) digits += '0';
    fixed = (x < 0 ? "-" : "") + digits.substr(0, exp10 + 1) + "." + digits.substr(exp10 + 1, 10);
  }
  if (!fixed.empty() && fixed[0] == '-') {
    fixed.erase(0, 1);
    sign = '-';
  }
  // The text is exp10 + 12 characters long, so this rejects exp10 >= 15, which means magnitudes of
  // 10^15 and above.
  if (fixed.size() > 26) return {};
  while (fixed.back() == '0') fixed.pop_back();
  if (fixed.back() == '.') fixed.pop_back();
  // "-0.0000000000" (a tiny negative) reads as zero: no minus before it.
  if (fixed == "0") sign = ' ';
  // A long fraction is cut, not rounded, at 15 characters.
  return fixed.substr(0, kMaxDigits);
}

void CalcDisplay::showValue(double x) {
  char s = ' ';
  std::string text = formatValue(x, s);
  if (text.empty()) {
    showError();
    return;
  }
  number = text;
  sign = s;
}

// A text that was never a number, such as a lone point from a loaded record, counts as 0, and so
// does Error.
double CalcDisplay::shownValue() const {
  if (status == kError || !isNumberText(number)) return 0;
  if (number == ".") return 0;
  double v = 0;
  std::from_chars(number.data(), number.data() + number.size(), v);
  return sign == '-' ? -v : v;
}

// The pending operator runs only after a typed entry; two operators in a row just replace the
// pending one.
void CalcDisplay::operatorKey(char k) {
  if (status == kValid) {
    status = kFirst;
    double r = shownValue();
    const double left = fromReal48(operand);
    // Percent scales the entry by the pending operator: 200 + 10 % gives r = 20 and so 220; 50 *
    // 10 % gives r = 0.1 and so 5.
    if (k == '%') {
      if (pendingOp == '+' || pendingOp == '-') {
        r = left * r / 100;
      } else if (pendingOp == '*' || pendingOp == '/') {
        r = r / 100;
      }
    }
    switch (pendingOp) {
      case '+':
        showValue(left + r);
        break;
      case '-':
        showValue(left - r);
        break;
      case '*':
        showValue(left * r);
        break;
      case '/':
        // Dividing by zero shows Error, and the operand below then becomes 0, because shownValue
        // returns 0 in that state.
        if (r == 0) {
          showError();
        } else {
          showValue(left / r);
        }
        break;
      default:
        break;
    }
  }
  pendingOp = k;
  // The left operand comes from the shown text, so a result is rounded to 11 significant digits
  // and then to 39 fraction bits before the next step.
  operand = toReal48(shownValue());
}

void CalcDisplay::calcKey(uint8_t key) {
  // Letters are folded to upper case, so 'c' clears as well.
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  // In Error only C works; any other key becomes a space, which matches no branch but still
  // redraws.
  if (status == kError && key != 'C') key = ' ';
  if (key >= '0' && key <= '9') {
    beginEntry();
    // A lone leading zero is replaced, while "0." is kept and extended.
    if (number == "0") number.clear();
    if (number.size() < kMaxDigits) number += static_cast<char>(key);
  } else if (key == '.') {
    beginEntry();
    if (number.find('.') == std::string::npos && number.size() < kMaxDigits) number += '.';
  } else if (key == kCharBackspace || key == kCharEscape) {
    beginEntry();
    if (number.size() <= 1) {
      number = "0";
    } else {
      number.pop_back();
    }
  } else if (key == '_' || key == kCharPlusMinus) {
    // The sign flips without beginEntry, so it negates a shown result in place and leaves the
    // status unchanged.
    sign = sign == '-' ? ' ' : '-';
  } else if (isPendingOp(static_cast<char>(key))) {
    operatorKey(static_cast<char>(key));
  } else if (key == 'C') {
    clear();
  }
  // Redraws after every key, ignored ones included.
  drawView();
}

void CalcDisplay::store(ObjectStream& s) const {
  View::store(s);
  // Record layout: byte 0 status, byte 1 length, bytes 2-16 the text, byte 17 sign, byte 18
  // pending operator, bytes 19-24 the operand: 25 bytes in all.
  uint8_t rec[kRecordSize] = {};
  rec[0] = status;
  const size_t len = std::min(number.size(), kMaxDigits);
  rec[1] = static_cast<uint8_t>(len);
  std::memcpy(rec + 2, number.data(), len);
  rec[17] = static_cast<uint8_t>(sign);
  rec[18] = static_cast<uint8_t>(pendingOp);
  std::memcpy(rec + 19, operand.data(), operand.size());
  s.write(rec, sizeof rec);
}

void CalcDisplay::load(ObjectStream& s) {
  View::load(s);
  uint8_t rec[kRecordSize] = {};
  s.read(rec, sizeof rec);
  status = rec[0];
  const size_t len = rec[1];
  // The length is clamped so the copy never reads past the 15-byte text field.
  number.assign(reinterpret_cast<const char*>(rec + 2), std::min(len, kMaxDigits));
  sign = static_cast<char>(rec[17]);
  pendingOp = static_cast<char>(rec[18]);
  std::memcpy(operand.data(), rec + 19, operand.size());
  // The record comes from a file: a state that typing could never reach is not resumed.
  const bool sane = len <= kMaxDigits && (sign == ' ' || sign == '-') && isPendingOp(pendingOp) &&
                    ((status == kError && number == "Error") ||
                     ((status == kFirst || status == kValid) && isNumberText(number)));
  // clear() leaves the operand alone, so it is zeroed here as well.
  if (!sane) {
    clear();
    operand = Real48{};
  }
}

// ---- CalculatorDialog ----

const char CalculatorDialog::kButtonChars[kButtons] = {'C', '\x1B', '%', '\xF1', '7', '8', '9',
                                                       '/', '4',    '5', '6',    '*', '1', '2',
                                                       '3', '-',    '0', '.',    '=', '+'};

CalculatorDialog::CalculatorDialog() : Dialog(Rect(5, 3, 29, 18), "Calculator") {
  options |= kOfFirstClick;
  insertButtons();
  insert(std::make_unique<CalcDisplay>(Rect(3, 2, 21, 3)));
}

void CalculatorDialog::insertButtons() {
  for (int i = 0; i < kButtons; ++i) {
    // Four columns five wide and rows two apart: i = 6 ('9') lands at x = 12, y = 6.
    const int x = (i % 4) * 5 + 2;
    const int y = (i / 4) * 2 + 4;
    auto b = std::make_unique<Button>(Rect(x, y, x + 5, y + 2), std::string(1, kButtonChars[i]),
                                      kCmCalcButton, kBfBroadcast);
    // The buttons never take focus, so the keyboard stays with the display.
    b->options &= static_cast<uint16_t>(~kOfSelectable);
    // Behind the display and in front of the frame, as the constructor leaves them.
    insertBefore(std::move(b), frame);
  }
}

void CalculatorDialog::load(ObjectStream& s) {
  Dialog::load(s);
  // On a failed read nothing is rebuilt.
  if (!s.ok()) return;
  // Buttons have no stream record of their own: they come back as plain views, so they are
  // rebuilt here. Everything but the frame and the display is one of them.
  CalcDisplay* display = nullptr;
  // Views are only collected during the walk and destroyed after it, so the walk never follows a
  // link from a destroyed view.
  std::vector<View*> stale;
  for (View* p = first(); p != nullptr; p = p->nextView()) {
    if (auto* d = dynamic_cast<CalcDisplay*>(p)) {
      display = d;
    } else if (p != frame) {
      stale.push_back(p);
    }
  }
  if (display == nullptr) {
    // Without a display the dialog cannot work, so the load is marked as failed.
    s.setError(StreamError::badReference);
    return;
  }
  for (View* p : stale) View::destroy(p);
  insertButtons();
  // Gives the display the focus, so keys reach calcKey.
  display->select();
}

void registerCalcTypes() {
  // The factories build empty objects from a StreamTag; their load then fills them from the
  // stream.
  registerType(kStreamCalcDisplay, [] { return std::make_unique<CalcDisplay>(StreamTag{}); });
  registerType(kStreamCalculatorDialog,
               [] { return std::make_unique<CalculatorDialog>(StreamTag{}); });
}

}  // namespace xot
