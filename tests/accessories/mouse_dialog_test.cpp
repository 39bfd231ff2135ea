// The mouse options dialog: the interval follows the scroll bar at once and comes back on
// every kind of cancel; the check box is the dialog's data; the tester toggles on the
// double clicks the input layer reports with the interval in force.

#include "accessories/mouse_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/cluster.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/input_translator.h"
#include "framework/test_screen.h"
#include "system/input.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::TestRoot;

// doubleDelay and mouseReverse are static settings that the dialog changes directly. Resetting
// them both before and after each test keeps the tests from seeing one another's values.
class MouseDialogTest : public ::testing::Test {
 public:
  MouseDialogTest() : root(80, 25) {
    InputTranslator::doubleDelay = 8;
    InputTranslator::mouseReverse = false;
  }
  ~MouseDialogTest() override {
    InputTranslator::doubleDelay = 8;
    InputTranslator::mouseReverse = false;
  }
  // Collects g's subviews of type T in forEach order. Layout relies on that order to find OK
  // before Cancel.
  template <class T>
  static std::vector<T*> all(Group* g) {
    std::vector<T*> list;
    g->forEach([&](View* p) {
      if (auto* t = dynamic_cast<T*>(p)) list.push_back(t);
    });
    return list;
  }
  // What the application does: load the flag, run modally, store the flag back unless
  // cancelled.
  uint16_t run(std::unique_ptr<MouseOptionsDialog> d, uint16_t& record, std::deque<Event> input) {
    // execView consumes this queue. The tests then check that root.exhausted is false, meaning the
    // dialog ended before the input ran out.
    root.queue = std::move(input);
    d->setData(&record);
    const uint16_t result = root.execView(d.get());
    // Data is copied out only when the result is not a cancel, so a cancelled run leaves the
    // caller's record as it was.
    if (result != kCmCancel) d->getData(&record);
    View::destroy(std::move(d));
    return result;
  }

  TestRoot root;
};

TEST_F(MouseDialogTest, Layout) {
  auto* d = root.insert(std::make_unique<MouseOptionsDialog>());
  // The 34 by 12 dialog sits in the middle of the 80 by 25 root: (80 - 34) / 2 = 23 and (25 - 12)
  // / 2 = 6.
  EXPECT_EQ(d->getBounds(), Rect(23, 6, 57, 18));
  EXPECT_EQ(d->title, "Mouse options");
  ASSERT_NE(d->speedBar, nullptr);
  EXPECT_EQ(d->speedBar->getBounds(), Rect(3, 4, 30, 5));
  EXPECT_EQ(d->current(), d->speedBar);
  EXPECT_EQ(d->speedBar->minVal, 1);
  EXPECT_EQ(d->speedBar->maxVal, 20);
  // The page step equals the whole range, so one page move reaches an end of the bar.
  EXPECT_EQ(d->speedBar->pgStep, 20);
  EXPECT_EQ(d->speedBar->arStep, 1);
  auto labels = all<Label>(d);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->getBounds(), Rect(2, 2, 21, 3));
  EXPECT_EQ(labels[0]->getText(), "~M~ouse double click");
  EXPECT_EQ(labels[0]->link(), d->speedBar);
  auto testers = all<DoubleClickTester>(d);
  ASSERT_EQ(testers.size(), 1u);
  EXPECT_EQ(testers[0]->getBounds(), Rect(3, 3, 30, 4));
  auto boxes = all<CheckBoxes>(d);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->getBounds(), Rect(3, 6, 30, 7));
  auto buttons = all<Button>(d);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->title(), "O~K~");
  EXPECT_EQ(buttons[0]->getBounds(), Rect(9, 9, 19, 11));
  EXPECT_EQ(buttons[0]->command(), kCmOk);
  EXPECT_TRUE(buttons[0]->flags() & kBfDefault);
  EXPECT_EQ(buttons[1]->title(), "Cancel");
  EXPECT_EQ(buttons[1]->getBounds(), Rect(21, 9, 31, 11));
  EXPECT_EQ(buttons[1]->command(), kCmCancel);
  // The record is one 16-bit value holding the check box.
  EXPECT_EQ(d->dataSize(), 2u);
}

// The bar shows the interval clamped to 1..20 (30 shows 20, 0 shows 1). savedInterval keeps the
// raw value, and doubleDelay is untouched until the bar moves.
TEST_F(MouseDialogTest, OpensAtTheIntervalInForce) {
  const struct {
    int interval;
    int bar;
  } cases[] = {{8, 8}, {1, 1}, {20, 20}, {30, 20}, {0, 1}};
  for (const auto& c : cases) {
    InputTranslator::doubleDelay = c.interval;
    MouseOptionsDialog d;
    EXPECT_EQ(d.speedBar->value, c.bar) << c.interval;
    EXPECT_EQ(d.savedInterval, c.interval);
    EXPECT_EQ(InputTranslator::doubleDelay, c.interval);  // nothing moved yet
  }
}

