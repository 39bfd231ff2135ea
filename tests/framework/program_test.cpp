#include "framework/core/program.h"

#include <gtest/gtest.h>

#include "framework/controls/button.h"
#include "framework/controls/input_line.h"
#include "framework/controls/scroll_bar.h"
#include "framework/controls/scroller.h"
#include "framework/core/desktop.h"
#include "framework/core/input_translator.h"
#include "framework/core/window.h"
#include "framework/dialogs/dialog.h"
#include "framework/support/memory.h"
#include "system/headless_backend.h"
#include "system/keys.h"
#include "test_screen.h"

namespace xot {
namespace {

InputEvent mouse(MouseAction action, int x, int y, uint8_t buttons) {
  InputEvent in;
  in.kind = InputKind::Mouse;
  in.action = action;
  in.x = x;
  in.y = y;
  in.buttons = buttons;
  return in;
}

TEST(InputTranslator, DoubleClicksNeedTheSameButtonAndPlaceWithinTheInterval) {
  struct Case {
    const char* name;
    int secondX;
    uint8_t secondButton;
    int gapMs;
    bool reverse;
    bool expectDouble;
    uint8_t expectButtons;
  };
  const Case cases[] = {
      {"quick", 5, kButtonLeft, 200, false, true, kButtonLeft},
      {"just inside", 5, kButtonLeft, 8 * 55 - 1, false, true, kButtonLeft},
      {"a whole interval is too slow", 5, kButtonLeft, 8 * 55, false, false, kButtonLeft},
      {"elsewhere", 6, kButtonLeft, 100, false, false, kButtonLeft},
      {"other button", 5, kButtonRight, 100, false, false, kButtonRight},
      {"swapped buttons", 5, kButtonRight, 100, true, true, kButtonLeft},
  };
  for (const Case& c : cases) {
    InputTranslator::mouseReverse = c.reverse;
    InputTranslator t;
    std::deque<Event> out;
    const uint8_t first = c.reverse ? kButtonRight : kButtonLeft;
    t.translate(mouse(MouseAction::Press, 5, 3, first), 1000, out);
    t.translate(mouse(MouseAction::Release, 5, 3, 0), 1050, out);
    t.translate(mouse(MouseAction::Press, c.secondX, 3, c.secondButton), 1000 + c.gapMs, out);
    ASSERT_EQ(out.size(), 3u) << c.name;
    EXPECT_EQ(out[0].mouse.eventFlags & kMeDoubleClick, 0) << c.name;
    EXPECT_EQ(out[1].what, kEvMouseUp);
    EXPECT_EQ(out[2].what, kEvMouseDown);
    EXPECT_EQ((out[2].mouse.eventFlags & kMeDoubleClick) != 0, c.expectDouble) << c.name;
    EXPECT_EQ(out[2].mouse.buttons, c.expectButtons) << c.name;
  }
  InputTranslator::mouseReverse = false;
}

TEST(InputTranslator, AutoRepeatsWhileHeldAtASteadyRate) {
  InputTranslator t;
  std::deque<Event> out;
  EXPECT_EQ(t.msToNextRepeat(0), -1);
  t.translate(mouse(MouseAction::Press, 1, 1, kButtonLeft), 0, out);
  out.clear();
  struct Step {
    int64_t now;
    size_t total;  // auto events so far
    int next;      // ms to the next one
  };
  const Step steps[] = {{399, 0, 1},
                        {400, 1, 100},
                        {450, 1, 50},
                        {500, 2, 100},
                        {2000, 3, 100}};  // after a long stall: one, not a burst
  for (const Step& s : steps) {
    t.tick(s.now, out);
    EXPECT_EQ(out.size(), s.total) << s.now;
    EXPECT_EQ(t.msToNextRepeat(s.now), s.next) << s.now;
  }
  EXPECT_EQ(out.back().what, kEvMouseAuto);
  EXPECT_EQ(out.back().mouse.where, (Point{1, 1}));
  t.translate(mouse(MouseAction::Release, 1, 1, 0), 2050, out);
  EXPECT_EQ(t.msToNextRepeat(2050), -1);
  size_t n = out.size();
  t.tick(5000, out);
  EXPECT_EQ(out.size(), n);
}

// A view that takes every key and records the characters.
class Typist : public View {
 public:
  explicit Typist(const Rect& r) : View(r) { options |= kOfSelectable; }
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == kEvKeyDown) {
      typed +=
          event.keyDown.keyCode == kKeyEnter ? '|' : static_cast<char>(event.keyDown.charCode());
      clearEvent(event);
    }
  }
  std::string typed;
};

