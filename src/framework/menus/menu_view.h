#pragma once
// MenuView: what the menu bar and the menu boxes share: the menu they show, the highlighted
// item, the menu colours and the help context of the highlighted item.

#include "framework/core/view.h"
#include "framework/menus/menu.h"

namespace xot {

// Colour indexes of the menu views (entries 2-7 of the application palette).
constexpr uint8_t kMenuNormal = 1;
constexpr uint8_t kMenuDisabled = 2;
constexpr uint8_t kMenuShortcut = 3;
constexpr uint8_t kMenuSelected = 4;
constexpr uint8_t kMenuSelectedDisabled = 5;
constexpr uint8_t kMenuShortcutSelected = 6;

class MenuView : public View {
 public:
  MenuView(const Rect& bounds, Menu* menu);

  Palette getPalette() const override;
  // While an item is highlighted, its help context (that is what the status line hints).
  uint16_t getHelpCtx() override;

  const Menu& menu() const { return *menu_; }
  int current() const { return current_; }
  void setCurrent(int index);

 protected:
  // Next index from `from` in direction dir (+1/-1) that is not a separator, wrapping.
  int nextItem(int from, int dir) const;
  // The item whose hot letter the key event names (plain letter, or Alt+letter if altToo).
  int findHot(uint16_t keyCode, bool altToo) const;
  // Normal and shortcut attributes for an item drawn highlighted or not.
  uint16_t itemColors(const MenuItem& item, bool highlighted) const;

  Menu* menu_;
  int current_ = -1;
};

}  // namespace xot
