#pragma once
// Cluster: a column (or columns) of marked items, the base of CheckBoxes and RadioButtons.
// Its data is one 16-bit word, little-endian.

#include <string>
#include <vector>

#include "framework/core/view.h"

namespace xot {

class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  Palette getPalette() const override;
  size_t dataSize() override { return 2; }
  void getData(void* rec) override;
  void setData(const void* rec) override;

  virtual bool mark(int item) const = 0;
  virtual void press(int item) = 0;
  // Moving the selection (arrows) to item; radio buttons take it as their value.
  virtual void movedTo(int item) { (void)item; }

  uint16_t value = 0;
  int selected() const { return sel_; }
  int itemCount() const { return static_cast<int>(items_.size()); }

 protected:
  // The marker drawn before each item's text, e.g. " [ ] ", and the mark character.
  virtual std::string_view icon() const = 0;
  virtual char markChar() const = 0;

 private:
  Point itemPos(int item) const;  // column and row of the item's marker
  int itemAt(Point local) const;
  int columnWidth(int column) const;
  void moveSel(int item);

  std::vector<std::string> items_;
  int sel_ = 0;
};

// A bit per item: item i is checked when bit i of the value is set.
class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;
  bool mark(int item) const override { return item < 16 && (value >> item) & 1; }
  void press(int item) override {
    if (item < 16) value ^= static_cast<uint16_t>(1u << item);
  }

 protected:
  std::string_view icon() const override { return " [ ] "; }
  char markChar() const override { return 'X'; }
};

// One item of the group is on; the value is its index.
class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  bool mark(int item) const override { return item == value; }
  void press(int item) override { value = static_cast<uint16_t>(item); }
  void movedTo(int item) override { value = static_cast<uint16_t>(item); }

 protected:
  std::string_view icon() const override { return " ( ) "; }
  char markChar() const override { return 7; }  // the bullet of code page 437
};

}  // namespace xot