class TestProgram : public Program {
 public:
  explicit TestProgram(Backend& b) : Program(b) {
    initViews();
    setIdleLimit(50);
  }
  void handleEvent(Event& event) override {
    if (event.what == kEvKeyDown && event.keyDown.keyCode == kKeyAltX) {
      event.what = kEvCommand;
      event.message.command = kCmQuit;
    }
    Program::handleEvent(event);
  }
  void outOfMemory() override { ++outOfMemoryReports; }
  int outOfMemoryReports = 0;
};

struct ProgramFixture : ::testing::Test {
  ProgramFixture() : backend(80, 25), app(backend) {}
  Window* window(int16_t number, const Rect& r = Rect(0, 0, 30, 10)) {
    auto w = std::make_unique<Window>(r, "w", number);
    w->options |= kOfTileable;
    return app.insertWindow(std::move(w));
  }
  HeadlessBackend backend;
  TestProgram app;
};

TEST_F(ProgramFixture, AltDigitSelectsTheNumberedWindow) {
  Window* one = window(1);
  Window* two = window(2);
  backend.pushKey(kKeyAlt1);
  app.step();
  EXPECT_EQ(Program::desktop->current(), one);
  backend.pushKey(kKeyAlt1 + 0x0100);
  app.step();
  EXPECT_EQ(Program::desktop->current(), two);
}

TEST_F(ProgramFixture, PasteNobodyTakesIsTypedWithLineEndsAsEnter) {
  auto* w = window(1);
  auto* t = w->insert(std::make_unique<Typist>(Rect(1, 1, 10, 5)));
  backend.pushPaste("ab\r\ncd\ne\rf\x1b");
  backend.pushKey('z');
  app.step();
  EXPECT_EQ(t->typed, "ab|cd|e|fz");
}

TEST_F(ProgramFixture, TileAndCascadeCommandsArrangeTheDesktop) {
  Window* a = window(1);
  Window* b = window(2);
  Event e;
  e.what = kEvCommand;
  e.message.command = kCmTile;
  app.putEvent(e);
  app.step();
  EXPECT_EQ(b->getBounds(), Rect(0, 0, 40, 23));
  EXPECT_EQ(a->getBounds(), Rect(40, 0, 80, 23));
  e.message.command = kCmCascade;
  app.putEvent(e);
  app.step();
  EXPECT_EQ(a->getBounds(), Rect(0, 0, 80, 23));
  EXPECT_EQ(b->getBounds(), Rect(1, 1, 80, 23));
}

TEST_F(ProgramFixture, ResizeFollowsTheBackendAndTheDesktopGrows) {
  backend.resize(100, 40);
  app.step();
  EXPECT_EQ(app.size, (Point{100, 40}));
  EXPECT_EQ(Program::desktop->getBounds(), Rect(0, 1, 100, 39));
  EXPECT_EQ(backend.screen().width(), 100);
  EXPECT_EQ(Program::screenMode & kSmFont8x8, 0);
  EXPECT_TRUE(app.setScreenMode(kSmFont8x8));
  EXPECT_EQ(app.size.y, 50);
  backend.setRowsSupported(false);
  EXPECT_FALSE(app.setScreenMode(0));
  EXPECT_EQ(app.size.y, 50);
}

class Stubborn : public Window {
 public:
  Stubborn() : Window(Rect(0, 0, 20, 8), "s", 0) {}
  bool valid(uint16_t command) override {
    if (command == kCmQuit) return allowQuit;
    return command != kCmValid || validAtStart;
  }
  bool allowQuit = false;
  bool validAtStart = true;
};

TEST_F(ProgramFixture, QuitWaitsForEveryWindowToAgree) {
  auto* s = app.insertWindow(std::make_unique<Stubborn>());
  backend.pushKey(kKeyAltX);
  EXPECT_TRUE(app.step());
  s->allowQuit = true;
  backend.pushKey(kKeyAltX);
  EXPECT_FALSE(app.step());
}

TEST_F(ProgramFixture, RunEndsOnQuit) {
  backend.pushKey('a');
  backend.pushKey(kKeyAltX);
  app.run();
  EXPECT_GT(backend.presentCount(), 0);
  EXPECT_EQ(backend.rowText(1).substr(0, 3), "░");
}