// Each run starts at interval 8. Two Right presses give 10; Left then Enter gives 7, since Enter
// triggers the default OK button. Escape, Cancel and the close box all return kCmCancel and put 8
// back. Tab moves to the check box, and space toggles it.
TEST_F(MouseDialogTest, TheIntervalFollowsTheBarAndCancelGivesItBack) {
  auto cmd = [](uint16_t c) { return test::commandEvent(c); };
  auto key = [](uint16_t k) { return test::keyEvent(k); };
  const struct {
    const char* name;
    uint16_t startRecord;
    std::deque<Event> input;
    uint16_t result;
    int interval;
    uint16_t record;
  } cases[] = {
      {"ok", 0, {key(kKeyRight), key(kKeyRight), cmd(kCmOk)}, kCmOk, 10, 0},
      {"enter", 0, {key(kKeyLeft), key(kKeyEnter)}, kCmOk, 7, 0},
      {"escape", 0, {key(kKeyRight), key(kKeyEsc)}, kCmCancel, 8, 0},
      {"cancel", 0, {key(kKeyRight), cmd(kCmCancel)}, kCmCancel, 8, 0},
      {"close box", 0, {key(kKeyRight), cmd(kCmClose)}, kCmCancel, 8, 0},
      {"box checked", 0, {key(kKeyTab), key(' '), cmd(kCmOk)}, kCmOk, 8, 1},
      {"box unchecked", 1, {key(kKeyTab), key(' '), cmd(kCmOk)}, kCmOk, 8, 0},
      {"box discarded", 0, {key(kKeyTab), key(' '), key(kKeyEsc)}, kCmCancel, 8, 0},
      {"kept checked", 1, {cmd(kCmOk)}, kCmOk, 8, 1},
      {"to the end", 0, {key(kKeyCtrlRight), cmd(kCmOk)}, kCmOk, 20, 0},
  };
  for (const auto& c : cases) {
    InputTranslator::doubleDelay = 8;
    uint16_t record = c.startRecord;
    EXPECT_EQ(run(std::make_unique<MouseOptionsDialog>(), record, c.input), c.result) << c.name;
    EXPECT_FALSE(root.exhausted) << c.name;
    EXPECT_EQ(InputTranslator::doubleDelay, c.interval) << c.name;
    EXPECT_EQ(record, c.record) << c.name;
  }
}

TEST_F(MouseDialogTest, TheRecordLoadsTheCheckBox) {
  for (uint16_t record : {0, 1}) {
    MouseOptionsDialog d;
    d.setData(&record);
    // setData fills the check box from the record.
    EXPECT_EQ(all<CheckBoxes>(&d)[0]->value, record);
  }
}

// Clicks on the tester through the input layer, so the interval in force judges them.
class TesterTest : public MouseDialogTest {
 public:
  // The dialog is inserted into the root, so the tester has screen coordinates for the clicks and
  // rows below.
  TesterTest() {
    dialog = root.insert(std::make_unique<MouseOptionsDialog>());
    tester = all<DoubleClickTester>(dialog)[0];
  }
  // A press and release on the tester's cell 5 at each time (milliseconds).
  void clickAt(const std::vector<int64_t>& times) {
    const Point p = tester->makeGlobal({5, 0});
    for (int64_t t : times) {
      std::deque<Event> out;
      InputEvent in;
      in.kind = InputKind::Mouse;
      in.x = p.x;
      in.y = p.y;
      in.action = MouseAction::Press;
      in.buttons = kButtonLeft;
      // The release comes 1 ms after the press. Because one translator serves the whole fixture,
      // its memory of the previous click carries from call to call.
      translator.translate(in, t, out);
      in.action = MouseAction::Release;
      in.buttons = 0;
      translator.translate(in, t + 1, out);
      for (Event& e : out) root.handleEvent(e);
    }
  }
  std::string testerRow() const {
    const Point p = tester->makeGlobal({0, 0});
    // 27 columns is the tester's full width (3..30).
    return root.row(p.y).substr(p.x, 27);
  }
  uint8_t testerAttr() const {
    const Point p = tester->makeGlobal({0, 0});
    // Column 26 is the tester's last cell, the end of the word "Slow".
    return root.attr(p.x + 26, p.y);
  }

  MouseOptionsDialog* dialog;
  DoubleClickTester* tester;
  InputTranslator translator;
};

TEST_F(TesterTest, DrawsTheScaleInTheLabelColours) {
  root.redraw();
  EXPECT_EQ(testerRow(), "Fast       Medium      Slow");
  EXPECT_EQ(testerAttr(), 38);  // "Label normal" of the gray dialog set
  tester->highlighted = true;
  tester->drawView();
  EXPECT_EQ(testerAttr(), 39);  // "Label selected"
}

// By the 1.1 s noted for 20 ticks, a tick is about 55 ms. So 8 ticks allow about 440 ms: a 100 ms
// gap counts as a double click and a 1000 ms gap does not. One tick accepts 30 ms but not 100 ms.
TEST_F(TesterTest, DoubleClicksAreJudgedWithTheBarsInterval) {
  const struct {
    int bar;
    std::vector<int64_t> times;
    bool highlighted;
  } cases[] = {
      {8, {0}, false},                 // a single click changes nothing
      {8, {0, 100}, true},             // two quick clicks toggle
      {8, {0, 100, 200}, true},        // a third starts over
      {8, {0, 100, 200, 300}, false},  // four toggle back
      {8, {0, 1000}, false},           // too slow at 8 ticks
      {20, {0, 1000}, true},           // slow enough at 20 ticks (1.1 s)
      {1, {0, 100}, false},            // 1 tick: only very quick ones
      {1, {0, 30}, true},
  };
  int64_t base = 0;
  for (const auto& c : cases) {
    tester->highlighted = false;
    tester->drawView();
    // Moving the bar changes the interval at once, with no OK needed.
    dialog->speedBar->setValue(c.bar);
    EXPECT_EQ(InputTranslator::doubleDelay, c.bar);
    std::vector<int64_t> times;
    // 10 seconds between cases keeps a click from one case from pairing with a click of the next.
    base += 10000;  // well apart from the case before
    for (int64_t t : c.times) times.push_back(base + t);
    clickAt(times);
    EXPECT_EQ(tester->highlighted, c.highlighted) << c.bar << " with " << c.times.size();
    EXPECT_EQ(testerAttr(), c.highlighted ? 39 : 38);
  }
}

}  // namespace
}  // namespace xot
