/*
 * Tests the dialog controls: input lines, check boxes, radio buttons, labels, buttons, modal
 * dialogs, dialog palettes and static text layout. Events either go through the TestRoot with
 * send(), as the event loop would deliver them, or straight to one control's handleEvent. A button
 * press puts its command into root.queue, and takeCommand reads it back from there. FindDialog
 * builds one shared dialog placed at the root's origin, so control bounds double as screen
 * coordinates in clicks and row checks. Because the command set is global, every test starts with
 * all commands enabled.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/cluster.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/static_text.h"
#include "framework/dialogs/dialog.h"
#include "framework/test_screen.h"
#include "system/input.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::commandEvent;
using test::keyEvent;
using test::mouseEvent;
using test::TestRoot;

// The Find dialog's controls, in insertion order.
struct FindDialog {
  // The order of insertion is the focus order, and the label is linked to the input line.
  // Selecting the input at the end gives it the focus, which the typing tests rely on.
  explicit FindDialog(TestRoot& root) {
    auto d = std::make_unique<Dialog>(Rect(0, 0, 38, 12), "Find");
    input = d->insert(std::make_unique<InputLine>(Rect(3, 3, 32, 4), 80));
    label = d->insert(std::make_unique<Label>(Rect(2, 2, 15, 3), "~T~ext To Find", input));
    boxes = d->insert(std::make_unique<CheckBoxes>(
        Rect(3, 5, 35, 7), std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}));
    ok = d->insert(std::make_unique<Button>(Rect(14, 9, 24, 11), "O~K~", kCmOk, kBfDefault));
    cancel =
        d->insert(std::make_unique<Button>(Rect(26, 9, 36, 11), "Cancel", kCmCancel, kBfNormal));
    dialog = root.insert(std::move(d));
    input->select();
  }
  Dialog* dialog;
  InputLine* input;
  Label* label;
  CheckBoxes* boxes;
  Button* ok;
  Button* cancel;
};

class ControlTest : public ::testing::Test {
 protected:
  // View::setCommands sets the command set for every view. TearDown enables everything again so
  // that a command disabled in one test does not carry into the next.
  void SetUp() override {
    CommandSet all;
    all.enableAll();
    View::setCommands(all);
  }
  void TearDown() override { SetUp(); }
  // Sends e through the root as the event loop would; returns what is left of it.
  Event send(Event e) {
    root.handleEvent(e);
    return e;
  }
  // The command the last press put into the queue, 0 for none.
  uint16_t takeCommand() {
    // Takes the first command event out of the queue and leaves any others in place, so the next
    // call finds the one after it.
    for (auto it = root.queue.begin(); it != root.queue.end(); ++it)
      if (it->what == kEvCommand) {
        uint16_t c = it->message.command;
        root.queue.erase(it);
        return c;
      }
    return 0;
  }
  TestRoot root{80, 25};
};

TEST_F(ControlTest, FindRecordLayoutAndRoundTrip) {
  FindDialog f(root);
  // The record size is 1 + 80 bytes for the input line, whose maximum length is 80, plus the check
  // boxes' 2-byte value, for 83 in all.
  ASSERT_EQ(f.dialog->dataSize(), 83u);  // length byte + 80 characters, then the word
  std::array<uint8_t, 83> in{};
  in[0] = 5;
  std::copy_n("hello", 5, in.begin() + 1);
  // The value's low byte comes first, so 0x02 here reads back as a value of 2, the second box.
  in[81] = 0x02;  // whole words only
  in[82] = 0x00;
  f.dialog->setData(in.data());
  EXPECT_EQ(f.input->text(), "hello");
  EXPECT_EQ(f.boxes->value, 2);
  std::array<uint8_t, 83> out;
  out.fill(0xEE);
  f.dialog->getData(out.data());
  // The 0xEE fill proves that getData writes all 83 bytes.
  EXPECT_EQ(out, in);  // unused characters come back as zeros
}

TEST_F(ControlTest, InputLineDataIsCutToItsMaximum) {
  // The maximum length is 4 characters. setData takes only that many, whatever the length byte
  // says, and dataSize is 1 + 4.
  InputLine line(Rect(0, 0, 10, 1), 4);
  std::array<uint8_t, 6> rec = {200, 'a', 'b', 'c', 'd', 'e'};  // claims more than it holds
  line.setData(rec.data());
  EXPECT_EQ(line.text(), "abcd");
  EXPECT_EQ(line.dataSize(), 5u);
}

TEST_F(ControlTest, InputLineEditing) {
  constexpr uint8_t S = kShiftLeft;
  struct Key {
    uint16_t code;
    uint8_t shift = 0;
  };
  struct Case {
    const char* name;
    std::string start;
    std::vector<Key> keys;
    std::string text;
    int cursor;
    int selStart, selEnd;
  };
  // Every case begins with setText then select(). Focusing selects all the text, which is why the
  // first key typed replaces "old" and why a lone Backspace empties "abc". The cursor and
  // selection are byte positions. With a maximum of 10, "12345678" takes '9' and '0' and refuses
  // 'x'.
  const Case cases[] = {
      {"first key replaces the whole selection", "old", {{'n'}, {'e'}}, "ne", 2, 2, 2},
      {"home then type inserts", "abc", {{kKeyHome}, {'x'}}, "xabc", 1, 1, 1},
      {"left then backspace", "abc", {{kKeyLeft}, {kKeyBack}}, "ac", 1, 1, 1},
      {"home then del", "abc", {{kKeyHome}, {kKeyDel}}, "bc", 0, 0, 0},
      {"backspace on selection clears it", "abc", {{kKeyBack}}, "", 0, 0, 0},
      {"insert toggles overwrite", "abc", {{kKeyHome}, {kKeyIns}, {'x'}, {'y'}}, "xyc", 2, 2, 2},
      {"ctrl-y clears", "abc", {{kKeyHome}, {0x1519}}, "", 0, 0, 0},
      {"shift-left selects", "abcd", {{kKeyEnd}, {kKeyLeft, S}, {kKeyLeft, S}}, "abcd", 2, 2, 4},
      {"shift-home from the middle", "abcd", {{kKeyLeft}, {kKeyHome, S}}, "abcd", 0, 0, 3},
      {"typing replaces a shift selection",
       "abcd",
       {{kKeyHome}, {kKeyRight, S}, {'z'}},
       "zbcd",
       1,
       1,
       1},
      {"maximum length holds",
       "12345678",
       {{kKeyEnd}, {'9'}, {'0'}, {'x'}},
       "1234567890",
       10,
       10,
       10},
      {"control characters are not typed", "ab", {{kKeyEnd}, {0x0009}, {0x1C0A}}, "ab", 2, 2, 2},
      {"right stops at the end", "ab", {{kKeyEnd}, {kKeyRight}}, "ab", 2, 2, 2},
  };
  for (const Case& c : cases) {
    // Each case gets a new 8-cell line of at most 10 characters. It is destroyed at the end so no
    // state carries to the next case.
    auto* line = root.insert(std::make_unique<InputLine>(Rect(0, 0, 8, 1), 10));
    line->setText(c.start);
    line->select();
    for (const Key& k : c.keys) {
      Event e = keyEvent(k.code, k.shift);
      line->handleEvent(e);
    }
    EXPECT_EQ(line->text(), c.text) << c.name;
    EXPECT_EQ(line->cursorPos(), c.cursor) << c.name;
    EXPECT_EQ(line->selStart(), c.selStart) << c.name;
    EXPECT_EQ(line->selEnd(), c.selEnd) << c.name;
    View::destroy(line);
  }
}

TEST_F(ControlTest, InputLineScrollsWithArrowsAndTakesPastes) {
  auto* line = root.insert(std::make_unique<InputLine>(Rect(0, 0, 8, 1), 40));
  line->select();
  Event paste;
  paste.what = kEvPaste;
  paste.text = "abcdefghij\r\nkl";
  // The paste drops the CR and LF and keeps the 12 other characters, so the line scrolls to show
  // its end.
  line->handleEvent(paste);
  EXPECT_EQ(paste.what, kEvNothing);
  EXPECT_EQ(line->text(), "abcdefghijkl");
  line->drawView();
  // Six cells lie between the arrows; the last holds the cursor after the text.
  EXPECT_EQ(root.row(0).substr(0, 8), "\x11hijkl  ");
  // After Home the text runs on past the right edge, so the last cell now shows the other arrow.
  Event home = keyEvent(kKeyHome);
  line->handleEvent(home);
  EXPECT_EQ(root.row(0).substr(0, 8), " abcdef\x10");
  View::destroy(line);
}

// Any character typed goes in as UTF-8; the cursor, Backspace and Delete step over whole
// characters, wide ones take two cells, and the length limit never cuts a character.
TEST_F(ControlTest, InputLineHoldsUtf8) {
  // The line holds at most 8 bytes of UTF-8, and cursorPos is a byte offset.
  auto* line = root.insert(std::make_unique<InputLine>(Rect(0, 0, 8, 1), 8));
  line->select();
  // Each character arrives as a key event that carries only a code point. The text is a (1 byte),
  // e acute (2 bytes), the wide character (3 bytes) and b (1 byte), 7 bytes in all, which is why
  // the cursor ends at 7. The wide character takes two cells, after a blank first cell.
  for (char32_t c : {U'a', U'\u00E9', U'\u65E5', U'b'}) {
    Event key = keyEvent(0);
    key.keyDown.codePoint = c;
    line->handleEvent(key);
  }
  EXPECT_EQ(line->text(), "a\u00E9\u65E5b");
  EXPECT_EQ(root.text(0, 0, 8), " a\u00E9\u65E5b  ");
  EXPECT_EQ(line->cursorPos(), 7);
  Event left = keyEvent(kKeyLeft);
  line->handleEvent(left);
  // Left steps back over one whole character, b, from 7 to 6. Backspace then removes all 3 bytes
  // of the wide character, leaving the cursor at 3.
  EXPECT_EQ(line->cursorPos(), 6);
  Event back = keyEvent(kKeyBack);
  line->handleEvent(back);
  EXPECT_EQ(line->text(), "a\u00E9b");
  EXPECT_EQ(line->cursorPos(), 3);
  Event del = keyEvent(kKeyDel);
  line->handleEvent(del);
  EXPECT_EQ(line->text(), "a\u00E9");
  // Three bytes so far: the wide character and one e fit in the 8, a second e does not.
  Event paste;
  paste.what = kEvPaste;
  paste.text = "\u65E5\u00E9\u00E9";
  line->handleEvent(paste);
  EXPECT_EQ(line->text(), "a\u00E9\u65E5\u00E9");
  View::destroy(line);
}

TEST_F(ControlTest, InputLineSelectsAllWhenFocused) {
  FindDialog f(root);
  f.input->setText("find me");
  // With the check boxes focused, the input line shows no selection.
  f.boxes->select();
  EXPECT_EQ(f.input->selEnd(), 0);
  f.input->select();
  EXPECT_EQ(f.input->selStart(), 0);
  EXPECT_EQ(f.input->selEnd(), 7);
}

TEST_F(ControlTest, CheckBoxesAndRadioButtons) {
  FindDialog f(root);
  f.boxes->select();
  struct Case {
    uint16_t key;
    uint16_t value;
    int sel;
  };
  // The value is a bit mask with one bit per box. Space toggles the selected box: bit 0 gives 1,
  // bit 1 gives 3. Down stops at the last item. A plain 'w' works while the cluster has the focus:
  // it moves to the second box and toggles it off, giving 1. Alt+C clears the first box, giving 0.
  const Case cases[] = {
      {' ', 1, 0}, {kKeyDown, 1, 1},          {' ', 3, 1}, {kKeyDown, 3, 1}, {kKeyUp, 3, 0},
      {'w', 1, 1}, {altLetterCode('c'), 0, 0}};
  for (const Case& c : cases) {
    send(keyEvent(c.key));
    EXPECT_EQ(f.boxes->value, c.value) << std::hex << c.key;
    EXPECT_EQ(f.boxes->selected(), c.sel) << std::hex << c.key;
  }
  f.dialog->drawView();
  EXPECT_EQ(root.row(5).substr(3, 24), " [ ] Case sensitive     ");
  // Setting the value directly and redrawing shows the second box checked.
  f.boxes->value = 2;
  f.boxes->drawView();
  EXPECT_EQ(root.row(6).substr(3, 24), " [X] Whole words only   ");

  // Three items in two rows: the third starts a second column.
  auto* radio = f.dialog->insert(std::make_unique<RadioButtons>(
      Rect(3, 7, 35, 9), std::vector<std::string>{"~O~ne", "~T~wo", "T~h~ree"}));
  // The three buttons fill two rows, so Three starts the second column. Down goes from One (0) to
  // Two (1). Up and then Right reach Three (2). A click on screen row 8, Two's row, selects 1, and
  // the hot letter 'h' selects Three.
  radio->select();
  send(keyEvent(kKeyDown));
  EXPECT_EQ(radio->value, 1);
  send(keyEvent(kKeyUp));
  send(keyEvent(kKeyRight));
  EXPECT_EQ(radio->value, 2);
  send(mouseEvent(kEvMouseDown, 4, 8));
  EXPECT_EQ(radio->value, 1);
  send(keyEvent('h'));
  EXPECT_EQ(radio->value, 2);
  radio->drawView();
  EXPECT_EQ(root.row(7).substr(3, 20), " ( ) One  (\x07) Three ");
  EXPECT_EQ(root.row(8).substr(3, 20), " ( ) Two            ");
}

TEST_F(ControlTest, PlainHotLettersGoToTheInputLineWhenItHasFocus) {
  FindDialog f(root);
  // While the input line has the focus, a plain 'c' is typed into it and the check boxes are not
  // touched. Alt+C reaches the boxes, toggles the first one and focuses the cluster. Alt+T goes
  // through the label, focuses the linked input and lights the label.
  send(keyEvent('c'));
  EXPECT_EQ(f.input->text(), "c");
  EXPECT_EQ(f.boxes->value, 0);
  send(keyEvent(altLetterCode('c')));
  EXPECT_EQ(f.boxes->value, 1);
  EXPECT_TRUE(f.boxes->getState(kSfFocused));
  send(keyEvent(altLetterCode('t')));  // the label focuses its link
  EXPECT_TRUE(f.input->getState(kSfFocused));
  EXPECT_TRUE(f.label->light());
}

TEST_F(ControlTest, ButtonsPressByEveryMeansAndDefaultFollowsFocus) {
  FindDialog f(root);
  const struct {
    const char* name;
    std::vector<Event> events;
    uint16_t command;
  } cases[] = {
      {"enter in the input line presses the default", {keyEvent(kKeyEnter)}, kCmOk},
      {"alt+hot letter", {keyEvent(altLetterCode('k'))}, kCmOk},
      {"plain letter goes to the input line", {keyEvent('k')}, 0},
      {"click", {mouseEvent(kEvMouseDown, 28, 9), mouseEvent(kEvMouseUp, 28, 9)}, kCmCancel},
      {"release outside", {mouseEvent(kEvMouseDown, 28, 9), mouseEvent(kEvMouseUp, 50, 20)}, 0},
  };
  // Each case starts from a focused input line and an empty queue. The events after the first are
  // queued so the button's mouse tracking can read the mouse-up. A press needs its release inside
  // the button: (28, 9) lies in Cancel, while (50, 20) is outside and produces no command.
  for (const auto& c : cases) {
    f.input->select();
    root.queue.clear();
    root.queue.assign(c.events.begin() + 1, c.events.end());
    send(c.events.front());
    EXPECT_EQ(takeCommand(), c.command) << c.name;
  }
  // A focused normal button takes over Enter; the default one lets go meanwhile.
  f.cancel->select();
  EXPECT_TRUE(f.cancel->isDefault());
  EXPECT_FALSE(f.ok->isDefault());
  // The focused Cancel now takes Enter, and Space presses it as well.
  send(keyEvent(kKeyEnter));
  EXPECT_EQ(takeCommand(), kCmCancel);
  send(keyEvent(' '));
  EXPECT_EQ(takeCommand(), kCmCancel);
  f.input->select();
  EXPECT_TRUE(f.ok->isDefault());
  EXPECT_FALSE(f.cancel->isDefault());
}

TEST_F(ControlTest, DisabledButtonIsDimmedAndDoesNothing) {
  FindDialog f(root);
  // Only the kCmCommandSetChanged broadcast makes the button notice the change and set
  // kSfDisabled. After that, neither Enter nor Alt+K posts kCmOk.
  View::disableCommand(kCmOk);
  Event changed = commandEvent(kCmCommandSetChanged, kEvBroadcast);
  f.dialog->handleEvent(changed);
  EXPECT_TRUE(f.ok->getState(kSfDisabled));
  send(keyEvent(kKeyEnter));
  send(keyEvent(altLetterCode('k')));
  EXPECT_EQ(takeCommand(), 0);
}

TEST_F(ControlTest, BroadcastButtonTellsItsOwner) {
  struct Listener : public Dialog {
    using Dialog::Dialog;
    void handleEvent(Event& e) override {
      Dialog::handleEvent(e);
      if (e.what == kEvBroadcast && e.message.command == 100) heard = e.message.infoPtr;
    }
    void* heard = nullptr;
  };
  auto made = std::make_unique<Listener>(Rect(0, 0, 30, 10), "Calc");
  // A kBfBroadcast button sends command 100 to its owner as a broadcast carrying the button in
  // infoPtr, and puts no command in the queue.
  auto* b = made->insert(std::make_unique<Button>(Rect(2, 2, 8, 4), "7", 100, kBfBroadcast));
  auto* d = root.insert(std::move(made));
  b->press();
  EXPECT_EQ(d->heard, b);
  EXPECT_EQ(takeCommand(), 0);
}

TEST_F(ControlTest, ButtonDrawsTitleCentredWithShadow) {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "");
  d->insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "O~K~", kCmOk, kBfNormal));
  root.insert(std::move(d));
  root.redraw();
  // The tildes take no cell, so the 2-character title is centred in the button's 9 face cells. The
  // tenth column and the row below hold the shadow.
  EXPECT_EQ(root.row(2).substr(2, 10), "   OK    \xDC");
  EXPECT_EQ(root.row(3).substr(2, 10), " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
}

TEST_F(ControlTest, DialogEndsModalRunsOnItsCommands) {
  const struct {
    Event event;
    uint16_t result;
  } cases[] = {{keyEvent(kKeyEsc), kCmCancel},      {commandEvent(kCmOk), kCmOk},
               {commandEvent(kCmYes), kCmYes},      {commandEvent(kCmNo), kCmNo},
               {commandEvent(kCmClose), kCmCancel}, {keyEvent(kKeyEnter), kCmOk}};
  // Each case uses a new dialog and a queue holding one event. execView returns the command that
  // ended the run: Esc and kCmClose give kCmCancel, and Enter presses the default OK. exhausted
  // stays false, so the run ended on that event and did not run out of input.
  for (const auto& c : cases) {
    FindDialog f(root);
    root.exhausted = false;
    root.queue = {c.event};
    EXPECT_EQ(root.execView(f.dialog), c.result);
    EXPECT_FALSE(root.exhausted);
    View::destroy(f.dialog);
  }
}

TEST_F(ControlTest, DialogPalettesMapToTheirApplicationEntries) {
  // The test root has no palette, so attributes are application entry numbers.
  const struct {
    int16_t palette;
    uint8_t text;   // static text: dialog entry 6
    uint8_t label;  // label normal: dialog entry 7
  } cases[] = {{kDpGrayDialog, 37, 38}, {kDpBlueDialog, 69, 70}, {kDpCyanDialog, 101, 102}};
  for (const auto& c : cases) {
    auto made = std::make_unique<Dialog>(Rect(0, 0, 30, 6), "");
    made->palette = c.palette;
    auto* text = made->insert(std::make_unique<StaticText>(Rect(1, 1, 10, 2), "text"));
    made->insert(std::make_unique<Label>(Rect(1, 2, 10, 3), "label", text));
    auto* d = root.insert(std::move(made));
    root.redraw();
    EXPECT_EQ(root.attr(1, 1), c.text) << c.palette;
    EXPECT_EQ(root.attr(2, 2), c.label) << c.palette;
    View::destroy(d);
  }
}

TEST(StaticTextLayout, WrapsCentresAndBreaks) {
  const struct {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> rows;
  } cases[] = {
      {"fits", "Hello", 10, {"Hello"}},
      {"wraps at blanks", "one two three four", 9, {"one two", "three", "four"}},
      {"cuts a long word", "abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"CR breaks", "a\rb", 5, {"a", "b"}},
      {"centred",
       "\x03"
       "ab",
       6,
       {"  ab"}},
      {"centred paragraph wraps",
       "\x03"
       "aa bb cc",
       5,
       {"aa bb", " cc"}},
      {"centring ends at CR",
       "\x03"
       "ab\rcd",
       6,
       {"  ab", "cd"}},
      {"empty", "", 5, {}},
  };
  // Worked examples from the cases: at width 9, "one two three four" wraps at blanks into "one
  // two", "three", "four". A 12-character word at width 5 is cut every 5 characters. A leading
  // 0x03 centres its paragraph with left padding only, so "ab" at width 6 becomes "  ab". Centring
  // stops at the CR. Empty text gives no rows.
  for (const auto& c : cases) EXPECT_EQ(layoutStaticText(c.text, c.width), c.rows) << c.name;
}

}  // namespace
}  // namespace xot