TEST_F(ProgramFixture, NewViewsAreCheckedForValidityAndMemory) {
  auto invalid = std::make_unique<Stubborn>();
  invalid->validAtStart = false;
  EXPECT_EQ(app.insertWindow(std::move(invalid)), nullptr);
  EXPECT_EQ(app.outOfMemoryReports, 0);
  setSimulatedLowMemory(true);
  EXPECT_EQ(app.insertWindow(std::make_unique<Stubborn>()), nullptr);
  setSimulatedLowMemory(false);
  EXPECT_EQ(app.outOfMemoryReports, 1);
  EXPECT_EQ(Program::desktop->current(), nullptr);
}

// Counts the broadcasts of a changed command set.
class CommandWatcher : public View {
 public:
  CommandWatcher() : View(Rect(0, 0, 1, 1)) { eventMask |= kEvBroadcast; }
  void handleEvent(Event& event) override {
    if (event.what == kEvBroadcast && event.message.command == kCmCommandSetChanged) ++seen;
  }
  int seen = 0;
};

TEST_F(ProgramFixture, IdleBroadcastsACommandSetChangeOnce) {
  auto* watcher = app.insert(std::make_unique<CommandWatcher>());
  app.step();
  int before = watcher->seen;
  View::disableCommand(kCmTile);
  app.step();
  app.step();
  EXPECT_EQ(watcher->seen, before + 1);
  View::enableCommand(kCmTile);
}

TEST_F(ProgramFixture, DialogRunsModallyAndTimesOutWithoutInput) {
  // Nothing queued: the idle limit ends it with cancel instead of hanging.
  EXPECT_EQ(app.executeDialog(std::make_unique<Window>(Rect(0, 0, 20, 8), "d", 0)), kCmCancel);
}

// A dialog with one input line of 10 characters: its data is 11 bytes.
std::unique_ptr<Dialog> recordDialog() {
  auto dlg = std::make_unique<Dialog>(Rect(0, 0, 20, 8), "d");
  dlg->insert(std::make_unique<InputLine>(Rect(1, 1, 15, 2), 10));
  return dlg;
}

TEST_F(ProgramFixture, DialogRecordOfTheDataSizeIsExchanged) {
  uint8_t rec[11] = {3, 'a', 'b', 'c'};
  Event ok;
  ok.what = kEvCommand;
  ok.message.command = kCmOk;
  app.putEvent(ok);
  EXPECT_EQ(app.executeDialog(recordDialog(), rec), kCmOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec + 1), rec[0]), "abc");
}

TEST_F(ProgramFixture, DialogRecordOfAnotherSizeIsABugCaughtBeforeAnyCopy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One byte short, as when a control is added to a dialog and its record stays the same.
  EXPECT_DEATH(
      {
        uint8_t rec[10] = {};
        app.executeDialog(recordDialog(), rec);
      },
      "record size");
}

}  // namespace
}  // namespace xot

namespace xot {
namespace {

// A window with a scroller and its vertical bar, as the help window has them.
struct ScrollingWindow {
  explicit ScrollingWindow(Program& app) {
    auto made = std::make_unique<Window>(Rect(10, 2, 50, 14), "s", 1);
    bar = made->standardScrollBar(kSbVertical);
    sc = made->insert(std::make_unique<Scroller>(Rect(1, 1, 39, 11), nullptr, bar));
    sc->setLimit(40, 100);
    w = app.insertWindow(std::move(made));
  }
  Window* w;
  ScrollBar* bar;
  Scroller* sc;
};

TEST_F(ProgramFixture, WheelOverTheInteriorScrollsTheWindowsBar) {
  ScrollingWindow s(app);
  backend.pushMouse(MouseAction::WheelDown, 20, 8, 0);
  backend.pushMouse(MouseAction::WheelDown, 20, 8, 0);
  backend.pushMouse(MouseAction::WheelUp, 20, 8, 0);
  app.step();
  EXPECT_EQ(s.bar->value, 3);
  EXPECT_EQ(s.sc->delta, (Point{0, 3}));
}

TEST_F(ProgramFixture, FrameClicksCloseAndZoomThroughTheEventQueue) {
  ScrollingWindow s(app);
  // Screen row 3 is the window's top row (desktop row 2). Double click on the title.
  backend.pushMouse(MouseAction::Press, 30, 3, kButtonLeft);
  backend.pushMouse(MouseAction::Release, 30, 3, 0);
  backend.pushMouse(MouseAction::Press, 30, 3, kButtonLeft);
  backend.pushMouse(MouseAction::Release, 30, 3, 0);
  app.step();
  EXPECT_EQ(s.w->getBounds(), Program::desktop->getExtent());
  // Close icon, now at columns 2-4 of the top screen row of the desktop.
  backend.pushMouse(MouseAction::Press, 3, 1, kButtonLeft);
  backend.pushMouse(MouseAction::Release, 3, 1, 0);
  app.step();
  EXPECT_EQ(Program::desktop->current(), nullptr);
  EXPECT_EQ(Program::desktop->first(), Program::desktop->background);
}

}  // namespace
}  // namespace xot

