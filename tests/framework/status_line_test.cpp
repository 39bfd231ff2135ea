/*
 * Checks the status line against its definitions: choosing a definition by help context, including
 * the edges of each range, drawing items and a hint after a bar, shortening items on narrow lines,
 * dimming disabled commands, and turning keys and clicks into commands. The fixture enables every
 * command, puts a HintLine built from editorDefs on row 4 of an 80x5 TestRoot, and redraws. Each
 * test then changes the help context or the command set and reads cells back through the root, or
 * feeds events to the line.
 */
#include "framework/menus/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/test_screen.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::keyEvent;
using test::mouseEvent;
using test::TestRoot;

// Attribute bytes the cells are expected to hold for plain item text, dimmed items and the marked
// key part. They are compared with root.attr directly.
constexpr uint8_t kNormal = 2, kDisabled = 3, kShortcut = 4;
// A command of the kind an application adds (below 256: it can be disabled).
constexpr uint16_t kCmSave = 32;

// Builds three definitions. Contexts 0–999 and 65280–65535 offer all seven items, while 1000–65280
// offer only Help.
std::vector<StatusLineDef> editorDefs() {
  std::vector<StatusItem> full = {
      {"~F1~ Help", kKeyF1, 1008},        {"~F2~ Save", kKeyF2, kCmSave},
      {"~F3~ Open", kKeyF3, 1016},        {"~Alt-F3~ Close", kKeyAltF3, kCmClose},
      {"~F5~ Previous", kKeyF5, kCmPrev}, {"~F6~ Next", kKeyF6, kCmNext},
      {"~F10~ Menu", kKeyF10, kCmMenu}};
  // 65280 is both the top of the second range and the bottom of the third. The boundary cases
  // expect the second, so the earlier matching definition wins.
  return {{0, 999, full}, {1000, 65280, {{"~F1~ Help", kKeyF1, 1008}}}, {65280, 65535, full}};
}

// Only context 1046 has a hint. Every other context returns an empty string, which the drawing
// test expects to show no bar.
class HintLine : public StatusLine {
 public:
  using StatusLine::StatusLine;
  std::string hintFor(uint16_t ctx) override {
    return ctx == 1046 ? "Save default desktop settings" : "";
  }
};

// A focusable view carrying a help context.
class ContextView : public View {
 public:
  // A 1x1 selectable view, so select() makes it current and the status line can take its help
  // context from it.
  explicit ContextView(uint16_t ctx) : View(Rect(0, 0, 1, 1)) {
    helpCtx = ctx;
    options |= kOfSelectable;
  }
};

class StatusTest : public ::testing::Test {
 protected:
  // View::setCommands is static, so the command set is shared by all tests. Enabling everything
  // here undoes a disableCommand left by an earlier test.
  void SetUp() override {
    CommandSet all;
    all.enableAll();
    View::setCommands(all);
    line = root.insert(std::make_unique<HintLine>(Rect(0, 4, 80, 5), editorDefs()));
    root.redraw();
  }
  // Running SetUp again restores the fully enabled command set after a test that disabled kCmSave.
  void TearDown() override { SetUp(); }

  TestRoot root{80, 5};
  HintLine* line = nullptr;
};

TEST_F(StatusTest, DefinitionChosenByContextIncludingBoundaries) {
  auto defs = editorDefs();
  const struct {
    uint16_t ctx;
    size_t items;
    uint16_t min;
  } cases[] = {{0, 7, 0},        {999, 7, 0},      {1000, 1, 1000},   {1046, 1, 1000},
               {65279, 1, 1000}, {65280, 1, 1000}, {65281, 7, 65280}, {65535, 7, 65280}};
  for (const auto& c : cases) {
    const StatusLineDef* def = findStatusDef(defs, c.ctx);
    ASSERT_NE(def, nullptr) << c.ctx;
    EXPECT_EQ(def->items.size(), c.items) << c.ctx;
    EXPECT_EQ(def->min, c.min) << c.ctx;
  }
  // A lone definition covering 5–6 has nothing for context 7, so the lookup gives null rather than
  // a fallback.
  EXPECT_EQ(findStatusDef({{5, 6, {}}}, 7), nullptr);
}

TEST_F(StatusTest, DrawsItemsThenTheHintAfterABar) {
  // Every item is padded by one space on each side. Column 1 is the "F" of F1 (key attribute) and
  // column 4 the "H" of Help (plain attribute).
  EXPECT_EQ(root.row(4).substr(0, 40), " F1 Help  F2 Save  F3 Open  Alt-F3 Close");
  EXPECT_EQ(root.attr(1, 4), kShortcut);
  EXPECT_EQ(root.attr(4, 4), kNormal);
  line->setHelpContext(1046);
  // Context 1046 falls in the Help-only definition. Its hint follows the single item after the bar
  // character.
  EXPECT_EQ(root.row(4).substr(0, 42), " F1 Help \xB3 Save default desktop settings  ");
  line->setHelpContext(1049);  // no hint, single item
  // 1049 picks the same one-item definition, but hintFor gives nothing, so no bar is drawn and the
  // rest of the row is blank.
  EXPECT_EQ(root.row(4).substr(0, 12), " F1 Help    ");
}

