/*
 * Provides the drop-down history of an input line. HistoryViewer lists the strings of one history
 * id through historyStr, newest at the top, and ends its modal loop on a double click, Enter or
 * Esc. HistoryWindow frames the viewer with a vertical scroll bar and reports the focused string.
 * HistoryButton opens that window modally from openList when it is clicked or when Down is pressed
 * in its focused line, and on kCmOk copies the chosen string into the line. On the
 * kCmRecordHistory broadcast it adds the line's current text to its history list.
 */
#include "framework/controls/history_view.h"

#include <algorithm>

#include "framework/controls/history.h"
#include "framework/controls/input_line.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog_palette.h"
#include "system/keys.h"

namespace xot {

// ---- HistoryViewer ----

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* bar, uint8_t historyId)
    : ListViewer(bounds, bar), historyId_(historyId) {
  // The range is fixed here, so strings added while the list is open are not shown.
  setRange(historyCount(historyId));
}

Palette HistoryViewer::getPalette() const {
  static constexpr char kPalette[] = "\x06\x06\x07\x06\x06";
  return Palette(kPalette, 5);
}

std::string HistoryViewer::getText(int item, int maxLen) const {
  // A negative maxLen is clamped to 0 and gives an empty string.
  return historyStr(historyId_, item).substr(0, static_cast<size_t>(std::max(0, maxLen)));
}

void HistoryViewer::handleEvent(Event& event) {
  if (event.what == kEvMouseDown && (event.mouse.eventFlags & kMeDoubleClick)) {
    // The row under the mouse, offset by the first visible item, is the item; a double click below
    // the last item is only consumed.
    int item = topItem + makeLocal(event.mouse.where).y;
    if (item >= 0 && item < range()) {
      focusItem(item);
      endModal(kCmOk);
    }
    clearEvent(event);
    return;
  }
  if (event.what == kEvKeyDown && event.keyDown.keyCode == kKeyEnter) {
    // Enter ends with kCmOk; the caller then reads the focused item through selection.
    endModal(kCmOk);
    clearEvent(event);
    return;
  }
  if (event.what == kEvKeyDown && event.keyDown.keyCode == kKeyEsc) {
    endModal(kCmCancel);
    clearEvent(event);
    return;
  }
  ListViewer::handleEvent(event);
}

// ---- HistoryWindow ----

HistoryWindow::HistoryWindow(const Rect& bounds, uint8_t historyId)
    : Window(bounds, "", kWnNoNumber) {
  // Only the close flag is set, so the window cannot be moved or resized.
  flags = kWfClose;
  ScrollBar* bar = standardScrollBar(kSbVertical | kSbHandleKeyboard);
  Rect r = getExtent();
  // The viewer fills the window one cell inside the frame.
  r.grow(-1, -1);
  viewer = insert(std::make_unique<HistoryViewer>(r, bar, historyId));
  viewer->select();
}

Palette HistoryWindow::getPalette() const {
  using namespace dialog_color;
  static constexpr char kPalette[] = {kInputNormal,    kInputNormal,        kInputArrows,
                                      kHistoryBarPage, kHistoryBarControls, kInputNormal,
                                      kInputSelected};
  return Palette(kPalette, 7);
}

void HistoryWindow::handleEvent(Event& event) {
  // A press outside the window dismisses it.
  if (event.what == kEvMouseDown && !containsMouse(event)) {
    // Ending the modal loop with kCmCancel means no text is copied to the line.
    endModal(kCmCancel);
    clearEvent(event);
    return;
  }
  Window::handleEvent(event);
  // A kCmCancel command that Window::handleEvent leaves unhandled also ends the loop.
  if (event.what == kEvCommand && event.message.command == kCmCancel) {
    endModal(kCmCancel);
    clearEvent(event);
  }
}

std::string HistoryWindow::selection() const {
  if (viewer == nullptr || viewer->range() == 0) return {};
  // 255 is the most a history string can hold, so the whole string is returned.
  return viewer->getText(viewer->focused, 255);
}

// ---- HistoryButton ----

HistoryButton::HistoryButton(const Rect& bounds, InputLine* link, uint8_t historyId)
    : View(bounds), link_(link), historyId_(historyId) {
  // Post-processing lets the button see a Down key after the focused input line has passed it on.
  options |= kOfPostProcess;
  // Broadcasts are needed to receive kCmRecordHistory.
  eventMask |= kEvBroadcast;
}

Palette HistoryButton::getPalette() const {
  using namespace dialog_color;
  static constexpr char kPalette[] = {kHistoryArrow, kHistorySides};
  return Palette(kPalette, 2);
}

void HistoryButton::draw() {
  // The low byte colours the arrow; the high byte colours the two side characters.
  uint16_t colors = getColor(0x0201);
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), size.x);
  b.putChar(0, 0xDE);
  b.putAttribute(0, static_cast<uint8_t>(colors >> 8));
  b.putChar(1, 0x19);  // the down arrow of code page 437
  b.putChar(size.x - 1, 0xDD);
  b.putAttribute(size.x - 1, static_cast<uint8_t>(colors >> 8));
  writeLine(0, 0, size.x, size.y, b);
}

uint16_t HistoryButton::openList() {
  Group* group = owner();
  if (group == nullptr || link_ == nullptr) return kCmCancel;
  // The line is focused before the list opens; if it refuses the focus, the list is not opened.
  if (!link_->getState(kSfFocused) && !link_->focus()) return kCmCancel;
  Rect r = link_->getBounds();
  r.a.x -= 1;
  r.b.x += 1;
  r.a.y -= 1;
  // The window starts one cell left, right and above the line and reaches 7 rows below its bottom:
  // a line on rows 5 to 6 gives rows 4 to 13, before clipping to the owner.
  r.b.y += 7;
  Rect limits = group->getExtent();
  r.intersect(limits);
  // Three rows are the least that hold the top frame, one list row and the bottom frame.
  if (r.height() < 3) return kCmCancel;
  auto window = std::make_unique<HistoryWindow>(r, historyId_);
  // execView runs the window until endModal; the window is not inserted in the group here, and it
  // is destroyed below.
  uint16_t result = group->execView(window.get());
  if (result == kCmOk) {
    // The selection is read before the window is destroyed.
    std::string chosen = window->selection();
    link_->setText(chosen);
    link_->drawView();
  }
  View::destroy(std::move(window));
  return result;
}

void HistoryButton::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEvMouseDown ||
      (event.what == kEvKeyDown && event.keyDown.keyCode == kKeyDown && link_ != nullptr &&
       link_->getState(kSfFocused))) {
    clearEvent(event);
    openList();
  } else if (event.what == kEvBroadcast && event.message.command == kCmRecordHistory &&
             link_ != nullptr) {
    // The line's current text is recorded; historyAdd ignores an empty string.
    historyAdd(historyId_, link_->text());
  }
}

}  // namespace xot
