/*
 * Implements the colour editor. ColorSelector is a grid of 16 or 8 cells chosen by mouse or arrow
 * keys, ColorSample paints text in one attribute, and ColorDialog edits a copy of the palette,
 * listing the items of the focused group and writing the selectors' colours into the focused entry
 * after each key or click. showGroup and showItem refill the lists and selectors with updating_
 * set, and the group and each group's item survive between runs in a record that getData saves and
 * the next constructor reads.
 */
#include "framework/dialogs/color_dialog.h"

#include <algorithm>

#include "framework/controls/button.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "system/keys.h"

namespace xot {

namespace {

// Shared by every ColorDialog: written by rememberChoices, read by the constructor, and exchanged
// with the desktop through the two functions below.
std::vector<uint8_t> gChoices;

constexpr int kCellWidth = 3;
constexpr int kPerRow = 4;
constexpr uint8_t kMark = 0x08;  // a bullet in a box

std::vector<std::string> names(const ColorGroupList& groups) {
  std::vector<std::string> list;
  for (const ColorGroup& g : groups) list.push_back(g.name);
  return list;
}

}  // namespace

std::vector<uint8_t> colorChoicesRecord() {
  return gChoices;
}

bool setColorChoicesRecord(std::span<const uint8_t> record) {
  // An empty record is accepted and clears the choices; otherwise byte 1 must equal the number of
  // bytes after the first two. Example: {3, 2, 0, 5} passes, {3, 2, 0} fails.
  if (!record.empty() && (record.size() < 2 || record[1] != record.size() - 2)) return false;
  gChoices.assign(record.begin(), record.end());
  return true;
}

// ---- ColorSelector ----

ColorSelector::ColorSelector(const Rect& bounds, Kind aKind) : View(bounds), kind(aKind) {
  options |= kOfSelectable | kOfFirstClick;
}

void ColorSelector::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (kSfSelected | kSfFocused)) drawView();
}

void ColorSelector::setColor(int c) {
  // Out-of-range colours are clamped, and the cursor sits in the middle column of the cell: colour
  // 6 puts it at column 7, row 1.
  color = static_cast<uint8_t>(std::clamp(c, 0, colorCount() - 1));
  setCursor((color % kPerRow) * kCellWidth + 1, color / kPerRow);
  drawView();
}

void ColorSelector::draw() {
  const uint8_t frame = 0x70;  // the cells lie on a neutral ground
  DrawBuffer b(size.x);
  for (int y = 0; y < size.y; ++y) {
    // The row is cleared first, so a short last row or a selector wider than four cells shows no
    // leftovers.
    b.moveChar(0, ' ', frame, size.x);
    for (int x = 0; x < kPerRow; ++x) {
      const int c = y * kPerRow + x;
      if (c >= colorCount()) break;
      // Each cell shows its colour as a solid block; the chosen one carries a mark.
      const auto attr = static_cast<uint8_t>(c == 0 ? 0x70 : c);
      b.moveChar(x * kCellWidth, 0xDB, attr, kCellWidth);
      if (c == color) {
        b.putChar(x * kCellWidth + 1, kMark);
        b.putAttribute(x * kCellWidth + 1, static_cast<uint8_t>(c << 4 | (c == 15 ? 0 : 15)));
      }
    }
    writeLine(0, y, size.x, 1, b);
  }
}

void ColorSelector::handleEvent(Event& event) {
  View::handleEvent(event);
  int c = color;
  if (event.what == kEvMouseDown) {
    // The loop follows a drag for as long as mouseEvent reports moves, choosing the colour under
    // the mouse each time; columns past the fourth cell count as the fourth.
    do {
      if (mouseInView(event.mouse.where)) {
        Point p = makeLocal(event.mouse.where);
        // Example: local (10, 1) gives min(10 / 3, 3) = 3, so index 1 * 4 + 3 = 7.
        const int at = p.y * kPerRow + std::min(p.x / kCellWidth, kPerRow - 1);
        if (at < colorCount()) setColor(at);
      }
    } while (mouseEvent(event, kEvMouseMove));
    clearEvent(event);
    return;
  }
  if (event.what != kEvKeyDown) return;
  switch (event.keyDown.keyCode) {
    case kKeyLeft:
      // Left and Right wrap around the ends, while Up and Down stay put on the top or bottom row.
      c = c > 0 ? c - 1 : colorCount() - 1;
      break;
    case kKeyRight:
      c = c + 1 < colorCount() ? c + 1 : 0;
      break;
    case kKeyUp:
      c = c >= kPerRow ? c - kPerRow : c;
      break;
    case kKeyDown:
      c = c + kPerRow < colorCount() ? c + kPerRow : c;
      break;
    default:
      // Other keys are left untouched for the dialog.
      return;
  }
  setColor(c);
  clearEvent(event);
}

