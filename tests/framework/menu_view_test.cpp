/*
 * Tests the menu bar, the drop-down menu box and the menu-tree helpers over sampleTree's File,
 * Edit and Help menus. Boxes are driven either directly through feed(), which reports how the box
 * ended, or as whole sessions routed through the test root, with follow-up events queued. Commands
 * are enabled globally through View::setCommands, so the fixture restores the full set before and
 * after each test. Drawing is checked by characters and by palette entry numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/menus/menu_bar.h"
#include "framework/menus/menu_box.h"
#include "framework/test_screen.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::commandEvent;
using test::keyEvent;
using test::mouseEvent;
using test::TestRoot;

// Attributes are the application palette's entry numbers: the test root has no palette.
constexpr uint8_t kNormal = 2, kDisabled = 3, kShortcut = 4, kSelected = 5, kSelDisabled = 6,
                  kSelShortcut = 7;
// A command of the kind an application adds (below 256: it can be disabled).
constexpr uint16_t kCmSave = 32;

// Judging by the tests, a menuItem takes its text, command, shortcut key, help context and
// shortcut label. Items are indexed with separators counted, so in File, Save is index 3.
Menu sampleTree() {
  return {
      subMenu("~F~ile", 1004,
              {menuItem("~N~ew", 1015, 0, 1006), menuItem("~O~pen", 1016, kKeyF3, 1005, "F3"),
               menuSeparator(), menuItem("~S~ave", kCmSave, kKeyF2, 1007, "F2"),
               menuItem("E~x~it", kCmQuit, kKeyAltX, 1012, "ALT-X")}),
      subMenu("~E~dit", 1020,
              {menuItem("~U~ndo", kCmUndo, kKeyAltBack, 1021), menuSeparator(),
               menuItem("Cu~t~", kCmCut, kKeyShiftDel, 1022, "Shift+Del")}),
      subMenu("~H~elp", 0, {menuItem("~A~bout...", 1001, 0, 0)}),
  };
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommandSet all;
    all.enableAll();
    View::setCommands(all);
    bar = root.insert(std::make_unique<MenuBar>(Rect(0, 0, 40, 1), sampleTree()));
    root.redraw();
  }
  void TearDown() override {
    CommandSet all;
    all.enableAll();
    View::setCommands(all);
  }
  // Runs one event through the root as the application would; returns it afterwards.
  Event route(Event e) {
    root.handleEvent(e);
    return e;
  }

  TestRoot root{40, 12};
  MenuBar* bar = nullptr;
};

TEST_F(MenuTest, BarShowsTitlesWithHotLetters) {
  // Each title is padded with a blank on either side: " File " covers columns 0 to 5, " Edit " 6
  // to 11 and " Help " 12 to 17. That is why titleAt gives 0, 0, 1 and 2 for columns 0, 5, 6 and
  // 17, and -1 for column 18.
  EXPECT_EQ(root.row(0), " File  Edit  Help" + std::string(23, ' '));
  EXPECT_EQ(root.attr(1, 0), kShortcut);  // F
  EXPECT_EQ(root.attr(2, 0), kNormal);
  EXPECT_EQ(root.attr(7, 0), kShortcut);  // E
  EXPECT_EQ(bar->titleAt(0), 0);
  EXPECT_EQ(bar->titleAt(5), 0);
  EXPECT_EQ(bar->titleAt(6), 1);
  EXPECT_EQ(bar->titleAt(17), 2);
  EXPECT_EQ(bar->titleAt(18), -1);
}

TEST_F(MenuTest, BoxDrawsFrameSeparatorsLabelsAndDimmedItems) {
  View::disableCommand(kCmSave);
  Menu& file = bar->tree()[0].items;
  // boundsFor sizes the box to fit its items and places it at the given corner within the screen
  // extent; here that makes it 16 columns wide and 7 rows tall.
  auto* box = root.insert(std::make_unique<MenuBox>(
      MenuBox::boundsFor(file, Point{0, 1}, root.getExtent()), &file, bar));
  box->drawView();
  const char* expected[] = {
      "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",
      "\xB3 New          \xB3",
      "\xB3 Open      F3 \xB3",
      "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4",
      "\xB3 Save      F2 \xB3",
      "\xB3 Exit   ALT-X \xB3",
      "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9",
  };
  for (int y = 0; y < 7; ++y) EXPECT_EQ(root.row(1 + y).substr(0, 16), expected[y]) << y;
  // The first item starts highlighted; Save is dimmed, its hot letter too.
  EXPECT_EQ(root.attr(2, 2), kSelShortcut);
  EXPECT_EQ(root.attr(3, 2), kSelected);
  EXPECT_EQ(root.attr(2, 3), kShortcut);
  EXPECT_EQ(root.attr(2, 5), kDisabled);
  EXPECT_EQ(root.attr(3, 5), kDisabled);
  // Index 3 is Save: selecting a disabled item uses the selected-disabled attribute, and the box's
  // help context follows the current item.
  box->setCurrent(3);
  EXPECT_EQ(root.attr(3, 5), kSelDisabled);
  EXPECT_EQ(box->getHelpCtx(), 1007);
}

TEST_F(MenuTest, OpenBoxRedrawsWhenTheEnabledCommandsChange) {
  Menu& file = bar->tree()[0].items;
  auto* box = root.insert(std::make_unique<MenuBox>(
      MenuBox::boundsFor(file, Point{0, 1}, root.getExtent()), &file, bar));
  box->drawView();
  EXPECT_EQ(root.attr(3, 5), kNormal);  // Save
  View::disableCommand(kCmSave);
  // Only this broadcast makes the already drawn box repaint with Save dimmed.
  Event changed;
  changed.what = kEvBroadcast;
  changed.message.command = kCmCommandSetChanged;
  root.handleEvent(changed);
  EXPECT_EQ(root.attr(3, 5), kDisabled);
}

TEST_F(MenuTest, BoxKeys) {
  View::disableCommand(kCmSave);
  Menu& file = bar->tree()[0].items;
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    MenuExit exit;
    uint16_t command;
    int current;
  };
  // "down skips the separator" moves New, Open, Save; because Save is disabled, Enter ends nothing
  // and leaves current at 3. Up from the first item wraps to Exit at 4. A disabled hot letter only
  // highlights its item. Alt-H names another title, so the box ends with title index 2.
  const Case cases[] = {
      {"enter chooses the first", {kKeyEnter}, MenuExit::Chosen, 1015, 0},
      {"down skips the separator", {kKeyDown, kKeyDown, kKeyEnter}, MenuExit::None, 0, 3},
      {"up wraps to the end", {kKeyUp, kKeyEnter}, MenuExit::Chosen, kCmQuit, 4},
      {"end then home", {kKeyEnd, kKeyHome, kKeyDown, kKeyEnter}, MenuExit::Chosen, 1016, 1},
      {"hot letter", {'x'}, MenuExit::Chosen, kCmQuit, 4},
      {"hot letter upper case", {'O'}, MenuExit::Chosen, 1016, 1},
      {"disabled hot letter only highlights", {'s'}, MenuExit::None, 0, 3},
      {"escape", {kKeyEsc}, MenuExit::Cancelled, 0, 0},
      {"left", {kKeyLeft}, MenuExit::Left, 0, 0},
      {"right", {kKeyRight}, MenuExit::Right, 0, 0},
      {"alt letter of another title", {altLetterCode('h')}, MenuExit::Title, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh box for each case, not inserted into the root, so no state carries over between
    // cases.
    MenuBox box(Rect(0, 1, 16, 8), &file, bar);
    bool done = false;
    for (uint16_t k : c.keys) {
      Event e = keyEvent(k);
      done = box.feed(e);
    }
    EXPECT_EQ(box.exitKind(), c.exit) << c.name;
    // feed returns true exactly when the box has ended, whatever the exit kind.
    EXPECT_EQ(done, c.exit != MenuExit::None) << c.name;
    if (c.exit == MenuExit::Chosen) {
      EXPECT_EQ(box.chosenCommand(), c.command) << c.name;
    }
    if (c.exit == MenuExit::Title) {
      EXPECT_EQ(box.titleIndex(), 2) << c.name;
    }
    EXPECT_EQ(box.current(), c.current) << c.name;
  }
}

TEST_F(MenuTest, BoxMouse) {
  Menu& file = bar->tree()[0].items;
  auto* box = root.insert(std::make_unique<MenuBox>(Rect(0, 1, 16, 8), &file, bar));
  // The box's frame is on row 1, so row 3 is Open (index 1) and row 4 is the separator. Row 0 is
  // the bar, where column 8 falls inside the Edit title.
  Event e = mouseEvent(kEvMouseMove, 5, 3);
  EXPECT_FALSE(box->feed(e));
  EXPECT_EQ(box->current(), 1);
  e = mouseEvent(kEvMouseUp, 5, 4);  // the separator: nothing
  EXPECT_FALSE(box->feed(e));
  e = mouseEvent(kEvMouseMove, 8, 0);  // onto the Edit title
  EXPECT_TRUE(box->feed(e));
  EXPECT_EQ(box->exitKind(), MenuExit::Title);
  EXPECT_EQ(box->titleIndex(), 1);
  View::destroy(box);

  auto* second = root.insert(std::make_unique<MenuBox>(Rect(0, 1, 16, 8), &file, bar));
  // Row 6 is Exit, so releasing the button there chooses kCmQuit.
  e = mouseEvent(kEvMouseUp, 5, 6);
  EXPECT_TRUE(second->feed(e));
  EXPECT_EQ(second->chosenCommand(), kCmQuit);
  View::destroy(second);

  auto* third = root.insert(std::make_unique<MenuBox>(Rect(0, 1, 16, 8), &file, bar));
  e = mouseEvent(kEvMouseDown, 30, 10);  // outside every menu
  EXPECT_TRUE(third->feed(e));
  EXPECT_EQ(third->exitKind(), MenuExit::Cancelled);
  View::destroy(third);
}

// With the menus closed, the bar turns shortcut keys of enabled items into their commands.
// Shift+Del stays a key event because Cut is disabled, and F9 belongs to no item.
TEST_F(MenuTest, ClosedBarTurnsItemKeysIntoEnabledCommands) {
  View::disableCommand(kCmCut);
  struct Case {
    uint16_t key;
    uint16_t what;
    uint16_t command;
  };
  const Case cases[] = {
      {kKeyF3, kEvCommand, 1016},      {kKeyAltBack, kEvCommand, kCmUndo},
      {kKeyAltX, kEvCommand, kCmQuit}, {kKeyShiftDel, kEvKeyDown, 0},  // disabled: untouched
      {kKeyF9, kEvKeyDown, 0},
  };
  for (const Case& c : cases) {
    Event e = route(keyEvent(c.key));
    EXPECT_EQ(e.what, c.what) << std::hex << c.key;
    if (c.what == kEvCommand) {
      EXPECT_EQ(e.message.command, c.command) << std::hex << c.key;
    }
  }
}

TEST_F(MenuTest, MenuSessionsFromF10AltLetterAndClicks) {
  struct Case {
    const char* name;
    Event start;
    std::vector<Event> then;
    uint16_t command;  // 0: the menus closed without a command
  };
  // In the click case, Edit's box has Undo on row 2, the separator on row 3 and Cut on row 4,
  // hence the click at (9, 4). Right from File reaches Edit, where the first Enter drops the box
  // and the second chooses Undo. Left from File wraps round to Help.
  const Case cases[] = {
      // F10 only highlights the first title; Down or Enter drops its box.
      {"F10, down, down, enter",
       commandEvent(kCmMenu),
       {keyEvent(kKeyDown), keyEvent(kKeyDown), keyEvent(kKeyEnter)},
       1016},
      {"F10, escape", commandEvent(kCmMenu), {keyEvent(kKeyEsc)}, 0},
      {"F10, alt-E drops Edit",
       commandEvent(kCmMenu),
       {keyEvent(altLetterCode('e')), keyEvent('t')},
       kCmCut},
      {"alt-E, hot letter", keyEvent(altLetterCode('e')), {keyEvent('t')}, kCmCut},
      {"right moves to Edit",
       commandEvent(kCmMenu),
       {keyEvent(kKeyRight), keyEvent(kKeyEnter), keyEvent(kKeyEnter)},
       kCmUndo},
      {"left wraps to Help",
       commandEvent(kCmMenu),
       {keyEvent(kKeyLeft), keyEvent(kKeyDown), keyEvent(kKeyEnter)},
       1001},
      {"escape", keyEvent(altLetterCode('f')), {keyEvent(kKeyEsc)}, 0},
      {"click title, release, click item",
       mouseEvent(kEvMouseDown, 8, 0),
       {mouseEvent(kEvMouseUp, 8, 0), mouseEvent(kEvMouseDown, 9, 4), mouseEvent(kEvMouseUp, 9, 4)},
       kCmCut},
  };
  for (const Case& c : cases) {
    root.queue.assign(c.then.begin(), c.then.end());
    Event e = route(c.start);
    EXPECT_FALSE(root.exhausted) << c.name;
    EXPECT_TRUE(root.queue.empty()) << c.name;
    if (c.command == 0) {
      EXPECT_EQ(e.what, kEvNothing) << c.name;
    } else {
      EXPECT_EQ(e.what, kEvCommand) << c.name;
      EXPECT_EQ(e.message.command, c.command) << c.name;
    }
    // After every session the bar has no highlighted title and the bar is again the root's first
    // view, so no box was left inserted.
    EXPECT_EQ(bar->current(), -1) << c.name;
    EXPECT_EQ(root.first(), bar) << c.name;  // no box left behind
  }
}

// hotLetter returns the letter between tildes in upper case, or 0 if there is none, and plainText
// drops the tildes. matchesHotKey accepts the Alt code of a letter only when its third argument is
// true, and a zero letter never matches. findItemByKey searches the submenus, and gives null for
// key 0 and for keys no item uses.
TEST(MenuTree, HotLettersAndKeyLookup) {
  EXPECT_EQ(hotLetter("E~x~it"), 'X');
  EXPECT_EQ(hotLetter("~1~Vantor+Pellucor"), '1');
  EXPECT_EQ(hotLetter("Cancel"), 0);
  EXPECT_EQ(plainText("Save ~A~s"), "Save As");
  EXPECT_TRUE(matchesHotKey('X', 'x', false));
  EXPECT_TRUE(matchesHotKey('X', altLetterCode('x'), true));
  EXPECT_FALSE(matchesHotKey('X', altLetterCode('x'), false));
  EXPECT_TRUE(matchesHotKey('1', kKeyAlt1, true));
  EXPECT_FALSE(matchesHotKey(0, 0, true));
  Menu tree = sampleTree();
  const MenuItem* undo = findItemByKey(tree, kKeyAltBack);
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->command, kCmUndo);
  EXPECT_EQ(findItemByKey(tree, 0), nullptr);
  EXPECT_EQ(findItemByKey(tree, kKeyF10), nullptr);
}

}  // namespace
}  // namespace xot
