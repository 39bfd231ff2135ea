// The accessory, option, reference and desktop-file commands from the menus, by keyboard and
// by mouse; the menus reached from a focused accessory; the colours dialog changing what is
// drawn; and a saved desktop coming back after the editor is started again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

void clickOn(Terminal& t, const std::string& text) {
  auto [y, x] = t.find(text);
  t.click(x + 1, y);
}

struct MenuCase {
  const char* item;       // as the menu box shows it
  const char* menuKey;    // the key that opens its menu
  const char* menuTitle;  // what to click to open it with the mouse
  const char* hotKey;     // the item's letter in the box
  // What shows that the command did its work.
  std::function<bool(const Terminal&)> done;
  const char* close;  // the key that closes what it opened, or nullptr
};

std::function<bool(const Terminal&)> shows(std::string text, std::string gone = "Save Desktop") {
  return
      [text, gone](const Terminal& t) { return t.screenContains(text) && !t.screenContains(gone); };
}

TEST(DesktopCommands, EveryMenuItemByKeyboardAndMouse) {
  const MenuCase cases[] = {
      {"ASCII Table", "F10", "\u2261", "a", shows("Char:", "Calculator"), nullptr},
      {"Calculator", "F10", "\u2261", "c", shows("Calculator", "ASCII Table"), nullptr},
      {"Calendar", "F10", "\u2261", "l", shows("Su Mo Tu We Th Fr Sa"), nullptr},
      {"Colors", "Alt-D", "Default", "c", shows("Foreground"), "Esc"},
      {"Mouse Settings", "Alt-D", "Default", "m", shows("Reverse mouse buttons"), "Esc"},
      {"Retrieve Desktop", "Alt-D", "Default", "r", shows("Could not open desktop file"), "Enter"},
      {"Save Desktop", "Alt-D", "Default", "s",
       [](const Terminal& t) { return fileExists(t.workDir() + "/XOTEDIT.DSK"); }, nullptr},
      {"Toggle Video Mode", "Alt-W", "Window", "v", shows("did not change to 50"), "Enter"},
      {"Vantor", "Alt-R", "Reference", "v", shows("Reference help"), "Alt-F3"},
      {"Pellucor", "Alt-R", "Reference", "p", shows("Reference help"), "Alt-F3"},
      {"Vantor+Pellucor", "Alt-R", "Reference", "1", shows("Reference help"), "Alt-F3"},
  };
  for (const MenuCase& c : cases) {
    for (bool mouse : {false, true}) {
      SCOPED_TRACE(std::string(c.item) + (mouse ? " by mouse" : " by keyboard"));
      Terminal t(quietStart());
      ASSERT_TRUE(startedUp(t)) << t.dump();
      if (mouse) {
        clickOn(t, c.menuTitle);
        ASSERT_TRUE(t.waitForText(c.item)) << t.dump();
        clickOn(t, c.item);
      } else {
        t.key(c.menuKey);
        if (std::string(c.menuKey) == "F10") t.key("Down");  // F10 highlights; Down drops
        ASSERT_TRUE(t.waitForText(c.item)) << t.dump();
        t.key(c.hotKey);
      }
      EXPECT_TRUE(t.waitForScreen(c.done)) << t.dump();
      if (c.close) {
        t.key(c.close);
        EXPECT_TRUE(t.waitForScreen(fullStatusLine)) << t.dump();
      }
      t.key("Alt-X");
      EXPECT_TRUE(t.waitExit().exited) << t.dump();
    }
  }
}

TEST(DesktopCommands, MenusAreReachedFromAFocusedAccessory) {
  const struct {
    const char* how;
    std::function<void(Terminal&)> open;
    const char* itemInBox;
  } cases[] = {
      {"F10, Down",
       [](Terminal& t) {
         t.key("F10");
         t.key("Down");
       },
       "ASCII Table"},
      {"Alt-F", [](Terminal& t) { t.key("Alt-F"); }, "Change Directory"},
      {"click on Window", [](Terminal& t) { clickOn(t, "Window"); }, "Toggle Video Mode"},
  };
  for (const char* accessory : {"c", "a"}) {  // calculator, ASCII chart: both take every key
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(accessory) + " " + c.how);
      Terminal t(quietStart());
      ASSERT_TRUE(startedUp(t)) << t.dump();
      t.key("F10");
      t.key("Down");
      ASSERT_TRUE(t.waitForText("Calendar")) << t.dump();
      t.key(accessory);
      ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
        return !s.screenContains("F10 Menu") && !s.screenContains("Calendar");
      })) << t.dump();
      c.open(t);
      EXPECT_TRUE(t.waitForText(c.itemInBox)) << t.dump();
      t.key("Esc");
      const std::string item = c.itemInBox;
      EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) { return !s.screenContains(item); }))
          << t.dump();
      t.key("Alt-X");
      EXPECT_TRUE(t.waitExit().exited) << t.dump();
    }
  }
}

