#pragma once
// MenuView: what the menu bar and the menu boxes share: the menu they show, the highlighted
// item, the menu colours and the help context of the highlighted item.

#include "framework/core/view.h"
#include "framework/menus/menu.h"
#include "framework/menus/menu_palette.h"

namespace xot {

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
