#pragma once
// MenuBar: the one-row bar of menu titles. While the menus are closed it also turns the key
// codes of the whole menu tree into their commands.

#include "framework/menu_view.h"

namespace xot {

class MenuBox;

class MenuBar : public MenuView {
 public:
  MenuBar(const Rect& bounds, Menu menu);

  void draw() override;
  // F10 (command kCmMenu) and Alt+hot letter open a menu; item key codes become commands;
  // a click on a title opens its menu. A chosen command replaces the event in place.
  void handleEvent(Event& event) override;

  // Column of title index's first cell and the title under column x (-1 for none).
  int titleX(int index) const;
  int titleAt(int x) const;
  int titleCount() const { return static_cast<int>(tree_.size()); }
  // The title whose hot letter Alt+key names, or -1.
  int titleForAltKey(uint16_t keyCode) const { return findHot(keyCode, true); }

  // Opens menu index and runs the menus until the user chooses or leaves; returns the
  // chosen command, 0 when none.
  uint16_t run(int index);

  Menu& tree() { return tree_; }

 private:
  void issue(Event& event, uint16_t command);

  Menu tree_;
};

}  // namespace xot
