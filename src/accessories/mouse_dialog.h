#pragma once
// The mouse options dialog: the double-click interval on a scroll bar (in force at once, so
// it can be tried on the tester line above it; Cancel puts the old one back) and the
// reverse-buttons check box, whose word is the dialog's data.

#include <cstdint>
#include <string>

#include "framework/controls/static_text.h"
#include "framework/dialogs/dialog.h"

namespace xot {

class ScrollBar;

// A line of text that changes colour at every double click on it.
class DoubleClickTester : public StaticText {
 public:
  DoubleClickTester(const Rect& bounds, std::string text);
  void draw() override;
  Palette getPalette() const override;
  void handleEvent(Event& event) override;

  bool highlighted = false;
};

class MouseOptionsDialog : public Dialog {
 public:
  static constexpr int kMinInterval = 1;
  static constexpr int kMaxInterval = 20;

  MouseOptionsDialog();
  void handleEvent(Event& event) override;

  ScrollBar* speedBar = nullptr;
  uint16_t savedInterval = 0;
};

}  // namespace xot
