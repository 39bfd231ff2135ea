/*
 * Implements a dialog window: the constructor makes it movable and closable with the gray colours,
 * getPalette picks one of three 32-entry tables by palette kind, and handleEvent turns Esc into a
 * queued Cancel, Enter into a default broadcast, and OK, Cancel, Yes or No into the end of a modal
 * run through finish. valid always accepts Cancel before asking the window.
 */
#include "framework/dialog.h"

#include "system/keys.h"

namespace xot {

Dialog::Dialog(const Rect& bounds, std::string_view title) : Window(bounds, title, kWnNoNumber) {
  // growMode is cleared and flags are replaced outright, so only moving and closing are set,
  // whatever Window chose.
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
  // Any kind other than blue or cyan, including unknown values, falls back to the gray table.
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
  // Cancel skips the history broadcast, so text typed into an abandoned dialog is not recorded.
  if (command != kCmCancel) message(this, kEvBroadcast, kCmRecordHistory, nullptr);
  endModal(command);
}

void Dialog::handleEvent(Event& event) {
  // Window sees the event first; only what it leaves untouched is examined here.
  Window::handleEvent(event);
  switch (event.what) {
    case kEvKeyDown:
      if (event.keyDown.keyCode == kKeyEsc) {
        // Esc is rewritten as a Cancel command and queued with putEvent, so it comes back later as
        // an ordinary command instead of being handled inside this call.
        event.what = kEvCommand;
        event.message.command = kCmCancel;
        event.message.infoPtr = nullptr;
        putEvent(event);
        clearEvent(event);
      } else if (event.keyDown.keyCode == kKeyEnter) {
        // The key is cleared before the broadcast, so no other view also acts on the same Enter.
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
          // Outside a modal run these commands pass on untouched.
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
