#pragma once
// MenuBar: the one-row bar of menu titles. While the menus are closed it also turns the key
// codes of the whole menu tree into their commands.

#include "framework/menus/menu_view.h"

namespace xot {

class MenuBox;

class MenuBar : public MenuView {
 public:
  MenuBar(const Rect& bounds, Menu menu);

  void draw() override;
  // F10 (command kCmMenu) highlights the first title (its hint shows) and lets the user
  // move along the titles; Enter or Down drops the box. Alt+hot letter and a click on a
  // title drop the box at once. Item key codes become commands. A chosen command replaces
  // the event in place.
  void handleEvent(Event& event) override;
  // The titles-only loop while a title is highlighted with no box: see handleEvent.
  uint16_t execute() override;

  // Column of title index's first cell and the title under column x (-1 for none). When
  // the titles are wider than the bar, they are scrolled so that the highlighted one shows.
  int titleX(int index) const;
  int titleAt(int x) const;
  // Where the titles end (unscrolled): the bar needs this many columns to show them all.
  int titlesWidth() const { return rawTitleX(titleCount()) - 1; }
  int titleCount() const { return static_cast<int>(tree_.size()); }
  // The title whose hot letter Alt+key names, or -1.
  int titleForAltKey(uint16_t keyCode) const { return findHot(keyCode, true); }

  // Runs the menus from title index (its box dropped at once, or only the title
  // highlighted) until the user chooses or leaves; returns the chosen command, 0 when none.
  uint16_t run(int index, bool drop = true);

  Menu& tree() { return tree_; }

 private:
  void issue(Event& event, uint16_t command);
  int rawTitleX(int index) const;
  int scroll() const;  // columns the titles are moved left by
  // One event while only a title is highlighted; true when that mode ends (dropTitle_ is
  // then the title whose box drops, or -1).
  bool feedTitles(Event& event);

  int dropTitle_ = -1;

  Menu tree_;
};

}  // namespace xot
