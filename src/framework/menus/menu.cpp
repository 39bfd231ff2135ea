/*
 * Builds menu items and answers what the menu views ask of a tree: which command item a key code
 * is bound to, and whether an item can be chosen now.
 */
#include "framework/menus/menu.h"

#include <utility>

#include "framework/core/view.h"

namespace xot {

MenuItem menuItem(std::string text, uint16_t command, uint16_t keyCode, uint16_t helpCtx,
                  std::string keyLabel) {
  MenuItem item;
  item.text = std::move(text);
  item.command = command;
  item.keyCode = keyCode;
  item.helpCtx = helpCtx;
  item.keyLabel = std::move(keyLabel);
  return item;
}

MenuItem subMenu(std::string text, uint16_t helpCtx, Menu items) {
  MenuItem item;
  item.text = std::move(text);
  item.helpCtx = helpCtx;
  item.items = std::move(items);
  return item;
}

// A default item has empty text, which isSeparator() reads as a separator.
MenuItem menuSeparator() {
  return MenuItem{};
}

const MenuItem* findItemByKey(const Menu& menu, uint16_t keyCode) {
  // Zero means unbound; without this check it would match every unbound command item.
  if (keyCode == 0) return nullptr;
  for (const MenuItem& item : menu) {
    if (item.isSubmenu()) {
      if (const MenuItem* found = findItemByKey(item.items, keyCode)) return found;
    } else if (!item.isSeparator() && item.keyCode == keyCode) {
      return &item;
    }
  }
  return nullptr;
}

bool itemSelectable(const MenuItem& item) {
  if (item.isSeparator()) return false;
  if (item.isSubmenu()) return true;
  return View::commandEnabled(item.command);
}

}  // namespace xot