// ---- ColorSample ----

void ColorSample::draw() {
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', attribute, size.x);
  // The five-character sample repeats across the width, leftover columns keep the blank fill, and
  // the one buffer is written to every row.
  for (int x = 0; x + 5 <= size.x; x += 5) b.moveStr(x, "Text ", attribute);
  writeLine(0, 0, size.x, size.y, b);
}

// ---- ColorDialog ----

ColorDialog::ColorDialog(ColorGroupList groups)
    : Dialog(Rect(0, 0, 61, 18), "Colors"), groups_(std::move(groups)) {
  options |= kOfCentered;
  // One remembered item per group, 0 until a record says otherwise.
  itemOf_.assign(groups_.size(), 0);

  auto* groupBar = insert(std::make_unique<ScrollBar>(Rect(18, 3, 19, 14)));
  auto list = std::make_unique<ListBox>(Rect(3, 3, 18, 14), groupBar);
  list->newList(names(groups_));
  groupList = insert(std::move(list));
  insert(std::make_unique<Label>(Rect(2, 2, 10, 3), "~G~roup", groupList));

  auto* itemBar = insert(std::make_unique<ScrollBar>(Rect(40, 3, 41, 14)));
  itemList = insert(std::make_unique<ListBox>(Rect(21, 3, 40, 14), itemBar));
  insert(std::make_unique<Label>(Rect(20, 2, 27, 3), "~I~tem", itemList));

  foreground =
      insert(std::make_unique<ColorSelector>(Rect(44, 3, 56, 7), ColorSelector::kForeground));
  insert(std::make_unique<Label>(Rect(43, 2, 56, 3), "~F~oreground", foreground));
  background =
      insert(std::make_unique<ColorSelector>(Rect(44, 9, 56, 11), ColorSelector::kBackground));
  insert(std::make_unique<Label>(Rect(43, 8, 56, 9), "~B~ackground", background));
  sample = insert(std::make_unique<ColorSample>(Rect(44, 12, 56, 14)));

  insert(std::make_unique<Button>(Rect(37, 15, 47, 17), "O~K~", kCmOk, kBfDefault));
  insert(std::make_unique<Button>(Rect(48, 15, 58, 17), "Cancel", kCmCancel, kBfNormal));

  // The choices of the last run, when they were made for this list of groups.
  int group = 0;
  const std::vector<uint8_t>& rec = gChoices;
  // With rec[1] equal to the group count, the form check in setColorChoicesRecord guarantees rec[2
  // + i] exists for every group.
  if (rec.size() >= 2 && rec[1] == groups_.size()) {
    group = rec[0];
    for (size_t i = 0; i < groups_.size(); ++i) itemOf_[i] = rec[2 + i];
  }
  // Clamping keeps a stale group index in range and gives 0 when there are no groups.
  groupList->focusItem(std::clamp(group, 0, std::max(0, static_cast<int>(groups_.size()) - 1)));
  groupList->select();
  // Before setData the palette copy is empty, so the selectors start from the 0x07 fallback in
  // currentAttribute.
  showGroup(groupList->focused);
}

int ColorDialog::currentEntry() const {
  // Zero means no entry, since palette entries are 1-based.
  if (group_ < 0 || group_ >= static_cast<int>(groups_.size())) return 0;
  const auto& items = groups_[group_].items;
  if (item_ < 0 || item_ >= static_cast<int>(items.size())) return 0;
  return items[item_].entry;
}

