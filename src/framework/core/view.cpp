/*
 * Implements the base view: geometry, state changes, drawing, events, the shared command set and
 * the links of the subview ring. Every write goes through walkUp. It clips a row of cells to the
 * view, then to each sibling in front of it and to that sibling's shadow, then climbs to the owner
 * and repeats until the root's screen buffer takes what is left. The same walk with a probe
 * decides whether a view is exposed and where the screen cursor lands. The command set, shift
 * state and forced top view live in this file's statics and are shared by all views. Events pass
 * through deliver, which destroys views closed meanwhile only once no outer handler still runs.
 */
#include "framework/core/view.h"

#include <algorithm>
#include <climits>

#include "framework/core/group.h"
#include "system/keys.h"

namespace xot {

namespace {

// Every command enabled except the window commands, which a selected window enables.
CommandSet initialCommands() {
  CommandSet set;
  set.enableAll();
  // Window commands stay off until a selected window enables them.
  for (uint16_t c : {kCmZoom, kCmClose, kCmResize, kCmNext, kCmPrev}) set.disable(c);
  return set;
}

CommandSet curCommandSet = initialCommands();
uint8_t curShiftState = 0;
// When set, topView answers it directly instead of searching the owners for kSfModal.
View* theTopView = nullptr;

// Shadowed cells keep their character and take this attribute.
constexpr uint8_t kShadowAttr = 0x08;

// A run of cells on one row, in the coordinates of the view being walked: the cell shown at
// column x is src[x - base].
struct Run {
  int y;
  // Columns [x0, x1), half-open.
  int x0;
  int x1;
  const Cell* src;
  // Subtracted from a column to index src, and shifted together with x0 and x1 so the same cells
  // stay under the same columns.
  int base;
  // Set once the run lies under a sibling's shadow; shadows further back do not split it again,
  // and the writer dims it.
  bool shadow;
};

// Receives the parts of a run that reach the screen, in screen coordinates.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void put(ScreenBuffer& screen, const Run& run) = 0;
};

// Declared ahead because walkUp and walkSiblings call each other.
void walkUp(const View* v, Run run, Sink& sink);

// Clips run (owner coordinates) against the siblings from s up to target (exclusive), which
// lie in front of target, then passes what is left on to the owner.
void walkSiblings(const View* s, const View* target, Run run, Sink& sink) {
  // first() is the frontmost and next leads backward, so every sibling walked lies in front of
  // target.
  for (; s != target; s = s->next) {
    if (!(s->state & kSfVisible)) continue;
    Rect r = s->getBounds();
    // The run crosses s: the covered middle is dropped. The left piece goes on to the siblings
    // behind s, while the right piece is tested against s again because s's shadow lies to its
    // right.
    if (run.y >= r.a.y && run.y < r.b.y && run.x0 < r.b.x && run.x1 > r.a.x) {
      if (run.x0 < r.a.x) {
        Run left = run;
        left.x1 = r.a.x;
        walkSiblings(s->next, target, left, sink);
      }
      if (run.x1 > r.b.x) {
        Run right = run;
        right.x0 = r.b.x;
        walkSiblings(s, target, right, sink);  // s's shadow may still fall on it
      }
      return;
    }
    // Shadow geometry, for bounds (0,0)-(10,5) and shadowSize {2,1}: the row below, y 5, is
    // shadowed at columns 2 to 11, and rows 1 to 4 at columns 10 and 11.
    if ((s->state & kSfShadow) && !run.shadow) {
      int sx0 = 0, sx1 = 0;
      if (run.y == r.b.y) {
        sx0 = r.a.x + View::shadowSize.x;
        sx1 = r.b.x + View::shadowSize.x;
      } else if (run.y >= r.a.y + View::shadowSize.y && run.y < r.b.y) {
        sx0 = r.b.x;
        sx1 = r.b.x + View::shadowSize.x;
      }
      if (sx0 < sx1 && run.x0 < sx1 && run.x1 > sx0) {
        if (run.x0 < sx0) {
          Run left = run;
          left.x1 = sx0;
          walkSiblings(s->next, target, left, sink);
        }
        if (run.x1 > sx1) {
          Run right = run;
          right.x0 = sx1;
          walkSiblings(s->next, target, right, sink);
        }
        // The shadowed middle goes on marked as shadow; the unshadowed left and right pieces go on
        // as they were.
        Run mid = run;
        mid.x0 = std::max(run.x0, sx0);
        mid.x1 = std::min(run.x1, sx1);
        mid.shadow = true;
        walkSiblings(s->next, target, mid, sink);
        return;
      }
    }
  }
  // Nothing in front covers the run, which is now in the owner's coordinates: climb one level.
  walkUp(target->owner(), run, sink);
}

// Clips run (v's coordinates) to v, then to everything above v.
void walkUp(const View* v, Run run, Sink& sink) {
  // A hidden view drops the run, as do rows outside its extent.
  if (!(v->state & kSfVisible)) return;
  if (run.y < 0 || run.y >= v->size.y) return;
  run.x0 = std::max(run.x0, 0);
  run.x1 = std::min(run.x1, v->size.x);
  if (run.x0 >= run.x1) return;
  run.y += v->origin.y;
  run.x0 += v->origin.x;
  run.x1 += v->origin.x;
  // Example: origin.x 5, x0 2, base 0 become x0 7, base 5, and src[7 - 5] is still src[2].
  run.base += v->origin.x;
  const Group* owner = v->owner();
  if (owner == nullptr) {
    // Only an ownerless group with a buffer writes; any other root drops the run.
    auto* root = dynamic_cast<const Group*>(v);
    if (root == nullptr || root->buffer == nullptr) return;
    ScreenBuffer& screen = *root->buffer;
    if (run.y < 0 || run.y >= screen.height()) return;
    run.x0 = std::max(run.x0, 0);
    run.x1 = std::min(run.x1, screen.width());
    if (run.x0 < run.x1) sink.put(screen, run);
    return;
  }
  // A locked owner lets nothing through until it is unlocked.
  if (owner->locked()) return;
  walkSiblings(owner->first(), v, run, sink);
}

class WriteSink : public Sink {
 public:
  void put(ScreenBuffer& screen, const Run& run) override {
    for (int x = run.x0; x < run.x1; ++x) {
      Cell c = run.src[x - run.base];
      if (run.shadow) c.attr = kShadowAttr;
      screen.at(x, run.y) = c;
    }
  }
};

class ProbeSink : public Sink {
 public:
  void put(ScreenBuffer&, const Run& run) override {
    // The last piece that reaches the screen: for a one-cell run, the screen cell itself.
    found = true;
    where = {run.x0, run.y};
  }
  bool found = false;
  Point where;
};

bool reaches(const View* v, int y, int x0, int x1, Point* where = nullptr) {
  ProbeSink probe;
  // A run without cells only probes; ProbeSink never reads src.
  walkUp(v, Run{y, x0, x1, nullptr, 0, false}, probe);
  if (where != nullptr) *where = probe.where;
  return probe.found;
}

// The view's bounds with its shadow, in the owner's coordinates.
Rect shadowedBounds(const View* v) {
  Rect r = v->getBounds();
  if (v->state & kSfShadow) {
    // The shadow extends the bottom-right corner by shadowSize.
    r.b += View::shadowSize;
  }
  return r;
}

}  // namespace

