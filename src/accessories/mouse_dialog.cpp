/*
 * Builds the mouse options dialog and its test line. The scroll bar edits
 * InputTranslator::doubleDelay live: each change broadcast from the bar is written straight into
 * it, so the DoubleClickTester can be double-clicked at the new speed. The constructor keeps the
 * opening value, and a Cancel command writes it back.
 */
#include "accessories/mouse_dialog.h"

#include "framework/controls/button.h"
#include "framework/controls/cluster.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/input_translator.h"

namespace xot {

// ---- DoubleClickTester ----

DoubleClickTester::DoubleClickTester(const Rect& bounds, std::string text)
    : StaticText(bounds, std::move(text)) {}

Palette DoubleClickTester::getPalette() const {
  return Palette("\x07\x08", 2);
}

void DoubleClickTester::draw() {
  // The colour depends only on highlighted, which each double click toggles.
  const uint8_t color = mapColor(highlighted ? 2 : 1);
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', color, size.x);
  b.moveStr(0, text_, color);
  writeLine(0, 0, size.x, 1, b);
}

void DoubleClickTester::handleEvent(Event& event) {
  StaticText::handleEvent(event);
  if (event.what != kEvMouseDown) return;
  if (event.mouse.eventFlags & kMeDoubleClick) {
    highlighted = !highlighted;
    drawView();
  }
  // Every press on the line is consumed, single or double.
  clearEvent(event);
}

// ---- MouseOptionsDialog ----

MouseOptionsDialog::MouseOptionsDialog() : Dialog(Rect(0, 0, 34, 12), "Mouse options") {
  options |= kOfCentered;
  // Taken before the scroll bar exists: setting its value may already move the interval
  // into the bar's range, and Cancel must give back the one in force when we opened.
  const int opening = InputTranslator::doubleDelay;

  auto bar = std::make_unique<ScrollBar>(Rect(3, 4, 30, 5));
  bar->setParams(kMinInterval, kMinInterval, kMaxInterval, 20, 1);
  bar->options |= kOfSelectable;
  speedBar = insert(std::move(bar));
  speedBar->setValue(InputTranslator::doubleDelay);

  insert(std::make_unique<Label>(Rect(2, 2, 21, 3), "~M~ouse double click", speedBar));
  insert(std::make_unique<DoubleClickTester>(Rect(3, 3, 30, 4), "Fast       Medium      Slow"));
  insert(std::make_unique<CheckBoxes>(Rect(3, 6, 30, 7),
                                      std::vector<std::string>{"~R~everse mouse buttons"}));
  insert(std::make_unique<Button>(Rect(9, 9, 19, 11), "O~K~", kCmOk, kBfDefault));
  insert(std::make_unique<Button>(Rect(21, 9, 31, 11), "Cancel", kCmCancel, kBfNormal));

  savedInterval = static_cast<uint16_t>(opening);
  // Puts back the opening value in case setting the bar changed it, so the delay changes only when
  // the user moves the bar.
  InputTranslator::doubleDelay = opening;
  speedBar->select();
}

void MouseOptionsDialog::handleEvent(Event& event) {
  // Restored before the dialog's own handling of Cancel runs.
  if (event.what == kEvCommand && event.message.command == kCmCancel)
    InputTranslator::doubleDelay = savedInterval;
  Dialog::handleEvent(event);
  // Only change broadcasts from this dialog's own bar are taken.
  if (event.what == kEvBroadcast && event.message.command == kCmScrollBarChanged &&
      event.message.infoPtr == speedBar) {
    InputTranslator::doubleDelay = speedBar->value;
    clearEvent(event);
  }
}

}  // namespace xot
