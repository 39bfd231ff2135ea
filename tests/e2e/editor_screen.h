#pragma once
// What the editor's own screen looks like, for the end-to-end tests.

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace xot::e2e {

// The menu bar as it starts at the left of the top row.
inline const std::string kMenuBar = " \u2261  File  Edit  Search  Window  Default  Help  Reference";
// The key items of the full status line, left to right.
inline const std::vector<std::string> kStatusItems = {
    "F1 Help", "F2 Save", "F3 Open", "Alt-F3 Close", "F5 Previous", "F6 Next", "F10 Menu"};

// True when every text appears in the row, in this order.
inline bool rowHasInOrder(const Terminal& t, int y, const std::vector<std::string>& texts) {
  std::string row = t.rowText(y);
  size_t from = 0;
  for (const std::string& text : texts) {
    size_t at = row.find(text, from);
    if (at == std::string::npos) return false;
    from = at + text.size();
  }
  return true;
}

inline bool fullStatusLine(const Terminal& t) {
  return rowHasInOrder(t, t.rows() - 1, kStatusItems);
}

inline bool menuBarShown(const Terminal& t) {
  return t.rowText(0).rfind(kMenuBar, 0) == 0;
}

// The first complete frame: menu bar and status line both drawn.
inline bool startedUp(Terminal& t) {
  return t.waitForScreen([](const Terminal& s) { return menuBarShown(s) && fullStatusLine(s); });
}

// The clock fills the last nine columns of the top row: eight for the time, one blank.
inline std::string clockText(const Terminal& t) {
  std::string row = t.rowText(0);
  return row.size() >= 9 ? row.substr(row.size() - 9) : row;
}

// The clock is updated only by the idle step: once it has ticked, an idle step has run
// since the call, with everything it enables and disables.
inline bool waitForIdleStep(Terminal& t) {
  std::string shown = clockText(t);
  return t.waitForScreen([&](const Terminal& s) { return clockText(s) != shown; });
}

inline bool aboutShown(const Terminal& t) {
  return t.screenContains("Xotarium (XOT)");
}

// Arguments that skip the About box and open one empty window: home, default wildcard, no
// start file, a list file that exists nowhere, "Y".
inline Options quietStart() {
  Options o;
  o.args = {"./", "NUL", "NUL", "no-such-list.txt", "Y"};
  return o;
}

// Starts without parameters and closes the About box: an empty desktop.
inline bool startEmpty(Terminal& t) {
  if (!startedUp(t) || !t.waitForScreen(aboutShown)) return false;
  t.key("Enter");
  return t.waitForScreen([](const Terminal& s) { return !aboutShown(s); });
}

}  // namespace xot::e2e
