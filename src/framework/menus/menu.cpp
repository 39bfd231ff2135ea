#include "framework/menus/menu.h"

#include <cctype>
#include <utility>

#include "framework/core/view.h"
#include "system/keys.h"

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

MenuItem menuSeparator() {
  return MenuItem{};
}

char hotLetter(std::string_view text) {
  size_t p = text.find('~');
  if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~') return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}

std::string plainText(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '~') out += c;
  return out;
}

bool matchesHotKey(char hot, uint16_t keyCode, bool altToo) {
  if (hot == 0) return false;
  auto ch = static_cast<unsigned char>(keyCode & 0xFF);
  if (ch != 0 && std::toupper(ch) == static_cast<unsigned char>(hot)) return true;
  if (!altToo || ch != 0) return false;
  char alt = letterOfAltCode(keyCode);
  if (alt == 0 && hot >= '0' && hot <= '9') {
    // Alt+digit: Alt-1 0x7800 .. Alt-9 0x8000, Alt-0 0x8100.
    uint16_t code = hot == '0' ? kKeyAlt0 : static_cast<uint16_t>(kKeyAlt1 + ((hot - '1') << 8));
    return keyCode == code;
  }
  return alt != 0 &&
         std::toupper(static_cast<unsigned char>(alt)) == static_cast<unsigned char>(hot);
}

const MenuItem* findItemByKey(const Menu& menu, uint16_t keyCode) {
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
