/*
 * Draws a push button with a shadow and turns a click, Space or Enter while focused, its hot key
 * or the dialog's default broadcast into its command. press either broadcasts the command to the
 * owner or puts a command event into the queue. Which button is the default is settled by grab and
 * release broadcasts: a focused button without kBfDefault grabs it, and the kBfDefault button
 * drops its highlight until it is released. The disabled state follows whether the command is
 * enabled and is checked again on each command-set-changed broadcast.
 */
#include "framework/controls/button.h"

#include <utility>

#include "framework/controls/label.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog_palette.h"
#include "system/keys.h"

namespace xot {

namespace {
// Local colour indexes.
constexpr uint8_t kNormal = 1, kDefault = 2, kSelected = 3, kDisabled = 4, kShortcutNormal = 5,
                  kShortcutDefault = 6, kShortcutSelected = 7, kShadow = 8;
constexpr uint8_t kShadowTop = 0xDC, kShadowSide = 0xDB, kShadowBottom = 0xDF;
}  // namespace

// amDefault_ starts from kBfDefault, and updateDisabled then disables the button at once when its
// command is not enabled.
Button::Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags)
    : View(bounds),
      title_(std::move(title)),
      command_(command),
      flags_(flags),
      amDefault_((flags & kBfDefault) != 0) {
  options |= kOfSelectable | kOfFirstClick | kOfPreProcess | kOfPostProcess;
  eventMask |= kEvBroadcast;
  updateDisabled();
}

Palette Button::getPalette() const {
  using namespace dialog_color;
  // The entries follow the local indexes 1 to 8, so the three shortcut indexes all map to the same
  // dialog colour.
  static constexpr char kPalette[] = {kButtonNormal,   kButtonDefault,  kButtonSelected,
                                      kButtonDisabled, kButtonShortcut, kButtonShortcut,
                                      kButtonShortcut, kButtonShadow};
  return Palette(kPalette, 8);
}

void Button::updateDisabled() {
  bool off = !commandEnabled(command_);
  if (off != getState(kSfDisabled)) setState(kSfDisabled, off);
}

void Button::draw() {
  drawState(false);
}

void Button::drawState(bool down) {
  uint16_t colors;
  // Each pair holds the body attribute in the low byte and the shortcut attribute in the high
  // byte, the form moveCStr uses to highlight the hot letter.
  if (getState(kSfDisabled))
    colors = getColor(static_cast<uint16_t>(kDisabled | (kDisabled << 8)));
  else if (getState(kSfSelected) && getState(kSfActive))
    colors = getColor(static_cast<uint16_t>(kSelected | (kShortcutSelected << 8)));
  else if (amDefault_)
    colors = getColor(static_cast<uint16_t>(kDefault | (kShortcutDefault << 8)));
  else
    colors = getColor(static_cast<uint16_t>(kNormal | (kShortcutNormal << 8)));
  uint8_t shadow = getColor(kShadow) & 0xFF;
  int w = size.x - 1;  // the body; the last column and row hold the shadow
  int h = size.y - 1;
  if (w < 1 || h < 1) return;
  // The title sits on the middle body row, rounded up: with size.y of 2 or 3, h is 1 or 2 and the
  // title goes on row 0.
  int titleRow = (h - 1) / 2;
  DrawBuffer b(size.x);
  for (int y = 0; y <= h - 1; ++y) {
    b.moveChar(0, ' ', shadow, size.x);
    // A pressed button draws its body one column to the right and leaves out the shadow
    // characters, so it looks pushed into its shadow.
    int x0 = down ? 1 : 0;
    b.moveChar(x0, ' ', static_cast<uint8_t>(colors & 0xFF), w);
    if (!down) b.putChar(w, y == 0 ? kShadowTop : kShadowSide);
    if (y == titleRow) {
      int len = cstrLen(title_);
      // Centred start is (w - len) / 2, e.g. w 10 and a title of 4 cells gives 3; a title wider
      // than the body gives a negative start, clamped to 0.
      int x = (flags_ & kBfLeftJust) ? 1 : (w - len) / 2;
      if (x < 0) x = 0;
      b.moveCStr(x0 + x, title_, colors);
    }
    writeLine(0, y, size.x, 1, b);
  }
  b.moveChar(0, ' ', shadow, size.x);
  // The bottom shadow starts one column in, under the body, and runs w cells.
  if (!down) b.moveChar(1, kShadowBottom, shadow, w);
  writeLine(0, h, size.x, 1, b);
}

void Button::press() {
  if (flags_ & kBfBroadcast) {
    message(owner(), kEvBroadcast, command_, this);
  } else {
    Event e;
    e.what = kEvCommand;
    e.message.command = command_;
    e.message.infoPtr = this;
    putEvent(e);
  }
}

void Button::makeDefault(bool enable) {
  if ((flags_ & kBfDefault) != 0) return;  // the dialog's own default button stays so
  message(owner(), kEvBroadcast, enable ? kCmGrabDefault : kCmReleaseDefault, this);
  amDefault_ = enable;
  drawView();
}

void Button::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (kSfSelected | kSfActive | kSfDisabled)) drawView();
  // Gaining focus makes the button the default and losing focus hands the default back.
  if (aState & kSfFocused) makeDefault(enable);
}

void Button::handleEvent(Event& event) {
  if (event.what == kEvMouseDown) {
    if (getState(kSfDisabled) || !mouseInView(event.mouse.where)) return;
    if (flags_ & kBfGrabFocus) focus();
    bool inside = true;
    Event e = event;
    // Redraws pressed or raised as the mouse enters or leaves, until mouseEvent reports no further
    // move or auto event; the command fires only if the mouse is inside at that point.
    do {
      inside = mouseInView(e.mouse.where);
      drawState(inside);
    } while (mouseEvent(e, kEvMouseMove | kEvMouseAuto));
    inside = mouseInView(e.mouse.where);
    drawState(false);
    if (inside) press();
    clearEvent(event);
    return;
  }
  View::handleEvent(event);
  switch (event.what) {
    case kEvKeyDown: {
      if (getState(kSfDisabled)) return;
      uint16_t key = event.keyDown.keyCode;
      // Space and Enter count only in the owner's focused phase, so in the pre- and post-process
      // phases only the hot key presses the button.
      bool own = getState(kSfFocused) && owner() != nullptr &&
                 owner()->phase == Group::Phase::Focused &&
                 (event.keyDown.charCode() == ' ' || key == kKeyEnter);
      if (controlHotKey(*this, title_, key) || own) {
        press();
        clearEvent(event);
      }
      return;
    }
    case kEvBroadcast:
      switch (event.message.command) {
        case kCmDefault:
          if (amDefault_ && !getState(kSfDisabled)) {
            press();
            clearEvent(event);
          }
          return;
        case kCmGrabDefault:
        case kCmReleaseDefault:
          // The kBfDefault button ignores its own broadcasts, turns its highlight off when another
          // grabs the default and back on when it is released.
          if ((flags_ & kBfDefault) && event.message.infoPtr != this) {
            amDefault_ = event.message.command == kCmReleaseDefault;
            drawView();
          }
          return;
        case kCmCommandSetChanged:
          updateDisabled();
          return;
        default:
          return;
      }
    default:
      return;
  }
}

}  // namespace xot
