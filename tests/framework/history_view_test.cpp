/*
 * Drives a dialog holding an input line, a history button bound to list 10, and a default OK
 * button. The tests check that picking from the pop-up list fills the line, that the viewer reads
 * the list newest first, and that the line's text is recorded when the dialog ends. SetUp enables
 * every command and seeds list 10 so that it reads third, second, first, with an entry for id 11
 * mixed in that must not appear. Follow-up events are queued on the test root for the modal pieces
 * to consume.
 */
#include "framework/controls/history_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/history.h"
#include "framework/controls/input_line.h"
#include "framework/dialogs/dialog.h"
#include "framework/test_screen.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::commandEvent;
using test::keyEvent;
using test::mouseEvent;

class HistoryViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandSet all;
    all.enableAll();
    View::setCommands(all);
    clearHistory();
    historyAdd(10, "first");
    historyAdd(10, "second");
    historyAdd(11, "elsewhere");
    historyAdd(10, "third");
    auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 14), "Find");
    input = d->insert(std::make_unique<InputLine>(Rect(3, 3, 32, 4), 80));
    // The button covers columns 32 to 34 of row 3, so the mouse-down at (33, 3) in the cases lands
    // on it.
    button = d->insert(std::make_unique<HistoryButton>(Rect(32, 3, 35, 4), input, 10));
    d->insert(std::make_unique<Button>(Rect(14, 10, 24, 12), "O~K~", kCmOk, kBfDefault));
    dialog = root.insert(std::move(d));
    // The line is given the focus so that the opening Down key reaches the line and its history
    // button.
    input->select();
  }
  void TearDown() override { clearHistory(); }

  test::TestRoot root{80, 25};
  Dialog* dialog = nullptr;
  InputLine* input = nullptr;
  HistoryButton* button = nullptr;
};

TEST_F(HistoryViewTest, ChoosingFromTheListFillsTheLine) {
  const struct {
    const char* name;
    Event open;
    std::vector<Event> then;
    std::string text;
  } cases[] = {
      {"down arrow, enter", keyEvent(kKeyDown), {keyEvent(kKeyEnter)}, "third"},
      {"down arrow, down, enter",
       keyEvent(kKeyDown),
       {keyEvent(kKeyDown), keyEvent(kKeyEnter)},
       "second"},
      {"click, double click",
       mouseEvent(kEvMouseDown, 33, 3),
       {mouseEvent(kEvMouseDown, 10, 5, 1, kMeDoubleClick)},
       "first"},
      {"escape keeps the text",
       keyEvent(kKeyDown),
       {keyEvent(kKeyDown), keyEvent(kKeyEsc)},
       "typed"},
      {"click outside keeps the text",
       keyEvent(kKeyDown),
       {mouseEvent(kEvMouseDown, 70, 20)},
       "typed"},
  };
  for (const auto& c : cases) {
    input->setText("typed");
    root.exhausted = false;
    // The queued events feed the modal history list. The checks that follow require the list to
    // close using exactly these events, neither running short nor leaving any behind.
    root.queue.assign(c.then.begin(), c.then.end());
    Event e = c.open;
    root.handleEvent(e);
    EXPECT_FALSE(root.exhausted) << c.name;
    EXPECT_TRUE(root.queue.empty()) << c.name;
    EXPECT_EQ(input->text(), c.text) << c.name;
  }
}

TEST_F(HistoryViewTest, ListShowsMostRecentFirst) {
  // With no linked line, the viewer still reads list 10 directly. The second argument of getText
  // caps the length, so "first" cut to 3 gives "fir".
  HistoryViewer viewer(Rect(0, 0, 10, 3), nullptr, 10);
  EXPECT_EQ(viewer.range(), 3);
  EXPECT_EQ(viewer.getText(0, 10), "third");
  EXPECT_EQ(viewer.getText(1, 10), "second");
  EXPECT_EQ(viewer.getText(2, 3), "fir");
}

TEST_F(HistoryViewTest, TextIsRecordedWhenTheDialogClosesWithAnythingButCancel) {
  const struct {
    Event close;
    bool recorded;
  } cases[] = {{keyEvent(kKeyEnter), true},
               {commandEvent(kCmYes), true},
               {keyEvent(kKeyEsc), false},
               {commandEvent(kCmClose), false}};
  int n = 0;
  for (const auto& c : cases) {
    // A new text each round means an earlier record cannot satisfy the check by accident.
    std::string text = "new text " + std::to_string(n++);
    input->setText(text);
    root.queue = {c.close};
    // Enter presses the default OK button and kCmYes also ends the dialog, and both record the
    // text. Esc and kCmClose end it as a cancel, and neither records.
    root.execView(dialog);
    EXPECT_EQ(historyStr(10, 0) == text, c.recorded) << text;
  }
}

}  // namespace
}  // namespace xot
