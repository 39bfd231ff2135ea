#pragma once
// MenuBox: the framed list of a menu's items that drops down under a menu-bar title. It runs
// its own modal loop and reports how the user left it.

#include <algorithm>

#include "framework/menus/menu_view.h"

namespace xot {

class MenuBar;

enum class MenuExit : uint8_t {
  None,       // still open
  Chosen,     // an enabled item was chosen: chosenCommand()
  Cancelled,  // Esc or a click outside every menu
  Left,       // move to the neighbouring menu
  Right,
  Title,  // another title of the bar was pointed at or named: titleIndex()
};

class MenuBox : public MenuView {
 public:
  // bar may be null for a menu that drops down on its own.
  MenuBox(const Rect& bounds, Menu* menu, MenuBar* bar);

  // The box for menu with its top-left corner at `at`, moved left if needed to fit limits.
  static Rect boundsFor(const Menu& menu, Point at, const Rect& limits);

  void draw() override;
  void handleEvent(Event& event) override;  // redraws when the enabled commands change
  uint16_t execute() override;              // the modal loop: events until feed() ends it

  // One event of the loop; returns true when the box is done (see exitKind()).
  bool feed(Event& event);

  MenuExit exitKind() const { return exit_; }
  uint16_t chosenCommand() const { return chosen_; }
  int titleIndex() const { return title_; }

 private:
  bool handleKey(uint16_t keyCode);
  bool handleMouse(Event& event);
  bool choose(int index);
  bool finish(MenuExit how);
  int itemAtRow(int y) const;

  // Keeps the highlighted item among the rows shown (a menu taller than the screen).
  void scrollToCurrent();
  int visibleRows() const { return std::max(0, size.y - 2); }

  MenuBar* bar_;
  int top_ = 0;  // the first item shown
  MenuExit exit_ = MenuExit::None;
  uint16_t chosen_ = 0;
  int title_ = -1;
};

}  // namespace xot