// Default > Colors: the Desktop group's one item gets the next foreground and background;
// after OK the desktop is drawn in them, and Esc would have changed nothing.
TEST(DesktopCommands, TheColoursDialogChangesWhatIsDrawn) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Esc");
    Terminal t;
    ASSERT_TRUE(startEmpty(t)) << t.dump();
    // A desktop cell that the About box never covered.
    ASSERT_TRUE(t.waitForQuiet(milliseconds(300)));
    const int x = 1, y = 22;
    const Cell before = t.cell(x, y);
    t.key("Alt-D");
    ASSERT_TRUE(t.waitForText("Colors")) << t.dump();
    t.key("c");
    ASSERT_TRUE(t.waitForText("Foreground")) << t.dump();
    for (const char* k : {"Down", "Down", "Down", "Tab", "Tab", "Right", "Tab", "Right"}) t.key(k);
    ASSERT_TRUE(t.waitForQuiet(milliseconds(300))) << t.dump();
    t.key(ok ? "Enter" : "Esc");
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("Foreground"); }))
        << t.dump();
    if (ok) {
      EXPECT_TRUE(t.waitForScreen([&](const Terminal& s) {
        const Cell now = s.cell(x, y);
        return now.fg != before.fg && now.bg != before.bg;
      })) << t.dump();
    } else {
      ASSERT_TRUE(t.waitForQuiet(milliseconds(300)));
      EXPECT_EQ(t.cell(x, y).fg, before.fg);
      EXPECT_EQ(t.cell(x, y).bg, before.bg);
    }
    t.key("Alt-X");
    EXPECT_TRUE(t.waitExit().exited) << t.dump();
  }
}

// The rows where the saved windows overlap, which show their order, places and contents:
// the ASCII chart over the editor, the calculator over the chart, its display.
std::string windowRows(const Terminal& t) {
  std::string s;
  for (int y = 1; y <= 10; ++y) s += t.rowText(y) + "\n";
  return s;
}

TEST(DesktopCommands, ASavedDesktopComesBackAtTheNextStart) {
  Options first;
  first.args = {"./", "NUL", "notes.txt", "no-such-list.txt", "Y"};
  first.files = {{"notes.txt", "remember me\r\n"}};
  Terminal t(first);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForText("remember me")) << t.dump();
  // A search text for the history.
  t.key("Alt-S");
  ASSERT_TRUE(t.waitForText("Repeat Find/Search")) << t.dump();
  t.key("f");
  ASSERT_TRUE(t.waitForText("Text To Find")) << t.dump();
  t.send("needle");
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("Text To Find"); }))
      << t.dump();
  t.key("Enter");  // the "not found" message, if any
  // The accessories, each moved off the one before by its own default place.
  for (const char* k : {"l", "a", "c"}) {
    t.key("F10");
    t.key("Down");
    ASSERT_TRUE(t.waitForText("Calendar")) << t.dump();
    t.key(k);
    ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("ASCII Table"); }))
        << t.dump();
  }
  t.send("12+3=");
  ASSERT_TRUE(t.waitForText(" 15 ")) << t.dump();
  // A colour: the desktop's.
  t.key("Alt-D");
  ASSERT_TRUE(t.waitForText("Colors")) << t.dump();
  t.key("c");
  ASSERT_TRUE(t.waitForText("Foreground")) << t.dump();
  for (const char* k : {"Down", "Down", "Down", "Tab", "Tab", "Right"}) t.key(k);
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("Foreground"); }));
  t.key("Alt-D");
  ASSERT_TRUE(t.waitForText("Save Desktop")) << t.dump();
  t.key("s");
  ASSERT_TRUE(
      t.waitForScreen([&](const Terminal&) { return fileExists(t.workDir() + "/XOTEDIT.DSK"); }));
  ASSERT_TRUE(t.waitForQuiet(milliseconds(500)));
  const std::string saved = windowRows(t);
  const Cell desktopColour = t.cell(79, 12);
  t.key("Alt-X");
  ASSERT_TRUE(t.waitExit().exited) << t.dump();

  // Started again in a directory that holds the desktop file, with no parameters: the
  // desktop file of the current directory is read before the About box shows. The editor's
  // file stays where it was (the first terminal's directory lives until the test ends).
  Options again;
  std::string dsk;
  {
    std::ifstream in(t.workDir() + "/XOTEDIT.DSK", std::ios::binary);
    dsk.assign(std::istreambuf_iterator<char>(in), {});
  }
  again.files = {{"XOTEDIT.DSK", dsk}};
  Terminal u(again);
  ASSERT_TRUE(startedUp(u) || u.waitForScreen(aboutShown)) << u.dump();
  ASSERT_TRUE(u.waitForScreen(aboutShown)) << u.dump();
  u.key("Enter");
  EXPECT_TRUE(u.waitForScreen([&](const Terminal& s) { return windowRows(s) == saved; }))
      << "saved:\n"
      << saved << "\nnow:\n"
      << u.dump();
  EXPECT_EQ(u.cell(79, 12).fg, desktopColour.fg);
  EXPECT_EQ(u.cell(79, 12).bg, desktopColour.bg);

  EXPECT_NE(saved.find("15"), std::string::npos) << saved;
  // The search history came back too (Find needs the editor focused: window 1).
  u.key("Alt-1");
  ASSERT_TRUE(u.waitForScreen([](const Terminal& s) { return fullStatusLine(s); })) << u.dump();
  u.key("Alt-S");
  ASSERT_TRUE(u.waitForText("Repeat Find/Search")) << u.dump();
  u.key("f");
  ASSERT_TRUE(u.waitForText("Text To Find")) << u.dump();
  u.key("Down");
  EXPECT_TRUE(u.waitForText("needle")) << u.dump();
  for (const char* gone : {"needle", "Text To Find"}) {
    u.key("Esc");
    ASSERT_TRUE(u.waitForScreen([&](const Terminal& s) { return !s.screenContains(gone); }))
        << u.dump();
  }
  u.key("Alt-X");
  EXPECT_TRUE(u.waitExit().exited) << u.dump();
}

}  // namespace
}  // namespace xot::e2e