namespace xot {
namespace {

TEST_F(ProgramFixture, WindowsStayReachableWhenTheTerminalShrinksAndZoomedOnesFollowGrowth) {
  Window* zoomed = window(1, Rect(0, 0, 80, 23));
  Window* placed = window(2, Rect(30, 5, 80, 20));
  Window* small = window(3, Rect(2, 2, 22, 8));
  struct Step {
    int cols, rows;
    Rect zoomed, placed, small;
  };
  const Step steps[] = {
      // Shrunk: the zoomed window fills the desktop; the others are moved in, then shrunk.
      {60, 15, Rect(0, 0, 60, 13), Rect(10, 0, 60, 13), Rect(2, 2, 22, 8)},
      {40, 12, Rect(0, 0, 40, 10), Rect(0, 0, 40, 10), Rect(2, 2, 22, 8)},
      // Grown: the windows that fill the desktop follow (the one shrunk to its whole size
      // too); the others stay.
      {120, 40, Rect(0, 0, 120, 38), Rect(0, 0, 120, 38), Rect(2, 2, 22, 8)},
  };
  for (const Step& s : steps) {
    backend.resize(s.cols, s.rows);
    app.step();
    EXPECT_EQ(zoomed->getBounds(), s.zoomed) << s.cols << "x" << s.rows;
    EXPECT_EQ(placed->getBounds(), s.placed) << s.cols << "x" << s.rows;
    EXPECT_EQ(small->getBounds(), s.small) << s.cols << "x" << s.rows;
  }
}

// A dialog larger than a 40x10 desktop, with its default button at the bottom and an input
// line at the top.
// Records where it is after each event it handles.
class RecordingDialog : public Dialog {
 public:
  using Dialog::Dialog;
  void handleEvent(Event& event) override {
    Dialog::handleEvent(event);
    if (event.what == kEvNothing && sink != nullptr) sink->push_back(origin.y);
  }
  std::vector<int>* sink = nullptr;
};

struct BigDialog {
  BigDialog() {
    owned = std::make_unique<RecordingDialog>(Rect(0, 0, 46, 17), "Big");
    d = owned.get();
    d->options |= kOfCentered;
    line = d->insert(std::make_unique<InputLine>(Rect(2, 2, 30, 3), 20));
    ok = d->insert(std::make_unique<Button>(Rect(18, 14, 28, 16), "O~K~", kCmOk, kBfDefault));
  }
  std::unique_ptr<RecordingDialog> owned;  // until it is inserted or run
  RecordingDialog* d;
  InputLine* line;
  Button* ok;
};

TEST_F(ProgramFixture, DialogLargerThanTheScreenShowsTheFocusedControlAndScrolls) {
  backend.resize(40, 12);
  app.step();
  BigDialog big;
  Program::desktop->insert(std::move(big.owned));
  const Point room = Program::desktop->size;
  // Focus on the button: the button is on the screen.
  big.ok->select();
  Point at = big.d->placement(room);
  EXPECT_GE(at.y + 14, 0);
  EXPECT_LE(at.y + 16, room.y);
  EXPECT_LE(at.x + 28, room.x);
  EXPECT_GE(at.x + 18, 0);
  // Focus on the input line at the top: the line wins over the button.
  big.line->select();
  at = big.d->placement(room);
  EXPECT_GE(at.y + 2, 0);
  EXPECT_LE(at.y + 3, room.y);
  // The dialog never leaves a gap: it still covers the desktop.
  EXPECT_LE(at.y, 0);
  EXPECT_GE(at.y + 17, room.y);

  // Run modally: it starts with the input line shown (row 2 of the dialog on desktop row
  // 0); Tab moves the focus to the button and the dialog follows it (its bottom row on the
  // desktop's last); Up scrolls back by one row; Enter presses the default button.
  std::unique_ptr<View> removed = Program::desktop->remove(big.d);
  big.d->origin = {0, 0};
  backend.pushKey(kKeyTab);
  backend.pushKey(kKeyUp);
  backend.pushKey(kKeyEnter);
  std::vector<int> origins;
  big.d->sink = &origins;
  EXPECT_EQ(app.executeDialog(std::move(removed)), kCmOk);
  ASSERT_GE(origins.size(), 2u);
  EXPECT_EQ(origins[0], -6);
  EXPECT_EQ(origins[1], -5);
  EXPECT_EQ(origins.back(), -5);
}

TEST_F(ProgramFixture, DialogThatFitsStaysCentredWhenTheTerminalChanges) {
  auto small = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Small");
  small->options |= kOfCentered;
  auto* d = Program::desktop->insert(std::move(small));
  EXPECT_EQ(d->origin, (Point{25, 7}));
  backend.resize(40, 12);
  app.step();
  EXPECT_EQ(d->origin, (Point{5, 1}));
  backend.resize(120, 40);
  app.step();
  EXPECT_EQ(d->origin, (Point{45, 15}));
}

}  // namespace
}  // namespace xot

