#pragma once
// ColorDialog: edits the entries of an application palette. A list of named groups, the
// named items (palette entries) of the selected group, a foreground and a background
// colour selector and a sample in the chosen colours. The group and the item last chosen in
// each group are remembered between runs as a small record that the desktop file keeps.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/controls/list_viewer.h"
#include "framework/dialogs/dialog.h"

namespace xot {

struct ColorItem {
  std::string name;
  uint8_t entry;  // 1-based entry of the application palette
};
struct ColorGroup {
  std::string name;
  std::vector<ColorItem> items;
};
using ColorGroupList = std::vector<ColorGroup>;

// The remembered choices, in their stored form: empty while no dialog was closed with OK
// (and none was read), else the last group, the number of groups N, then N item indexes.
std::vector<uint8_t> colorChoicesRecord();
// Replaces the record; false (and nothing changed) when it is not of that form.
bool setColorChoicesRecord(std::span<const uint8_t> record);

// A grid of colour cells, four to a row, with a mark on the chosen one.
class ColorSelector : public View {
 public:
  enum Kind : uint8_t { kForeground, kBackground };
  ColorSelector(const Rect& bounds, Kind kind);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;

  int colorCount() const { return kind == kForeground ? 16 : 8; }
  void setColor(int c);

  Kind kind;
  uint8_t color = 0;
};

// A few lines of sample text in one attribute.
class ColorSample : public View {
 public:
  explicit ColorSample(const Rect& bounds) : View(bounds) {}
  void draw() override;
  uint8_t attribute = 0x07;
};

class ColorDialog : public Dialog {
 public:
  // The dialog's data: the palette it edits (a copy is edited; getData hands it back).
  struct Data {
    std::string palette;
  };

  explicit ColorDialog(ColorGroupList groups);

  void handleEvent(Event& event) override;
  size_t dataSize() override { return sizeof(Data); }
  void getData(void* rec) override;
  void setData(const void* rec) override;

  // The entry being edited, its attribute, and the palette as it stands.
  int currentEntry() const;
  uint8_t currentAttribute() const;
  const std::string& palette() const { return palette_; }

  ListBox* groupList = nullptr;
  ListBox* itemList = nullptr;
  ColorSelector* foreground = nullptr;
  ColorSelector* background = nullptr;
  ColorSample* sample = nullptr;

 private:
  void showGroup(int group);
  void showItem();
  void rememberChoices();

  ColorGroupList groups_;
  std::vector<int> itemOf_;  // the item chosen in each group
  int group_ = -1;
  int item_ = -1;
  bool updating_ = false;
  std::string palette_;
};

}  // namespace xot
