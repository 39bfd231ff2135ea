#pragma once
// Reading editor windows off the screen: frames, numbers, titles, the position indicator,
// and the files on disk next to them.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {

// The desktop of an 80 by 25 screen: rows 1 to 23.
constexpr int kDesktopTop = 1;
constexpr int kDesktopBottom = 23;
// A zoomable window of full width shows its number in this column of its top row.
constexpr int kNumberColumn = 73;

inline const std::string kModifiedMark = "\u263c";  // character 15 of the PC set
inline const std::string kActiveTopLeft = "\u2554";
inline const std::string kPassiveTopLeft = "\u250c";

inline std::string readDiskFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool diskFileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

inline std::vector<std::string> dirNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    names.push_back(e.path().filename().string());
  return names;
}

// A window's top-left corner stands at (x, y).
inline bool cornerAt(const Terminal& t, int x, int y) {
  std::string c = t.cell(x, y).text;
  return c == kActiveTopLeft || c == kPassiveTopLeft;
}

// The window number drawn on the top frame row of a full-width window at row y, or "".
inline std::string numberOnRow(const Terminal& t, int y, int column = kNumberColumn) {
  std::string c = t.cell(column, y).text;
  return (c.size() == 1 && c[0] >= '0' && c[0] <= '9') ? c : "";
}

// The frontmost full-size window shows this number.
inline bool frontNumberIs(const Terminal& t, const std::string& number) {
  return cornerAt(t, 0, kDesktopTop) && numberOnRow(t, kDesktopTop) == number;
}

// The text of the position indicator on the bottom frame row of a window: columns 2 to 15.
inline std::string indicatorText(const Terminal& t, int y = kDesktopBottom) {
  std::string s;
  for (int x = 2; x < 16; ++x) s += t.cell(x, y).text;
  return s;
}

inline bool modifiedMarkShown(const Terminal& t, int y = kDesktopBottom) {
  return t.cell(2, y).text == kModifiedMark;
}

// " line:column " with its colon in column 9 of the screen (column 7 of the indicator).
inline bool indicatorShows(const Terminal& t, const std::string& position, int y = kDesktopBottom) {
  size_t colon = position.find(':');
  int from = 9 - static_cast<int>(colon);
  for (size_t i = 0; i < position.size(); ++i)
    if (t.cell(from + static_cast<int>(i), y).text != std::string(1, position[i])) return false;
  return true;
}

inline void typeText(Terminal& t, const std::string& text) {
  t.send(text);
}

// Opens a menu by its Alt key and picks an item by its highlighted letter.
inline bool menuPick(Terminal& t, const std::string& altKey, const std::string& itemText,
                     const std::string& letter) {
  t.key(altKey);
  if (!t.waitForText(itemText)) return false;
  t.send(letter);
  return true;
}

// A check box's mark stands three columns left of its label.
inline bool checkBoxMarked(const Terminal& t, const std::string& label) {
  auto [y, x] = t.find(label);
  return y >= 0 && x >= 3 && t.cell(x - 3, y).text != " ";
}

// Options for a start with a start file (third parameter) and no About box.
inline Options startWithFile(const std::string& name, const std::string& content) {
  Options o;
  o.args = {"./", "NUL", name, "no-such-list.txt", "Y"};
  o.files = {{name, content}};
  return o;
}

}  // namespace xot::e2e
