/*
 * Shows a list of items in one or more columns with one focused item, and keeps an optional
 * vertical scroll bar in step with the focus. Items are laid out column by column: the item at row
 * y of column c is topItem + c * size.y + y. Every focus change goes through focusItem, which
 * moves topItem so the item stays visible, sets the bar's value and redraws. When the bar's value
 * changes it broadcasts kCmScrollBarChanged, and handleEvent turns that back into a focus change.
 * ListBox supplies the item texts from a vector of strings.
 */
#include "framework/controls/list_viewer.h"

#include <algorithm>
#include <utility>

#include "framework/controls/scroll_bar.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog_palette.h"
#include "system/cp437.h"
#include "system/keys.h"

namespace xot {

namespace {
// These are palette indexes for getColor; kActive and kInactive both resolve to kListNormal
// through getPalette.
constexpr uint8_t kActive = 1, kInactive = 2, kFocused = 3, kSelected = 4, kDivider = 5;
}  // namespace

ListViewer::ListViewer(const Rect& bounds, ScrollBar* bar) : View(bounds), vScrollBar(bar) {
  options |= kOfSelectable | kOfFirstClick;
  eventMask |= kEvBroadcast | kEvMouseWheel;
  syncScrollBar();
}

Palette ListViewer::getPalette() const {
  using namespace dialog_color;
  static constexpr char kPalette[] = {kListNormal, kListNormal, kListFocused, kListSelected,
                                      kListDivider};
  return Palette(kPalette, 5);
}

void ListViewer::syncScrollBar() {
  if (vScrollBar == nullptr) return;
  // The bar's page step is one less than the number of visible items, and at least 1; for example,
  // 10 rows in 2 columns give 19.
  int page = std::max(1, pageSize() - 1);
  // The bar's value follows the focused item, not topItem, over 0 .. range_-1; an empty list gives
  // a range of 0..0.
  vScrollBar->setParams(focused, 0, std::max(0, range_ - 1), page, 1);
}

int ListViewer::itemAt(Point local) const {
  // Points past the last column clamp into it. For example, with width 40 and 2 columns each
  // column is 20 wide, so x=25 falls in column 1, and y=3 with 10 rows and topItem 0 gives item
  // 13; callers must still check the result against range_.
  const int col = std::clamp(local.x / columnWidth(), 0, numCols_ - 1);
  return topItem + col * size.y + local.y;
}

void ListViewer::setColumns(int count) {
  numCols_ = std::max(1, count);
  syncScrollBar();
  // Re-running focusItem realigns topItem to the new column layout.
  focusItem(focused);
}

void ListViewer::setRange(int count) {
  range_ = std::max(0, count);
  focused = std::clamp(focused, 0, std::max(0, range_ - 1));
  topItem = std::clamp(topItem, 0, std::max(0, range_ - 1));
  syncScrollBar();
  drawView();
}

void ListViewer::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  syncScrollBar();
}

void ListViewer::focusItemNum(int item) {
  // On an empty list nothing changes and nothing is redrawn.
  if (range_ == 0) return;
  focusItem(std::clamp(item, 0, range_ - 1));
}

void ListViewer::focusItem(int item) {
  focused = item;
  const int rows = std::max(1, size.y);
  if (numCols_ == 1) {
    if (item < topItem) topItem = item;
    // For example, with 10 rows, topItem 0 and item 12, topItem becomes 3, so item 12 is on the
    // bottom row.
    if (item >= topItem + rows) topItem = item - rows + 1;
  } else {
    // Several columns scroll by whole columns.
    if (item < topItem) topItem = item - item % rows;
    // The focused item ends up in the last column. For example, with 10 rows and 3 columns, item
    // 35 gives 35 - 5 - 20 = 10, and column 2 then holds items 30 to 39.
    if (item >= topItem + pageSize()) topItem = item - item % rows - rows * (numCols_ - 1);
    topItem = std::max(0, topItem);
  }
  // The comparison skips a redundant call; when setValue does change the value, the broadcast it
  // sends comes back with value == focused and is ignored.
  if (vScrollBar != nullptr && vScrollBar->value != item) vScrollBar->setValue(item);
  drawView();
}

void ListViewer::selectItem(int item) {
  (void)item;
  // The broadcast carries only this viewer, not item, so a receiver has only the pointer to go by.
  message(owner(), kEvBroadcast, kCmListItemSelected, this);
}

void ListViewer::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (kSfSelected | kSfActive | kSfFocused)) drawView();
}

