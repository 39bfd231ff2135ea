/*
 * Implements the window, a group that starts with a shadow, the selectable and top-select options
 * and full grow mode, and reacts to resize, close, zoom, Tab and number-select commands after
 * Group::handleEvent has run. Selecting or deselecting a window switches its kSfActive state and
 * its window commands together. Closing first asks valid and then leaves the freeing to
 * Group::destroyAfterEvent, so the window is never deleted while a handler runs.
 */
#include "framework/core/window.h"

#include <algorithm>

#include "framework/controls/scroll_bar.h"
#include "framework/core/frame.h"
#include "system/input.h"
#include "system/keys.h"

namespace xot {

namespace {

constexpr Point kMinWindowSize{16, 6};

}  // namespace

Window::Window(const Rect& bounds, std::string_view aTitle, int16_t aNumber)
    : Group(bounds), zoomRect(bounds), number(aNumber), title(aTitle) {
  // init runs in both constructors so streamed windows get the same flags; only this one inserts a
  // frame.
  init();
  frame = insert(std::make_unique<Frame>(getExtent()));
}

Window::Window(StreamTag tag) : Group(tag) {
  init();
}

void Window::init() {
  state |= kSfShadow;
  options |= kOfSelectable | kOfTopSelect;
  growMode = kGfGrowAll | kGfGrowRel;
}

void Window::close() {
  // A refusal from valid stops everything, including ending a modal run.
  if (!valid(kCmClose)) return;
  if (state & kSfModal) {
    // A window run modally ends its run; whoever ran it disposes of it.
    endModal(kCmCancel);
    return;
  }
  if (owner_ != nullptr) {
    owner_->destroyAfterEvent(this);
  } else {
    destroy(this);
  }
}

std::string Window::getTitle(int) {
  return title;
}

void Window::zoom() {
  Point minSize, maxSize;
  sizeLimits(minSize, maxSize);
  // maxSize is the owner's size, so this toggles between filling the owner and zoomRect: with
  // owner 80x25 and window (5,3)-(45,13), zoomRect keeps that rectangle and the window becomes
  // (0,0)-(80,25); the next zoom restores it.
  if (size != maxSize) {
    zoomRect = getBounds();
    locate(Rect(0, 0, maxSize.x, maxSize.y));
  } else {
    locate(zoomRect);
  }
}

Palette Window::getPalette() const {
  static constexpr char kBlue[] = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
  static constexpr char kCyan[] = "\x10\x11\x12\x13\x14\x15\x16\x17";
  static constexpr char kGray[] = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
  // Any palette value other than cyan or gray gets the blue map.
  switch (palette) {
    case kWpCyanWindow:
      return Palette(kCyan, 8);
    case kWpGrayWindow:
      return Palette(kGray, 8);
    default:
      return Palette(kBlue, 8);
  }
}

void Window::dragWindow(Event& event, uint8_t mode) {
  if (owner() == nullptr) return;
  Point minSize, maxSize;
  sizeLimits(minSize, maxSize);
  dragView(event, dragMode | mode, owner()->getExtent(), minSize, maxSize);
}

void Window::handleEvent(Event& event) {
  Group::handleEvent(event);
  // A close or zoom command counts as ours when it names no view (null info) or this window.
  auto forUs = [&] { return event.message.infoPtr == nullptr || event.message.infoPtr == this; };
  switch (event.what) {
    case kEvCommand:
      switch (event.message.command) {
        case kCmResize:
          if (flags & (kWfMove | kWfGrow)) {
            dragWindow(event, flags & (kWfMove | kWfGrow));
            clearEvent(event);
          }
          break;
        case kCmClose:
          if ((flags & kWfClose) && forUs()) {
            clearEvent(event);
            if (!(state & kSfModal)) {
              close();  // our owner destroys us once this event is handled
              return;
            }
            // A modal window is not closed here; a kCmCancel command is queued to be fetched next
            // instead.
            Event cancel;
            cancel.what = kEvCommand;
            cancel.message.command = kCmCancel;
            putEvent(cancel);
          }
          break;
        case kCmZoom:
          if ((flags & kWfZoom) && forUs()) {
            zoom();
            clearEvent(event);
          }
          break;
      }
      break;
    case kEvKeyDown:
      if (event.keyDown.keyCode == kKeyTab) {
        focusNext(Direction::Forward);
        clearEvent(event);
      } else if (event.keyDown.keyCode == kKeyShiftTab) {
        focusNext(Direction::Backward);
        clearEvent(event);
      }
      break;
    case kEvBroadcast:
      // A window without a number (kWnNoNumber) never answers this broadcast.
      if (event.message.command == kCmSelectWindowNum && number != kWnNoNumber &&
          event.message.infoLong == number && (options & kOfSelectable)) {
        select();
        clearEvent(event);
      }
      break;
    case kEvMouseWheel:
      wheelToScrollBar(event);
      break;
  }
}

void Window::wheelToScrollBar(Event& event) {
  // With any shift key held the wheel scrolls sideways, so a horizontal bar is preferred;
  // otherwise a vertical one. The first bar of the preferred kind wins, else the first bar found.
  const bool sideways = event.mouse.shiftState & kShiftAny;
  ScrollBar* pick = nullptr;
  for (View* p = first(); p != nullptr; p = p->nextView()) {
    auto* bar = dynamic_cast<ScrollBar*>(p);
    if (bar == nullptr) continue;
    if (bar->vertical() != sideways) {
      pick = bar;
      break;
    }
    if (pick == nullptr) pick = bar;
  }
  if (pick != nullptr) pick->handleEvent(event);
}

void Window::setState(uint16_t aState, bool enable) {
  Group::setState(aState, enable);
  if (aState & kSfSelected) {
    setState(kSfActive, enable);
    // kCmNext and kCmPrev always follow selection; the others only where the flags allow them.
    CommandSet commands{kCmNext, kCmPrev};
    if (flags & (kWfGrow | kWfMove)) commands.enable(kCmResize);
    if (flags & kWfClose) commands.enable(kCmClose);
    if (flags & kWfZoom) commands.enable(kCmZoom);
    if (enable) {
      enableCommands(commands);
    } else {
      disableCommands(commands);
    }
  }
}

void Window::sizeLimits(Point& min, Point& max) {
  View::sizeLimits(min, max);
  // The maximum stays the owner's size from View::sizeLimits; only the minimum is raised.
  min = kMinWindowSize;
}

void Window::calcBounds(Rect& bounds, Point delta) {
  bounds = getBounds();
  if (owner_ == nullptr) return;
  const Point room = owner_->size;
  // A window that exactly filled the owner's old size is treated as zoomed: owner 80x24 grown by
  // (0,1) turns (0,0)-(80,24) into (0,0)-(80,25).
  if (bounds == Rect(Point{0, 0}, room - delta)) {
    bounds = Rect(Point{0, 0}, room);
    return;
  }
  Point minSize, maxSize;
  sizeLimits(minSize, maxSize);
  Point s = bounds.b - bounds.a;
  // Size is clamped to the room, but the minimum wins when the owner is smaller. The origin is
  // then pulled in: room 60x20 and (50,5)-(90,15) give (20,5)-(60,15).
  s.x = std::max(minSize.x, std::min(s.x, room.x));
  s.y = std::max(minSize.y, std::min(s.y, room.y));
  Point a = bounds.a;
  a.x = std::max(0, std::min(a.x, room.x - s.x));
  a.y = std::max(0, std::min(a.y, room.y - s.y));
  bounds = Rect(a, a + s);
}

ScrollBar* Window::standardScrollBar(uint16_t aOptions) {
  // The bars leave out the frame's corners: rows 1 to size.y-1 on the right, columns 2 to size.x-2
  // at the bottom.
  Rect r = (aOptions & kSbVertical) ? Rect(size.x - 1, 1, size.x, size.y - 1)
                                    : Rect(2, size.y - 1, size.x - 2, size.y);
  auto* bar = insert(std::make_unique<ScrollBar>(r));
  if (aOptions & kSbHandleKeyboard) bar->options |= kOfPostProcess;
  return bar;
}

}  // namespace xot
