/*
 * Tests the help window end to end on an 80 by 25 test screen. openHelpWindow reads a help file
 * held in a MemoryStream, and its HelpTextView shows one topic. Keys and mouse events move the
 * selected reference, follow it to another topic or scroll the view. The fixture's open builds the
 * file and gives the window a BorrowedStream, so the test keeps the bytes and can see when the
 * window destroys its stream; insert then hands the window to the root and redraws. Rows and
 * attributes are read from the screen at positions made global from the text view.
 */
#include "help/help_window.h"

#include <gtest/gtest.h>

#include "framework/controls/scroll_bar.h"
#include "framework/test_screen.h"
#include "help/help_text_view.h"
#include "help_fixture.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::keyEvent;
using test::mouseEvent;
using test::TestRoot;
using test::topicOf;

// Attributes as the window's palette hands them on (the test root has no palette).
constexpr uint8_t kNormal = 0x85;
constexpr uint8_t kRef = 0x86;
constexpr uint8_t kSelected = 0x87;

// Help contexts of the topics in viewTestFile; context 1051 has no topic there.
constexpr uint16_t kCtxLinks = 1;
constexpr uint16_t kCtxTwo = 2;
constexpr uint16_t kCtxPlain = 3;
constexpr uint16_t kCtxWrapped = 4;
constexpr uint16_t kCtxControl = 6;

const char* const kWrappedText =
    "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho "
    "sigma tau upsilon phi chi psi omega";

std::vector<uint8_t> viewTestFile() {
  std::string lines;
  for (int i = 2; i <= 19; ++i) lines += "line " + std::to_string(i) + "\r";
  HelpFileWriter w;
  w.addTopic(kCtxLinks, topicOf({{"Links: {one:2} {two:3} {three:4}\r", false},
                                 {lines, false},
                                 {"{far:2}\r", false},
                                 {"abc{longref:2}\r", false}}));
  w.addTopic(kCtxTwo, topicOf({{"Topic two\r", false}, {"{back:1}", false}}));
  w.addTopic(kCtxPlain, topicOf({{"Plain\r", false}}));
  w.addTopic(kCtxWrapped, topicOf({{"Wrapped\r", false}, {kWrappedText, true}}));
  // The length of 10 keeps the zero byte and the character after it in the string.
  w.addTopic(kCtxControl, topicOf({{std::string("a\nb\x1b[2J\x07\0c\r", 10), false}}));
  return w.bytes();
}

class HelpWindowTest : public ::testing::Test {
 protected:
  // When closed is given, it is set true once the window destroys its BorrowedStream.
  void open(uint16_t context, bool* closed = nullptr) {
    registerHelpTypes();
    file = std::make_unique<MemoryStream>(viewTestFile());
    auto stream = std::make_unique<test::BorrowedStream>(*file, closed);
    owned = openHelpWindow(std::move(stream), context);
    // The raw pointer stays valid after insert, because the root takes over the same object.
    window = owned.get();
    ASSERT_NE(window, nullptr);
    view = window->textView;
  }
  void insert() {
    root.insert(std::move(owned));
    root.redraw();
  }
  // Row y of the text area as shown on the screen.
  std::string viewRow(int y) const {
    Point at = view->makeGlobal({0, y});
    return root.row(at.y).substr(at.x, view->size.x);
  }
  uint8_t viewAttr(int x, int y) const {
    Point at = view->makeGlobal({x, y});
    return root.attr(at.x, at.y);
  }
  void press(uint16_t key) {
    Event e = keyEvent(key);
    root.handleEvent(e);
  }
  std::string shownTopicFirstLine() const { return view->topic().lineAt(1); }

  TestRoot root{80, 25};
  std::unique_ptr<MemoryStream> file;
  std::unique_ptr<HelpWindow> owned;  // until insert()
  HelpWindow* window = nullptr;
  HelpTextView* view = nullptr;
};

TEST_F(HelpWindowTest, NewWindowIsCentredWithTopicAndFirstReferenceSelected) {
  open(kCtxLinks);
  insert();
  // A window 74 by 18 centred on 80 by 25 lands at (3, 3), with 3 of the 7 spare rows above. The
  // text view sits inside the frame at (2, 1) and is 70 by 16.
  EXPECT_EQ(window->origin, (Point{3, 3}));
  EXPECT_EQ(window->size, (Point{74, 18}));
  EXPECT_EQ(window->getTitle(80), "Help");
  EXPECT_EQ(window->number, kWnNoNumber);
  EXPECT_EQ(view->origin, (Point{2, 1}));
  EXPECT_EQ(view->size, (Point{70, 16}));
  EXPECT_EQ(view->selectedRef, 1);
  EXPECT_NE(root.row(3).find(" Help "), std::string::npos);
  EXPECT_EQ(viewRow(0), "Links: one two three" + std::string(50, ' '));
  EXPECT_EQ(viewRow(1).substr(0, 7), "line 2 ");
  // Horizontal scrolling reaches column 78; vertically the last page.
  EXPECT_EQ(view->hScrollBar->maxVal, 8);
  // 8 is the 78 reachable columns less the 70 shown, and 5 is the 21 lines less the 16 rows.
  EXPECT_EQ(view->vScrollBar->maxVal, 21 - 16);
}