bool View::commandSetChanged = false;
CursorState View::screenCursor;
Point View::shadowSize{2, 1};

View::View(const Rect& bounds) : origin(bounds.a), size(bounds.b - bounds.a) {}

View::View(StreamTag) {}

View::~View() {
  // Leaves any wait for destroyAfterEvent and the owner's ring, and clears the forced top view so
  // topView never returns this view once destroyed.
  if (closePending_) forgetClosed();
  if (owner_ != nullptr) owner_->unlink(this);
  if (theTopView == this) theTopView = nullptr;
}

void View::destroy(View* p) {
  if (p == nullptr) return;
  // shutDown hides the view first, so its area is repainted and the focus moves, then unlinks it.
  p->shutDown();
  delete p;
}

void View::shutDown() {
  hide();
  if (owner_ != nullptr) owner_->unlink(this);
}

// ---- Overridable behaviour ----

void View::draw() {
  DrawBuffer b(size.x);
  // Spaces in palette entry 1; writeLine repeats that one row over every row of the view.
  b.moveChar(0, ' ', mapColor(1), size.x);
  writeLine(0, 0, size.x, size.y, b);
}

void View::handleEvent(Event& event) {
  // A click on an unselected, enabled, selectable view tries to take the focus. The click is
  // consumed unless focusing succeeded and kOfFirstClick is set; in that case a derived handler
  // still sees it.
  if (event.what == kEvMouseDown && !(state & (kSfSelected | kSfDisabled)) &&
      (options & kOfSelectable)) {
    if (!focus() || !(options & kOfFirstClick)) clearEvent(event);
  }
}

