// The application on a headless screen: the start-up screen, the About box, the idle step's
// command enabling, F1 without a help file, the mouse filter and the dispatch table.

#include "app/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessories/clock_view.h"
#include "app/file_commands.h"
#include "framework/controls/static_text.h"
#include "framework/core/desktop.h"
#include "framework/core/window.h"
#include "framework/streams/object_stream.h"
#include "help/help_file_writer.h"
#include "system/headless_backend.h"
#include "system/host.h"
#include "system/keys.h"

namespace xot {
namespace {

// A headless screen that, each time the application blocks for input with none queued (it
// has run its idle step and presented the screen), takes a snapshot of the screen and feeds
// the next scripted step (then Alt-X, when autoQuit).
class ScriptedBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // Runs the script only at a blocking wait with nothing queued, so snapshots[0] shows the screen
  // before any step and snapshots[i] shows it after step i was handled. Once the script is used up
  // and autoQuit is set, each further wait pushes Esc then Alt-X, up to kMaxExtraWaits times,
  // before the test fails.
  bool waitInput(int timeoutMs, std::vector<InputEvent>& out) override {
    // A zero timeout is only a poll, so it takes no snapshot and feeds no step; this keeps one
    // snapshot per real wait for input.
    if (timeoutMs != 0 && !hasInput()) {
      snapshots.push_back(dump());
      if (next < script.size()) {
        script[next++](*this);
      } else if (autoQuit) {
        // Esc first, in case something modal is still open.
        if (++extraWaits > kMaxExtraWaits) {
          // Past 20 extra rounds the process exits with status 2 instead of waiting for input
          // forever.
          ADD_FAILURE() << "the application does not end";
          exit(2);
        }
        pushKey(kKeyEsc);
        pushKey(kKeyAltX);
      }
    }
    // The base class then hands out whatever is queued, including keys this call just pushed.
    return HeadlessBackend::waitInput(timeoutMs, out);
  }
  // Tests clear moreRows to make the screen report that it cannot change its row count, which
  // disables Toggle Video.
  bool canChangeRows() const override { return moreRows; }
  void suspend() override {
    // The base suspend runs first, so suspended() is already true when onSuspend checks it in the
    // DOS shell test.
    HeadlessBackend::suspend();
    if (onSuspend) onSuspend();
  }