TEST_F(HelpWindowTest, ReferencesAreColouredSelectedOneApart) {
  open(kCtxLinks);
  insert();
  // "Links: " takes columns 0 to 6. So "one" (7 to 9) is the selected reference, "two" (11 to 13)
  // and "three" (15 to 19) have the reference colour, and the blanks between them the normal one.
  const struct {
    int x;
    uint8_t attr;
  } cells[] = {{6, kNormal}, {7, kSelected}, {9, kSelected}, {10, kNormal}, {11, kRef},
               {13, kRef},   {14, kNormal},  {15, kRef},     {19, kRef},    {20, kNormal}};
  for (const auto& c : cells) EXPECT_EQ(viewAttr(c.x, 0), c.attr) << c.x;
  press(kKeyTab);
  EXPECT_EQ(viewAttr(7, 0), kRef);
  EXPECT_EQ(viewAttr(11, 0), kSelected);
}

TEST_F(HelpWindowTest, TabAndShiftTabCycleAndScrollTheSelectionIntoView) {
  open(kCtxLinks);
  insert();
  const struct {
    uint16_t key;
    int selected;
    int dy;
  } steps[] = {
      {kKeyShiftTab, 5, 5},  // from the first to the last, on line 21
      {kKeyTab, 1, 0},      {kKeyTab, 2, 0},
      {kKeyTab, 3, 0},      {kKeyTab, 4, 4},  // line 20 becomes the bottom row
      {kKeyShiftTab, 3, 0},                   // line 1 becomes the top row
  };
  for (const auto& s : steps) {
    press(s.key);
    EXPECT_EQ(view->selectedRef, s.selected);
    EXPECT_EQ(view->delta.y, s.dy) << s.selected;
  }
  EXPECT_EQ(viewRow(0).substr(0, 20), "Links: one two three");
}

TEST_F(HelpWindowTest, KeysWithNothingToActOnChangeNothing) {
  open(kCtxPlain);
  insert();
  // Plain has no references, so Tab, Shift+Tab and Enter are taken without moving the selection or
  // changing the topic.
  for (uint16_t key : {kKeyTab, kKeyShiftTab, kKeyEnter}) {
    Event e = keyEvent(key);
    view->handleEvent(e);
    EXPECT_EQ(e.what, kEvNothing) << key;  // taken all the same
    EXPECT_EQ(view->selectedRef, 1);
    EXPECT_EQ(shownTopicFirstLine(), "Plain");
  }
}

TEST_F(HelpWindowTest, ReferenceLeftOfTheVisibleAreaColouredFromFirstColumn) {
  open(kCtxLinks);
  insert();
  // With five columns scrolled off, the first two characters of "longref" (columns 3 and 4) are
  // hidden. The visible rest, cells 0 to 4, must still have the reference colour.
  view->scrollTo(5, 6);
  // "abc" then "longref" from column 3, on line 22 = row 15.
  EXPECT_EQ(viewRow(15).substr(0, 6), "ngref ");
  for (int x = 0; x < 5; ++x) EXPECT_EQ(viewAttr(x, 15), kRef) << x;
  EXPECT_EQ(viewAttr(5, 15), kNormal);
}

TEST_F(HelpWindowTest, EnterFollowsTheSelectedReferenceToItsTopic) {
  open(kCtxLinks);
  insert();
  press(kKeyShiftTab);
  press(kKeyShiftTab);  // "far" on line 20, view scrolled down
  ASSERT_EQ(view->selectedRef, 4);
  ASSERT_EQ(view->delta.y, 5);
  // Following a reference resets scrolling and selects the first reference of the new topic. Enter
  // on its "back" then returns to context 1.
  press(kKeyEnter);
  EXPECT_EQ(shownTopicFirstLine(), "Topic two");
  EXPECT_EQ(view->delta, (Point{0, 0}));
  EXPECT_EQ(view->selectedRef, 1);
  EXPECT_EQ(viewRow(0).substr(0, 10), "Topic two ");
  EXPECT_EQ(viewRow(1).substr(0, 5), "back ");
  EXPECT_EQ(viewAttr(0, 1), kSelected);
  press(kKeyEnter);  // and back
  EXPECT_EQ(shownTopicFirstLine(), "Links: one two three");
}

