/*
 * Keeps a group's subviews in a ring linked through next, with last as its tail and first() at
 * last->next, and drives them: drawing, event routing, state propagation, data records, focus
 * moves and modal runs. Most walks first copy the ring with subviews() and recheck membership with
 * indexOf, so handlers may insert or remove views meanwhile. lock and unlock count nested batches
 * and draw once when the count returns to zero. Views closed while handlers run are queued by
 * destroyAfterEvent and destroyed by destroyClosedViews once handleEventGuarded or execView sees
 * no handler running.
 */
#include "framework/core/group.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <vector>

#include "framework/support/memory.h"

namespace xot {

namespace {

// The subviews front to back; iterating a copy keeps going when handlers insert or remove.
std::vector<View*> subviews(const Group& g) {
  std::vector<View*> list;
  View* f = g.first();
  for (View* p = f; p != nullptr; p = p->nextView()) list.push_back(p);
  return list;
}

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {
  options |= kOfSelectable;
  // With an eventMask of 0xFFFF the group accepts every kind of event and leaves the filtering to
  // routeTo.
  eventMask = 0xFFFF;
}

Group::Group(StreamTag tag) : View(tag) {
  options |= kOfSelectable;
  eventMask = 0xFFFF;
}

Group::~Group() {
  // Subviews are destroyed one by one from first() under a raised lock; unlike shutDown, the
  // destructor never lowers it again.
  ++lockFlag_;
  while (View* p = first()) destroy(p);
  current_ = nullptr;
}

void Group::shutDown() {
  ++lockFlag_;
  while (View* p = first()) destroy(p);
  current_ = nullptr;
  --lockFlag_;
  View::shutDown();
}

// ---- Drawing ----

void Group::draw() {
  auto list = subviews(*this);
  // The walk runs from the end of the list back to first(), so views nearer first() paint last and
  // end on top where they overlap.
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->drawView();
}

void Group::redraw() {
  draw();
}

// Only visible subviews whose bounds meet r are redrawn, in the same order as draw.
void Group::redrawArea(const Rect& r) {
  auto list = subviews(*this);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    View* p = *it;
    if (!(p->state & kSfVisible)) continue;
    Rect common = p->getBounds();
    common.intersect(r);
    if (!common.empty()) p->drawView();
  }
}

void Group::lock() {
  ++lockFlag_;
}

void Group::unlock() {
  assert(lockFlag_ > 0 && "unlock without its lock");
  // The redraw happens only when the outermost unlock brings the count to zero; in release builds
  // an unmatched unlock is ignored.
  if (lockFlag_ > 0 && --lockFlag_ == 0) drawView();
}

void Group::resetCursor() {
  if (current_ != nullptr) {
    current_->resetCursor();
  } else {
    // With no current view, the group hides the screen cursor.
    screenCursor.visible = false;
  }
}

// ---- Events ----

void Group::routeTo(View* p, Event& event) {
  if (p == nullptr) return;
  // Disabled views still get broadcasts but not mouse, wheel, key, paste or command events.
  if ((p->state & kSfDisabled) && (event.what & (kPositionalEvents | kFocusedEvents))) return;
  // The pre- and post-process passes reach only views that set kOfPreProcess or kOfPostProcess.
  if (phase == Phase::PreProcess && !(p->options & kOfPreProcess)) return;
  if (phase == Phase::PostProcess && !(p->options & kOfPostProcess)) return;
  if (event.what & p->eventMask) deliver(p, event);
}

void Group::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEvNothing) return;
  // Focused events pass through three stages: pre-processors, the current view, then
  // post-processors. Each stage stops once a handler clears the event, and indexOf != 0 skips
  // views that an earlier handler removed.
  if (event.what & kFocusedEvents) {
    phase = Phase::PreProcess;
    for (View* p : subviews(*this)) {
      if (event.what == kEvNothing) break;
      if (indexOf(p) != 0) routeTo(p, event);
    }
    phase = Phase::Focused;
    if (event.what != kEvNothing) routeTo(current_, event);
    phase = Phase::PostProcess;
    for (View* p : subviews(*this)) {
      if (event.what == kEvNothing) break;
      if (indexOf(p) != 0) routeTo(p, event);
    }
    phase = Phase::Focused;
  } else if (event.what & kPositionalEvents) {
    phase = Phase::Focused;
    // Positional events go only to the first view from first() that contains the mouse.
    routeTo(firstThat([&](View* p) { return p->containsMouse(event); }), event);
  } else {
    phase = Phase::Focused;
    // Broadcasts and all other events go to every member until one of them clears the event.
    for (View* p : subviews(*this)) {
      if (event.what == kEvNothing) break;
      if (indexOf(p) != 0) routeTo(p, event);
    }
  }
}