uint8_t ColorDialog::currentAttribute() const {
  const int e = currentEntry();
  // Entry e is stored at palette_[e - 1]; an entry past the end of the copy yields 0x07.
  if (e < 1 || e > static_cast<int>(palette_.size())) return 0x07;
  return static_cast<uint8_t>(palette_[e - 1]);
}

void ColorDialog::showGroup(int group) {
  // The lists tell us of their changes while they are refilled: those are ours, not the user's.
  updating_ = true;
  group_ = group;
  std::vector<std::string> list;
  if (group >= 0 && group < static_cast<int>(groups_.size())) {
    for (const ColorItem& it : groups_[group].items) list.push_back(it.name);
  }
  const int n = static_cast<int>(list.size());
  const int item = group >= 0 && group < static_cast<int>(itemOf_.size()) ? itemOf_[group] : 0;
  itemList->newList(std::move(list));
  // The group's remembered item is clamped to the new list; an empty list focuses 0.
  itemList->focusItem(std::clamp(item, 0, std::max(0, n - 1)));
  updating_ = false;
  showItem();
}

void ColorDialog::showItem() {
  updating_ = true;
  item_ = itemList->focused;
  // The focused item becomes the group's remembered choice.
  if (group_ >= 0 && group_ < static_cast<int>(itemOf_.size())) itemOf_[group_] = item_;
  const uint8_t attr = currentAttribute();
  foreground->setColor(attr & 0x0F);
  // Only the low three background bits reach the selector, which has eight cells; bit 7 is
  // preserved when the entry is written back.
  background->setColor((attr >> 4) & 0x07);
  sample->attribute = attr;
  sample->drawView();
  updating_ = false;
}

void ColorDialog::handleEvent(Event& event) {
  // Only the user's keys and clicks change the choices. Broadcasts also arrive while the
  // dialog is being taken apart, when the lists and selectors may be gone already.
  const bool input = (event.what & (kEvKeyDown | kEvMouse)) != 0;
  Dialog::handleEvent(event);
  if (updating_ || !input) return;
  // Follow whatever the event changed, by keyboard or mouse.
  if (groupList->focused != group_) {
    showGroup(groupList->focused);
  } else if (itemList->focused != item_) {
    showItem();
  }
  const int e = currentEntry();
  if (e >= 1 && e <= static_cast<int>(palette_.size())) {
    // Example: background 1 and foreground 14 give 0x1E; if the entry held 0x9E, bit 7 is kept,
    // chosen is 0x9E and nothing is written or redrawn.
    const auto attr = static_cast<uint8_t>(background->color << 4 | foreground->color);
    // A blinking or bright background bit that the selectors do not offer is kept.
    const auto kept = static_cast<uint8_t>(static_cast<uint8_t>(palette_[e - 1]) & 0x80);
    const auto chosen = static_cast<uint8_t>(attr | kept);
    if (static_cast<uint8_t>(palette_[e - 1]) != chosen) {
      palette_[e - 1] = static_cast<char>(chosen);
      sample->attribute = chosen;
      sample->drawView();
    }
  }
}

void ColorDialog::setData(const void* rec) {
  palette_ = static_cast<const Data*>(rec)->palette;
  group_ = -1;
  // showGroup reloads the items, selectors and sample from the new palette.
  showGroup(groupList->focused);
}

void ColorDialog::getData(void* rec) {
  static_cast<Data*>(rec)->palette = palette_;
  // The choices are saved each time the palette is handed back.
  rememberChoices();
}

void ColorDialog::rememberChoices() {
  std::vector<uint8_t> rec;
  // Example: group 1 of three groups with items 0, 2 and 4 gives {1, 3, 0, 2, 4}; negatives become
  // 0 and values keep their low byte.
  rec.push_back(static_cast<uint8_t>(std::max(0, group_)));
  rec.push_back(static_cast<uint8_t>(groups_.size()));
  for (int item : itemOf_) rec.push_back(static_cast<uint8_t>(std::max(0, item)));
  gChoices = std::move(rec);
}

}  // namespace xot