void View::setState(uint16_t aState, bool enable) {
  if (enable) {
    state |= aState;
  } else {
    state &= ~aState;
  }
  if (owner_ == nullptr) return;
  // A view's exposed state follows its owner's, its area with the shadow is repainted, and a
  // selectable view makes the owner choose its current view again.
  if (aState & kSfVisible) {
    if (owner_->state & kSfExposed) setState(kSfExposed, enable);
    owner_->redrawArea(shadowedBounds(this));
    if (options & kOfSelectable) owner_->resetCurrent();
  }
  if (aState & kSfShadow) owner_->redrawArea(shadowedBounds(this));
  if (aState & kSfFocused) {
    // The owner hears of focus changes by broadcast, with this view as infoPtr.
    message(owner_, kEvBroadcast, enable ? kCmReceivedFocus : kCmReleasedFocus, this);
  }
}

void View::changeBounds(const Rect& bounds) {
  origin = bounds.a;
  size = bounds.b - bounds.a;
  // Only the new place is drawn here; locate repaints the old area.
  drawView();
}

void View::calcBounds(Rect& bounds, Point delta) {
  bounds = getBounds();
  // owner_ already has its new size, and d is its growth. Relative: edge 40 with the owner grown
  // from 80 to 100 becomes (4000 + 40) / 80 = 50. Otherwise it shifts to 60.
  auto grow = [this](int& edge, int ownerSize, int d) {
    if (growMode & kGfGrowRel) {
      int old = ownerSize - d;
      if (old > 0) edge = (edge * ownerSize + old / 2) / old;
    } else {
      edge += d;
    }
  };
  // An owner is required here, since owner_ is read without a check.
  if (growMode & kGfGrowLoX) grow(bounds.a.x, owner_->size.x, delta.x);
  if (growMode & kGfGrowHiX) grow(bounds.b.x, owner_->size.x, delta.x);
  if (growMode & kGfGrowLoY) grow(bounds.a.y, owner_->size.y, delta.y);
  if (growMode & kGfGrowHiY) grow(bounds.b.y, owner_->size.y, delta.y);
  Point minSize, maxSize;
  sizeLimits(minSize, maxSize);
  // The std::max keeps clamp's bounds ordered; when max is below min, min wins.
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), minSize.x, std::max(minSize.x, maxSize.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), minSize.y, std::max(minSize.y, maxSize.y));
}

void View::sizeLimits(Point& min, Point& max) {
  min = {0, 0};
  if (owner_ != nullptr) {
    max = owner_->size;
  } else {
    // Half of INT_MAX, so adding a coordinate of the same size still fits in an int.
    max = {INT_MAX / 2, INT_MAX / 2};
  }
}

uint16_t View::getHelpCtx() {
  return (state & kSfDragging) ? kHcDragging : helpCtx;
}

void View::endModal(uint16_t command) {
  View* top = topView();
  // The base view ends nothing itself; it hands the command to the innermost modal view when that
  // is another view.
  if (top != nullptr && top != this) top->endModal(command);
}

void View::resetCursor() {
  // The cursor is hidden unless the view is visible, cursor-visible and focused, the cell lies in
  // its extent, and that cell reaches the screen uncovered. The probe gives its screen position.
  screenCursor.visible = false;
  constexpr uint16_t kNeeded = kSfVisible | kSfCursorVis | kSfFocused;
  if ((state & kNeeded) != kNeeded) return;
  if (cursor.x < 0 || cursor.y < 0 || cursor.x >= size.x || cursor.y >= size.y) return;
  Point where;
  if (!reaches(this, cursor.y, cursor.x, cursor.x + 1, &where)) return;
  screenCursor.x = where.x;
  screenCursor.y = where.y;
  screenCursor.visible = true;
  screenCursor.shape = (state & kSfCursorIns) ? CursorShape::Block : CursorShape::Underline;
}

// ---- Geometry ----

Rect View::getClipRect() const {
  Rect r = getBounds();
  // Recursion intersects the bounds with every owner's clip area, which is then moved into this
  // view's coordinates.
  if (owner_ != nullptr) r.intersect(owner_->getClipRect());
  r.move(-origin.x, -origin.y);
  return r;
}

