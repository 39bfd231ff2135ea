#pragma once
// The ASCII chart: a 32 x 8 grid of all 256 characters with a cursor on the selected one,
// and an information line under it. The grid announces the selection by a broadcast through
// the window, so neither view refers to the other.

#include <cstdint>
#include <string>

#include "framework/core/window.h"

namespace xot {

constexpr uint16_t kStreamAsciiGrid = 10030;
constexpr uint16_t kStreamAsciiInfoLine = 10031;
constexpr uint16_t kStreamAsciiChartWindow = 10032;

// Broadcast: the chart's selected character changed; message.infoLong holds its code.
constexpr uint16_t kCmAsciiCharSelected = 910;

class AsciiGrid : public View {
 public:
  static constexpr int kColumns = 32;
  static constexpr int kLines = 8;

  explicit AsciiGrid(const Rect& bounds) : View(bounds) {}
  explicit AsciiGrid(StreamTag tag) : View(tag) {}

  void draw() override;
  void handleEvent(Event& event) override;
  uint16_t streamType() const override { return kStreamAsciiGrid; }
  void load(ObjectStream& s) override;  // the view's record, the cursor kept on the grid

  int selectedCode() const { return cursor.y * kColumns + cursor.x; }

 private:
  void announce();
};

class AsciiInfoLine : public View {
 public:
  explicit AsciiInfoLine(const Rect& bounds) : View(bounds) {}
  explicit AsciiInfoLine(StreamTag tag) : View(tag) {}

  void draw() override;
  void handleEvent(Event& event) override;
  uint16_t streamType() const override { return kStreamAsciiInfoLine; }
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  // "  Char: c Decimal: ddd Hex: hh  ", always 32 characters.
  static std::string describe(int code);

  int32_t charCode = 0;
};

class AsciiChartWindow : public Window {
 public:
  AsciiChartWindow();
  explicit AsciiChartWindow(StreamTag tag) : Window(tag) {}
  uint16_t streamType() const override { return kStreamAsciiChartWindow; }
};

void registerAsciiTypes();

}  // namespace xot