TEST_F(HelpWindowTest, MouseSelectsReferencesAndDoubleClickFollows) {
  open(kCtxLinks);
  insert();
  const Point origin = view->makeGlobal({0, 0});
  // A press at column 2 hits no reference, so the event is left for others. A single press on
  // "two" only selects it, and a double click on "three" follows it to context 4.
  Event beside = mouseEvent(kEvMouseDown, origin.x + 2, origin.y);
  view->handleEvent(beside);
  EXPECT_EQ(beside.what, kEvMouseDown);  // left unhandled
  EXPECT_EQ(view->selectedRef, 1);

  Event single = mouseEvent(kEvMouseDown, origin.x + 13, origin.y);
  view->handleEvent(single);
  EXPECT_EQ(single.what, kEvNothing);
  EXPECT_EQ(view->selectedRef, 2);
  EXPECT_EQ(shownTopicFirstLine(), "Links: one two three");

  Event twice = mouseEvent(kEvMouseDown, origin.x + 15, origin.y, 1, kMeDoubleClick);
  view->handleEvent(twice);
  EXPECT_EQ(shownTopicFirstLine(), "Wrapped");
  EXPECT_EQ(view->selectedRef, 1);
}

TEST_F(HelpWindowTest, ScrollBarsTakeTheCursorKeys) {
  open(kCtxLinks);
  insert();
  // delta after each key: the vertical bar stops at 5 and the horizontal one at 8, so Page Down
  // from 1 gives 5 rather than a full page further.
  const struct {
    uint16_t key;
    Point delta;
  } steps[] = {{kKeyDown, {0, 1}},     {kKeyPgDn, {0, 5}},     {kKeyUp, {0, 4}},
               {kKeyCtrlPgUp, {0, 0}}, {kKeyCtrlPgDn, {0, 5}}, {kKeyRight, {1, 5}},
               {kKeyEnd, {8, 5}},      {kKeyHome, {0, 5}}};
  for (const auto& s : steps) {
    press(s.key);
    EXPECT_EQ(view->delta, s.delta) << s.key;
  }
}

TEST_F(HelpWindowTest, NarrowerWindowRewrapsTheText) {
  open(kCtxWrapped);
  insert();
  EXPECT_EQ(viewRow(1), "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu ");
  EXPECT_EQ(viewRow(2),
            "xi omicron pi rho sigma tau upsilon phi chi psi omega" + std::string(17, ' '));
  // At 54 columns the view is 50 wide and the paragraph is wrapped again. Its 4 lines fit in 16
  // rows, so the vertical maxVal is 0, while the horizontal range still runs to 78 columns.
  window->locate(Rect(window->origin, window->origin + Point{54, 18}));
  root.redraw();
  EXPECT_EQ(view->size, (Point{50, 16}));
  EXPECT_EQ(viewRow(1), "alpha beta gamma delta epsilon zeta eta theta iota");
  EXPECT_EQ(viewRow(2), "kappa lambda mu nu xi omicron pi rho sigma tau    ");
  EXPECT_EQ(viewRow(3), "upsilon phi chi psi omega" + std::string(25, ' '));
  EXPECT_EQ(view->vScrollBar->maxVal, 0);
  EXPECT_EQ(view->hScrollBar->maxVal, 78 - 50);
}

TEST_F(HelpWindowTest, ModalRunEndsWithCloseCommand) {
  const uint16_t inputs[] = {kKeyEsc, 0};  // Esc, or a close command from the frame
  for (uint16_t key : inputs) {
    open(kCtxLinks);
    root.queue.push_back(key != 0 ? keyEvent(key) : test::commandEvent(kCmClose));
    // execView returns the command that ended the modal run, and the queued events must not have
    // been exhausted before it ended.
    EXPECT_EQ(root.execView(window), kCmClose);
    EXPECT_FALSE(root.exhausted);
    // The window was never inserted, so the test destroys it itself before the next round.
    View::destroy(std::move(owned));
  }
}

TEST_F(HelpWindowTest, EscClosesAWindowOnTheDesktopAndTheHelpFile) {
  bool closed = false;
  open(kCtxLinks, &closed);
  insert();
  root.queue.push_back(keyEvent(kKeyEsc));
  // Without a modal run, Esc removes the window from the root, and destroying the window destroys
  // the help file's stream, which sets closed.
  root.execute();
  EXPECT_EQ(root.first(), nullptr);
  EXPECT_TRUE(closed);
}

TEST_F(HelpWindowTest, ControlBytesReachTheCellsAsCharacters) {
  // The screen shows every cell as its code page 437 glyph; the text is not filtered.
  open(kCtxControl);
  insert();
  EXPECT_EQ(viewRow(0).substr(0, 10), std::string("a\nb\x1b[2J\x07 c", 10))
      << "0 has the blank glyph";
}

TEST_F(HelpWindowTest, TopicNotInTheFileShowsNoHelp) {
  // Context 1051 has no topic in the file, so the view shows the no-help topic: an empty first
  // row, then the message.
  open(1051);
  insert();
  EXPECT_EQ(viewRow(0), std::string(70, ' '));
  EXPECT_EQ(viewRow(1).substr(0, 36), " No help available in this context. ");
}

}  // namespace
}  // namespace xot