void View::locate(Rect bounds) {
  Point minSize, maxSize;
  sizeLimits(minSize, maxSize);
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), minSize.x, std::max(minSize.x, maxSize.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), minSize.y, std::max(minSize.y, maxSize.y));
  // Taken before the change. Example: moving (0,0,10,5) to (3,0,13,5) with shadow {2,1} repaints
  // (0,0,12,6) united with (3,0,15,6), that is (0,0,15,6).
  Rect old = shadowedBounds(this);
  // Unchanged bounds cost no drawing.
  if (bounds == getBounds()) return;
  changeBounds(bounds);
  if (owner_ != nullptr && (state & kSfVisible)) {
    old.unite(shadowedBounds(this));
    owner_->redrawArea(old);
  }
}

void View::moveTo(int x, int y) {
  locate(Rect(x, y, x + size.x, y + size.y));
}

void View::growTo(int x, int y) {
  locate(Rect(origin.x, origin.y, origin.x + x, origin.y + y));
}

Point View::makeGlobal(Point local) const {
  for (const View* v = this; v != nullptr; v = v->owner_) local += v->origin;
  return local;
}

Point View::makeLocal(Point global) const {
  for (const View* v = this; v != nullptr; v = v->owner_) global -= v->origin;
  return global;
}

bool View::containsMouse(const Event& event) const {
  return (state & kSfVisible) && mouseInView(event.mouse.where);
}

bool View::mouseInView(Point global) const {
  return getExtent().contains(makeLocal(global));
}

// ---- Dragging ----

