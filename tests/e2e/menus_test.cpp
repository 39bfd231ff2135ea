// Menus by keyboard and mouse, the hints they bring to the status line, and what is dimmed
// while the desktop is empty.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

std::string statusRow(const Terminal& t) {
  return t.rowText(t.rows() - 1);
}

// While a menu item is highlighted the status line offers only F1 and shows the hint.
bool showsHint(const Terminal& t, const std::string& hint) {
  std::string row = statusRow(t);
  return row.find("F1 Help") != std::string::npos && row.find(hint) != std::string::npos &&
         row.find("F10 Menu") == std::string::npos;
}

bool showsAnyHint(const Terminal& t, const std::vector<std::string>& hints) {
  for (const std::string& hint : hints)
    if (showsHint(t, hint)) return true;
  return false;
}

void clickOn(Terminal& t, const std::string& title) {
  auto [y, x] = t.find(title);
  t.click(x + 1, y);
}

struct OpenCase {
  const char* how;
  std::function<void(Terminal&)> open;
  const char* itemInBox;  // proves the right drop-down is open
  // The hint of the highlighted title, or of the box's first item when the box opens with
  // it highlighted.
  std::vector<std::string> hints;
};

TEST(Menus, OpenByKeyAndMouseWithTheirHints) {
  const OpenCase cases[] = {
      {"F10", [](Terminal& t) { t.key("F10"); }, nullptr, {"XOT Editor - System Functions"}},
      {"Alt-F",
       [](Terminal& t) { t.key("Alt-F"); },
       "Change Directory",
       {"XOT Editor - File Functions", "Create a new file"}},
      {"Alt-S",
       [](Terminal& t) { t.key("Alt-S"); },
       "Repeat Find/Search",
       {"XOT Editor - Text Search Functions", "Find text within file"}},
      {"Alt-R",
       [](Terminal& t) { t.key("Alt-R"); },
       "Vantor+Pellucor",
       {"XOT Editor - Reference Functions"}},
      {"click on Window",
       [](Terminal& t) { clickOn(t, "Window"); },
       "Toggle Video Mode",
       {"XOT Editor - Window Functions", "Tile windows on the desktop"}},
      {"click on Default",
       [](Terminal& t) { clickOn(t, "Default"); },
       "Retrieve Desktop",
       {"XOT Editor - Default Functions", "Color setting defaults"}},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.how);
    Terminal t;
    ASSERT_TRUE(startEmpty(t)) << t.dump();
    c.open(t);
    if (c.itemInBox) {
      EXPECT_TRUE(t.waitForText(c.itemInBox)) << t.dump();
    }
    EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) { return showsAnyHint(s, c.hints); }))
        << t.dump();
  }
}

TEST(Menus, F10HighlightsATitleWithItsHintAndEnterOrDownDropsItsBox) {
  Terminal t;
  ASSERT_TRUE(startEmpty(t)) << t.dump();
  t.key("F10");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return showsHint(s, "XOT Editor - System Functions") && !s.screenContains("ASCII Table");
  })) << t.dump();
  t.key("Right");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return showsHint(s, "XOT Editor - File Functions") && !s.screenContains("Change Directory");
  })) << t.dump();
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("Change Directory") && showsHint(s, "Create a new file");
  })) << t.dump();
  t.key("Esc");
  ASSERT_TRUE(t.waitForScreen(fullStatusLine)) << t.dump();
  t.key("F10");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return showsHint(s, "XOT Editor - System Functions");
  })) << t.dump();
  t.key("Down");
  EXPECT_TRUE(t.waitForText("ASCII Table")) << t.dump();
  t.key("Esc");
  EXPECT_TRUE(t.waitForScreen(fullStatusLine)) << t.dump();
}

TEST(Menus, HighlightingAnItemShowsItsHint) {
  Terminal t;
  ASSERT_TRUE(startEmpty(t)) << t.dump();
  t.key("Alt-D");
  ASSERT_TRUE(t.waitForText("Save Desktop")) << t.dump();
  for (int i = 0; i < 3; ++i) t.key("Down");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return showsHint(s, "Save default desktop settings");
  })) << t.dump();
  // Two separate presses: Esc Esc sent at once would read as Alt-Esc.
  t.key("Esc");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("Save Desktop"); }))
      << t.dump();
  t.key("Esc");
  EXPECT_TRUE(t.waitForScreen(fullStatusLine)) << t.dump();
}

// The colours of a cell of an item's text; offset avoids the highlighted letter.
Cell itemCell(const Terminal& t, const std::string& text, int offset) {
  auto [y, x] = t.find(text);
  return y < 0 ? Cell{} : t.cell(x + offset, y);
}

bool sameColours(const Cell& a, const Cell& b) {
  return a.fg == b.fg && a.bg == b.bg;
}

struct ItemCase {
  const char* text;
  int offset;
};

TEST(Menus, ItemsThatNeedAWindowAreDimmedOnAnEmptyDesktop) {
  Terminal t;
  ASSERT_TRUE(startEmpty(t)) << t.dump();
  // The window commands are disabled by the idle step.
  ASSERT_TRUE(waitForIdleStep(t)) << t.dump();
  t.key("Alt-F");
  ASSERT_TRUE(t.waitForText("Change Directory")) << t.dump();
  Cell normal = itemCell(t, "Open", 2);
  Cell dimmed = itemCell(t, "Save As", 2);
  EXPECT_FALSE(sameColours(normal, dimmed)) << t.dump();
  EXPECT_TRUE(sameColours(itemCell(t, "Change Directory", 2), normal));
  EXPECT_TRUE(sameColours(itemCell(t, "Save ", 2), dimmed));

  // The first item of a box may be drawn highlighted, so it is left out.
  const std::vector<ItemCase> editItems = {{"Cut", 1}, {"Copy", 2}, {"Paste", 2}, {"Clear", 3}};
  const std::vector<ItemCase> windowItems = {
      {"Cascade All", 2}, {"Zoom All", 2}, {"Maximize All", 4}, {"Close All", 2}, {"Close", 2}};
  auto allDimmed = [&](const std::vector<ItemCase>& items) {
    return [&dimmed, items](const Terminal& s) {
      for (const ItemCase& item : items)
        if (!sameColours(itemCell(s, item.text, item.offset), dimmed)) return false;
      return true;
    };
  };
  t.key("Right");
  ASSERT_TRUE(t.waitForText("Show Clipboard")) << t.dump();
  EXPECT_TRUE(t.waitForScreen(allDimmed(editItems))) << t.dump();

  t.key("Right");
  t.key("Right");
  ASSERT_TRUE(t.waitForText("Toggle Video Mode")) << t.dump();
  EXPECT_TRUE(t.waitForScreen(allDimmed(windowItems))) << t.dump();
}

TEST(Menus, RightClickDoesNothing) {
  Terminal t;
  ASSERT_TRUE(startEmpty(t)) << t.dump();
  auto [y, x] = t.find("File");
  ASSERT_GE(y, 0);
  t.click(x + 1, y, MouseButton::Right);
  t.waitForQuiet(std::chrono::milliseconds(300));
  EXPECT_FALSE(t.screenContains("Change Directory")) << t.dump();
  EXPECT_TRUE(fullStatusLine(t)) << t.dump();
  // The same place clicked with the left button opens the menu.
  t.click(x + 1, y);
  EXPECT_TRUE(t.waitForText("Change Directory")) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
