// The colours dialog: following the group and item lists, changing colours by keyboard and
// mouse, the sample, handing the palette back, and the remembered choices.

#include "framework/dialogs/color_dialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/test_screen.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::TestRoot;

ColorGroupList twoGroups() {
  return {{"First", {{"one", 1}, {"two", 2}}}, {"Second", {{"three", 3}}}};
}

class ColorDialogTest : public ::testing::Test {
 protected:
  ColorDialogTest() : root(80, 25) {
    setColorChoicesRecord({});
    open();
  }
  void open() {
    dialog = root.insert(std::make_unique<ColorDialog>(twoGroups()));
    ColorDialog::Data data{std::string("\x07\x17\x27", 3)};
    dialog->setData(&data);
  }
  void key(uint16_t code) {
    Event e = test::keyEvent(code);
    dialog->handleEvent(e);
  }
  void click(View* v, int x, int y) {
    Point at = v->makeGlobal({x, y});
    root.queue.push_back(test::mouseEvent(kEvMouseUp, at.x, at.y, 0));
    Event e = test::mouseEvent(kEvMouseDown, at.x, at.y);
    dialog->handleEvent(e);
  }
  TestRoot root;
  ColorDialog* dialog = nullptr;
};

TEST_F(ColorDialogTest, ListsFollowTheSelectionAndSelectorsShowTheAttribute) {
  EXPECT_EQ(dialog->currentEntry(), 1);
  EXPECT_EQ(dialog->foreground->color, 7);
  EXPECT_EQ(dialog->background->color, 0);
  key(kKeyDown);  // the group list has the focus
  EXPECT_EQ(dialog->itemList->list(), std::vector<std::string>{"three"});
  EXPECT_EQ(dialog->currentEntry(), 3);
  EXPECT_EQ(dialog->foreground->color, 7);
  EXPECT_EQ(dialog->background->color, 2);
  EXPECT_EQ(dialog->sample->attribute, 0x27);
}

TEST_F(ColorDialogTest, KeysAndClicksChangeTheEntryAndTheSample) {
  key(kKeyDown);
  dialog->foreground->select();
  key(kKeyRight);
  EXPECT_EQ(dialog->palette()[2], '\x28');
  dialog->background->select();
  key(kKeyDown);  // one row down: colour 2 + 4
  EXPECT_EQ(dialog->palette()[2], '\x68');
  EXPECT_EQ(dialog->sample->attribute, 0x68);
  // A click on the third cell of the foreground's second row: colour 6.
  click(dialog->foreground, 2 * 3 + 1, 1);
  EXPECT_EQ(dialog->palette()[2], '\x66');
  root.redraw();
  EXPECT_EQ(
      root.screen.at(dialog->sample->makeGlobal({0, 0}).x, dialog->sample->makeGlobal({0, 0}).y)
          .attr,
      0x66)
      << "the sample is drawn in the new colours";
  // The other entries are untouched.
  EXPECT_EQ(dialog->palette().substr(0, 2), std::string("\x07\x17", 2));
  ColorDialog::Data out;
  dialog->getData(&out);
  EXPECT_EQ(out.palette, std::string("\x07\x17\x66", 3));
}

TEST_F(ColorDialogTest, TheLastGroupAndItemsAreRememberedForTheNextRun) {
  EXPECT_TRUE(colorChoicesRecord().empty());
  dialog->itemList->select();
  key(kKeyDown);  // item "two" of the first group
  ColorDialog::Data out;
  dialog->getData(&out);  // what OK does
  EXPECT_EQ(colorChoicesRecord(), (std::vector<uint8_t>{0, 2, 1, 0}));
  View::destroy(dialog);
  open();
  EXPECT_EQ(dialog->currentEntry(), 2);

  // A record for another list of groups, or a damaged one, is not used or not taken.
  EXPECT_FALSE(setColorChoicesRecord(std::vector<uint8_t>{0, 5, 1}));
  EXPECT_TRUE(setColorChoicesRecord(std::vector<uint8_t>{1, 3, 0, 0, 0}));
  View::destroy(dialog);
  open();
  EXPECT_EQ(dialog->currentEntry(), 1);
  // Indexes beyond the lists are brought into them.
  EXPECT_TRUE(setColorChoicesRecord(std::vector<uint8_t>{9, 2, 9, 9}));
  View::destroy(dialog);
  open();
  EXPECT_EQ(dialog->currentEntry(), 3);
}

}  // namespace
}  // namespace xot
