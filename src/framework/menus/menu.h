#pragma once
// Menu trees: the items of the menu bar and its boxes, with a compact builder and the
// lookups the menu views share (key codes, enabled state; hot letters in hot_key.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/support/hot_key.h"

namespace xot {

// One entry of a menu: a command item, a submenu (non-empty `items`) or a separator (empty
// text). A tilde pair in the text marks the hot letter.
struct MenuItem {
  std::string text;
  std::string keyLabel;  // shown at the right of the item
  uint16_t keyCode = 0;  // works while the menus are closed; 0 = none
  uint16_t command = 0;
  uint16_t helpCtx = 0;
  std::vector<MenuItem> items;  // the submenu's entries

  bool isSeparator() const { return text.empty(); }
  bool isSubmenu() const { return !items.empty(); }
};

using Menu = std::vector<MenuItem>;

// Builder helpers, so a whole menu tree reads as one nested expression.
MenuItem menuItem(std::string text, uint16_t command, uint16_t keyCode = 0, uint16_t helpCtx = 0,
                  std::string keyLabel = {});
MenuItem subMenu(std::string text, uint16_t helpCtx, Menu items);
MenuItem menuSeparator();

// Depth-first search of the whole tree for a command item bound to keyCode.
const MenuItem* findItemByKey(const Menu& menu, uint16_t keyCode);

// A command item can be chosen when its command is enabled; submenus always can,
// separators never.
bool itemSelectable(const MenuItem& item);

}  // namespace xot