  // Steps in order; each one runs at a single blocking wait and may push input, resize the screen
  // or change the test clock.
  std::vector<std::function<void(HeadlessBackend&)>> script;
  // Index of the next step to run; ExitEndsTheRun reads it to prove the run stopped after the
  // first step.
  size_t next = 0;
  bool autoQuit = true;
  bool moreRows = true;
  // One full screen dump per blocking wait, in the order they happened.
  std::vector<std::string> snapshots;
  std::function<void()> onSuspend;
  static constexpr int kMaxExtraWaits = 20;
  // Counts the Esc and Alt-X rounds made after the script ended, checked against kMaxExtraWaits.
  int extraWaits = 0;
};

// Builds a script step that queues one key press.
[[maybe_unused]] std::function<void(HeadlessBackend&)> key(uint16_t code) {
  return [code](HeadlessBackend& b) { b.pushKey(code); };
}

// Lines of a dump.
std::vector<std::string> lines(const std::string& dump) {
  std::vector<std::string> out;
  size_t pos = 0;
  // Using <= keeps a final empty line: "ab\ncd\n" gives "ab", "cd" and "", and an empty dump gives
  // one empty line, so row indexes match screen rows.
  while (pos <= dump.size()) {
    size_t end = dump.find('\n', pos);
    if (end == std::string::npos) end = dump.size();
    out.push_back(dump.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

[[maybe_unused]] bool contains(const std::string& dump, const std::string& text) {
  // Substring search over the whole dump, across row breaks.
  return dump.find(text) != std::string::npos;
}

// A press with the given buttons, then a release with none, at the same cell.
[[maybe_unused]] std::function<void(HeadlessBackend&)> click(int x, int y, uint8_t buttons) {
  return [=](HeadlessBackend& b) {
    b.pushMouse(MouseAction::Press, x, y, buttons);
    b.pushMouse(MouseAction::Release, x, y, 0);
  };
}

// Each test gets its own temporary directory, named by process id and test name, made the current
// directory and the XOT_DRIVE_C value; the clock is fixed so the menu bar reads 10:20:30.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    dir = std::filesystem::temp_directory_path() /
          ("xot_app_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    home = dir.string() + "/";
    // Nothing of the user's own may be found: no desktop file, no help file.
    oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    if (const char* drive = std::getenv("XOT_DRIVE_C")) oldDrive = drive;
    setenv("XOT_DRIVE_C", dir.c_str(), 1);
    // The fixed time is the one kMenuBarRow expects at its right end.
    LocalDateTime t;
    t.date = {2026, 12, 12, 0};
    t.time = {10, 20, 30, 0};
    setTestClock(t);
  }
  ~ApplicationTest() override {
    // The application goes first, while the directory and environment it was started with still
    // exist.
    app.reset();
    std::filesystem::current_path(oldDir);
    if (oldDrive) {
      setenv("XOT_DRIVE_C", oldDrive->c_str(), 1);
    } else {
      unsetenv("XOT_DRIVE_C");
    }
    setTestClock(std::nullopt);
    std::filesystem::remove_all(dir);
  }
  // Starts without the About box (fifth parameter "Y") unless args say otherwise.
  void start(std::vector<std::string> args) {
    // An empty list means no parameters at all, which shows the About box.
    app = std::make_unique<EditorApplication>(backend, args);
  }
  // The untitled window that the start-up opens is closed again: an empty desktop.
  void startQuiet() {
    // Home, mask "NUL", start file "NUL", no list file, "Y": per
    // StartUpParametersReachTheApplication the mask becomes "*.*" and the start file empty.
    start({home, "NUL", "NUL", "", "Y"});
    closeAllWindows();
  }

  std::filesystem::path dir;
  std::filesystem::path oldDir;
  std::optional<std::string> oldDrive;
  std::string home;
  // 80 by 25: the menu bar is row 0, the status line row 24, the desktop rows 1 to 23.
  ScriptedBackend backend{80, 25};
  std::unique_ptr<EditorApplication> app;
};

// A mouse-down is kept only when its buttons are exactly the left one; other event kinds pass
// whatever their buttons, and a dropped event turns into kEvNothing.
TEST(MouseFilter, OnlyLeftPressesPass) {
  struct Case {
    uint16_t what;
    uint8_t buttons;
    bool kept;
  } cases[] = {
      {kEvMouseDown, kButtonLeft, true},
      {kEvMouseDown, kButtonRight, false},
      {kEvMouseDown, kButtonMiddle, false},
      {kEvMouseDown, kButtonLeft | kButtonRight, false},
      {kEvMouseDown, 0, false},
      {kEvMouseUp, kButtonRight, true},
      {kEvMouseMove, kButtonRight, true},
      {kEvMouseAuto, kButtonRight, true},
      {kEvKeyDown, 0, true},
  };
  for (const Case& c : cases) {
    Event e;
    e.what = c.what;
    e.mouse.buttons = c.buttons;
    dropNonLeftPresses(e);
    EXPECT_EQ(e.what, c.kept ? c.what : kEvNothing)
        << "what " << c.what << " buttons " << int(c.buttons);
  }
}

TEST(AboutBox, TwelveLinesWithCentredTexts) {
  // The About text laid out 44 columns wide, the inner width of the box.
  std::vector<std::string> rows = layoutStaticText(aboutText(), 44);
  ASSERT_EQ(rows.size(), 12u);
  // Centring puts (44 - length) / 2 spaces in front: "Xotarium (XOT)" has 14 characters, so 15
  // spaces.
  auto centredIn44 = [](const std::string& s) { return std::string((44 - s.size()) / 2, ' ') + s; };
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], centredIn44("Xotarium (XOT)"));
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], centredIn44("XOT Editor (Real Mode) v1.11"));
  EXPECT_EQ(rows[4], centredIn44("Last Modified: 08-18-1993"));
  EXPECT_EQ(rows[5], "");
  EXPECT_EQ(rows[7], "");
  // For rows whose text is not fixed here, the leading spaces and the room left on the right may
  // differ by at most one.
  for (int i : {6, 8, 9, 10, 11}) {
    ASSERT_FALSE(rows[i].empty()) << i;
    size_t text = rows[i].find_first_not_of(' ');
    // Rows carry no trailing spaces, so 44 minus the row length is the right-hand gap.
    size_t right = 44 - rows[i].size();
    EXPECT_LE(text > right ? text - right : right - text, 1u) << rows[i];
  }
}

