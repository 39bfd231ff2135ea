/*
 * Sizes and draws a dropped-down menu and runs its modal loop. feed() routes keys to handleKey()
 * and mouse events to handleMouse(), which move the highlight and end the loop through choose() or
 * finish(). These record exit_, chosen_ and title_ for the caller to read afterwards.
 */
#include "framework/menus/menu_box.h"

#include <algorithm>

#include "framework/menus/menu_bar.h"
#include "system/cp437.h"
#include "system/keys.h"

namespace xot {

namespace {

int itemWidth(const MenuItem& item) {
  int w = cstrLen(item.text);
  // Three columns separate the text from the key label: cstrLen 4 with label "F3" gives 9.
  if (!item.keyLabel.empty()) w += 3 + static_cast<int>(item.keyLabel.size());
  return w;
}

}  // namespace

MenuBox::MenuBox(const Rect& bounds, Menu* menu, MenuBar* bar) : MenuView(bounds, menu), bar_(bar) {
  state |= kSfShadow;
  options |= kOfPreProcess;
  // Starts on the first non-separator, or -1 when there is none.
  current_ = nextItem(-1, 1);
}

Rect MenuBox::boundsFor(const Menu& menu, Point at, const Rect& limits) {
  int w = 0;
  for (const MenuItem& item : menu) w = std::max(w, itemWidth(item));
  w += 4;  // frame and one blank on each side
  // One row per item plus two frame rows: five items give 7, and a widest item of 9 gives width
  // 13.
  int h = static_cast<int>(menu.size()) + 2;
  Rect r(at.x, at.y, at.x + w, at.y + h);
  if (r.b.x > limits.b.x) r.move(limits.b.x - r.b.x, 0);
  if (r.a.x < limits.a.x) r.move(limits.a.x - r.a.x, 0);
  // A box that is too tall is cut at the bottom, not moved up; its items then scroll.
  if (r.b.y > limits.b.y) r.b.y = limits.b.y;
  return r;
}

void MenuBox::draw() {
  DrawBuffer b(size.x);
  uint8_t frame = mapColor(kMenuNormal);
  int w = size.x;
  const BoxGlyphs& box = kSingleBox;
  b.moveChar(0, box.horizontal, frame, w);
  b.putChar(0, box.topLeft);
  b.putChar(w - 1, box.topRight);
  // Arrows on the frame where items lie above or below the rows shown.
  scrollToCurrent();
  const int count = static_cast<int>(menu_->size());
  const int rows = std::min(count - top_, visibleRows());
  if (top_ > 0) b.putChar(w - 2, kTriangleUp);
  writeLine(0, 0, w, 1, b);
  for (int row = 0; row < rows; ++row) {
    const int i = top_ + row;
    const MenuItem& item = (*menu_)[i];
    if (item.isSeparator()) {
      b.moveChar(0, box.horizontal, frame, w);
      b.putChar(0, box.joinLeft);
      b.putChar(w - 1, box.joinRight);
    } else {
      uint16_t colors = itemColors(item, i == current_);
      b.moveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), w);
      b.putChar(0, box.vertical);
      b.putAttribute(0, frame);
      b.putChar(w - 1, box.vertical);
      b.putAttribute(w - 1, frame);
      b.moveCStr(2, item.text, colors);
      if (!item.keyLabel.empty()) {
        // Width 13 and label "F3" put it at columns 9 and 10, leaving a blank before the frame.
        int x = w - 2 - static_cast<int>(item.keyLabel.size());
        b.moveStr(x, item.keyLabel, static_cast<uint8_t>(colors & 0xFF));
      }
    }
    writeLine(0, row + 1, w, 1, b);
  }
  b.moveChar(0, box.horizontal, frame, w);
  b.putChar(0, box.bottomLeft);
  b.putChar(w - 1, box.bottomRight);
  if (top_ + rows < count) b.putChar(w - 2, kTriangleDown);
  writeLine(0, size.y - 1, w, 1, b);
}

void MenuBox::handleEvent(Event& event) {
  MenuView::handleEvent(event);
  // itemColors dims disabled items, so a change in enabled commands needs a repaint.
  if (event.what == kEvBroadcast && event.message.command == kCmCommandSetChanged) drawView();
}

uint16_t MenuBox::execute() {
  exit_ = MenuExit::None;
  Event event;
  do {
    getEvent(event);
  } while (!feed(event));
  return exit_ == MenuExit::Chosen ? chosen_ : kCmCancel;
}

