/*
 * Writes and reads the stream records of the core view classes and registers their constructors.
 * View writes the base fields that every subclass writes first. Group writes its subviews back to
 * front as members of one owner, so references between siblings and the current view become
 * 1-based indices. Window writes its frame as an index into the subviews it has just loaded, and
 * Scroller refers to its scroll bars through member references that the enclosing group's
 * endLoadOwner fills in. Every value that is read is clamped into range.
 */
#include <algorithm>

#include "framework/controls/scroll_bar.h"
#include "framework/controls/scroller.h"
#include "framework/core/desktop.h"
#include "framework/core/frame.h"
#include "framework/core/group.h"
#include "framework/core/window.h"
#include "framework/streams/object_stream.h"

// The stream records of the core views. Everything read is clamped to sane ranges: a
// damaged file gives odd views, never out-of-range ones.

namespace xot {

namespace {

constexpr int kMaxCoord = 1024;
// States that belong to a running view tree, not to a stored view.
constexpr uint16_t kTransientStates =
    kSfSelected | kSfFocused | kSfActive | kSfExposed | kSfModal | kSfDragging;

void writePoint(ObjectStream& s, Point p) {
  // Coordinates are stored as 16 bits; values outside that range are truncated when written.
  s.writeI16(static_cast<int16_t>(p.x));
  s.writeI16(static_cast<int16_t>(p.y));
}

Point readPoint(ObjectStream& s, int lo, int hi) {
  int x = s.readI16();
  int y = s.readI16();
  // For example, a stored x of 5000 with hi 1024 loads as 1024.
  return {std::clamp(x, lo, hi), std::clamp(y, lo, hi)};
}

// The subviews back to front: the order they are stored in.
std::vector<View*> backToFront(const Group& g) {
  std::vector<View*> list;
  // Inserting each view at the front reverses the first()/nextView chain: A, B, C is stored as C,
  // B, A.
  for (View* p = g.first(); p != nullptr; p = p->nextView()) list.insert(list.begin(), p);
  return list;
}

}  // namespace

// ---- View ----

uint16_t View::streamType() const {
  return kStreamView;
}

void View::store(ObjectStream& s) const {
  writePoint(s, origin);
  writePoint(s, size);
  writePoint(s, cursor);
  s.writeU8(growMode);
  s.writeU8(dragMode);
  s.writeU16(helpCtx);
  s.writeU16(state);
  s.writeU16(options);
  s.writeU16(eventMask);
}

void View::load(ObjectStream& s) {
  origin = readPoint(s, -kMaxCoord, kMaxCoord);
  size = readPoint(s, 0, kMaxCoord);
  cursor = readPoint(s, 0, kMaxCoord);
  growMode = s.readU8();
  dragMode = s.readU8();
  helpCtx = s.readU16();
  // Flags that only a running view tree may set are stripped, so a loaded view starts unselected
  // and unfocused.
  state = s.readU16() & ~kTransientStates;
  options = s.readU16();
  eventMask = s.readU16();
}

void View::storePeer(ObjectStream& s, const View* peer) const {
  s.writeMemberRef(peer);
}

void View::loadPeer(ObjectStream& s, View** slot) {
  s.readMemberRef<View>(slot);
}

// ---- Group ----

uint16_t Group::streamType() const {
  return kStreamGroup;
}

void Group::store(ObjectStream& s) const {
  View::store(s);
  auto list = backToFront(*this);
  // The owner is opened before the subviews are written, so their peer references (a scroller's
  // bars) can find sibling indices.
  s.beginStoreOwner(std::vector<const Streamable*>(list.begin(), list.end()));
  s.writeU16(static_cast<uint16_t>(list.size()));
  for (View* p : list) s.writeObject(p);
  s.writeMemberRef(current_);
  s.endStoreOwner();
}

void Group::load(ObjectStream& s) {
  View::load(s);
  s.beginLoadOwner();
  const uint16_t count = s.readU16();
  // Every stored object takes at least its two-byte type number.
  if (count > s.remaining() / 2) s.setError(StreamError::readPastEnd);
  for (uint16_t i = 0; i < count && s.ok(); ++i) {
    std::unique_ptr<View> p = s.readObjectAs<View>();
    if (p == nullptr) break;
    // Members are added in stored order, so the indices written by memberIndex resolve to the same
    // views.
    s.addLoadedMember(p.get());
    insertView(p.release(), first());
  }
  View* cur = nullptr;
  // Read inside the owner, so it is filled in with the other fixups when endLoadOwner runs.
  s.readMemberRef<View>(&cur);
  s.endLoadOwner();
  if (s.ok() && cur != nullptr) setCurrent(cur);
}

void Group::storeSubView(ObjectStream& s, const View* sub) const {
  auto list = backToFront(*this);
  auto it = std::find(list.begin(), list.end(), sub);
  // Uses the same back-to-front order and 1-based numbering as the member table; 0 means not a
  // subview.
  s.writeU16(it == list.end() ? 0 : static_cast<uint16_t>(it - list.begin() + 1));
}

void Group::loadSubView(ObjectStream& s, View** slot) {
  *slot = nullptr;
  const uint16_t index = s.readU16();
  if (index == 0) return;
  // Resolved at once rather than as a fixup: Window calls this after Group::load has inserted
  // every subview. Index 2 gives the second view in back-to-front order.
  auto list = backToFront(*this);
  if (index > list.size()) {
    s.setError(StreamError::badReference, index);
    return;
  }
  *slot = list[index - 1];
}

// ---- Window and Frame ----

uint16_t Window::streamType() const {
  return kStreamWindow;
}

void Window::store(ObjectStream& s) const {
  Group::store(s);
  s.writeU8(flags);
  writePoint(s, zoomRect.a);
  writePoint(s, zoomRect.b);
  s.writeI16(number);
  s.writeI16(palette);
  s.writeString(title);
  storeSubView(s, frame);
}

void Window::load(ObjectStream& s) {
  Group::load(s);
  flags = s.readU8();
  zoomRect.a = readPoint(s, -kMaxCoord, kMaxCoord);
  zoomRect.b = readPoint(s, -kMaxCoord, kMaxCoord);
  number = s.readI16();
  // An out-of-range palette is pulled to the nearest end of the window palettes.
  palette = std::clamp<int16_t>(s.readI16(), kWpBlueWindow, kWpGrayWindow);
  title = s.readString();
  View* f = nullptr;
  loadSubView(s, &f);
  frame = dynamic_cast<Frame*>(f);
  if (f != nullptr && frame == nullptr) s.setError(StreamError::badReference);
}

uint16_t Frame::streamType() const {
  return kStreamFrame;
}

// ---- Scrolling ----

uint16_t ScrollBar::streamType() const {
  return kStreamScrollBar;
}

void ScrollBar::store(ObjectStream& s) const {
  View::store(s);
  s.writeI32(value);
  s.writeI32(minVal);
  s.writeI32(maxVal);
  s.writeI32(pgStep);
  s.writeI32(arStep);
}

void ScrollBar::load(ObjectStream& s) {
  View::load(s);
  value = s.readI32();
  minVal = s.readI32();
  // The maximum is raised to at least the minimum before value is clamped: a minimum of 10 and
  // stored maximum of 5 give a maximum of 10 and a value of 10.
  maxVal = std::max(minVal, s.readI32());
  value = std::clamp(value, minVal, maxVal);
  pgStep = s.readI32();
  arStep = s.readI32();
}

uint16_t Scroller::streamType() const {
  return kStreamScroller;
}

void Scroller::store(ObjectStream& s) const {
  View::store(s);
  storePeer(s, hScrollBar);
  storePeer(s, vScrollBar);
  writePoint(s, delta);
  writePoint(s, limit);
}

void Scroller::load(ObjectStream& s) {
  View::load(s);
  // The bars are filled in when the enclosing group's owner closes; outside any owner, a nonzero
  // index is recorded as badReference.
  s.readMemberRef<ScrollBar>(&hScrollBar);
  s.readMemberRef<ScrollBar>(&vScrollBar);
  delta = readPoint(s, 0, INT16_MAX);
  limit = readPoint(s, 0, INT16_MAX);
}

uint16_t Background::streamType() const {
  return kStreamBackground;
}

void registerViewTypes() {
  // Each constructor builds an empty object through its StreamTag overload, and load then fills in
  // its fields.
  registerType(kStreamView, [] { return std::make_unique<View>(StreamTag{}); });
  registerType(kStreamFrame, [] { return std::make_unique<Frame>(StreamTag{}); });
  registerType(kStreamScrollBar, [] { return std::make_unique<ScrollBar>(StreamTag{}); });
  registerType(kStreamScroller, [] { return std::make_unique<Scroller>(StreamTag{}); });
  registerType(kStreamGroup, [] { return std::make_unique<Group>(StreamTag{}); });
  registerType(kStreamWindow, [] { return std::make_unique<Window>(StreamTag{}); });
  registerType(kStreamBackground, [] { return std::make_unique<Background>(StreamTag{}); });
}

}  // namespace xot
