/*
 * Tests a ListBox of 20 items, five rows tall, linked to a vertical scroll bar inside a dialog.
 * The tests cover key navigation and scrolling, the two-column layout, drawing of the focus bar,
 * the scroll bar driving the focus, mouse focusing, and selection. ListOwner records the infoPtr
 * of each item-selected broadcast that reaches the dialog, and that pointer is expected to be the
 * list itself.
 */
#include "framework/controls/list_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/scroll_bar.h"
#include "framework/dialogs/dialog.h"
#include "framework/test_screen.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::keyEvent;
using test::mouseEvent;

// A dialog that notes the list's item-selected broadcasts.
class ListOwner : public Dialog {
 public:
  ListOwner() : Dialog(Rect(0, 0, 30, 9), "List") {}
  void handleEvent(Event& e) override {
    // The base dialog handles the event first; the broadcast is inspected only afterwards.
    Dialog::handleEvent(e);
    if (e.what == kEvBroadcast && e.message.command == kCmListItemSelected)
      selected.push_back(e.message.infoPtr);
  }
  std::vector<void*> selected;
};

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = std::make_unique<ListOwner>();
    bar = made->insert(std::make_unique<ScrollBar>(Rect(20, 1, 21, 6)));
    list = made->insert(std::make_unique<ListBox>(Rect(1, 1, 20, 6), bar));  // five rows
    std::vector<std::string> items;
    for (int i = 0; i < 20; ++i) items.push_back("item " + std::to_string(i));
    list->newList(items);
    owner = root.insert(std::move(made));
    list->select();
  }
  test::TestRoot root{40, 12};
  ListOwner* owner = nullptr;
  ScrollBar* bar = nullptr;
  ListBox* list = nullptr;
};

TEST_F(ListTest, KeysMoveTheFocusAndScroll) {
  const struct {
    uint16_t key;
    int focused;
    int top;
  } steps[] = {
      {kKeyDown, 1, 0},       {kKeyEnd, 4, 0},    {kKeyDown, 5, 1},     {kKeyPgDn, 10, 6},
      {kKeyHome, 6, 6},       {kKeyUp, 5, 5},     {kKeyPgUp, 0, 0},     {kKeyUp, 0, 0},
      {kKeyCtrlPgDn, 19, 15}, {kKeyDown, 19, 15}, {kKeyCtrlPgUp, 0, 0},
  };
  // Traced from the table: End stops at the last visible row (4), not at the last item. Down from
  // 4 scrolls the top to 1. PgDn moves a page of 5, to 10 with top 6. Home goes to the top visible
  // item (6). Ctrl+PgDn goes to item 19 with top 15. Down at the end and Up at the start stay put.
  // The bar's value follows the focus each time.
  for (const auto& s : steps) {
    Event e = keyEvent(s.key);
    root.handleEvent(e);
    // The list consumes each navigation key, leaving the event cleared.
    EXPECT_EQ(e.what, kEvNothing) << std::hex << s.key;
    EXPECT_EQ(list->focused, s.focused) << std::hex << s.key;
    EXPECT_EQ(list->topItem, s.top) << std::hex << s.key;
    EXPECT_EQ(bar->value, s.focused) << std::hex << s.key;
  }
}

TEST_F(ListTest, TwoColumnsScrollByWholeColumnsAndTakeClicksInEither) {
  list->setColumns(2);  // five rows, two columns of 9 and 10 cells: ten items shown
  const struct {
    uint16_t key;
    int focused;
    int top;
  } steps[] = {
      {kKeyRight, 5, 0},  {kKeyRight, 10, 5}, {kKeyDown, 11, 5}, {kKeyPgDn, 19, 10},
      {kKeyLeft, 14, 10}, {kKeyLeft, 9, 5},   {kKeyUp, 8, 5},    {kKeyLeft, 3, 0},
  };
  // Right and Left move by a column of 5 items, and the top moves by whole columns: Right from 5
  // to 10 sets the top to 5. PgDn from 11 is clamped at the last item, 19, with top 10.
  for (const auto& s : steps) {
    Event e = keyEvent(s.key);
    root.handleEvent(e);
    EXPECT_EQ(list->focused, s.focused) << std::hex << s.key;
    EXPECT_EQ(list->topItem, s.top) << std::hex << s.key;
  }
  // Row 2 of the second column (the list starts at screen cell 1, 1) is item 0 + 5 + 2.
  Event click = mouseEvent(kEvMouseDown, 1 + 11, 1 + 2);
  // The queued mouse-up ends the tracking loop that the mouse-down starts.
  root.queue = {mouseEvent(kEvMouseUp, 1 + 11, 1 + 2)};
  root.handleEvent(click);
  EXPECT_EQ(list->focused, 7);
  // \xB3 is the divider drawn between the two columns.
  EXPECT_EQ(root.row(1).substr(1, 19), " item 0 \xB3 item 5   ");
}

TEST_F(ListTest, DrawsRowsWithTheFocusBar) {
  Event e = keyEvent(kKeyDown);
  root.handleEvent(e);
  EXPECT_EQ(root.row(1).substr(1, 19), " item 0            ");
  EXPECT_EQ(root.row(2).substr(1, 19), " item 1            ");
  // Cell (3, 2) lies on the focused item 1, which is drawn with a different attribute from its
  // neighbours.
  EXPECT_NE(root.attr(3, 2), root.attr(3, 1));  // the focused row stands out
  EXPECT_EQ(root.attr(3, 1), root.attr(3, 3));
}

TEST_F(ListTest, ScrollBarMovesTheFocus) {
  // Setting the bar moves the focus to 12 and scrolls so that 12 lands on the bottom row: top 8
  // plus 4 rows.
  bar->setValue(12);
  EXPECT_EQ(list->focused, 12);
  EXPECT_EQ(list->topItem, 8);
}

TEST_F(ListTest, ClickFocusesDoubleClickAndSpaceSelect) {
  // Screen row 3 is list row 2. A single click only moves the focus; the double click on row 4
  // focuses item 3 and broadcasts once, and Space broadcasts again.
  Event click = mouseEvent(kEvMouseDown, 5, 3);
  root.queue = {mouseEvent(kEvMouseUp, 5, 3)};
  root.handleEvent(click);
  EXPECT_EQ(list->focused, 2);
  EXPECT_TRUE(owner->selected.empty());
  Event dbl = mouseEvent(kEvMouseDown, 5, 4, 1, kMeDoubleClick);
  root.handleEvent(dbl);
  EXPECT_EQ(list->focused, 3);
  ASSERT_EQ(owner->selected.size(), 1u);
  EXPECT_EQ(owner->selected[0], list);
  Event space = keyEvent(' ');
  root.handleEvent(space);
  EXPECT_EQ(owner->selected.size(), 2u);
}

TEST_F(ListTest, EmptyListIgnoresKeysAndClicks) {
  // With no items, keys and clicks leave the focus at 0 and send no selection broadcast.
  list->newList({});
  Event e = keyEvent(kKeyDown);
  root.handleEvent(e);
  Event space = keyEvent(' ');
  root.handleEvent(space);
  Event dbl = mouseEvent(kEvMouseDown, 5, 2, 1, kMeDoubleClick);
  root.handleEvent(dbl);
  EXPECT_EQ(list->focused, 0);
  EXPECT_TRUE(owner->selected.empty());
}

}  // namespace
}  // namespace xot