bool MenuBox::feed(Event& event) {
  switch (event.what) {
    case kEvKeyDown: {
      bool done = handleKey(event.keyDown.keyCode);
      clearEvent(event);
      return done;
    }
    case kEvMouseDown:
    case kEvMouseUp:
    case kEvMouseMove:
    case kEvMouseAuto:
      return handleMouse(event);
    default:
      return false;
  }
}

bool MenuBox::finish(MenuExit how) {
  exit_ = how;
  return true;
}

bool MenuBox::choose(int index) {
  if (index < 0 || index >= static_cast<int>(menu_->size())) return false;
  const MenuItem& item = (*menu_)[index];
  // The highlight moves first, so a disabled item's hot letter still highlights it while the box
  // stays open.
  setCurrent(index);
  // Submenus inside boxes are not offered; only command items end the menu.
  if (item.isSubmenu() || !itemSelectable(item)) return false;
  chosen_ = item.command;
  return finish(MenuExit::Chosen);
}

bool MenuBox::handleKey(uint16_t keyCode) {
  int last = static_cast<int>(menu_->size()) - 1;
  switch (keyCode) {
    case kKeyUp:
      // With nothing highlighted, Up starts from 0 and wraps to the last non-separator.
      setCurrent(nextItem(current_ < 0 ? 0 : current_, -1));
      return false;
    case kKeyDown:
      setCurrent(nextItem(current_, 1));
      return false;
    case kKeyHome:
      setCurrent(nextItem(-1, 1));
      return false;
    case kKeyEnd:
      setCurrent(nextItem(last + 1, -1));
      return false;
    case kKeyEnter:
      return choose(current_);
    case kKeyEsc:
      return finish(MenuExit::Cancelled);
    case kKeyLeft:
      // Without a bar there is no neighbour, so Left and Right do nothing.
      return bar_ ? finish(MenuExit::Left) : false;
    case kKeyRight:
      return bar_ ? finish(MenuExit::Right) : false;
    default:
      break;
  }
  // An Alt key naming a bar title is checked before this box's hot letters, so the title wins.
  if ((keyCode & 0xFF) == 0 && bar_) {
    int title = bar_->titleForAltKey(keyCode);
    if (title >= 0) {
      title_ = title;
      return finish(MenuExit::Title);
    }
  }
  int hot = findHot(keyCode, true);
  return hot >= 0 && choose(hot);
}

void MenuBox::scrollToCurrent() {
  const int rows = visibleRows();
  const int count = static_cast<int>(menu_->size());
  if (current_ >= 0 && current_ < top_) top_ = current_;
  // With 5 rows shown, item 7 highlighted and top_ at 0, top_ becomes 3 so items 3 to 7 show.
  if (current_ >= 0 && rows > 0 && current_ >= top_ + rows) top_ = current_ - rows + 1;
  // The clamp fills the last row when it can and holds top_ at 0 when every item fits.
  top_ = std::clamp(top_, 0, std::max(0, count - rows));
}

int MenuBox::itemAtRow(int y) const {
  // Row 0 is the frame, so row 1 shows item top_.
  if (y < 1 || y > visibleRows()) return -1;
  int i = y - 1 + top_;
  if (i < 0 || i >= static_cast<int>(menu_->size())) return -1;
  return (*menu_)[i].isSeparator() ? -1 : i;
}

bool MenuBox::handleMouse(Event& event) {
  Point where = event.mouse.where;
  if (mouseInView(where)) {
    Point local = makeLocal(where);
    int item = itemAtRow(local.y);
    if (local.x <= 0 || local.x >= size.x - 1) item = -1;
    if (item >= 0) setCurrent(item);
    // A move or press only highlights; a release on an item chooses it.
    if (event.what == kEvMouseUp) return item >= 0 && choose(item);
    return false;
  }
  if (bar_ && bar_->mouseInView(where)) {
    int title = bar_->titleAt(bar_->makeLocal(where).x);
    // Pointing at another title, even with a plain move, switches to that title's box.
    if (title >= 0 && title != bar_->current()) {
      title_ = title;
      return finish(MenuExit::Title);
    }
    // A release on the open menu's own title keeps the menu open; elsewhere it closes.
    if (event.what == kEvMouseUp && title < 0) return finish(MenuExit::Cancelled);
    return false;
  }
  // Outside both, a press or release closes the box; a move is ignored.
  if (event.what == kEvMouseDown || event.what == kEvMouseUp) return finish(MenuExit::Cancelled);
  return false;
}

}  // namespace xot
