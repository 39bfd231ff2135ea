/*
 * Exercises views and groups drawn into a TestRoot. It covers clipping by views in front and by
 * owners, shadows, locked or hidden owners, palette lookups up the owner chain, and event routing
 * through preprocess, current, postprocess, broadcast and mouse position. It also covers selection
 * and focus with validation, z order, grow modes, centring, modal execution, View::message and the
 * cursor. Each test builds a small tree of FillView or Probe subviews, acts on it, and reads
 * characters and attributes back from the root's screen buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/group.h"
#include "test_screen.h"

namespace xot {
namespace {

using test::FillView;
using test::TestRoot;

TEST(ViewDrawing, FrontViewsAndOwnersClipWhatIsWritten) {
  TestRoot root(12, 4);
  auto* back = root.insert(std::make_unique<FillView>(Rect(0, 0, 8, 3), 'a'));
  root.insert(std::make_unique<FillView>(Rect(4, 1, 10, 4), 'b'));
  root.screen.fill(Cell{'.', 7});
  // The front view covers columns 4–9 of rows 1–3 but was never drawn. Row 1 therefore shows only
  // back's uncovered columns 0–3, and row 3 lies below back.
  back->drawView();  // only its uncovered part may reach the screen
  EXPECT_EQ(root.row(0), "aaaaaaaa....");
  EXPECT_EQ(root.row(1), "aaaa........");
  EXPECT_EQ(root.row(3), "............");

  // A group clips its subviews to its extent, wherever they lie.
  TestRoot root2(10, 4);
  auto g = std::make_unique<Group>(Rect(2, 1, 6, 3));
  // The subview spans (-3,-3)-(20,20), far past its owner. Only the group's own cells, columns 2–5
  // of rows 1–2, receive its 'x'.
  g->insert(std::make_unique<FillView>(Rect(-3, -3, 20, 20), 'x'));
  root2.insert(std::move(g));
  root2.screen.fill(Cell{'.', 7});
  root2.redraw();
  EXPECT_EQ(root2.row(0), "..........");
  EXPECT_EQ(root2.row(1), "..xxxx....");
  EXPECT_EQ(root2.row(2), "..xxxx....");
  EXPECT_EQ(root2.row(3), "..........");
}

TEST(ViewDrawing, ShadowDarkensTheCellsBehindAndKeepsTheirCharacters) {
  TestRoot root(10, 5);
  root.insert(std::make_unique<FillView>(Rect(0, 0, 10, 5), 'a'));
  // The front view covers columns 1–3 of rows 1–2.
  auto front = std::make_unique<FillView>(Rect(1, 1, 4, 3), 'b');
  front->state |= kSfShadow;
  root.insert(std::move(front));
  root.redraw();
  EXPECT_EQ(root.row(1), "abbbaaaaaa");
  EXPECT_EQ(root.row(3), "aaaaaaaaaa");
  // Shadow: two columns right of the view from its second row, and the row below it moved
  // right by two columns.
  std::string shade;
  for (int y = 0; y < 5; ++y) {
    // Attribute 0x08 marks a shaded cell. The characters there stay 'a', as row 3 shows.
    for (int x = 0; x < 10; ++x) shade += root.attr(x, y) == 0x08 ? '#' : '.';
    shade += '|';
  }
  // Columns 4–5 on row 2 form the right edge, starting from the view's second row. Columns 3–5 on
  // row 3 are the bottom edge, shifted right by two.
  EXPECT_EQ(shade, "..........|..........|....##....|...###....|..........|");
}

TEST(ViewDrawing, LockedOrHiddenOwnersLetNothingThroughAndUnlockRedrawsOnce) {
  TestRoot root(6, 2);
  auto* g = root.insert(std::make_unique<Group>(Rect(0, 0, 6, 2)));
  auto* v = g->insert(std::make_unique<FillView>(Rect(0, 0, 6, 2), 'v'));
  root.screen.fill(Cell{'.', 7});
  // While g is locked, drawing a subview produces nothing on the screen.
  g->lock();
  v->drawView();
  EXPECT_EQ(root.row(0), "......");
  int before = v->draws;
  g->unlock();
  EXPECT_EQ(root.row(0), "vvvvvv");
  // Unlocking puts the held-back output on screen with exactly one further draw of v.
  EXPECT_EQ(v->draws, before + 1);

  root.screen.fill(Cell{'.', 7});
  // Clearing the owner's visible bit leaves v unexposed, so its drawView writes nothing.
  g->state &= ~kSfVisible;
  v->drawView();
  EXPECT_EQ(root.row(0), "......");
  EXPECT_FALSE(v->exposed());

  // A group on no screen (a window still being built) shows nothing either.
  Group loose(Rect(0, 0, 6, 2));
  auto* w = loose.insert(std::make_unique<FillView>(Rect(0, 0, 6, 2), 'w'));
  w->drawView();
  EXPECT_FALSE(w->exposed());
  // With no screen buffer above it, draw() is not even called.
  EXPECT_EQ(w->draws, 0);
}

TEST(ViewDrawing, HidingAViewRedrawsWhatWasUnderneath) {
  TestRoot root(6, 1);
  root.insert(std::make_unique<FillView>(Rect(0, 0, 6, 1), 'a'));
  auto* front = root.insert(std::make_unique<FillView>(Rect(2, 0, 4, 1), 'b'));
  root.redraw();
  EXPECT_EQ(root.row(0), "aabbaa");
  // hide(), show() and moveTo() each bring the screen up to date without an explicit redraw.
  front->hide();
  EXPECT_EQ(root.row(0), "aaaaaa");
  front->show();
  EXPECT_EQ(root.row(0), "aabbaa");
  front->moveTo(3, 0);
  EXPECT_EQ(root.row(0), "aaabba");
}

// Views with palettes for the colour chain.
class PaletteGroup : public Group {
 public:
  PaletteGroup(const Rect& r, std::string p) : Group(r), pal(std::move(p)) {}
  Palette getPalette() const override { return pal; }
  std::string pal;
};

class PaletteView : public View {
 public:
  PaletteView(const Rect& r, std::string p) : View(r), pal(std::move(p)) {}
  Palette getPalette() const override { return pal; }
  std::string pal;
};

// An index is looked up in the view's palette, the result in the group's, and that in the root's.
// For example, view entry 1 is 2, group entry 2 is 6, and root entry 6 is 0x16. An index past the
// end of any palette, or index 0, gives kErrorAttr.
TEST(ViewPalette, IndexesWalkUpToTheRootPalette) {
  struct Case {
    std::string viewPal, groupPal;
    uint8_t index;
    uint8_t expected;
  };
  // Root palette: entry n holds 0x10 + n.
  std::string rootPal;
  for (int i = 1; i <= 8; ++i) rootPal += static_cast<char>(0x10 + i);
  const Case cases[] = {
      {"\x02\x03", "\x05\x06\x07", 1, 0x16},  // view 1 -> group 2 -> root 6
      {"\x02\x03", "\x05\x06\x07", 2, 0x17},
      {"\x02\x03", "\x05\x06\x07", 3, kErrorAttr},  // beyond the view's palette
      {"\x04", "\x05\x06\x07", 1, kErrorAttr},      // beyond the group's palette
      {"", "\x05\x06\x07", 3, 0x17},                // an empty palette passes the index on
      {"\x01", "", 1, 0x11},
      {"\x01", "\x09", 1, kErrorAttr},  // beyond the root's palette
      {"\x01", "\x01", 0, kErrorAttr},  // index 0 is never a colour
  };
  for (const Case& c : cases) {
    // The root here is a PaletteGroup rather than a TestRoot, so the chain ends at rootPal.
    PaletteGroup root(Rect(0, 0, 4, 4), rootPal);
    auto* g = root.insert(std::make_unique<PaletteGroup>(Rect(0, 0, 4, 4), c.groupPal));
    auto* v = g->insert(std::make_unique<PaletteView>(Rect(0, 0, 1, 1), c.viewPal));
    EXPECT_EQ(v->mapColor(c.index), c.expected) << "index " << int(c.index);
  }
}

// A selectable view that records what reaches it.
class Probe : public View {
 public:
  // An event mask of all ones lets every kind of event reach the probe.
  Probe(const Rect& r, std::string n, std::string* into) : View(r), name(std::move(n)), log(into) {
    options |= kOfSelectable;
    eventMask = 0xFFFF;
  }
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    // Focus broadcasts are left out of the log, so selecting or focusing views during setup does
    // not show up as received events.
    if (event.what == kEvBroadcast && event.message.command == kCmReceivedFocus) return;
    if (event.what == kEvBroadcast && event.message.command == kCmReleasedFocus) return;
    if (event.what != kEvNothing) *log += name;
    if (consume && event.what != kEvNothing) clearEvent(event);
  }
  // Refuses kCmReleasedFocus while allowLeave is false. This only matters once kOfValidate is set,
  // as the selection test does.
  bool valid(uint16_t command) override { return command != kCmReleasedFocus || allowLeave; }
  std::string name;
  std::string* log;
  bool consume = false;
  bool allowLeave = true;
};

TEST(GroupRouting, FocusedEventsGoPreprocessCurrentPostprocess) {
  TestRoot root(10, 10);
  std::string log;
  auto* pre = root.insert(std::make_unique<Probe>(Rect(0, 0, 1, 1), "P", &log));
  pre->options |= kOfPreProcess;
  auto* post = root.insert(std::make_unique<Probe>(Rect(0, 0, 1, 1), "Q", &log));
  post->options |= kOfPostProcess;
  root.insert(std::make_unique<Probe>(Rect(0, 0, 1, 1), "A", &log));
  auto* b = root.insert(std::make_unique<Probe>(Rect(0, 0, 1, 1), "B", &log));
  ASSERT_EQ(root.current(), b);  // the last selectable view inserted is current
  log.clear();
  Event e = test::keyEvent('x');
  root.handleEvent(e);
  // The preprocess view sees the key first, then only the current view B (not A), then the
  // postprocess view.
  EXPECT_EQ(log, "PBQ");

  log.clear();
  pre->consume = true;
  e = test::commandEvent(100);
  root.handleEvent(e);
  // A preprocess view that clears the event stops it before the current and postprocess views.
  EXPECT_EQ(log, "P");

  log.clear();
  e = test::commandEvent(100, kEvBroadcast);
  root.handleEvent(e);
  // pre is still consuming, yet the broadcast reaches all four probes.
  EXPECT_EQ(log.size(), 4u);  // every subview, the consuming one last
}

TEST(GroupRouting, MouseGoesToTheTopmostVisibleViewUnderIt) {
  TestRoot root(10, 10);
  std::string log;
  auto* back = root.insert(std::make_unique<Probe>(Rect(0, 0, 10, 10), "K", &log));
  auto* front = root.insert(std::make_unique<Probe>(Rect(2, 2, 5, 5), "F", &log));
  // With kOfFirstClick the click is handed to the view itself. Without it, as the selection test
  // shows, a click only selects.
  back->options |= kOfFirstClick;
  front->options |= kOfFirstClick;
  struct Case {
    int x, y;
    bool hideFront, disableFront;
    std::string expected;
  };
  const Case cases[] = {
      {3, 3, false, false, "F"},
      {0, 0, false, false, "K"},
      {3, 3, true, false, "K"},
      {3, 3, false, true, ""},  // a disabled view takes no mouse, and hides the one below
  };
  for (const Case& c : cases) {
    // Resets front to visible and enabled so each case starts clean rather than inheriting the
    // previous case's flags.
    front->state = kSfVisible;
    if (c.hideFront) front->state &= ~kSfVisible;
    if (c.disableFront) front->state |= kSfDisabled;
    log.clear();
    Event e = test::mouseEvent(kEvMouseDown, c.x, c.y);
    root.handleEvent(e);
    EXPECT_EQ(log, c.expected) << c.x << "," << c.y;
  }
}

TEST(GroupSelection, ClickSelectsAndFocusMovesOnlyWhenTheCurrentViewAgrees) {
  TestRoot root(10, 10);
  std::string log;
  auto* a = root.insert(std::make_unique<Probe>(Rect(0, 0, 5, 5), "A", &log));
  auto* b = root.insert(std::make_unique<Probe>(Rect(5, 0, 10, 5), "B", &log));
  // Inserting B, the last selectable view, made it both selected and focused.
  EXPECT_TRUE(b->getState(kSfSelected | kSfFocused));
  Event e = test::mouseEvent(kEvMouseDown, 1, 1);
  root.handleEvent(e);
  EXPECT_EQ(root.current(), a);
  EXPECT_TRUE(a->getState(kSfFocused));
  EXPECT_FALSE(b->getState(kSfFocused) || b->getState(kSfSelected));
  EXPECT_EQ(e.what, kEvNothing);  // no first-click option: the click only selects

  a->options |= kOfValidate;
  a->allowLeave = false;
  // With kOfValidate set, A's valid() refuses kCmReleasedFocus, so focus() on B fails and A stays
  // current.
  EXPECT_FALSE(b->focus());
  EXPECT_EQ(root.current(), a);
  a->allowLeave = true;
  EXPECT_TRUE(b->focus());
  EXPECT_EQ(root.current(), b);
}

TEST(GroupSelection, ZOrderFollowsInsertMakeFirstAndTopSelect) {
  TestRoot root(10, 10);
  std::string log;
  auto* a = root.insert(std::make_unique<Probe>(Rect(0, 0, 5, 5), "A", &log));
  auto* b = root.insert(std::make_unique<Probe>(Rect(0, 0, 5, 5), "B", &log));
  // insert puts each view in front, and first() is the frontmost. insertBefore places C directly
  // in front of A, giving B, C, A.
  auto* c = root.insertBefore(std::make_unique<Probe>(Rect(0, 0, 5, 5), "C", &log), a);
  auto order = [&] {
    std::string s;
    for (View* p = root.first(); p; p = p->nextView()) s += static_cast<Probe*>(p)->name;
    return s;
  };
  EXPECT_EQ(order(), "BCA");
  a->makeFirst();
  EXPECT_EQ(order(), "ABC");
  // kOfTopSelect makes select() also bring C to the front.
  c->options |= kOfTopSelect;
  c->select();
  EXPECT_EQ(order(), "CAB");
  EXPECT_EQ(root.current(), c);
  // Indexes count from 1: B is third in C, A, B.
  EXPECT_EQ(root.indexOf(b), 3);
  root.selectNext(Group::Direction::Forward);
  EXPECT_EQ(root.current(), b);
  // remove() hands ownership back to the caller and clears the owner. A second remove of the same
  // view gives null.
  std::unique_ptr<View> removed = root.remove(b);
  EXPECT_EQ(removed.get(), b);
  EXPECT_EQ(order(), "CA");
  EXPECT_EQ(b->owner(), nullptr);
  EXPECT_EQ(root.remove(b), nullptr);  // no longer ours
  removed.reset();
  // destroy() takes A out of root as well as deleting it.
  View::destroy(a);
  EXPECT_EQ(order(), "C");
}

// The owner grows by 10 columns and 4 rows. HiX|HiY moves only the right and bottom edges, to
// (20,10). GrowAll shifts every edge. LoY|HiY shifts vertically only. With GrowRel every edge
// scales instead: 2·30/20 = 3, 2·14/10 = 2.8 → 3, 10·30/20 = 15, and 6·14/10 = 8.4 → 8, so the
// values are rounded to the nearest cell.
TEST(GroupGeometry, SubviewsFollowTheirGrowModesWhenTheOwnerResizes) {
  struct Case {
    uint8_t mode;
    Rect expected;
  };
  // Owner 20x10 grows to 30x14; the subview starts at (2,2)-(10,6).
  const Case cases[] = {
      {0, Rect(2, 2, 10, 6)},
      {kGfGrowHiX | kGfGrowHiY, Rect(2, 2, 20, 10)},
      {kGfGrowAll, Rect(12, 6, 20, 10)},
      {kGfGrowLoY | kGfGrowHiY, Rect(2, 6, 10, 10)},
      {kGfGrowAll | kGfGrowRel, Rect(3, 3, 15, 8)},
  };
  for (const Case& c : cases) {
    TestRoot root(40, 20);
    auto* g = root.insert(std::make_unique<Group>(Rect(0, 0, 20, 10)));
    auto* v = g->insert(std::make_unique<View>(Rect(2, 2, 10, 6)));
    v->growMode = c.mode;
    g->changeBounds(Rect(0, 0, 30, 14));
    EXPECT_EQ(v->getBounds(), c.expected) << int(c.mode);
  }
}

TEST(GroupGeometry, CenteredOptionsPlaceTheViewOnInsert) {
  TestRoot root(20, 10);
  auto centred = std::make_unique<View>(Rect(0, 0, 6, 4));
  centred->options |= kOfCentered;
  auto* v = root.insert(std::move(centred));
  // (20−6)/2 = 7 and (10−4)/2 = 3, giving (7,3)-(13,7).
  EXPECT_EQ(v->getBounds(), Rect(7, 3, 13, 7));
}

// A modal group that ends on a command and records the commands it saw.
class ModalGroup : public Group {
 public:
  explicit ModalGroup(const Rect& r) : Group(r) {}
  void handleEvent(Event& event) override {
    Group::handleEvent(event);
    if (event.what == kEvCommand) {
      seen += std::to_string(event.message.command) + " ";
      // Any command from kCmOk to kCmNo ends the modal loop, subject to valid(). Every command is
      // logged and cleared.
      if (event.message.command >= kCmOk && event.message.command <= kCmNo) {
        endModal(event.message.command);
      }
      clearEvent(event);
    }
  }
  // Refuses to end with kCmNo unless acceptNo is set.
  bool valid(uint16_t command) override { return command != kCmNo || acceptNo; }
  std::string seen;
  bool acceptNo = false;
};

TEST(GroupModal, ExecViewRunsUntilEndModalAndRestoresState) {
  TestRoot root(20, 10);
  std::string log;
  auto* other = root.insert(std::make_unique<Probe>(Rect(0, 0, 5, 5), "A", &log));
  View::disableCommand(200);
  auto dlg = std::make_unique<ModalGroup>(Rect(2, 2, 10, 6));
  // Command 100 does not end the loop, kCmNo is refused by valid, and kCmYes ends it. exhausted
  // staying false proves the loop stopped before running out of queued events.
  root.queue = {test::commandEvent(100), test::commandEvent(kCmNo), test::commandEvent(kCmYes)};
  uint16_t result = root.execView(dlg.get());
  EXPECT_EQ(result, kCmYes);  // the refused end (valid false) kept it running
  EXPECT_EQ(dlg->seen, "100 13 12 ");
  EXPECT_FALSE(root.exhausted);
  // After execView the dialog is removed again, loses its modal state, and the previously current
  // view gets focus back.
  EXPECT_EQ(dlg->owner(), nullptr);  // inserted only for the time it ran
  EXPECT_FALSE(dlg->getState(kSfModal));
  EXPECT_EQ(root.current(), other);
  EXPECT_TRUE(other->getState(kSfFocused));
  // Running the modal view leaves the disabled command disabled. The line after re-enables it
  // because the command set is shared by all tests.
  EXPECT_FALSE(View::commandEnabled(200));
  View::enableCommand(200);
}

// A modal group that shows a row of 'm' and keeps the root's top row each time it gets a
// command.
class WatchingModal : public ModalGroup {
 public:
  WatchingModal(const Rect& r, const TestRoot& root) : ModalGroup(r), root_(root) {
    insert(std::make_unique<FillView>(getExtent(), 'm'));
  }
  void handleEvent(Event& event) override {
    // Takes the root's top row before handling, so each entry shows the screen as it was when the
    // command arrived.
    if (event.what == kEvCommand) rows.push_back(root_.row(0));
    ModalGroup::handleEvent(event);
  }
  std::vector<std::string> rows;

 private:
  const TestRoot& root_;
};

TEST(GroupModal, AModalViewInsideLockedOwnersIsShownAndTheLocksComeBackAfterwards) {
  // The root is locked (twice); the group the modal view runs in is not.
  TestRoot root(8, 1);
  auto* g = root.insert(std::make_unique<Group>(Rect(0, 0, 8, 1)));
  auto* back = g->insert(std::make_unique<FillView>(Rect(0, 0, 8, 1), 'b'));
  root.screen.fill(Cell{'.', 7});
  // Two locks mean two unlocks are needed before root shows anything.
  root.lock();
  root.lock();
  back->drawView();
  ASSERT_EQ(root.row(0), "........");

  WatchingModal modal(Rect(2, 0, 5, 1), root);
  root.queue = {test::commandEvent(100), test::commandEvent(kCmYes)};
  EXPECT_EQ(g->execView(&modal), kCmYes);
  ASSERT_EQ(modal.rows.size(), 2u);
  // While the modal view runs, the back view's held-back 'b's appear, with the modal view's 'm's
  // at columns 2–4 in front.
  EXPECT_EQ(modal.rows[0], "bbmmmbbb") << "what was held back, with the modal view in front";

  root.screen.fill(Cell{'.', 7});
  back->drawView();
  EXPECT_TRUE(root.locked());
  EXPECT_EQ(root.row(0), "........") << "held back again";
  root.unlock();
  // One unlock of the two still leaves root locked. The second unlock releases the held output.
  EXPECT_EQ(root.row(0), "........");
  root.unlock();
  EXPECT_EQ(root.row(0), "bbbbbbbb");
}

class Receiver : public View {
 public:
  Receiver() : View(Rect(0, 0, 1, 1)) {}
  void handleEvent(Event& event) override {
    // Only broadcast 300 is cleared, so message() gives the view for 300 and null for 301 or for a
    // null target.
    if (event.what == kEvBroadcast && event.message.command == 300) clearEvent(event);
  }
};

TEST(ViewMessage, AnswersTheHandlerOrNull) {
  Receiver r;
  int info = 0;
  EXPECT_EQ(View::message(&r, kEvBroadcast, 300, &info), &r);
  EXPECT_EQ(View::message(&r, kEvBroadcast, 301, &info), nullptr);
  EXPECT_EQ(View::message(nullptr, kEvBroadcast, 300, &info), nullptr);
}

TEST(ViewCursor, ShownOnlyWhenFocusedVisibleAndUncovered) {
  TestRoot root(10, 5);
  std::string log;
  auto* v = root.insert(std::make_unique<Probe>(Rect(2, 1, 8, 4), "A", &log));
  // The cursor at (1,1) inside a view at (2,1) is at screen (3,2). resetCursor must be called for
  // screenCursor to reflect it.
  v->setCursor(1, 1);
  v->showCursor();
  root.resetCursor();
  EXPECT_TRUE(View::screenCursor.visible);
  EXPECT_EQ(View::screenCursor.x, 3);
  EXPECT_EQ(View::screenCursor.y, 2);
  // A view inserted in front over that one cell is enough to hide the cursor.
  root.insert(std::make_unique<View>(Rect(3, 2, 4, 3)));  // covers the cursor
  root.resetCursor();
  EXPECT_FALSE(View::screenCursor.visible);
}

}  // namespace
}  // namespace xot
