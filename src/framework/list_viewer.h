#pragma once
// ListViewer: rows of items with a focus bar and an optional vertical scroll bar; ListBox
// shows a list of strings with it.

#include <string>
#include <vector>

#include "framework/view.h"

namespace xot {

class ScrollBar;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, ScrollBar* vScrollBar);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  void changeBounds(const Rect& bounds) override;
  Palette getPalette() const override;

  // The text of item, at most maxLen characters.
  virtual std::string getText(int item, int maxLen) const = 0;
  virtual bool isSelected(int item) const { return item == focused; }
  // Double click or Space: tells the owner (broadcast kCmListItemSelected, infoPtr = this).
  virtual void selectItem(int item);
  // Moves the focus bar to item (clamped), scrolling it into view.
  virtual void focusItem(int item);

  void setRange(int count);
  int range() const { return range_; }

  int focused = 0;
  int topItem = 0;
  ScrollBar* vScrollBar;

 private:
  void focusItemNum(int item);
  void syncScrollBar();
  int range_ = 0;
};

class ListBox : public ListViewer {
 public:
  using ListViewer::ListViewer;

  std::string getText(int item, int maxLen) const override;
  void newList(std::vector<std::string> items);
  const std::vector<std::string>& list() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace xot