namespace {

void moveGrow(View* v, Point p, Point s, const Rect& limits, Point minSize, Point maxSize,
              uint8_t mode) {
  s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
  s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
  // The view may leave limits but keeps at least one column and one row inside: with limits 0 to
  // 80 and width 20, p.x stays within -19 to 79. The kDmLimit flags then force whole edges inside.
  p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
  p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
  if (mode & kDmLimitLoX) p.x = std::max(p.x, limits.a.x);
  if (mode & kDmLimitLoY) p.y = std::max(p.y, limits.a.y);
  if (mode & kDmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
  if (mode & kDmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
  v->locate(Rect(p, p + s));
}

}  // namespace

void View::dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize) {
  setState(kSfDragging, true);
  if (event.what == kEvMouseDown) {
    // Owner coordinates, the same as origin.
    Point mouse = owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
    if (mode & kDmDragMove) {
      // Keeps the grabbed cell under the pointer while moving.
      Point offset = origin - mouse;
      bool held = true;
      while (held) {
        // The release also moves the view once more before the loop ends.
        held = mouseEvent(event, kEvMouseMove);  // the release counts too
        mouse = owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
        moveGrow(this, mouse + offset, size, limits, minSize, maxSize, mode);
      }
    } else if (mode & kDmDragGrow) {
      // Keeps the pointer at the same distance from the bottom-right corner while growing.
      Point offset = size - mouse;
      bool held = true;
      while (held) {
        held = mouseEvent(event, kEvMouseMove);  // the release counts too
        mouse = owner_ != nullptr ? owner_->makeLocal(event.mouse.where) : event.mouse.where;
        moveGrow(this, origin, mouse + offset, limits, minSize, maxSize, mode);
      }
    }
  } else {
    Rect saved = getBounds();
    for (;;) {
      // This loop reads events itself until Enter or Esc; anything but a key is skipped.
      getEvent(event);
      if (event.what != kEvKeyDown) continue;
      uint16_t key = event.keyDown.keyCode;
      if (key == kKeyEnter || key == kKeyEsc) {  // Enter accepts, Esc cancels
        if (key == kKeyEsc) locate(saved);
        break;
      }
      const bool shifted = (event.keyDown.shiftState | shiftState()) & kShiftAny;
      Point p = origin;
      Point s = size;
      Point delta;
      // Only the scan-code byte is compared.
      switch (key & 0xFF00) {
        case kKeyLeft:
          delta = {-1, 0};
          break;
        case kKeyRight:
          delta = {1, 0};
          break;
        case kKeyUp:
          delta = {0, -1};
          break;
        case kKeyDown:
          delta = {0, 1};
          break;
        case kKeyCtrlLeft:
          delta = {-8, 0};
          break;
        case kKeyCtrlRight:
          delta = {8, 0};
          break;
        case kKeyHome:
          p.x = limits.a.x;
          break;
        case kKeyEnd:
          p.x = limits.b.x - s.x;
          break;
        case kKeyPgUp:
          p.y = limits.a.y;
          break;
        case kKeyPgDn:
          p.y = limits.b.y - s.y;
          break;
        default:
          continue;
      }
      // Shift grows when both moving and growing are allowed; a grow-only drag always grows.
      if ((mode & kDmDragGrow) && (shifted || !(mode & kDmDragMove))) {
        s += delta;
      } else if (mode & kDmDragMove) {
        p += delta;
      }
      moveGrow(this, p, s, limits, minSize, maxSize, mode);
    }
  }
  setState(kSfDragging, false);
}

// ---- State ----

void View::show() {
  if (!(state & kSfVisible)) setState(kSfVisible, true);
}

void View::hide() {
  if (state & kSfVisible) setState(kSfVisible, false);
}

void View::select() {
  // A top-select view goes to the front, and putInFrontOf then makes it current; others are made
  // current directly.
  if (!(options & kOfSelectable)) return;
  if (options & kOfTopSelect) {
    makeFirst();
  } else if (owner_ != nullptr) {
    owner_->setCurrent(this);
  }
}

bool View::focus() {
  // The owner must take the focus first, then its current validating view must agree to lose the
  // focus; only after that is this view selected.
  if (state & (kSfSelected | kSfModal)) return true;
  if (owner_ == nullptr) return true;
  if (!owner_->focus()) return false;
  View* cur = owner_->current();
  if (cur != nullptr && (cur->options & kOfValidate) && !cur->valid(kCmReleasedFocus)) {
    return false;
  }
  select();
  return true;
}

void View::makeFirst() {
  if (owner_ != nullptr) putInFrontOf(owner_->first());
}

void View::putInFrontOf(View* target) {
  if (owner_ == nullptr || target == this || (target != nullptr && target->owner_ != owner_)) {
    return;
  }
  // Already directly in front of target.
  if (target != nullptr && target == nextView()) {
    // Already in place; a top-select view still becomes current.
    if (options & kOfSelectable) owner_->resetCurrent();
    return;
  }
  Group* o = owner_;
  // The area is taken before the move and repainted in the new z-order.
  Rect area = shadowedBounds(this);
  o->removeView(this);
  o->insertView(this, target);
  if (state & kSfVisible) o->redrawArea(area);
  if (options & kOfSelectable) o->resetCurrent();
}

bool View::exposed() const {
  // What lets no row through is found once: a hidden view or owner, a locked owner, or a
  // tree that reaches no screen (a window still being built).
  const View* root = this;
  // Any hidden view or locked owner on the way up, or a root without a screen, shows nothing;
  // otherwise one row that reaches the screen is enough.
  for (; root->owner_ != nullptr; root = root->owner_) {
    if (!(root->state & kSfVisible) || root->owner_->locked()) return false;
  }
  const auto* group = dynamic_cast<const Group*>(root);
  if (!(root->state & kSfVisible) || group == nullptr || group->buffer == nullptr) return false;
  for (int y = 0; y < size.y; ++y) {
    if (reaches(this, y, 0, size.x)) return true;
  }
  return false;
}

// ---- Cursor ----

void View::setCursor(int x, int y) {
  cursor = {x, y};
}

// ---- Drawing ----

void View::drawView() {
  if (exposed()) draw();
}

void View::writeCells(int x, int y, const Cell* cells, int count) {
  if (count <= 0) return;
  WriteSink sink;
  walkUp(this, Run{y, x, x + count, cells, x, false}, sink);
}

void View::writeBuf(int x, int y, int w, int h, const DrawBuffer& b) {
  // Stops at the first row the buffer does not hold whole, w cells wide.
  for (int i = 0; i < h && (i + 1) * w <= b.width(); ++i) {
    writeCells(x, y + i, b.data() + i * w, w);
  }
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& b) {
  // Every row repeats the buffer's first w cells.
  w = std::min(w, b.width());
  for (int i = 0; i < h; ++i) writeCells(x, y + i, b.data(), w);
}

void View::writeChar(int x, int y, uint8_t c, uint8_t colorIndex, int count) {
  DrawBuffer b(count);
  // moveChar answers how many cells it filled; only those are written.
  count = b.moveChar(0, c, mapColor(colorIndex), count);
  writeCells(x, y, b.data(), count);
}

void View::writeStr(int x, int y, std::string_view str, uint8_t colorIndex) {
  // The string is cut at the buffer's widest.
  DrawBuffer b(static_cast<int>(std::min<size_t>(str.size(), DrawBuffer::kMaxWidth)));
  int n = b.moveStr(0, str, mapColor(colorIndex));
  writeCells(x, y, b.data(), n);
}

uint8_t View::mapColor(uint8_t index) const {
  // Each non-empty palette up the chain maps the index once; zero or out-of-range gives
  // kErrorAttr. Example: 2 through {5,6,7} gives 6, which the owner's palette then maps by its 6th
  // entry.
  if (index == 0) return kErrorAttr;
  uint8_t color = index;
  for (const View* v = this; v != nullptr; v = v->owner_) {
    Palette p = v->getPalette();
    if (p.empty()) continue;
    if (color == 0 || color > p.size()) return kErrorAttr;
    color = static_cast<uint8_t>(p[color - 1]);
  }
  return color;
}

uint16_t View::getColor(uint16_t indexes) const {
  // Two indexes, one per byte; the high one is mapped only when non-zero.
  uint16_t result = mapColor(static_cast<uint8_t>(indexes & 0xFF));
  if (indexes >> 8)
    result |= static_cast<uint16_t>(mapColor(static_cast<uint8_t>(indexes >> 8)) << 8);
  return result;
}

// ---- Events ----

void View::getEvent(Event& event) {
  if (owner_ != nullptr) {
    owner_->getEvent(event);
  } else {
    // An ownerless view gets an empty event.
    event = Event{};
  }
}

void View::putEvent(const Event& event) {
  if (owner_ != nullptr) owner_->putEvent(event);
}

bool View::eventAvail() {
  return owner_ != nullptr && owner_->eventAvail();
}

void View::clearEvent(Event& event) {
  event.what = kEvNothing;
  // Records who took the event; message returns this pointer.
  event.message.infoPtr = this;
}

bool View::mouseEvent(Event& event, uint16_t mask) {
  // Waits for an event in mask or a release, and answers false on the release.
  do {
    getEvent(event);
  } while (!(event.what & (mask | kEvMouseUp)));
  return event.what != kEvMouseUp;
}

void* View::message(View* receiver, uint16_t what, uint16_t command, void* infoPtr) {
  if (receiver == nullptr) return nullptr;
  Event event;
  event.what = what;
  event.message.command = command;
  event.message.infoPtr = infoPtr;
  deliver(receiver, event);
  // Null when nobody took the message.
  return event.what == kEvNothing ? event.message.infoPtr : nullptr;
}

int View::handlersRunning_ = 0;

void View::deliver(View* p, Event& event) {
  {
    // The closed views are destroyed only after this handler's scope has ended and no outer
    // handler is still running, so a view closed from its own handler is not deleted beneath it.
    Running running;
    p->handleEvent(event);
  }
  if (handlersRunning_ == 0) Group::destroyClosedViews();
}

// ---- Commands ----

bool View::commandEnabled(uint16_t command) {
  return curCommandSet.has(command);
}

void View::enableCommand(uint16_t command) {
  // The flag is raised only on a real change; idle then broadcasts it.
  if (!curCommandSet.has(command)) {
    curCommandSet.enable(command);
    commandSetChanged = true;
  }
}

void View::disableCommand(uint16_t command) {
  // Only commands up to 255 are disabled one at a time.
  if (command <= 255 && curCommandSet.has(command)) {
    curCommandSet.disable(command);
    commandSetChanged = true;
  }
}

void View::enableCommands(const CommandSet& commands) {
  CommandSet next = curCommandSet;
  next += commands;
  setCommands(next);
}

void View::disableCommands(const CommandSet& commands) {
  CommandSet next = curCommandSet;
  next -= commands;
  setCommands(next);
}

void View::getCommands(CommandSet& commands) {
  commands = curCommandSet;
}

void View::setCommands(const CommandSet& commands) {
  if (!(commands == curCommandSet)) {
    curCommandSet = commands;
    commandSetChanged = true;
  }
}

uint8_t View::shiftState() {
  return curShiftState;
}

void View::setShiftState(uint8_t state) {
  curShiftState = state;
}

// ---- Links ----

View* View::nextView() const {
  // The backmost has no next view, because last->next wraps to the front.
  if (owner_ == nullptr || this == owner_->last) return nullptr;
  return next;
}

View* View::prevView() const {
  if (owner_ == nullptr || this == owner_->first()) return nullptr;
  return prev();
}

View* View::prev() const {
  const View* p = this;
  while (p->next != nullptr && p->next != this) p = p->next;
  return p->next == this ? const_cast<View*>(p) : nullptr;
}

View* View::topView() {
  // A forced top view wins; otherwise the nearest view up the owners with kSfModal is taken, or
  // null.
  if (theTopView != nullptr) return theTopView;
  View* p = this;
  while (p != nullptr && !(p->state & kSfModal)) p = p->owner_;
  return p;
}

void View::setTopView(View* p) {
  theTopView = p;
}

}  // namespace xot
