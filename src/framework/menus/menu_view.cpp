/*
 * Keeps the highlighted index into a menu reached through a pointer, and gives the bar and boxes
 * separator-skipping movement, hot-letter lookup and item colours.
 */
#include "framework/menus/menu_view.h"

namespace xot {

MenuView::MenuView(const Rect& bounds, Menu* menu) : View(bounds), menu_(menu) {
  // Lets command-set change broadcasts reach the bar and boxes.
  eventMask |= kEvBroadcast;
}

Palette MenuView::getPalette() const {
  return kMenuPalette;
}

uint16_t MenuView::getHelpCtx() {
  if (current_ >= 0 && current_ < static_cast<int>(menu_->size()))
    return (*menu_)[current_].helpCtx;
  return View::getHelpCtx();
}

void MenuView::setCurrent(int index) {
  // Anything out of range clears the highlight; the view redraws only on a change.
  if (index < -1 || index >= static_cast<int>(menu_->size())) index = -1;
  if (index == current_) return;
  current_ = index;
  drawView();
}

int MenuView::nextItem(int from, int dir) const {
  int n = static_cast<int>(menu_->size());
  if (n == 0) return -1;
  int i = from;
  // At most n steps, so a menu of only separators gives -1 instead of looping.
  for (int step = 0; step < n; ++step) {
    i = (i + dir + n) % n;
    if (!(*menu_)[i].isSeparator()) return i;
  }
  return -1;
}

int MenuView::findHot(uint16_t keyCode, bool altToo) const {
  for (int i = 0; i < static_cast<int>(menu_->size()); ++i)
    if (matchesHotKey(hotLetter((*menu_)[i].text), keyCode, altToo)) return i;
  return -1;
}

uint16_t MenuView::itemColors(const MenuItem& item, bool highlighted) const {
  bool enabled = itemSelectable(item);
  uint8_t normal, shortcut;
  if (!enabled) {
    normal = shortcut = highlighted ? kMenuSelectedDisabled : kMenuDisabled;
  } else if (highlighted) {
    normal = kMenuSelected;
    shortcut = kMenuShortcutSelected;
  } else {
    normal = kMenuNormal;
    shortcut = kMenuShortcut;
  }
  // Normal goes in the low byte and shortcut in the high byte: an enabled, highlighted item gives
  // 4 | 6 << 8.
  return getColor(static_cast<uint16_t>(normal | (shortcut << 8)));
}

}  // namespace xot
