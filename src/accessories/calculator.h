#pragma once
// The four-function chain calculator: CalcDisplay holds the whole state and interprets
// every key; CalculatorDialog holds the display and twenty buttons that broadcast their
// character to it. The left operand is kept in the 6-byte floating-point format of the
// desktop file's calculator record.

#include <array>
#include <cstdint>
#include <string>

#include "framework/dialogs/dialog.h"

namespace xot {

constexpr uint16_t kStreamCalcDisplay = 10040;
constexpr uint16_t kStreamCalculatorDialog = 10041;

// Broadcast from a calculator button to its dialog; message.infoPtr is the button.
constexpr uint16_t kCmCalcButton = 100;

// 48-bit floating point: byte 0 the exponent biased by 129 (0 means zero), bytes 1-5 a
// 39-bit fraction least significant first, the sign in the top bit of byte 5.
using Real48 = std::array<uint8_t, 6>;
Real48 toReal48(double value);  // rounds to 39 fraction bits; saturates at the largest
double fromReal48(const Real48& r);

class CalcDisplay : public View {
 public:
  enum Status : uint8_t { kFirst = 0, kValid = 1, kError = 2 };
  static constexpr size_t kMaxDigits = 15;
  static constexpr size_t kRecordSize = 25;

  explicit CalcDisplay(const Rect& bounds);
  explicit CalcDisplay(StreamTag tag) : View(tag) {}

  void draw() override;
  Palette getPalette() const override;
  void handleEvent(Event& event) override;

  uint16_t streamType() const override { return kStreamCalcDisplay; }
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  void clear();
  void calcKey(uint8_t key);

  // The text x is shown as: fixed point rounded to 11 significant digits, trailing zeros
  // dropped; empty when the magnitude is 10^15 or more. sign gets ' ' or '-'.
  static std::string formatValue(double x, char& sign);
  double shownValue() const;

  uint8_t status = kFirst;
  std::string number = "0";
  char sign = ' ';
  char pendingOp = '=';
  Real48 operand{};

 private:
  void beginEntry();
  void operatorKey(char k);
  void showValue(double x);
  void showError();
};

class CalculatorDialog : public Dialog {
 public:
  CalculatorDialog();
  explicit CalculatorDialog(StreamTag tag) : Dialog(tag) {}
  uint16_t streamType() const override { return kStreamCalculatorDialog; }
  void load(ObjectStream& s) override;

  static constexpr int kButtons = 20;
  static const char kButtonChars[kButtons];

 private:
  void insertButtons();
};

void registerCalcTypes();

}  // namespace xot