// At 73 columns all seven items fit in full. At 60 and 40 the last items shrink to their keys. At
// 20 even the short forms of F5, F6 and F10 do not fit and are left out.
TEST_F(StatusTest, NarrowLinesShortenTheLastItemsToTheirKeysAndKeepThemClickable) {
  struct Case {
    int width;
    std::string row;
  };
  const Case cases[] = {
      {73, " F1 Help  F2 Save  F3 Open  Alt-F3 Close  F5 Previous  F6 Next  F10 Menu "},
      {60, " F1 Help  F2 Save  F3 Open  Alt-F3 Close  F5  F6  F10       "},
      {40, " F1 Help  F2  F3  Alt-F3  F5  F6  F10   "},
      {20, " F1  F2  F3  Alt-F3 "},
  };
  for (const Case& c : cases) {
    TestRoot narrow{c.width, 1};
    // Each width gets its own root and line, so the shared 80-column fixture line plays no part.
    auto* l = narrow.insert(std::make_unique<HintLine>(Rect(0, 0, c.width, 1), editorDefs()));
    narrow.redraw();
    EXPECT_EQ(narrow.row(0), c.row) << c.width;
    // A click on a short key gives its command.
    const size_t at = c.row.find(" F3");
    ASSERT_NE(at, std::string::npos);
    ASSERT_NE(l->itemAt(static_cast<int>(at) + 1), nullptr);
    // F3 keeps command 1016 whether it is drawn in full or as its key alone.
    EXPECT_EQ(l->itemAt(static_cast<int>(at) + 1)->command, 1016) << c.width;
  }
}

// kCmSave is 32, below 256, so it is one of the commands that can be disabled.
TEST_F(StatusTest, DisabledItemsAreDimmedAndTheirKeysDoNothing) {
  View::disableCommand(kCmSave);
  // Redraws so the cells reflect the changed command set.
  line->drawView();
  // Columns 10–16 hold "F2 Save". Column 11 lies in the key part and column 14 in the label, so
  // both parts are dimmed.
  EXPECT_EQ(root.attr(11, 4), kDisabled);  // the "F2" of "F2 Save"
  EXPECT_EQ(root.attr(14, 4), kDisabled);
  Event e = keyEvent(kKeyF2);
  line->handleEvent(e);
  // The key of a disabled item is swallowed, ending as kEvNothing rather than passing on as a key
  // press or becoming a command.
  EXPECT_EQ(e.what, kEvNothing);
}

// Column 12 lies in "F2 Save". Column 0, the leading space, belongs to F1 Help. Column 79 is past
// every item. In context 1005 only Help is offered, so column 12 hits nothing. Clicks that hit no
// item are still cleared, while unmatched keys stay key-down events for other views.
TEST_F(StatusTest, KeysAndClicksBecomeCommandsOfTheCurrentDefinition) {
  const struct {
    uint16_t ctx;
    Event event;
    uint16_t what;
    uint16_t command;
  } cases[] = {
      {0, keyEvent(kKeyF1), kEvCommand, 1008},
      {0, keyEvent(kKeyF10), kEvCommand, kCmMenu},
      {0, keyEvent(kKeyAltF3), kEvCommand, kCmClose},
      {1005, keyEvent(kKeyF1), kEvCommand, 1008},
      {1005, keyEvent(kKeyF10), kEvKeyDown, 0},  // not offered in this context
      {0, keyEvent('a'), kEvKeyDown, 0},
      {0, mouseEvent(kEvMouseDown, 12, 4), kEvCommand, kCmSave},
      {0, mouseEvent(kEvMouseDown, 0, 4), kEvCommand, 1008},
      {0, mouseEvent(kEvMouseDown, 79, 4), kEvNothing, 0},
      {1005, mouseEvent(kEvMouseDown, 12, 4), kEvNothing, 0},
  };
  for (const auto& c : cases) {
    line->setHelpContext(c.ctx);
    Event e = c.event;
    line->handleEvent(e);
    EXPECT_EQ(e.what, c.what) << c.ctx << " " << c.event.keyDown.keyCode << " "
                              << c.event.mouse.where.x;
    if (c.what == kEvCommand) {
      EXPECT_EQ(e.message.command, c.command);
    }
  }
}

// update() is called explicitly and copies the focused view's help context into the line. 65280
// selects the one-item definition, and 500 selects the first seven-item one.
TEST_F(StatusTest, UpdateFollowsTheFocusedViewsContext) {
  auto* v = root.insert(std::make_unique<ContextView>(65280));
  v->select();
  line->update();
  EXPECT_EQ(line->helpContext(), 65280);
  EXPECT_EQ(line->currentDef()->items.size(), 1u);
  v->helpCtx = 500;
  line->update();
  EXPECT_EQ(line->currentDef()->items.size(), 7u);
}

}  // namespace
}  // namespace xot
