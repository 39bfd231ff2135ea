#pragma once
// ListViewer: rows of items with a focus bar and an optional vertical scroll bar, in one
// column or several side by side (filled top to bottom, then left to right); ListBox shows
// a list of strings with it.

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/view.h"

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

  // Sets the number of columns (at least 1); with more than one, Left and Right move
  // between them.
  void setColumns(int count);
  int columns() const { return numCols_; }

  int focused = 0;
  int topItem = 0;
  ScrollBar* vScrollBar;
  // Enter selects the focused item, as Space does, instead of reaching the default button.
  bool enterSelects = false;

 private:
  void syncScrollBar();
  // The item at a point inside the view (it may be past the end of the list).
  int itemAt(Point local) const;
  // Items shown at once.
  int pageSize() const { return std::max(1, size.y) * numCols_; }
  int columnWidth() const { return std::max(1, size.x / numCols_); }
  int range_ = 0;
  int numCols_ = 1;

 protected:
  // Focuses item clamped to the list.
  void focusItemNum(int item);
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