// Byte strings in UTF-8; the clock "10:20:30 " takes the last 9 bytes.
const char* const kMenuBarRow =
    " ≡  File  Edit  Search  Window  Default  Help  Reference               10:20:30 ";
const char* const kStatusRow =
    " F1 Help  F2 Save  F3 Open  Alt-F3 Close  F5 Previous  F6 Next  F10 Menu        ";

// Repeats a glyph given as a string, so multi-byte glyphs such as "░" work where std::string(n, c)
// would not.
std::string repeat(const std::string& glyph, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

TEST_F(ApplicationTest, StartUpScreenWithTheAboutBox) {
  backend.script = {key(kKeyEnter)};
  start({});
  app->run();
  ASSERT_GE(backend.snapshots.size(), 2u);
  // snapshots[0] is the screen with the About box, snapshots[1] the screen after Enter closed it.
  std::vector<std::string> about = lines(backend.snapshots[0]);
  std::vector<std::string> after = lines(backend.snapshots[1]);
  ASSERT_GE(about.size(), 25u);
  ASSERT_GE(after.size(), 25u);

  for (const auto* screen : {&about, &after}) {
    EXPECT_EQ((*screen)[0], kMenuBarRow);
    EXPECT_EQ((*screen)[24], kStatusRow);
  }
  const std::string background = repeat("░", 80);
  for (int y = 1; y < 24; ++y) EXPECT_EQ(after[y], background) << "row " << y;

  // 46 by 17, centred on the 23 rows of the desktop: screen rows 4 to 20, columns 17 to 62.
  const std::string left = repeat("░", 17);
  // 80 columns less 17 on the left and 46 for the box leave 17 on the right.
  const std::string right = repeat("░", 17);
  for (int y = 1; y < 4; ++y) EXPECT_EQ(about[y], background) << "row " << y;
  // In rows 21 to 23 only the left margin is compared.
  for (int y = 21; y < 24; ++y) EXPECT_EQ(about[y].substr(0, left.size()), left) << "row " << y;
  EXPECT_NE(about[4].find(" About "), std::string::npos) << about[4];
  // rfind at position 0 works as a starts-with test.
  EXPECT_EQ(about[4].rfind(left + "╔", 0), 0u) << about[4];
  // The bottom border: 44 lines plus two corners give the box width of 46.
  EXPECT_EQ(about[20], left + "╚" + repeat("═", 44) + "╝" + right);
  std::vector<std::string> text = layoutStaticText(aboutText(), 44);
  // Rows 5 to 16 hold the 12 text lines, each padded to the 44-column interior.
  for (int i = 0; i < 12; ++i) {
    std::string row = text[i] + std::string(44 - text[i].size(), ' ');
    EXPECT_EQ(about[5 + i], left + "║" + row + "║" + right) << "text line " << i + 1;
  }
  EXPECT_NE(about[18].find("OK"), std::string::npos) << about[18];
}

TEST_F(ApplicationTest, AboutBoxCannotBeDragged) {
  // Press on the title bar (screen row 4), drag, release; then close the box.
  backend.script = {[](HeadlessBackend& b) {
                      b.pushMouse(MouseAction::Press, 30, 4, kButtonLeft);
                      b.pushMouse(MouseAction::Move, 20, 9, kButtonLeft);
                      b.pushMouse(MouseAction::Release, 20, 9, 0);
                    },
                    key(kKeyEnter)};
  start({});
  app->run();
  ASSERT_GE(backend.snapshots.size(), 3u);
  EXPECT_TRUE(contains(backend.snapshots[1], "Xotarium (XOT)"));
  // An unchanged screen after press, move and release on the title bar shows that the box did not
  // move.
  EXPECT_EQ(backend.snapshots[1], backend.snapshots[0]);
}

// Going by this table, "Y" and "Yes" hide the box while "y", "N" and an empty value show it.
TEST_F(ApplicationTest, FifthParameterYAloneHidesTheAboutBox) {
  struct Case {
    const char* fifth;
    bool shown;
  } cases[] = {{"Y", false}, {"y", true}, {"N", true}, {"", true}, {"Yes", false}};
  // Each case has its own screen and application, destroyed at the end of the block before its
  // snapshots are checked.
  for (const Case& c : cases) {
    ScriptedBackend b(80, 25);
    b.script = {key(kKeyEsc)};  // closes the box, or does nothing to the untitled window
    {
      EditorApplication a(b, {home, "NUL", "NUL", "", c.fifth});
      a.run();
    }
    ASSERT_FALSE(b.snapshots.empty());
    EXPECT_EQ(contains(b.snapshots[0], "Xotarium (XOT)"), c.shown) << '"' << c.fifth << '"';
  }
}

TEST_F(ApplicationTest, ClockTicksFromTheIdleStep) {
  // The step queues no input, so the new time can reach the menu bar only through the idle step
  // run before the next wait.
  backend.script = {[](HeadlessBackend&) {
    LocalDateTime t;
    t.date = {2026, 12, 12, 0};
    t.time = {10, 20, 31, 0};
    setTestClock(t);
  }};
  startQuiet();
  app->run();
  ASSERT_GE(backend.snapshots.size(), 2u);
  // Both rows have the same byte length as kMenuBarRow, so this suffix is the clock.
  EXPECT_EQ(lines(backend.snapshots[0])[0].substr(std::string(kMenuBarRow).size() - 9),
            "10:20:30 ");
  EXPECT_EQ(lines(backend.snapshots[1])[0].substr(std::string(kMenuBarRow).size() - 9),
            "10:20:31 ");
}

TEST_F(ApplicationTest, HelpKeyWithoutAHelpFile) {
  // F1 on the empty desktop brings up the error box in snapshots[1]; Enter closes it in
  // snapshots[2].
  backend.script = {key(kKeyF1), key(kKeyEnter)};
  startQuiet();
  app->run();
  ASSERT_GE(backend.snapshots.size(), 3u);
  EXPECT_FALSE(contains(backend.snapshots[0], "Could not open help file."));
  EXPECT_TRUE(contains(backend.snapshots[1], "Could not open help file."));
  EXPECT_TRUE(contains(backend.snapshots[1], "Error"));
  EXPECT_FALSE(contains(backend.snapshots[2], "Could not open help file."));
  EXPECT_FALSE(helpActive);
}

// One topic under kHcNoContext, the context of an empty desktop, so F1 there finds it.
void writeHelpFile(const std::filesystem::path& path) {
  HelpTopicBuilder topic;
  topic.paragraph("Nothing is open yet: press F3 to open a file.", true);
  HelpFileWriter writer;
  writer.addTopic(kHcNoContext, topic.build());
  std::vector<uint8_t> bytes = writer.bytes();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ApplicationTest, HelpKeyOpensOneModalHelpWindow) {
  writeHelpFile(dir / "XOTHELP.HLP");
  // First F1 opens help, the second is ignored, Esc returns to the empty desktop.
  backend.script = {key(kKeyF1), key(kKeyF1), key(kKeyEsc)};
  startQuiet();
  app->run();
  ASSERT_GE(backend.snapshots.size(), 4u);
  EXPECT_FALSE(contains(backend.snapshots[0], "press F3 to open"));
  EXPECT_TRUE(contains(backend.snapshots[1], "press F3 to open"));
  EXPECT_TRUE(contains(backend.snapshots[1], "Help"));
  // F1 inside the help window opens nothing more.
  EXPECT_EQ(backend.snapshots[2], backend.snapshots[1]);
  EXPECT_EQ(backend.snapshots[3], backend.snapshots[0]);
  for (const std::string& snap : backend.snapshots)
    EXPECT_FALSE(contains(snap, "Could not open help file."));
  EXPECT_FALSE(helpActive);
}

TEST_F(ApplicationTest, HelpKeyInsideADialog) {
  writeHelpFile(dir / "XOTHELP.HLP");
  backend.script = {key(kKeyF1), key(kKeyEsc), key(kKeyEnter)};
  // With "N" the About box is open when F1 comes; Esc closes the help window and leaves the box,
  // Enter closes the box.
  start({home, "NUL", "NUL", "", "N"});  // the About box is up
  app->run();
  ASSERT_GE(backend.snapshots.size(), 3u);
  EXPECT_TRUE(contains(backend.snapshots[0], "Xotarium (XOT)"));
  EXPECT_TRUE(contains(backend.snapshots[1], "press F3 to open"));
  EXPECT_EQ(backend.snapshots[2], backend.snapshots[0]);
}

// With no trailing separator the name is glued on: "/tmp/d" gives "/tmp/dXOTHELP.HLP", so the file
// written inside the directory is not the one opened.
TEST_F(ApplicationTest, HelpFileIsNamedByTheHomeDirectoryWithoutASeparator) {
  writeHelpFile(dir / "XOTHELP.HLP");
  backend.script = {key(kKeyF1), key(kKeyEnter)};
  std::string noSlash = dir.string();
  start({noSlash, "NUL", "NUL", "", "Y"});
  app->run();
  ASSERT_GE(backend.snapshots.size(), 2u);
  EXPECT_TRUE(contains(backend.snapshots[1], "Could not open help file."));
}

TEST_F(ApplicationTest, RightAndMiddleClicksDoNothing) {
  // "File" is at column 4 of the menu bar; a left click there opens the menu.
  backend.script = {click(4, 0, kButtonRight), click(4, 0, kButtonMiddle),
                    click(4, 0, kButtonLeft | kButtonRight), click(4, 0, kButtonLeft),
                    key(kKeyEsc)};
  startQuiet();
  app->run();
  ASSERT_GE(backend.snapshots.size(), 5u);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(backend.snapshots[i], backend.snapshots[0]) << "after click " << i;
  EXPECT_TRUE(contains(backend.snapshots[4], "Change Directory"));
}

TEST_F(ApplicationTest, ResizeKeepsTheClockAtTheRightEnd) {
  // After the resize the clock must end at the last column of the wider row and appear once, and
  // the status line moves to row 29.
  backend.script = {[](HeadlessBackend& b) { b.resize(100, 30); }};
  startQuiet();
  app->run();
  ASSERT_GE(backend.snapshots.size(), 2u);
  std::vector<std::string> screen = lines(backend.snapshots[1]);
  ASSERT_GE(screen.size(), 30u);
  EXPECT_EQ(screen[0].rfind("10:20:30 "), screen[0].size() - 9) << screen[0];
  EXPECT_EQ(screen[0].find("10:20:30"), screen[0].rfind("10:20:30")) << screen[0];
  EXPECT_EQ(screen[29].rfind(" F1 Help", 0), 0u) << screen[29];
}

TEST_F(ApplicationTest, TinyScreensDoNotCrash) {
  // Screens down to 1 by 1; the only check is that the run reached a blocking wait and ended.
  for (auto [w, h] : {std::pair{1, 1}, {8, 2}, {20, 5}, {40, 12}}) {
    ScriptedBackend b(w, h);
    b.script = {key(kKeyF10), key(kKeyEsc), key(kKeyF1), key(kKeyEnter)};
    EditorApplication a(b, std::vector<std::string>{});
    a.run();
    EXPECT_FALSE(b.snapshots.empty()) << w << "x" << h;
  }
}

TEST_F(ApplicationTest, StatusLineByHelpContext) {
  // The application is never run: the status line is driven directly and present copies it to the
  // screen so row 24 can be read.
  backend.autoQuit = false;
  startQuiet();
  auto* status = static_cast<HintStatusLine*>(Program::statusLine);
  struct Case {
    uint16_t ctx;
    bool sevenItems;
    const char* hint;
  } cases[] = {
      {0, true, ""},
      {999, true, ""},
      {ctxSaveDesktop, false, "Save default desktop settings"},
      {ctxColorsDialog, false, ""},
      {65280, false, ""},
      {65281, true, ""},
  };
  for (const Case& c : cases) {
    status->setHelpContext(c.ctx);
    status->drawView();
    app->present();
    std::string row = backend.rowText(24);
    EXPECT_EQ(row.rfind(" F1 Help", 0), 0u) << c.ctx << ": " << row;
    EXPECT_EQ(contains(row, "F10 Menu"), c.sevenItems) << c.ctx << ": " << row;
    if (*c.hint) {
      EXPECT_TRUE(contains(row, c.hint)) << c.ctx << ": " << row;
    }
  }
}

TEST_F(ApplicationTest, MenuItemHintOnTheStatusLine) {
  // Alt-D opens the Default menu; End highlights its last item, Save Desktop.
  backend.script = {key(altLetterCode('D')), key(kKeyEnd), key(kKeyEsc), key(kKeyEsc)};
  startQuiet();
  app->run();
  ASSERT_GE(backend.snapshots.size(), 3u);
  // snapshots[2] is taken after End highlighted the last item of the Default menu.
  std::string status = lines(backend.snapshots[2])[24];
  EXPECT_TRUE(contains(status, "Save default desktop settings")) << status;
  EXPECT_FALSE(contains(status, "F10 Menu")) << status;
}

TEST_F(ApplicationTest, CommandsNeedingAWindowStartDisabled) {
  // Without parameters no window is opened (the About box is closed at once).
  backend.autoQuit = false;
  backend.script = {key(kKeyEnter)};
  start({});
  app->step();
  // After one step with no window, Close (4) and Save (32) among others are disabled.
  for (uint16_t c : {4, 20, 21, 22, 23, 24, 25, 26, 32, 33, 34, 37, 82, 83, 84, 102, 103})
    EXPECT_FALSE(View::commandEnabled(c)) << c;
  // Menu (3), Help (1008) and Open (1016) among others stay enabled.
  for (uint16_t c : {1, 3, 36, 100, 101, 1000, 1008, 1016})
    EXPECT_TRUE(View::commandEnabled(c)) << c;
}

TEST_F(ApplicationTest, ToggleVideoDisabledWhenTheScreenCannotGrow) {
  backend.autoQuit = false;
  backend.moreRows = false;
  startQuiet();
  app->step();
  // The step sets Toggle Video from canChangeRows, which moreRows turned off.
  EXPECT_FALSE(View::commandEnabled(cmdToggleVideo));
}

TEST_F(ApplicationTest, ArrangeCommandsFollowVisibleTileableWindows) {
  backend.autoQuit = false;
  startQuiet();
  // Steps change one window cumulatively; after each, all five arrange commands must be on only
  // while a shown window has kOfTileable.
  struct Step {
    const char* what;
    std::function<void(Window*)> change;
    bool enabled;
  } steps[] = {
      {"empty desktop", [](Window*) {}, false},
      {"tileable window shown", [](Window* w) { w->show(); }, true},
      {"window hidden", [](Window* w) { w->hide(); }, false},
      {"shown but not tileable",
       [](Window* w) {
         w->options &= ~kOfTileable;
         w->show();
       },
       false},
      {"tileable again", [](Window* w) { w->options |= kOfTileable; }, true},
  };
  auto made = std::make_unique<Window>(Rect(0, 0, 30, 10), "W", 1);
  made->options |= kOfTileable;
  // Inserted hidden so the first step still sees an empty desktop.
  made->hide();
  // The desktop takes ownership and returns a plain pointer to the window.
  Window* w = Program::desktop->insert(std::move(made));
  for (const Step& s : steps) {
    s.change(w);
    app->step();
    for (uint16_t c : {kCmTile, kCmCascade, cmdCloseAll, cmdZoomAll, cmdMaximizeAll})
      EXPECT_EQ(View::commandEnabled(c), s.enabled) << s.what << ", command " << c;
  }
}

TEST_F(ApplicationTest, DispatchTableClearsItsCommandsOnly) {
  backend.script = {key(kKeyEnter)};  // closes the About box of command 1001
  startQuiet();
  // Commands the application handles itself: each event is cleared to kEvNothing.
  const uint16_t table[] = {37,   100,  101,  102,  103,  1000, 1001, 1003, 1004, 1005,
                            1006, 1007, 1009, 1010, 1011, 1012, 1013, 1015, 1016};
  for (uint16_t c : table) {
    Event e;
    e.what = kEvCommand;
    e.message.command = c;
    app->handleEvent(e);
    EXPECT_EQ(e.what, kEvNothing) << c;
  }
  // 1002, 1008, 1014 and 9999 are left untouched for other handlers.
  for (uint16_t c : {uint16_t{1002}, uint16_t{1008}, uint16_t{1014}, uint16_t{9999}}) {
    Event e;
    e.what = kEvCommand;
    e.message.command = c;
    app->handleEvent(e);
    EXPECT_EQ(e.what, kEvCommand) << c;
  }
  ASSERT_FALSE(backend.snapshots.empty());
  EXPECT_TRUE(contains(backend.snapshots[0], "Xotarium (XOT)"));  // 1001 showed the About box
}

TEST_F(ApplicationTest, ExitEndsTheRun) {
  backend.script = {key(kKeyAltX)};
  backend.autoQuit = false;
  startQuiet();
  // Alt-X is the first step; next stays 1 because no wait after it fed another step.
  app->run();  // returns: the test would not end otherwise
  EXPECT_EQ(backend.next, 1u);
}

TEST_F(ApplicationTest, OutOfMemoryReport) {
  backend.script = {key(kKeyEnter)};
  startQuiet();
  // The report is a modal box; the script's Enter closes it after snapshots[0].
  app->outOfMemory();
  ASSERT_FALSE(backend.snapshots.empty());
  // The box wraps the text.
  EXPECT_TRUE(contains(backend.snapshots[0], "Not enough memory available to"));
  EXPECT_TRUE(contains(backend.snapshots[0], "complete operation."));
  EXPECT_TRUE(contains(backend.snapshots[0], "Error"));
}

// File > DOS Shell: the screen is given up while the command processor runs (the message on
// a line of its own before it) and taken back after, at the terminal's size by then.
TEST_F(ApplicationTest, DosShellRunsTheCommandProcessorOffTheScreen) {
  startQuiet();
  // Written in the test's directory, the current one; COMSPEC points at it below.
  std::ofstream("shell.sh") << "#!/bin/sh\necho ran > ran.txt\n";
  std::filesystem::permissions("shell.sh", std::filesystem::perms::owner_all);
  const char* oldComspec = std::getenv("COMSPEC");
  const std::optional<std::string> saved =
      oldComspec ? std::optional<std::string>(oldComspec) : std::nullopt;
  setenv("COMSPEC", "./shell.sh", 1);
  bool suspendedBeforeItRan = false;
  // Records that the screen was given up before the script wrote ran.txt, then resizes so the
  // return must pick up 100 by 30.
  backend.onSuspend = [&] {
    suspendedBeforeItRan = backend.suspended() && !std::filesystem::exists("ran.txt");
    backend.resize(100, 30);  // the terminal is resized meanwhile
  };
  const int redraws = backend.invalidateCount();
  Event e;
  e.what = kEvCommand;
  e.message.command = cmdDosShell;
  ::testing::internal::CaptureStdout();
  app->handleEvent(e);
  const std::string out = ::testing::internal::GetCapturedStdout();
  if (saved) {
    setenv("COMSPEC", saved->c_str(), 1);
  } else {
    unsetenv("COMSPEC");
  }
  EXPECT_EQ(e.what, kEvNothing);
  // The line end comes from the shell command, not from writeShellMsg, which prints none.
  EXPECT_EQ(out, std::string(kShellMessage) + "\n");
  EXPECT_TRUE(suspendedBeforeItRan);
  std::ifstream ran("ran.txt");
  std::string line;
  EXPECT_TRUE(std::getline(ran, line) && line == "ran");
  EXPECT_FALSE(backend.suspended());
  EXPECT_EQ(app->size, (Point{100, 30}));
  // A higher invalidate count shows the screen was redrawn on return.
  EXPECT_GT(backend.invalidateCount(), redraws);
}

TEST_F(ApplicationTest, ShellMessageHasNoLineEnd) {
  startQuiet();
  ::testing::internal::CaptureStdout();
  app->writeShellMsg();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Type EXIT to return to Xotarium Editor.");
}

TEST_F(ApplicationTest, PaletteFollowsTheScreenKind) {
  for (ScreenKind kind : {ScreenKind::Color, ScreenKind::BlackWhite, ScreenKind::Monochrome}) {
    ScriptedBackend b(80, 25);
    b.setScreenKind(kind);
    EditorApplication a(b, {home, "NUL", "NUL", "", "Y"});
    // Each screen kind gets its matching default palette.
    EXPECT_EQ(a.getPalette(), defaultAppPalette(kind)) << int(kind);
  }
}

TEST_F(ApplicationTest, StartUpParametersReachTheApplication) {
  startQuiet();
  // Mask and start file "NUL" became "*.*" and empty; no desktop file exists, so the name is home
  // plus XOTEDIT.DSK.
  EXPECT_EQ(homeDirectory, home);
  EXPECT_EQ(openMask, "*.*");
  EXPECT_EQ(startFile, "");
  EXPECT_EQ(aboutSwitch, "Y");
  EXPECT_EQ(desktopFileName, home + "XOTEDIT.DSK");
}

TEST_F(ApplicationTest, DesktopFileFoundInTheCurrentDirectoryFirst) {
  std::filesystem::create_directories(dir / "home");
  std::ofstream(dir / "home" / "XOTEDIT.DSK") << "x";
  start({(dir / "home").string() + "/", "", "", "", "Y"});
  // With the file only in the home directory, the full name is used.
  EXPECT_EQ(desktopFileName, (dir / "home").string() + "/XOTEDIT.DSK");
  app.reset();
  std::ofstream(dir / "XOTEDIT.DSK") << "x";
  start({(dir / "home").string() + "/", "", "", "", "Y"});
  // Once the current directory has one too, its bare name wins.
  EXPECT_EQ(desktopFileName, "XOTEDIT.DSK");
}

TEST_F(ApplicationTest, StreamTypesRegisteredAtStartUp) {
  startQuiet();
  for (uint16_t type : {70, 71, 72, 73, 74, 10000, 10001})
    EXPECT_TRUE(isTypeRegistered(type)) << type;
}

TEST_F(ApplicationTest, WindowNumbersStartAtOne) {
  startQuiet();
  ASSERT_NE(windowNumberPool, nullptr);
  // Start-up fills the pool with nine numbers; the first take hands out 1.
  EXPECT_EQ(windowNumberPool->size(), 9u);
  takeWindowNumber();
  EXPECT_EQ(nextWindowNumber, 1);
}

}  // namespace
}  // namespace xot
