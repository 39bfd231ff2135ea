/*
 * Lays out the item strings in columns of size.y rows (item i goes to column i / rows, row i %
 * rows), draws each one behind the subclass's icon and mark, and turns clicks, arrow keys, space
 * and hot letters into press and movedTo calls. itemPos and columnWidth define that layout, and
 * draw, itemAt and the arrow steps all rely on it. value is the 16-bit data word, stored as two
 * bytes with the low byte first. sel_ is the item that carries the cursor and the highlight.
 */
#include "framework/controls/cluster.h"

#include <algorithm>
#include <utility>

#include "framework/controls/label.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog_palette.h"
#include "system/keys.h"

namespace xot {

namespace {
// Item text starts this many cells after the item's x, just past the five-character icon.
constexpr int kIconWidth = 5;
constexpr int kMarkOffset = 2;  // the mark's column inside the icon
}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  // Pre- and post-processing let the cluster see hot letters while another control has the focus.
  options |= kOfSelectable | kOfFirstClick | kOfPreProcess | kOfPostProcess;
  // The cursor starts on the mark column of item 0, where sel_ starts.
  setCursor(kMarkOffset, 0);
  showCursor();
}

Palette Cluster::getPalette() const {
  using namespace dialog_color;
  static constexpr char kPalette[] = {kClusterNormal, kClusterSelected, kClusterShortcut,
                                      kClusterShortcut, kClusterDisabled};
  // draw pairs entry 1 with entry 3 and entry 2 with entry 4, so each text colour has a matching
  // shortcut colour.
  return Palette(kPalette, 5);
}

void Cluster::getData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  // Low byte first: a value of 0x0102 is written as 0x02, 0x01.
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>(value >> 8);
}

void Cluster::setData(const void* rec) {
  const auto* p = static_cast<const uint8_t*>(rec);
  // The value is not checked against the items, and sel_ is left where it was.
  value = static_cast<uint16_t>(p[0] | (p[1] << 8));
  drawView();
}

int Cluster::columnWidth(int column) const {
  // At least one row, so a view of height zero causes no division by zero and puts each item in a
  // column of its own.
  int rows = std::max(1, size.y);
  int w = 0;
  // Column c covers items c*rows up to (c+1)*rows - 1; with 3 rows, column 1 covers items 3 to 5.
  for (int i = column * rows; i < itemCount() && i < (column + 1) * rows; ++i)
    w = std::max(w, cstrLen(items_[i]));
  // Longest text, plus the icon, plus one gap cell: a longest text of 3 cells gives a width of 9.
  return w + kIconWidth + 1;
}

Point Cluster::itemPos(int item) const {
  int rows = std::max(1, size.y);
  int column = item / rows;
  int x = 0;
  // x is the sum of the widths of the earlier columns; with 2 rows, item 5 is in column 2 at x =
  // w0 + w1, row 1.
  for (int c = 0; c < column; ++c) x += columnWidth(c);
  return Point{x, item % rows};
}

int Cluster::itemAt(Point local) const {
  for (int i = 0; i < itemCount(); ++i) {
    Point p = itemPos(i);
    int w = columnWidth(i / std::max(1, size.y));
    // A point on the right row but past the column's width, or below the last row, matches no
    // item, and the function returns -1.
    if (local.y == p.y && local.x >= p.x && local.x < p.x + w) return i;
  }
  return -1;
}

void Cluster::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  // Redraw so the selected item's highlight appears or disappears as the focus changes.
  if (aState & (kSfSelected | kSfFocused)) drawView();
}

void Cluster::draw() {
  uint16_t normal = getColor(0x0301);
  uint16_t selected = getColor(0x0402);
  bool focused = getState(kSfFocused);
  DrawBuffer b(size.x);
  for (int y = 0; y < size.y; ++y) {
    // Blank the whole row in the normal colour first, so the gaps between columns are cleared.
    b.moveChar(0, ' ', static_cast<uint8_t>(normal & 0xFF), size.x);
    for (int i = 0; i < itemCount(); ++i) {
      Point p = itemPos(i);
      if (p.y != y) continue;
      // The selected colours are used only while the cluster has the focus.
      uint16_t colors = (focused && i == sel_) ? selected : normal;
      int w = columnWidth(i / std::max(1, size.y));
      b.moveChar(p.x, ' ', static_cast<uint8_t>(colors & 0xFF), w);
      b.moveStr(p.x, icon(), static_cast<uint8_t>(colors & 0xFF));
      // The mark overwrites the blank in the middle of the icon.
      if (mark(i)) b.putChar(p.x + kMarkOffset, static_cast<uint8_t>(markChar()));
      // Both colour bytes are passed so the hot letter is drawn in its shortcut colour.
      b.moveCStr(p.x + kIconWidth, items_[i], colors);
    }
    writeLine(0, y, size.x, 1, b);
  }
  // The cursor follows the selected item and sits on its mark column.
  Point c = itemPos(sel_);
  setCursor(c.x + kMarkOffset, c.y);
}

void Cluster::moveSel(int item) {
  // Targets out of range are ignored; movedTo lets radio buttons take the new item as their value.
  if (item < 0 || item >= itemCount()) return;
  sel_ = item;
  movedTo(item);
  drawView();
}

void Cluster::handleEvent(Event& event) {
  View::handleEvent(event);
  if (!(options & kOfSelectable)) return;
  if (event.what == kEvMouseDown) {
    // A click on an item both selects it and presses it; a click between items is still consumed.
    int item = itemAt(makeLocal(event.mouse.where));
    if (item >= 0) {
      sel_ = item;
      press(item);
      drawView();
    }
    clearEvent(event);
    return;
  }
  if (event.what != kEvKeyDown) return;
  uint16_t key = event.keyDown.keyCode;
  // Arrows and space act only while the owner delivers to this focused control itself, so pre- and
  // post-processing passes cannot move the selection.
  bool focusedPhase =
      getState(kSfFocused) && owner() != nullptr && owner()->phase == Group::Phase::Focused;
  if (focusedPhase) {
    int rows = std::max(1, size.y);
    int step = 0;
    switch (key) {
      case kKeyUp:
        step = -1;
        break;
      case kKeyDown:
        step = 1;
        break;
      case kKeyLeft:
        // Left and right jump a whole column: with 3 rows, sel_ 4 goes left to 1.
        step = -rows;
        break;
      case kKeyRight:
        step = rows;
        break;
      default:
        break;
    }
    if (step != 0) {
      int target = sel_ + step;
      // A step past either end is consumed without moving the selection.
      if (target >= 0 && target < itemCount()) moveSel(target);
      clearEvent(event);
      return;
    }
    if (event.keyDown.charCode() == ' ') {
      press(sel_);
      drawView();
      clearEvent(event);
      return;
    }
  }
  for (int i = 0; i < itemCount(); ++i) {
    // focusedToo lets the bare letter work while this cluster has the focus; a match focuses the
    // cluster, then selects and presses the item.
    if (controlHotKey(*this, items_[i], key, true)) {
      focus();
      sel_ = i;
      press(i);
      drawView();
      clearEvent(event);
      return;
    }
  }
}

}  // namespace xot
