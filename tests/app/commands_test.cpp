// The application's vocabulary: hints, status-line choice, menu tree, palettes, the window
// number pool and the start-up parameters.

#include "app/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/editor_commands.h"
#include "framework/core/event.h"
#include "system/keys.h"

namespace xot {
namespace {

// Built once on first use and shared by every test below.
const Menu& tree() {
  static const Menu menus = menuTree();
  return menus;
}

TEST(Hints, ByContext) {
  struct Case {
    uint16_t ctx;
    const char* hint;
  } cases[] = {
      {0, ""},
      {999, ""},
      {ctxSystemMenu, "XOT Editor - System Functions"},
      {ctxExit, "Exit from XOT Editor"},
      {1013, ""},
      {1018, ""},
      {ctxChangeDirectoryDialog, ""},
      {ctxEditMenu, "XOT Editor - Edit Functions"},
      {ctxClear, "Clear (Delete) the selected text"},
      {ctxShowClipboard, "Show clipboard"},
      {ctxResize, "Resize the window"},
      {ctxToggleVideo, "Change video mode from 25 lines to 43/50 lines"},
      {ctxSaveDesktop, "Save default desktop settings"},
      {ctxRetrieveDesktop, "Restore default desktop settings"},
      {ctxMouseDialog, ""},
      {ctxColorsDialog, ""},
      {ctxCombinedReference, "Vantor/Pellucor Reference"},
      {1054, ""},
      {1056, ""},
      {65280, ""},
      {65535, ""},
  };
  // hintFor gives an empty string for contexts without a hint, including dialogs, gaps such as
  // 1013 and 1018, and the top of the range.
  for (const Case& c : cases) EXPECT_EQ(hintFor(c.ctx), c.hint) << "context " << c.ctx;
}

// A zero context means no help, so only non-zero contexts of menu titles and non-separator items
// must have a hint.
TEST(Hints, EveryMenuAndItemContextHasAHint) {
  for (const MenuItem& menu : tree()) {
    if (menu.helpCtx != 0) {
      EXPECT_FALSE(hintFor(menu.helpCtx).empty()) << menu.text;
    }
    for (const MenuItem& item : menu.items) {
      if (!item.isSeparator() && item.helpCtx != 0) {
        EXPECT_FALSE(hintFor(item.helpCtx).empty()) << item.text;
      }
    }
  }
}

// Contexts 1000 to 65280 get a definition with F1 Help as its only visible item, all others the
// seven-item one; every definition starts with F1 Help.
TEST(StatusLine, DefinitionChosenByContext) {
  struct Case {
    uint16_t ctx;
    size_t items;
  } cases[] = {
      {0, 7},     {1, 7},     {999, 7},   {1000, 1}, {ctxColorsDialog, 1},
      {30000, 1}, {65279, 1}, {65280, 1},  // the boundary belongs to the first range that holds it
      {65281, 7}, {65535, 7},
  };
  for (const Case& c : cases) {
    const StatusLineDef& def = statusDefinitionFor(c.ctx);
    // Items shown; a hidden F10 binding keeps the menus reachable where only F1 shows.
    const auto shown = static_cast<size_t>(std::count_if(
        def.items.begin(), def.items.end(), [](const StatusItem& i) { return !i.text.empty(); }));
    ASSERT_EQ(shown, c.items) << "context " << c.ctx;
    EXPECT_TRUE(std::any_of(def.items.begin(), def.items.end(),
                            [](const StatusItem& i) { return i.keyCode == kKeyF10; }))
        << "context " << c.ctx;
    EXPECT_EQ(def.items[0].text, "~F1~ Help");
    EXPECT_EQ(def.items[0].keyCode, kKeyF1);
    EXPECT_EQ(def.items[0].command, cmdHelp);
  }
}

TEST(StatusLine, SevenItemsInOrder) {
  // Context 0 gets the full definition; 65535 gets one of the same length.
  const StatusLineDef& def = statusDefinitionFor(0);
  struct Expected {
    const char* text;
    uint16_t key;
    uint16_t command;
  } expected[] = {{"~F1~ Help", 0x3B00, 1008},  {"~F2~ Save", 0x3C00, 32},
                  {"~F3~ Open", 0x3D00, 1016},  {"~Alt-F3~ Close", 0x6A00, 4},
                  {"~F5~ Previous", 0x3F00, 8}, {"~F6~ Next", 0x4000, 7},
                  {"~F10~ Menu", 0x4400, 3}};
  // Items must appear in exactly this order with these keys and commands.
  ASSERT_EQ(def.items.size(), std::size(expected));
  for (size_t i = 0; i < def.items.size(); ++i) {
    EXPECT_EQ(def.items[i].text, expected[i].text);
    EXPECT_EQ(def.items[i].keyCode, expected[i].key) << expected[i].text;
    EXPECT_EQ(def.items[i].command, expected[i].command) << expected[i].text;
  }
  EXPECT_EQ(statusDefinitionFor(65535).items.size(), def.items.size());
}

// Eight top menus in bar order; item counts include separators, and Help alone has context 0.
TEST(MenuTree, TitlesAndContexts) {
  struct Expected {
    const char* title;
    uint16_t ctx;
    size_t items;
  } expected[] = {{"~\xF0~", 1000, 3},   {"~F~ile", 1004, 11},    {"~E~dit", 1020, 8},
                  {"~S~earch", 1027, 4}, {"~W~indow", 1031, 13},  {"~D~efault", 1043, 5},
                  {"~H~elp", 0, 1},      {"~R~eference", 1050, 4}};
  ASSERT_EQ(tree().size(), std::size(expected));
  for (size_t i = 0; i < tree().size(); ++i) {
    EXPECT_EQ(tree()[i].text, expected[i].title);
    EXPECT_EQ(tree()[i].helpCtx, expected[i].ctx) << expected[i].title;
    EXPECT_EQ(tree()[i].items.size(), expected[i].items) << expected[i].title;
  }
}

// Returns the first non-separator item with that command across all menus, or null.
const MenuItem* findByCommand(uint16_t command) {
  for (const MenuItem& menu : tree())
    for (const MenuItem& item : menu.items)
      if (!item.isSeparator() && item.command == command) return &item;
  return nullptr;
}

TEST(MenuTree, ItemsWithKeysAndLabels) {
  struct Case {
    uint16_t command;
    const char* text;
    const char* label;
    uint16_t key;
    uint16_t ctx;
  } cases[] = {
      {cmdAsciiChart, "~A~SCII Table", "", 0, 1001},
      {cmdOpen, "~O~pen", "F3", 0x3D00, 1005},
      {kCmSave, "~S~ave", "F2", 0x3C00, 1007},
      {kCmQuit, "E~x~it", "ALT-X", 0x2D00, 1012},
      {kCmUndo, "~U~ndo", "", 0x0800, 1021},
      {kCmCut, "Cu~t~", "Shift+Del", 0x0700, 1022},
      {kCmCopy, "~C~opy", "Ctrl+Ins", 0x0400, 1023},
      {kCmPaste, "~P~aste", "Shift+Ins", 0x0500, 1024},
      {kCmClear, "C~l~ear", "Ctrl+Del", 0x0600, 1026},
      {cmdShowClipboard, "~S~how Clipboard", "", 0, 1025},
      {kCmSearchAgain, "~R~epeat Find/Search", "", 0, 1030},
      {kCmZoom, "Zoo~m~", "F4", 0x3E00, 1033},
      {kCmPrev, "~P~revious", "F5", 0x3F00, 1039},
      {kCmNext, "~N~ext", "F6", 0x4000, 1038},
      {kCmClose, "~C~lose", "", 0x6A00, 1040},
      {cmdToggleVideo, "Toggle ~V~ideo Mode", "", 0, 1042},
      {cmdSaveDesktop, "~S~ave Desktop", "", 0, 1046},
      {cmdAbout, "~A~bout...", "", 0, 0},
      {cmdCombinedReference, "~1~Vantor+Pellucor", "", 0, 1050},
  };
  // Some items have a key code but no label, such as Undo and Close; About has context 0.
  for (const Case& c : cases) {
    const MenuItem* item = findByCommand(c.command);
    ASSERT_NE(item, nullptr) << c.text;
    EXPECT_EQ(item->text, c.text);
    EXPECT_EQ(item->keyLabel, c.label) << c.text;
    EXPECT_EQ(item->keyCode, c.key) << c.text;
    EXPECT_EQ(item->helpCtx, c.ctx) << c.text;
  }
  // Save All has no item; 1002 and 1014 are not commands.
  for (uint16_t none : {uint16_t{34}, uint16_t{1002}, uint16_t{1014}, cmdHelp})
    EXPECT_EQ(findByCommand(none), nullptr) << none;
}

// Indexes count separators too, matching the item counts in TitlesAndContexts.
TEST(MenuTree, SeparatorsWhereTabled) {
  // Separator positions per menu (0-based item indexes).
  const std::vector<std::set<size_t>> expected = {{},         {2, 5, 7, 9}, {1, 6}, {2},
                                                  {4, 8, 11}, {2},          {},     {2}};
  ASSERT_EQ(tree().size(), expected.size());
  for (size_t m = 0; m < tree().size(); ++m) {
    std::set<size_t> got;
    for (size_t i = 0; i < tree()[m].items.size(); ++i) {
      if (tree()[m].items[i].isSeparator()) got.insert(i);
    }
    EXPECT_EQ(got, expected[m]) << tree()[m].text;
  }
}

TEST(Palettes, SpotChecks) {
  struct Case {
    ScreenKind kind;
    size_t entry;  // numbered from 1
    uint8_t attr;
  } cases[] = {
      {ScreenKind::Color, 1, 0x71},       {ScreenKind::Color, 2, 0x70},
      {ScreenKind::Color, 8, 0x17},       {ScreenKind::Color, 22, 0x21},
      {ScreenKind::Color, 63, 0x00},      {ScreenKind::Color, 127, 0x00},
      {ScreenKind::Color, 128, 0x37},     {ScreenKind::Color, 135, 0x1E},
      {ScreenKind::BlackWhite, 1, 0x70},  {ScreenKind::BlackWhite, 4, 0x7F},
      {ScreenKind::BlackWhite, 76, 0x08}, {ScreenKind::BlackWhite, 135, 0x70},
      {ScreenKind::Monochrome, 2, 0x07},  {ScreenKind::Monochrome, 15, 0x00},
      {ScreenKind::Monochrome, 40, 0x0F}, {ScreenKind::Monochrome, 134, 0x0F},
  };
  for (const Case& c : cases) {
    // Each palette has kAppPaletteSize entries; an entry numbered n is at index n - 1.
    std::string_view p = defaultAppPalette(c.kind);
    ASSERT_EQ(p.size(), kAppPaletteSize);
    EXPECT_EQ(static_cast<uint8_t>(p[c.entry - 1]), c.attr)
        << "kind " << int(c.kind) << " entry " << c.entry;
  }
}

// Filled with the names "1" to "9"; take returns the lowest as a number, then 0 for as long as the
// pool stays empty.
TEST(WindowNumberPool, TakesLowestFirstThenZero) {
  WindowNumberPool pool;
  for (const char* n : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) EXPECT_TRUE(pool.insert(n));
  for (int16_t expected = 1; expected <= 9; ++expected) EXPECT_EQ(pool.take(), expected);
  EXPECT_EQ(pool.take(), 0);
  EXPECT_EQ(pool.take(), 0);
}

TEST(WindowNumberPool, GivenBackNumbersReusedLowestFirst) {
  WindowNumberPool pool;
  for (int i = 1; i <= 9; ++i) pool.insert(std::to_string(i));
  for (int i = 0; i < 9; ++i) pool.take();
  // Returned numbers come back into the pool; 0 and a second 4 are ignored, leaving "4" and "7" in
  // ascending order.
  pool.giveBack(7);
  pool.giveBack(4);
  pool.giveBack(0);  // a window without a number gives nothing back
  pool.giveBack(4);  // never twice
  EXPECT_EQ(pool.items(), (std::vector<std::string>{"4", "7"}));
  EXPECT_EQ(pool.take(), 4);
  EXPECT_EQ(pool.take(), 7);
  EXPECT_EQ(pool.take(), 0);
}

// takeWindowNumber stores its result in nextWindowNumber: ten takes from nine numbers end with 0,
// and with no pool set it also gives 0.
TEST(WindowNumberPool, GlobalTakeSetsNextWindowNumber) {
  WindowNumberPool pool;
  for (int i = 1; i <= 9; ++i) pool.insert(std::to_string(i));
  windowNumberPool = &pool;
  std::vector<int16_t> handed;
  for (int i = 0; i < 10; ++i) {
    takeWindowNumber();
    handed.push_back(nextWindowNumber);
  }
  EXPECT_EQ(handed, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
  returnWindowNumber(4);
  takeWindowNumber();
  EXPECT_EQ(nextWindowNumber, 4);
  // Cleared because the global must not point at this local pool once the test ends.
  windowNumberPool = nullptr;
  takeWindowNumber();
  EXPECT_EQ(nextWindowNumber, 0);
}

// The bare name in the current directory comes first, then each ';'-separated home entry, empty
// ones skipped, with "\" added unless it ends in a separator or ":".
TEST(StartupFiles, SearchCurrentDirectoryThenHome) {
  struct Case {
    std::string home;
    std::set<std::string> existing;
    std::string expectedName;
    bool found;
  } cases[] = {
      {"C:\\XOT\\", {"XOTEDIT.DSK", "C:\\XOT\\XOTEDIT.DSK"}, "XOTEDIT.DSK", true},
      {"C:\\XOT\\", {"C:\\XOT\\XOTEDIT.DSK"}, "C:\\XOT\\XOTEDIT.DSK", true},
      {"C:\\XOT", {"C:\\XOT\\XOTEDIT.DSK"}, "C:\\XOT\\XOTEDIT.DSK", true},  // search adds "\"
      {"C:\\XOT", {}, "C:\\XOTXOTEDIT.DSK", false},  // the default name does not
      {"C:", {"C:XOTEDIT.DSK"}, "C:XOTEDIT.DSK", true},
      {"/home/u/xot/", {"/home/u/xot/XOTEDIT.DSK"}, "/home/u/xot/XOTEDIT.DSK", true},
      {"A\\;B\\", {"B\\XOTEDIT.DSK"}, "B\\XOTEDIT.DSK", true},
      {"A\\;;B", {"B\\XOTEDIT.DSK"}, "B\\XOTEDIT.DSK", true},
      {"", {}, "XOTEDIT.DSK", false},
      {std::string(75, 'd') + "\\", {}, std::string(75, 'd') + "\\XOTEDIT.DSK", false},
  };
  for (const Case& c : cases) {
    // Whether a name exists is decided only by the case's set.
    auto isFile = [&](const std::string& n) { return c.existing.count(n) > 0; };
    DesktopLocation loc = locateDesktopFile(c.home, isFile);
    EXPECT_EQ(loc.name, c.expectedName) << c.home;
    EXPECT_EQ(loc.found, c.found) << c.home;
  }
}

TEST(StartupFiles, HelpFileNameHasNoSeparatorAdded) {
  // The name is home plus XOTHELP.HLP with nothing between, so "C:\XOT" yields
  // "C:\XOTXOTHELP.HLP".
  EXPECT_EQ(helpFileNameFor("C:\\XOT\\"), "C:\\XOT\\XOTHELP.HLP");
  EXPECT_EQ(helpFileNameFor("C:\\XOT"), "C:\\XOTXOTHELP.HLP");
  EXPECT_EQ(helpFileNameFor(std::string(75, 'd')), std::string(75, 'd') + "XOTHELP.HLP");
}

TEST(StartupFiles, HelpFileIsTheHomeDirectorysElseTheOneThatComesWithTheProgram) {
  // Two names under the program's directory: one beside the program and one in the installation's
  // data directory; an empty directory gives none.
  const std::vector<std::string> shipped = programHelpFiles("/opt/xot/bin/");
  ASSERT_EQ(shipped.size(), 2u);
  EXPECT_EQ(shipped[0], "/opt/xot/bin/XOTHELP.HLP");
  // The installation's data directory, relative to the program (../share/xotedit/ by default).
  EXPECT_TRUE(shipped[1].starts_with("/opt/xot/bin/")) << shipped[1];
  EXPECT_TRUE(shipped[1].ends_with("/xotedit/XOTHELP.HLP")) << shipped[1];
  EXPECT_TRUE(programHelpFiles("").empty());

  const struct {
    std::set<std::string> existing;
    std::string expected;
  } cases[] = {
      {{"C:\\XOT\\XOTHELP.HLP", shipped[0], shipped[1]}, "C:\\XOT\\XOTHELP.HLP"},
      {{shipped[0], shipped[1]}, shipped[0]},
      {{shipped[1]}, shipped[1]},
      // Nothing to read: the home directory's name, which then fails to open.
      {{}, "C:\\XOT\\XOTHELP.HLP"},
  };
  // Order of search: the home directory's file, then shipped[0], then shipped[1].
  for (const auto& c : cases) {
    auto isFile = [&](const std::string& n) { return c.existing.count(n) > 0; };
    EXPECT_EQ(locateHelpFile("C:\\XOT\\", shipped, isFile), c.expected);
  }
}

}  // namespace
}  // namespace xot
