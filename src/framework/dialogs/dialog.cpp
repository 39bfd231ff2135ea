/*
 * Implements a dialog that may be larger than its owner. placement chooses an origin per axis with
 * placeAxis, inside the owner when it fits and otherwise keeping the focused control and the
 * default button in view; execute, calcBounds and followFocus move the dialog there, and scrollBy
 * slides an oversize dialog within limits. handleEvent adds that scrolling and focus-following to
 * the Esc, Enter and OK, Cancel, Yes and No handling, and finish ends the modal run.
 */
#include "framework/dialogs/dialog.h"

#include <algorithm>

#include "framework/controls/button.h"
#include "system/keys.h"

namespace xot {

Dialog::Dialog(const Rect& bounds, std::string_view aTitle) : Window(bounds, aTitle, kWnNoNumber) {
  growMode = 0;
  flags = kWfMove | kWfClose;
  palette = kDpGrayDialog;
}

Dialog::Dialog(StreamTag tag) : Window(tag) {}

Palette Dialog::getPalette() const {
  static constexpr char kGray[] =
      "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
      "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
  static constexpr char kBlue[] =
      "\x40\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B\x4C\x4D\x4E\x4F"
      "\x50\x51\x52\x53\x54\x55\x56\x57\x58\x59\x5A\x5B\x5C\x5D\x5E\x5F";
  static constexpr char kCyan[] =
      "\x60\x61\x62\x63\x64\x65\x66\x67\x68\x69\x6A\x6B\x6C\x6D\x6E\x6F"
      "\x70\x71\x72\x73\x74\x75\x76\x77\x78\x79\x7A\x7B\x7C\x7D\x7E\x7F";
  switch (palette) {
    case kDpBlueDialog:
      return Palette(kBlue, 32);
    case kDpCyanDialog:
      return Palette(kCyan, 32);
    default:
      return Palette(kGray, 32);
  }
}

void Dialog::finish(uint16_t command) {
  if (command != kCmCancel) message(this, kEvBroadcast, kCmRecordHistory, nullptr);
  endModal(command);
}

namespace {

// The origin along one axis for a dialog of length len in room: see Dialog::placement. The
// spans are in dialog coordinates, empty when there is no such control.
int placeAxis(int at, int len, int room, bool centred, Point focus, Point button) {
  // When it fits, the dialog is centred or clamped fully inside: length 48 in room 80, centred,
  // gives 16.
  if (len <= room) return centred ? (room - len) / 2 : std::clamp(at, 0, room - len);
  // Ranges of origins, narrowed by each wish in turn while the wishes agree: the focused
  // control whole, some of the default button (enough to read it), the button whole.
  int lo = room - len, hi = 0;
  auto want = [&](Point span, int keep) {
    if (span.y <= span.x) return;
    keep = std::min(keep, span.y - span.x);
    // To show keep cells of span [x, y), the origin must be at least keep - y and at most room -
    // keep - x; a wish that would empty the range is dropped, so earlier wishes win. Example: room
    // 20, len 30, focus 25..28 narrows -10..0 to -10..-8.
    const int wantLo = std::max(lo, keep - span.y), wantHi = std::min(hi, room - keep - span.x);
    if (wantLo <= wantHi) {
      lo = wantLo;
      hi = wantHi;
    }
  };
  want(focus, focus.y - focus.x);
  // Six cells of the button come before the whole button, so a readable part survives even when
  // the whole one conflicts.
  want(button, 6);
  want(button, button.y - button.x);
  return std::clamp(at, lo, hi);
}

}  // namespace

Point Dialog::placement(Point room) const {
  Rect focus, button;
  // An invisible focus or no visible default button leaves its rect unset, and want() skips empty
  // spans.
  if (View* c = current(); c != nullptr && (c->state & kSfVisible)) focus = c->getBounds();
  if (View* b = firstThat([](View* p) {
        auto* bt = dynamic_cast<Button*>(p);
        return bt != nullptr && (bt->flags() & kBfDefault) && (bt->state & kSfVisible);
      })) {
    button = b->getBounds();
  }
  return {placeAxis(origin.x, size.x, room.x, options & kOfCenterX, {focus.a.x, focus.b.x},
                    {button.a.x, button.b.x}),
          placeAxis(origin.y, size.y, room.y, options & kOfCenterY, {focus.a.y, focus.b.y},
                    {button.a.y, button.b.y})};
}

void Dialog::sizeLimits(Point& min, Point& max) {
  Window::sizeLimits(min, max);
  // The maximum is raised to the current size, so resizing the owner never forces a shrink.
  max.x = std::max(max.x, size.x);
  max.y = std::max(max.y, size.y);
}

void Dialog::calcBounds(Rect& bounds, Point delta) {
  (void)delta;
  // delta is ignored: the dialog keeps its size and goes to the placement for the owner's new
  // size, and focusShown_ is updated so followFocus does not move it again for the same focus.
  const Point at = owner() != nullptr ? placement(owner()->size) : origin;
  bounds = Rect(at, at + size);
  focusShown_ = current();
}

uint16_t Dialog::execute() {
  // Forced once so the modal run starts with the dialog placed.
  followFocus(true);
  return Window::execute();
}

void Dialog::followFocus(bool always) {
  if (owner() == nullptr) return;
  const Point room = owner()->size;
  // Unforced moves happen only when the focus changed since the last placement and the dialog
  // overflows the owner on some axis.
  if (!always && (current() == focusShown_ || (size.x <= room.x && size.y <= room.y))) return;
  focusShown_ = current();
  const Point at = placement(room);
  if (at != origin) moveTo(at.x, at.y);
}

bool Dialog::scrollBy(Point delta) {
  if (owner() == nullptr) return false;
  const Point room = owner()->size;
  Point at = origin + delta;
  // Only an overflowing axis moves, clamped between room - size and 0: size 30 in room 20 keeps
  // the origin within -10..0.
  at.x = size.x > room.x ? std::clamp(at.x, room.x - size.x, 0) : origin.x;
  at.y = size.y > room.y ? std::clamp(at.y, room.y - size.y, 0) : origin.y;
  if (at == origin) return false;
  moveTo(at.x, at.y);
  return true;
}

void Dialog::handleEvent(Event& event) {
  Window::handleEvent(event);
  followFocus(false);
  if (event.what == kEvKeyDown && (state & kSfModal)) {
    // A page is the owner's height less one line, at least 1.
    const int page = owner() != nullptr ? std::max(1, owner()->size.y - 1) : 1;
    int dy = 0;
    switch (event.keyDown.keyCode) {
      case kKeyUp:
        // Up moves the dialog down, bringing the part above into view.
        dy = 1;
        break;
      case kKeyDown:
        dy = -1;
        break;
      case kKeyPgUp:
        dy = page;
        break;
      case kKeyPgDn:
        dy = -page;
        break;
      default:
        break;
    }
    // The key is consumed only when the dialog moved; otherwise it goes on to the checks below.
    if (dy != 0 && scrollBy({0, dy})) clearEvent(event);
  } else if (event.what == kEvMouseWheel && (state & kSfModal)) {
    if (scrollBy({0, (event.mouse.eventFlags & kMeWheelUp) ? 1 : -1})) clearEvent(event);
  }
  switch (event.what) {
    case kEvKeyDown:
      if (event.keyDown.keyCode == kKeyEsc) {
        event.what = kEvCommand;
        event.message.command = kCmCancel;
        event.message.infoPtr = nullptr;
        putEvent(event);
        clearEvent(event);
      } else if (event.keyDown.keyCode == kKeyEnter) {
        clearEvent(event);
        message(this, kEvBroadcast, kCmDefault, nullptr);
      }
      break;
    case kEvCommand:
      switch (event.message.command) {
        case kCmOk:
        case kCmCancel:
        case kCmYes:
        case kCmNo:
          if (state & kSfModal) {
            finish(event.message.command);
            clearEvent(event);
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool Dialog::valid(uint16_t command) {
  return command == kCmCancel || Window::valid(command);
}

}  // namespace xot