void ListViewer::draw() {
  // The focus colour is used only when the view is selected and active; otherwise the default
  // isSelected still marks the focused item in the selected colour.
  bool active = getState(kSfSelected) && getState(kSfActive);
  uint8_t normal = getColor(active ? kActive : kInactive) & 0xFF;
  uint8_t focusColor = getColor(kFocused) & 0xFF;
  uint8_t selColor = getColor(kSelected) & 0xFF;
  uint8_t divider = getColor(kDivider) & 0xFF;
  const int colWidth = columnWidth();
  DrawBuffer b(size.x);
  for (int y = 0; y < size.y; ++y) {
    for (int col = 0; col < numCols_; ++col) {
      const int item = topItem + col * size.y + y;
      const int x = col * colWidth;
      const bool last = col == numCols_ - 1;
      // The last column takes what division leaves over; the others end in a divider.
      const int width = last ? size.x - x : colWidth;
      // For example, width 41 in 2 columns: column 0 has 19 text cells and a divider at x=19, and
      // column 1 starts at x=20 and is 21 cells wide.
      const int textWidth = last ? width : width - 1;
      uint8_t color = normal;
      if (item < range_) {
        if (active && item == focused)
          color = focusColor;
        else if (isSelected(item))
          color = selColor;
      }
      // Blanking the whole column first clears any longer text left from before and leaves cell x
      // as a one-cell margin.
      b.moveChar(x, ' ', color, textWidth);
      // Items are UTF-8 (file names among them): shown as their characters.
      if (item < range_)
        b.moveUtf8(x + 1, getText(item, DrawBuffer::kMaxWidth), color, textWidth - 1);
      if (!last) b.moveChar(x + textWidth, static_cast<char>(kSingleBox.vertical), divider, 1);
    }
    writeLine(0, y, size.x, 1, b);
  }
  // The cursor goes onto the focused item. For example, offset 13 with 10 rows and columns 20 wide
  // gives x=21, y=3; when the item is off screen the cursor is left where it was.
  const int offset = focused - topItem;
  if (range_ > 0 && offset >= 0 && offset < pageSize()) {
    setCursor((offset / std::max(1, size.y)) * colWidth + 1, offset % std::max(1, size.y));
  }
}

void ListViewer::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case kEvMouseDown: {
      // Clicks on an empty list are consumed without effect.
      if (range_ == 0) {
        clearEvent(event);
        return;
      }
      if (event.mouse.eventFlags & kMeDoubleClick) {
        int item = itemAt(makeLocal(event.mouse.where));
        // A double click past the end of the list is consumed but selects nothing.
        if (item >= 0 && item < range_) {
          focusItemNum(item);
          selectItem(focused);
        }
        clearEvent(event);
        return;
      }
      // While the button is held, the mouse above the view focuses the item before topItem and the
      // mouse below it focuses the first item past the page, so dragging outside the view scrolls.
      Event e = event;
      do {
        const Point p = makeLocal(e.mouse.where);
        if (p.y < 0)
          focusItemNum(topItem - 1);
        else if (p.y >= size.y)
          focusItemNum(topItem + pageSize());
        else if (int item = itemAt(p); item >= 0 && item < range_)
          focusItemNum(item);
      } while (mouseEvent(e, kEvMouseMove | kEvMouseAuto));
      clearEvent(event);
      return;
    }
    case kEvMouseWheel:
      // Each wheel notch moves the focus by 3 items, clamped to the list.
      focusItemNum(focused + ((event.mouse.eventFlags & kMeWheelUp) ? -3 : 3));
      clearEvent(event);
      return;
    case kEvKeyDown: {
      if (!getState(kSfFocused)) return;
      const int rows = std::max(1, size.y);
      const int page = pageSize();
      switch (event.keyDown.keyCode) {
        case kKeyUp:
          focusItemNum(focused - 1);
          break;
        case kKeyDown:
          focusItemNum(focused + 1);
          break;
        case kKeyPgUp:
          focusItemNum(focused - page);
          break;
        case kKeyPgDn:
          focusItemNum(focused + page);
          break;
        case kKeyLeft:
          // In a single column Left and Right are left uncleared for other views.
          if (numCols_ == 1) return;
          focusItemNum(focused - rows);
          break;
        case kKeyRight:
          if (numCols_ == 1) return;
          focusItemNum(focused + rows);
          break;
        case kKeyHome:
          // Home and End go to the first and last visible items; Ctrl+PgUp and Ctrl+PgDn go to the
          // ends of the list.
          focusItemNum(topItem);
          break;
        case kKeyEnd:
          focusItemNum(topItem + page - 1);
          break;
        case kKeyEnter:
          // Unless enterSelects is set, Enter is left uncleared so that it can reach the default
          // button.
          if (!enterSelects || range_ == 0) return;
          selectItem(focused);
          break;
        case kKeyCtrlPgUp:
          focusItemNum(0);
          break;
        case kKeyCtrlPgDn:
          focusItemNum(range_ - 1);
          break;
        default:
          if (event.keyDown.charCode() == ' ' && range_ > 0) {
            selectItem(focused);
            break;
          }
          // Keys not handled here return without clearing the event.
          return;
      }
      clearEvent(event);
      return;
    }
    case kEvBroadcast:
      if (event.message.command == kCmScrollBarChanged && vScrollBar != nullptr &&
          event.message.infoPtr == vScrollBar && (options & kOfSelectable)) {
        // The check against focused stops the echo of the setValue call in focusItem.
        if (vScrollBar->value != focused) focusItemNum(vScrollBar->value);
      }
      return;
    default:
      return;
  }
}

std::string ListBox::getText(int item, int maxLen) const {
  // maxLen is a byte count of the stored string; an out-of-range item gives an empty text.
  if (item < 0 || item >= static_cast<int>(items_.size()) || maxLen <= 0) return {};
  return items_[static_cast<size_t>(item)].substr(0, static_cast<size_t>(maxLen));
}

void ListBox::newList(std::vector<std::string> items) {
  items_ = std::move(items);
  // Both values are reset before setRange clamps them, so a new list always starts at its first
  // item.
  focused = topItem = 0;
  setRange(static_cast<int>(items_.size()));
  if (vScrollBar != nullptr) vScrollBar->setValue(0);
}

}  // namespace xot
