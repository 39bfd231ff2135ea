/*
 * Exercises windows on a desktop through a fake 80x25 screen root: frames for active and inactive
 * windows, palette mapping, numbered selection by broadcast, tiling and cascading, closing with
 * validation and delayed destruction, mouse and keyboard move and resize, and a scroll bar's
 * drawing and value changes. Most tests insert tileable windows into the desktop and then send
 * events in one of two ways: they call handleEvent directly, or they preload root.queue so that a
 * nested tracking or modal loop reads the events. Each test then compares bounds, the current
 * window or the rendered text.
 */
#include "framework/core/window.h"

#include <gtest/gtest.h>

#include "framework/controls/scroll_bar.h"
#include "framework/core/desktop.h"
#include "framework/core/frame.h"
#include "test_screen.h"

namespace xot {
namespace {

using test::TestRoot;

// Builds an 80x25 test root holding a desktop that starts at screen row 1, so desktop row 0 is
// screen row 1 and the desktop extent is 80 columns by 23 rows, the area the tile and cascade
// expectations use.
struct DesktopSetup {
  DesktopSetup() : root(80, 25) {
    desktop = root.insert(std::make_unique<Desktop>(Rect(0, 1, 80, 24)));
  }
  // Each inserted window goes in front of the earlier ones and becomes current, which the
  // selection, tile and cascade tests rely on when they reason about front-to-back order.
  Window* open(const Rect& r, int16_t number, const char* title = "T") {
    auto w = std::make_unique<Window>(r, title, number);
    w->options |= kOfTileable;
    return desktop->insert(std::move(w));
  }
  TestRoot root;
  Desktop* desktop;
};

// TEST_F gets both the gtest fixture and a ready desktop; the tiling test builds a fresh
// DesktopSetup per case instead.
struct DesktopFixture : ::testing::Test, DesktopSetup {};

TEST_F(DesktopFixture, FrameShowsTitleNumberAndIconsWhileActive) {
  Window* a = open(Rect(0, 0, 20, 6), 3, "Ed");
  // Desktop row 0 is screen row 1.
  EXPECT_EQ(root.text(1, 0, 22), "╔═[■]═══ Ed ═3═[↑]═╗░░");
  EXPECT_EQ(root.text(3, 0, 22), "║                  ║░░");  // the shadow keeps the pattern
  EXPECT_EQ(root.text(6, 0, 22), "╚═════════════════─┘░░");
  open(Rect(30, 0, 50, 6), 4);  // a takes the back seat: single lines, no icons
  EXPECT_FALSE(a->getState(kSfActive));
  EXPECT_EQ(root.text(1, 0, 20), "┌─────── Ed ─3─────┐");
  EXPECT_EQ(root.text(6, 0, 20), "└──────────────────┘");
  // Reselecting restores the active frame, whose zoom icon is checked after zooming.
  a->select();
  a->zoom();
  // Zooming fills the whole 80x23 desktop extent, and the top-right of the frame, screen columns
  // 74 to 79, then shows the restore icon.
  EXPECT_EQ(a->getBounds(), desktop->getExtent());
  EXPECT_EQ(root.text(1, 74, 6), "═[↕]═╗");
  // A second zoom returns to the bounds the window had before the first.
  a->zoom();
  EXPECT_EQ(a->getBounds(), Rect(0, 0, 20, 6));
}

TEST_F(DesktopFixture, WindowColoursComeFromTheirPaletteKind) {
  Window* w = open(Rect(0, 0, 20, 6), 0);
  struct Case {
    int16_t kind;
    uint8_t first;
  };
  // Each palette kind maps the window's colour indices 1 to 8 onto eight consecutive entries
  // starting at first, e.g. cyan index 3 gives 16 + 3 - 1 = 18; index 9 is outside the window's
  // range and maps to kErrorAttr.
  for (Case c : {Case{kWpBlueWindow, 8}, Case{kWpCyanWindow, 16}, Case{kWpGrayWindow, 24}}) {
    w->palette = c.kind;
    for (uint8_t i = 1; i <= 8; ++i) EXPECT_EQ(w->mapColor(i), c.first + i - 1);
    EXPECT_EQ(w->mapColor(9), kErrorAttr);
  }
}

TEST_F(DesktopFixture, AltDigitBroadcastSelectsTheNumberedWindow) {
  Window* one = open(Rect(0, 0, 20, 6), 1);
  Window* two = open(Rect(5, 2, 25, 8), 2);
  Window* none = open(Rect(10, 4, 30, 10), 0);
  EXPECT_EQ(desktop->current(), none);
  // The window number travels in infoLong; number 0 selects nothing even though window none also
  // has number 0, so the broadcast stays unhandled and two remains current.
  for (int n : {1, 2, 0}) {
    Event e = test::commandEvent(kCmSelectWindowNum, kEvBroadcast);
    e.message.infoLong = n;
    desktop->handleEvent(e);
    if (n == 1) {
      EXPECT_EQ(desktop->current(), one);
    } else if (n == 2) {
      EXPECT_EQ(desktop->current(), two);
    } else {
      EXPECT_NE(e.what, kEvNothing);  // number 0 is nobody's
      EXPECT_EQ(desktop->current(), two);
    }
  }
  EXPECT_EQ(desktop->first(), two);  // selecting brings to front
}

TEST_F(DesktopFixture, TileMakesANearlySquareGrid) {
  struct Case {
    int count;
    std::vector<Rect> expected;  // front to back
  };
  // The area equals the desktop extent, and the expected rects are listed front to back: with
  // three windows the front one takes the whole left half and the other two split the right half
  // at row 11 (23 / 2 rounded down); with four, the grid fills the left column first.
  const Rect area(0, 0, 80, 23);
  const Case cases[] = {
      {1, {Rect(0, 0, 80, 23)}},
      {2, {Rect(0, 0, 40, 23), Rect(40, 0, 80, 23)}},
      {3, {Rect(0, 0, 40, 23), Rect(40, 0, 80, 11), Rect(40, 11, 80, 23)}},
      {4, {Rect(0, 0, 40, 11), Rect(0, 11, 40, 23), Rect(40, 0, 80, 11), Rect(40, 11, 80, 23)}},
  };
  for (const Case& c : cases) {
    DesktopSetup f;
    std::vector<Window*> ws;
    // Pushing each new window to the front of ws keeps ws in front-to-back order to match the
    // expected rects.
    for (int i = 0; i < c.count; ++i) ws.insert(ws.begin(), f.open(Rect(1, 1, 30, 10), 0));
    auto made = std::make_unique<Window>(Rect(1, 1, 30, 10), "h", 0);
    made->options |= kOfTileable;
    // A hidden window, even a tileable one, must be left out of the grid and keep its bounds.
    made->hide();
    auto* hidden = f.desktop->insert(std::move(made));
    f.desktop->tile(area);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(ws[i]->getBounds(), c.expected[i]) << c.count;
    EXPECT_EQ(hidden->getBounds(), Rect(1, 1, 30, 10));
  }
}

TEST_F(DesktopFixture, CascadeSharesTheCornerAndStepsTheFrontWindowsIn) {
  Window* back = open(Rect(3, 3, 30, 10), 0);
  Window* mid = open(Rect(3, 3, 30, 10), 0);
  Window* front = open(Rect(3, 3, 30, 10), 0);
  // This window lacks kOfTileable, so cascade must leave its bounds alone.
  auto* plain =
      desktop->insertBefore(std::make_unique<Window>(Rect(3, 3, 30, 10), "not tileable", 0), back);
  // The rearmost tileable window gets the full area, and each nearer one is stepped in by one
  // column and one row while keeping the bottom-right corner: back (0,0), mid (1,1), front (2,2),
  // all ending at (80,23).
  desktop->cascade(desktop->getExtent());
  EXPECT_EQ(back->getBounds(), Rect(0, 0, 80, 23));
  EXPECT_EQ(mid->getBounds(), Rect(1, 1, 80, 23));
  EXPECT_EQ(front->getBounds(), Rect(2, 2, 80, 23));
  EXPECT_EQ(plain->getBounds(), Rect(3, 3, 30, 10));
}

// Vetoes kCmClose through valid() until allow is set, and reports its destruction through the flag
// it was given.
class Refusing : public Window {
 public:
  explicit Refusing(bool* flag) : Window(Rect(0, 0, 20, 6), "r", 0), gone(flag) {}
  ~Refusing() override { *gone = true; }
  bool valid(uint16_t command) override { return command != kCmClose || allow; }
  bool* gone;
  bool allow = false;
};

TEST_F(DesktopFixture, CloseAsksTheWindowAndDestroysItWhenItAgrees) {
  bool gone = false;
  auto* w = desktop->insert(std::make_unique<Refusing>(&gone));
  Window* other = open(Rect(30, 0, 50, 6), 0);
  w->select();
  Event e = test::commandEvent(kCmClose);
  // The first close is refused by valid(), so the window must not be destroyed.
  desktop->handleEvent(e);
  EXPECT_FALSE(gone);
  w->allow = true;
  e = test::commandEvent(kCmClose);
  desktop->handleEvent(e);
  EXPECT_TRUE(gone);
  // Once the refusing window is gone, the remaining window becomes current.
  EXPECT_EQ(desktop->current(), other);
  EXPECT_TRUE(View::commandEnabled(kCmClose));  // the other window is selected now
}

// A window whose handler goes on after the window's own handling of an event, as derived
// windows do: it reads its fields and its subviews, and notes whether it still lives.
constexpr uint16_t kCmAskThenClose = 300;
// Command that Closer and ClosesItself act on; the tests queue it in root.queue for a modal loop
// to read.
constexpr uint16_t kCmCloseTarget = 301;
// Command that ClosingButton handles by closing its owner window from inside its own handler.
constexpr uint16_t kCmSubviewCloses = 302;

// A view that closes its window from inside its own handler, and then reads the window.
class ClosingButton : public View {
 public:
  // kOfPreProcess lets the button see commands as the window passes them through its subviews.
  ClosingButton() : View(Rect(1, 1, 2, 2)) { options |= kOfPreProcess; }
  void handleEvent(Event& event) override {
    if (event.what != kEvCommand || event.message.command != kCmSubviewCloses) return;
    // The owner is a GoesOn window; after close() it must still be readable, so seen records its
    // title, which the test expects to be "kept".
    auto* window = static_cast<Window*>(owner());
    window->close();
    *seen = window->title;
    clearEvent(event);
  }
  std::string* seen = nullptr;
};

// A modal dialog that closes the window that runs it.
class Closer : public Window {
 public:
  explicit Closer(Window* aTarget) : Window(Rect(0, 0, 10, 5), "closer", 0), target(aTarget) {}
  void handleEvent(Event& event) override {
    // Window handling runs first, so ordinary window commands still work; then the target is
    // closed and the run ends with kCmOk, which execView returns.
    Window::handleEvent(event);
    if (event.what == kEvCommand && event.message.command == kCmCloseTarget) {
      target->close();
      endModal(kCmOk);
      clearEvent(event);
    }
  }
  Window* target;
};

// Keeps working after Window::handleEvent returns: for close-related commands it appends to log
// its title, whether its button is still its first subview, and whether its destructor has run, so
// "kept whole" without "gone" shows that destruction waited.
class GoesOn : public Window {
 public:
  GoesOn(bool* aGone, std::string* aLog)
      : Window(Rect(0, 0, 20, 6), "kept", 0), gone(aGone), log(aLog) {
    button = insert(std::make_unique<ClosingButton>());
  }
  ~GoesOn() override { *gone = true; }
  void handleEvent(Event& event) override {
    // Non-command events pass straight through and leave the log untouched.
    if (event.what != kEvCommand) return Window::handleEvent(event);
    const uint16_t command = event.message.command;
    const bool ask = command == kCmAskThenClose;
    Window::handleEvent(event);
    // Commands other than the three close paths add nothing to the log.
    if (command != kCmClose && command != kCmSubviewCloses && !ask) return;
    if (ask) {
      // The dialog's loop closes us; we stay whole (hidden) until this handler returns.
      auto dialog = std::make_unique<Closer>(this);
      // The dialog's loop reads the queued kCmCloseTarget and closes this window; afterwards the
      // window is expected hidden but not destroyed, giving the log "hidden kept whole".
      owner()->execView(dialog.get());
      *log += (state & kSfVisible) ? "shown " : "hidden ";
      clearEvent(event);
    }
    *log += title + (first() == button ? " whole" : " broken") + (*gone ? " gone" : "");
  }
  bool* gone;
  std::string* log;
  ClosingButton* button;
};

TEST_F(DesktopFixture, AWindowClosedInsideAHandlerIsDestroyedOnlyWhenTheHandlerReturns) {
  enum class Way { ThroughTheDesktop, StraightToTheWindow };
  const struct Case {
    const char* name;
    uint16_t command;
    Way way;
    std::string log;
  } cases[] = {
      {"close command", kCmClose, Way::ThroughTheDesktop, "kept whole"},
      {"close command sent to the window (Close All)", kCmClose, Way::StraightToTheWindow,
       "kept whole"},
      {"a subview closes it", kCmSubviewCloses, Way::ThroughTheDesktop, "kept whole"},
      {"a modal dialog run by its handler closes it", kCmAskThenClose, Way::ThroughTheDesktop,
       "hidden kept whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool gone = false;
    std::string log;
    Window* other = open(Rect(30, 0, 50, 6), 0);
    auto* w = desktop->insert(std::make_unique<GoesOn>(&gone, &log));
    std::string buttonSaw;
    w->button->seen = &buttonSaw;
    // Only the modal-dialog case runs a loop that reads this event; in the other cases it stays
    // unread and is replaced in the next iteration.
    root.queue = {test::commandEvent(kCmCloseTarget)};
    if (c.way == Way::ThroughTheDesktop) {
      Event e = test::commandEvent(c.command);
      desktop->handleEvent(e);
      EXPECT_EQ(e.what, kEvNothing);
    } else {
      // message() hands the command straight to the window, skipping the desktop, and returns
      // non-null when the command was handled.
      EXPECT_NE(View::message(w, kEvCommand, c.command, nullptr), nullptr);
    }
    if (c.command == kCmSubviewCloses) {
      EXPECT_EQ(buttonSaw, "kept");
    }
    EXPECT_EQ(log, c.log);
    EXPECT_TRUE(gone);  // as soon as the event was handled
    // indexOf is expected to return 0 for w once w has been removed from the desktop.
    EXPECT_EQ(desktop->indexOf(w), 0);
    EXPECT_EQ(desktop->current(), other);
    // Each case opens its own other window, so it is destroyed before the next case opens another.
    View::destroy(other);
  }
}

// Windows closed while a modal dialog runs from outside any handler (as the application
// runs its dialogs): the current window that the dialog closed is not given the focus back
// after the run, and a modal window closed by close() ends its run instead of vanishing
// while its loop still runs.
class Watched : public Window {
 public:
  explicit Watched(bool* aGone) : Window(Rect(0, 0, 20, 6), "watched", 0), gone(aGone) {}
  ~Watched() override { *gone = true; }
  bool* gone;
};

// Modal window that closes itself on kCmCloseTarget and then writes its title, which the test
// reads back to show that the object outlived close().
class ClosesItself : public Window {
 public:
  ClosesItself() : Window(Rect(0, 0, 10, 5), "self", 0) {}
  void handleEvent(Event& event) override {
    Window::handleEvent(event);
    if (event.what == kEvCommand && event.message.command == kCmCloseTarget) {
      close();
      clearEvent(event);
      title = "still whole";
    }
  }
};

TEST_F(DesktopFixture, WindowsClosedWhileADialogRunsAtTopLevel) {
  bool gone = false;
  Window* other = open(Rect(30, 0, 50, 6), 0);
  auto* w = desktop->insert(std::make_unique<Watched>(&gone));
  w->select();
  ASSERT_EQ(desktop->current(), w);
  root.queue = {test::commandEvent(kCmCloseTarget)};
  auto dialog = std::make_unique<Closer>(w);
  // The dialog closes w, the current window, during the run; w is destroyed by the time execView
  // returns, and the focus goes to other rather than back to w.
  EXPECT_EQ(desktop->execView(dialog.get()), kCmOk);
  EXPECT_TRUE(gone) << "destroyed once the run is over";
  EXPECT_EQ(desktop->current(), other);

  auto* self = desktop->insert(std::make_unique<ClosesItself>());
  root.queue = {test::commandEvent(kCmCloseTarget)};
  // Closing a window that is itself running modally ends its run with kCmCancel instead of
  // destroying it, so the caller still owns self afterwards.
  EXPECT_EQ(desktop->execView(self), kCmCancel);
  EXPECT_EQ(self->title, "still whole");
  View::destroy(self);  // whoever ran it disposes of it
}

TEST_F(DesktopFixture, FrameIconsAndTitleDragWorkWithTheMouse) {
  Window* w = open(Rect(10, 5, 30, 12), 1);
  // Click on the zoom icon: the frame posts kCmZoom to the window.
  root.queue = {test::mouseEvent(kEvMouseUp, 26, 6)};
  Event e = test::mouseEvent(kEvMouseDown, 26, 6);
  root.handleEvent(e);
  // The frame posts kCmZoom with the window in infoPtr instead of zooming at once, so the command
  // is left in root.queue.
  ASSERT_EQ(root.queue.size(), 1u);
  EXPECT_EQ(root.queue.front().message.command, kCmZoom);
  EXPECT_EQ(root.queue.front().message.infoPtr, w);
  root.queue.clear();
  // Drag the title three columns right and two rows down.
  root.queue = {test::mouseEvent(kEvMouseMove, 18, 7), test::mouseEvent(kEvMouseUp, 18, 8)};
  e = test::mouseEvent(kEvMouseDown, 15, 6);
  root.handleEvent(e);
  EXPECT_EQ(w->getBounds(), Rect(13, 7, 33, 14));
  // Drag the resize corner.
  root.queue = {test::mouseEvent(kEvMouseUp, 40, 20)};
  // Screen (32,14) is desktop (32,13), the bottom-right cell of (13,7,33,14); releasing at screen
  // (40,20), desktop (40,19), puts that cell there, giving (13,7,41,20).
  e = test::mouseEvent(kEvMouseDown, 32, 14);
  root.handleEvent(e);
  EXPECT_EQ(w->getBounds(), Rect(13, 7, 41, 20));
}

TEST_F(DesktopFixture, KeyboardResizeMovesGrowsAndCancels) {
  Window* w = open(Rect(10, 5, 30, 12), 1);
  // kCmResize starts a keyboard drag that reads these queued keys; they leave the window one
  // column right and one row taller, (11,5,31,13), and the last key keeps the result.
  root.queue = {test::keyEvent(0x4D00), test::keyEvent(0x5000, kShiftLeft), test::keyEvent(0x1C0D)};
  Event e = test::commandEvent(kCmResize);
  desktop->handleEvent(e);
  EXPECT_EQ(w->getBounds(), Rect(11, 5, 31, 13));
  // This run moves the window and is then cancelled by its last key, so the bounds stay as they
  // were and the dragging state is cleared.
  root.queue = {test::keyEvent(0x4D00), test::keyEvent(0x011B)};
  e = test::commandEvent(kCmResize);
  desktop->handleEvent(e);
  EXPECT_EQ(w->getBounds(), Rect(11, 5, 31, 13));
  EXPECT_FALSE(w->getState(kSfDragging));
}

// A group that records the scroll-bar broadcasts reaching it.
class BarOwner : public Group {
 public:
  BarOwner() : Group(Rect(0, 0, 10, 10)) {}
  // Counts kCmScrollBarChanged broadcasts and keeps their sender, then lets Group handle the event
  // as usual.
  void handleEvent(Event& event) override {
    if (event.what == kEvBroadcast && event.message.command == kCmScrollBarChanged) {
      ++changes;
      from = event.message.infoPtr;
    }
    Group::handleEvent(event);
  }
  int changes = 0;
  void* from = nullptr;
};

TEST(ScrollBar, DrawsItsPartsAndReportsChanges) {
  TestRoot root(10, 10);
  auto* owner = root.insert(std::make_unique<BarOwner>());
  auto* v = owner->insert(std::make_unique<ScrollBar>(Rect(0, 0, 1, 5)));
  auto* h = owner->insert(std::make_unique<ScrollBar>(Rect(2, 9, 8, 10)));
  // The value starts at 5 within 0..10; the last two arguments match the steps seen below, where a
  // wheel notch moves by 3 and an arrow by 1.
  v->setParams(5, 0, 10, 3, 1);
  EXPECT_EQ(owner->changes, 1);
  EXPECT_EQ(owner->from, v);
  std::string col;
  // A 5-cell bar has three track cells, and value 5 of 0..10 puts the thumb on the middle one.
  for (int y = 0; y < 5; ++y) col += TestRoot::glyph(root.screen.at(0, y).ch);
  EXPECT_EQ(col, "▲▒■▒▼");
  h->setParams(0, 0, 4, 2, 1);
  EXPECT_EQ(root.text(9, 2, 6), "◄■▒▒▒►");
  v->setValue(5);
  EXPECT_EQ(owner->changes, 1);  // no change, no message
  v->setValue(99);
  // A value beyond the range is clamped to the maximum.
  EXPECT_EQ(v->value, 10);

  struct Case {
    std::vector<Event> events;  // after the mouse down at (0, 4): the down arrow
    int expected;
  };
  // A plain click on the down arrow adds one step, 3 to 4, and each auto-repeat over the arrow
  // adds one more, 3 + 3 = 6.
  const Case cases[] = {
      {{test::mouseEvent(kEvMouseUp, 0, 4)}, 4},
      {{test::mouseEvent(kEvMouseAuto, 0, 4), test::mouseEvent(kEvMouseAuto, 0, 4),
        test::mouseEvent(kEvMouseUp, 0, 4)},
       6},
      // Repeats while the mouse is off the arrow do nothing.
      {{test::mouseEvent(kEvMouseAuto, 5, 5), test::mouseEvent(kEvMouseUp, 5, 5)}, 4},
  };
  for (const Case& c : cases) {
    v->setValue(3);
    root.queue.assign(c.events.begin(), c.events.end());
    Event e = test::mouseEvent(kEvMouseDown, 0, 4);
    root.handleEvent(e);
    EXPECT_EQ(v->value, c.expected);
  }
  Event wheel = test::mouseEvent(kEvMouseWheel, 0, 2, 0, kMeWheelUp);
  v->setValue(5);
  root.handleEvent(wheel);
  // One wheel-up notch over the bar moves the value from 5 down by 3 to 2.
  EXPECT_EQ(v->value, 2);
}

}  // namespace
}  // namespace xot
