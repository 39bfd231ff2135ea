#include "framework/controls/static_text.h"

#include <utility>

#include "framework/dialogs/dialog_palette.h"

namespace xot {

std::vector<std::string> layoutStaticText(const std::string& text, int width) {
  std::vector<std::string> rows;
  if (width <= 0) return rows;
  size_t pos = 0;
  bool center = false;
  while (pos < text.size()) {
    if (text[pos] == kCenterMark) {
      center = true;
      ++pos;
    }
    // One paragraph: up to the next CR (or the end).
    size_t end = text.find('\r', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view para(text.data() + pos, end - pos);
    size_t i = 0;
    do {
      size_t take = para.size() - i;
      if (take > static_cast<size_t>(width)) {
        // Break at the last blank that keeps the row within width.
        size_t cut = para.rfind(' ', i + width);
        take = (cut != std::string_view::npos && cut > i) ? cut - i : static_cast<size_t>(width);
      }
      std::string row(para.substr(i, take));
      i += take;
      while (i < para.size() && para[i] == ' ') ++i;
      if (center) {
        int pad = (width - static_cast<int>(row.size())) / 2;
        row.insert(0, static_cast<size_t>(pad > 0 ? pad : 0), ' ');
      }
      rows.push_back(std::move(row));
    } while (i < para.size());
    pos = end;
    if (pos < text.size()) {
      ++pos;  // the CR
      // Centring lasts until a line break that is followed by a new mark.
      center = false;
      if (pos == text.size()) rows.emplace_back();
    }
  }
  return rows;
}

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {
  growMode |= kGfGrowHiX;
}

Palette StaticText::getPalette() const {
  static constexpr char kPalette[] = {static_cast<char>(dialog_color::kStaticText)};
  return Palette(kPalette, 1);
}

void StaticText::setText(std::string text) {
  text_ = std::move(text);
  drawView();
}

void StaticText::draw() {
  DrawBuffer b(size.x);
  uint8_t color = getColor(1) & 0xFF;
  std::vector<std::string> rows = layoutStaticText(getText(), size.x);
  for (int y = 0; y < size.y; ++y) {
    b.moveChar(0, ' ', color, size.x);
    // The texts are UTF-8 (messages name files): shown as their characters.
    if (y < static_cast<int>(rows.size())) b.moveUtf8(0, rows[y], color, size.x);
    writeLine(0, y, size.x, 1, b);
  }
}

}  // namespace xot