void Group::eventError(Event& event) {
  if (owner_ != nullptr) owner_->eventError(event);
}

void Group::handleEventGuarded(Event& event) {
  try {
    {
      Running running;
      handleEvent(event);
    }
    // An event that is still set after handling went unclaimed, and eventError passes it up from
    // owner to owner.
    if (event.what != kEvNothing) eventError(event);
  } catch (const std::bad_alloc&) {
    // What the event asked for could not be done; what it freed on the way out lets the
    // report show, and the loop goes on.
    reportOutOfMemory();
  }
  // An event loop nested in a handler leaves what closed to the handler's return.
  if (handlersRunning_ == 0) destroyClosedViews();
}

uint16_t Group::execute() {
  // The inner loop handles events until endModal sets endState; the outer loop starts over
  // whenever valid refuses that ending.
  do {
    endState = 0;
    do {
      Event event;
      getEvent(event);
      handleEventGuarded(event);
    } while (endState == 0);
  } while (!valid(endState));
  return endState;
}

void Group::endModal(uint16_t command) {
  // Only a modal group takes the ending; any other passes it to View::endModal.
  if (state & kSfModal) {
    endState = command;
  } else {
    View::endModal(command);
  }
}

uint16_t Group::execView(View* p) {
  // A null view counts as cancelled.
  if (p == nullptr) return kCmCancel;
  const uint16_t result = runModal(p);
  // What closed while p ran (the view that was current among them) goes now.
  if (handlersRunning_ == 0) destroyClosedViews();
  return result;
}

uint16_t Group::runModal(View* p) {
  Running running;
  // Everything runModal changes on the group and on p is saved here and restored once p->execute
  // returns.
  uint16_t saveOptions = p->options;
  Group* saveOwner = p->owner_;
  View* saveTop = topView();
  View* saveCurrent = current_;
  CommandSet saveCommands;
  getCommands(saveCommands);
  uint16_t result = kCmCancel;
  auto run = [&] {
    setTopView(p);
    p->options &= ~kOfSelectable;
    p->setState(kSfModal, true);
    setCurrent(p, SelectMode::Enter);
    // A view with no owner is linked in only for the run and unlinked afterwards.
    if (saveOwner == nullptr) link(p, first());
    result = p->execute();
    if (saveOwner == nullptr) unlink(p);
  };
  // run executes at the top of the owner chain with every group's locks lifted, so p's loop can
  // draw.
  withLocksLifted(run, nullptr);
  setCurrent(saveCurrent, SelectMode::Leave);
  // The view that was current may have closed while p ran (it waits hidden to be destroyed):
  // the focus goes on to the next one.
  if (current_ != nullptr && !(current_->state & kSfVisible)) resetCurrent();
  p->setState(kSfModal, false);
  p->options = saveOptions;
  // If p was already the top view before the run, it is not left as top afterwards.
  setTopView(saveTop != p ? saveTop : nullptr);
  setCommands(saveCommands);
  return result;
}

template <class Body>
void Group::withLocksLifted(Body& body, Group* outermostLocked) {
  // Relock restores each level's count as the recursion unwinds, even if body throws.
  struct Relock {
    Group* group;
    int count;
    ~Relock() { group->lockFlag_ += count; }
  } relock{this, lockFlag_};
  lockFlag_ = 0;
  // The outermost locked group met on the way up is drawn once before body runs, so changes made
  // under the locks show.
  if (relock.count > 0) outermostLocked = this;
  if (owner_ != nullptr) {
    owner_->withLocksLifted(body, outermostLocked);
    return;
  }
  if (outermostLocked != nullptr) outermostLocked->drawView();
  body();
}

// ---- State ----

void Group::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (kSfActive | kSfDragging)) {
    lock();
    // The subviews change under one lock so that their changes end in a single redraw.
    for (View* p : subviews(*this)) p->setState(aState & (kSfActive | kSfDragging), enable);
    unlock();
  }
  if ((aState & kSfFocused) && current_ != nullptr) current_->setState(kSfFocused, enable);
  if (aState & kSfExposed) {
    for (View* p : subviews(*this)) {
      if (p->state & kSfVisible) p->setState(kSfExposed, enable);
    }
  }
}

bool Group::valid(uint16_t command) {
  if (command == kCmReleasedFocus) {
    // Losing the focus asks only the current view, and only when it has kOfValidate; any other
    // command needs every subview's consent.
    if (current_ != nullptr && (current_->options & kOfValidate)) return current_->valid(command);
    return true;
  }
  for (View* p : subviews(*this)) {
    if (!p->valid(command)) return false;
  }
  return true;
}