namespace xot {
namespace {

// A program that builds its views in its constructor, as an application does, moving one
// after inserting it, and may ask a question (a modal dialog) while it builds.
class BuildingProgram : public Program {
 public:
  BuildingProgram(Backend& b, bool ask) : Program(b) {
    initViews();
    setIdleLimit(3);  // nobody answers the question: it is cancelled
    early = desktop->insert(std::make_unique<test::FillView>(Rect(0, 0, 10, 2), 'e'));
    early->moveTo(0, 1);
    if (ask) {
      executeDialog(std::make_unique<Window>(Rect(20, 5, 40, 10), "Question", 0));
      shownWhileAsking = static_cast<HeadlessBackend&>(b).dump();
    }
    late = desktop->insert(std::make_unique<test::FillView>(Rect(0, 5, 10, 6), 'l'));
  }
  test::FillView* early = nullptr;
  test::FillView* late = nullptr;
  std::string shownWhileAsking;
};

TEST(ProgramStart, ViewsBuiltWithTheProgramAreDrawnOnceForTheFirstFrame) {
  HeadlessBackend backend(80, 25);
  BuildingProgram app(backend, false);
  EXPECT_EQ(app.early->draws + app.late->draws, 0);
  app.step();
  EXPECT_EQ(app.early->draws, 1);
  EXPECT_EQ(app.late->draws, 1);
  EXPECT_EQ(backend.rowText(2).substr(0, 10), "eeeeeeeeee");
  EXPECT_EQ(backend.rowText(6).substr(0, 10), "llllllllll");
}

TEST(ProgramStart, AQuestionAskedWhileBuildingIsShownWithWhatIsBuiltSoFar) {
  HeadlessBackend backend(80, 25);
  BuildingProgram app(backend, true);
  EXPECT_NE(app.shownWhileAsking.find("Question"), std::string::npos) << app.shownWhileAsking;
  EXPECT_NE(app.shownWhileAsking.find("eeeeeeeeee"), std::string::npos) << app.shownWhileAsking;
  EXPECT_EQ(app.shownWhileAsking.find("llllllllll"), std::string::npos) << app.shownWhileAsking;
  const int lateDraws = app.late->draws;
  EXPECT_EQ(lateDraws, 0) << "built after the question: held back for the first frame";
  app.step();
  EXPECT_EQ(app.late->draws, 1);
  EXPECT_EQ(backend.rowText(6).substr(0, 10), "llllllllll");
  EXPECT_EQ(backend.rowText(6).find("Question"), std::string::npos) << "the question has gone";
}

TEST(SystemClipboard, CopiesGoToTheBackendUnlessTooLargeOrTurnedOff) {
  for (const char* setting : {"", "1", "0"}) {
    if (*setting) {
      setenv("XOT_OSC52", setting, 1);
    } else {
      unsetenv("XOT_OSC52");
    }
    HeadlessBackend backend(80, 25);
    TestProgram app(backend);
    const bool on = std::string(setting) != "0";
    app.copyToSystemClipboard("first");
    EXPECT_EQ(backend.clipboard(), on ? "first" : "") << setting;
    // Sent as base64: 4 bytes for every 3, within the limit.
    const size_t most = Program::kMaxSystemClipboard / 4 * 3;
    app.copyToSystemClipboard(std::string(most, 'a'));
    EXPECT_EQ(backend.clipboard().size(), on ? most : 0) << setting;
    app.copyToSystemClipboard(std::string(most + 1, 'b'));
    EXPECT_EQ(backend.clipboard().size(), on ? most : 0) << setting;
  }
  unsetenv("XOT_OSC52");
}

}  // namespace
}  // namespace xot