void Group::changeBounds(const Rect& bounds) {
  Point delta = (bounds.b - bounds.a) - size;
  // If the size is unchanged the group is only moved and redrawn. Otherwise each subview
  // recomputes its bounds from the size change: going from 80x25 to 90x25 gives a delta of (10,0).
  if (delta == Point{0, 0}) {
    origin = bounds.a;
    drawView();
    return;
  }
  origin = bounds.a;
  size = bounds.b - bounds.a;
  lock();
  for (View* p : subviews(*this)) {
    Rect r;
    p->calcBounds(r, delta);
    p->changeBounds(r);
  }
  unlock();
}

uint16_t Group::getHelpCtx() {
  uint16_t h = current_ != nullptr ? current_->getHelpCtx() : kHcNoContext;
  // The current view's help context wins, and the group's own is used when that view has none.
  return h != kHcNoContext ? h : View::getHelpCtx();
}

void Group::awaken() {
  for (View* p : subviews(*this)) p->awaken();
}

// ---- Data ----

size_t Group::dataSize() {
  size_t total = 0;
  for (View* p : subviews(*this)) total += p->dataSize();
  return total;
}

void Group::getData(void* rec) {
  auto list = subviews(*this);
  size_t offset = 0;
  // Each subview's share of rec starts where the previous share ended: with shares of 4 and 8
  // bytes, the second begins at offset 4. setData walks in the same order.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    (*it)->getData(static_cast<char*>(rec) + offset);
    offset += (*it)->dataSize();
  }
}

void Group::setData(const void* rec) {
  auto list = subviews(*this);
  size_t offset = 0;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    (*it)->setData(static_cast<const char*>(rec) + offset);
    offset += (*it)->dataSize();
  }
}

// ---- The list of subviews ----

bool Group::adopt(std::unique_ptr<View> p, View* target) {
  if (p == nullptr) return false;
  // A view that is already owned is released without deleting it, so its owner still holds it.
  if (p->owner_ != nullptr) {
    // Owned twice: a bug. Its owner keeps it.
    assert(!"inserting a view that another group owns");
    (void)p.release();
    return false;
  }
  // With a foreign target, p is destroyed and nothing is inserted.
  if (target != nullptr && target->owner_ != this) {
    assert(!"inserting in front of a view that is not ours");
    destroy(p.release());
    return false;
  }
  link(p.release(), target);
  return true;
}

void Group::link(View* p, View* target) {
  // Centring puts a 40-wide view in an 80-wide group at origin.x 20.
  if (p->options & kOfCenterX) p->origin.x = (size.x - p->size.x) / 2;
  if (p->options & kOfCenterY) p->origin.y = (size.y - p->size.y) / 2;
  uint16_t saveState = p->state;
  // The view is hidden while it is linked in and shown afterwards, so show draws it in its final
  // place.
  p->state &= ~kSfVisible;
  insertView(p, target);
  if (saveState & kSfVisible) p->show();
  if (saveState & kSfActive) p->setState(kSfActive, true);
}

void Group::insertView(View* p, View* target) {
  p->owner_ = this;
  if (target != nullptr) {
    // With a target, target's predecessor now points at p. With none, p is appended as the new
    // last, and first() changes only if the ring was empty.
    View* before = target->prev();
    p->next = target;
    before->next = p;
  } else {
    if (last == nullptr) {
      p->next = p;
    } else {
      p->next = last->next;
      last->next = p;
    }
    last = p;
  }
  assert(ringHolds(p));
}

bool Group::ringHolds(const View* p) const {
  // The subviews form one closed ring through next, every member owned by this group.
  if (last == nullptr) return p == nullptr;
  bool found = false;
  const View* v = last;
  do {
    if (v == nullptr || v->owner_ != this) return false;
    found = found || v == p;
    v = v->next;
  } while (v != last);
  return found || p == nullptr;
}

// The search walks from last to find p's predecessor s; a p missing from the ring asserts and
// leaves the ring unchanged.
void Group::removeView(View* p) {
  if (last == nullptr) return;
  View* s = last;
  while (s->next != p) {
    if (s->next == last) {
      assert(!"a view owned by this group is missing from its ring");
      return;
    }
    s = s->next;
  }
  s->next = p->next;
  // Removing the only view empties the ring, and removing last makes its predecessor the new last.
  if (p == last) last = (p == p->next) ? nullptr : s;
  p->next = nullptr;
}

void Group::unlink(View* p) {
  uint16_t saveState = p->state;
  p->hide();
  removeView(p);
  // The current view is cleared without choosing a successor.
  if (current_ == p) current_ = nullptr;
  p->owner_ = nullptr;
  assert(ringHolds(nullptr));
  // The visible bit is restored after hide, so linking p in again shows it.
  if (saveState & kSfVisible) p->state |= kSfVisible;
}

std::unique_ptr<View> Group::remove(View* p) {
  if (p == nullptr || p->owner_ != this) return nullptr;
  unlink(p);
  // The caller takes ownership of p.
  return std::unique_ptr<View>(p);
}

// ---- Views closed from inside their handlers ----

namespace {

// Views waiting for the running handlers to return; each has closePending_ set.
std::vector<View*>& closedViews() {
  static std::vector<View*> views;
  return views;
}

}  // namespace

void Group::destroyAfterEvent(View* p) {
  // Views owned by another group and views already queued are ignored.
  if (p == nullptr || p->owner_ != this || p->closePending_) return;
  if (View::handlersRunning_ == 0) {
    destroy(p);
    return;
  }
  p->closePending_ = true;
  closedViews().push_back(p);
  // The view is hidden at once but stays in the ring until it is destroyed.
  p->hide();
}

void Group::destroyClosedViews() {
  // Destroying a view sends messages (the focus moves on), whose return would come here
  // again in the middle of it: the outer call goes on with the list instead.
  static bool destroying = false;
  // The static guard keeps a nested call from destroying while the outer loop is still using the
  // list.
  if (destroying) return;
  destroying = true;
  auto& views = closedViews();
  // Destroying one may close others (or destroy them with it: ~View takes them off).
  while (!views.empty()) {
    View* p = views.back();
    views.pop_back();
    p->closePending_ = false;
    destroy(p);
  }
  destroying = false;
}

void View::forgetClosed() {
  auto& views = closedViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  closePending_ = false;
}

View* Group::first() const {
  return last != nullptr ? last->next : nullptr;
}

// index counts from 0 at first(), and an index past the end gives null.
View* Group::at(int index) const {
  for (View* p = first(); p != nullptr; p = p->nextView(), --index) {
    if (index == 0) return p;
  }
  return nullptr;
}

// Counting starts at 1 so that 0 can mean "not a member", which the walks above rely on.
int Group::indexOf(const View* p) const {
  int i = 1;
  for (View* v = first(); v != nullptr; v = v->nextView(), ++i) {
    if (v == p) return i;
  }
  return 0;
}

View* Group::firstThat(const std::function<bool(View*)>& test) const {
  for (View* p = first(); p != nullptr; p = p->nextView()) {
    if (test(p)) return p;
  }
  return nullptr;
}

void Group::forEach(const std::function<void(View*)>& action) {
  auto list = subviews(*this);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // Views that an earlier action removed are skipped.
    if (indexOf(*it) != 0) action(*it);
  }
}

// ---- Selection ----

void Group::setCurrent(View* p, SelectMode mode) {
  // Enter keeps the old view selected and Leave leaves the new one unselected; the focus moves
  // whenever the group itself is focused.
  if (current_ == p) return;
  lock();
  if ((state & kSfFocused) && current_ != nullptr) current_->setState(kSfFocused, false);
  if (mode != SelectMode::Enter && current_ != nullptr) current_->setState(kSfSelected, false);
  if (mode != SelectMode::Leave && p != nullptr) p->setState(kSfSelected, true);
  if ((state & kSfFocused) && p != nullptr) p->setState(kSfFocused, true);
  current_ = p;
  unlock();
}

void Group::resetCurrent() {
  // This picks the first visible, selectable view from first(), or null; unlike selectable(), it
  // does not exclude disabled views.
  setCurrent(
      firstThat([](View* p) { return (p->state & kSfVisible) && (p->options & kOfSelectable); }));
}

namespace {

bool selectable(const View* p) {
  return (p->state & (kSfVisible | kSfDisabled)) == kSfVisible && (p->options & kOfSelectable);
}

}  // namespace

void Group::selectNext(Direction direction) {
  if (current_ == nullptr) return;
  View* p = current_;
  do {
    // The walk goes round the ring, Forward via prev() and otherwise via next, until it finds a
    // visible, enabled, selectable view or comes back to current_.
    p = direction == Direction::Forward ? p->prev() : p->next;
  } while (!selectable(p) && p != current_);
  if (p != current_) p->select();
}

bool Group::focusNext(Direction direction) {
  if (current_ == nullptr) {
    View* p = firstThat([](View* v) { return selectable(v); });
    // With nothing current, the first selectable view is focused; the result is true when there is
    // none or when it accepts the focus.
    return p == nullptr || p->focus();
  }
  View* p = current_;
  do {
    p = direction == Direction::Forward ? p->prev() : p->next;
  } while (!selectable(p) && p != current_);
  // The result is true when no other view qualifies or when the new one accepts the focus.
  return p == current_ || p->focus();
}

}  // namespace xot
