/*
 * Lays the titles out in one row, scrolled sideways when they are wider than the bar, and drives
 * the menu session. handleEvent turns F10, Alt+hot letters, clicks and item key codes into run()
 * calls or commands. run() may first run the bar modally through execute() and feedTitles(), which
 * leave the title to drop in dropTitle_. It then opens one MenuBox after another as the user moves
 * between titles.
 */
#include "framework/menus/menu_bar.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/core/group.h"
#include "framework/menus/menu_box.h"
#include "system/cp437.h"
#include "system/keys.h"

namespace xot {

MenuBar::MenuBar(const Rect& bounds, Menu menu) : MenuView(bounds, &tree_), tree_(std::move(menu)) {
  growMode = kGfGrowHiX;
  options |= kOfPreProcess;
}

// Unscrolled, titles start at column 1 and each takes its text plus a blank on each side: titles
// of cstrLen 4 start at 1, 7 and 13.
int MenuBar::rawTitleX(int index) const {
  int x = 1;
  for (int i = 0; i < index && i < titleCount(); ++i) x += cstrLen(tree_[i].text) + 2;
  return x;
}

int MenuBar::scroll() const {
  if (current_ < 0 || titlesWidth() <= size.x) return 0;
  // end is one past the highlighted title's trailing blank, and one more column stays free for the
  // arrow. With width 10, three such titles (titlesWidth 18) and title 2 highlighted, end is 18
  // and scroll is 9, putting its cells at columns 3 to 8.
  const int end = rawTitleX(current_) + cstrLen(tree_[current_].text) + 1;
  return std::clamp(end + 1 - size.x, 0, titlesWidth() + 1 - size.x);
}

int MenuBar::titleX(int index) const {
  return rawTitleX(index) - scroll();
}

int MenuBar::titleAt(int x) const {
  x += scroll();
  int start = 1;
  for (int i = 0; i < titleCount(); ++i) {
    int w = cstrLen(tree_[i].text) + 2;
    if (x >= start - 1 && x < start + w - 1) return i;
    start += w;
  }
  return -1;
}

void MenuBar::draw() {
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', mapColor(kMenuNormal), size.x);
  for (int i = 0; i < titleCount(); ++i) {
    const MenuItem& item = tree_[i];
    int x = titleX(i) - 1;
    if (x < 0) continue;  // scrolled off to the left
    uint16_t colors = itemColors(item, i == current_);
    b.moveChar(x, ' ', static_cast<uint8_t>(colors & 0xFF), cstrLen(item.text) + 2);
    b.moveCStr(x + 1, item.text, colors);
  }
  // Arrows where titles lie beyond the ends of the bar.
  if (scroll() > 0) b.moveChar(0, kTriangleLeft, mapColor(kMenuNormal), 1);
  if (titlesWidth() - scroll() > size.x && size.x > 0)
    b.moveChar(size.x - 1, kTriangleRight, mapColor(kMenuNormal), 1);
  writeLine(0, 0, size.x, 1, b);
}

void MenuBar::issue(Event& event, uint16_t command) {
  // Nothing chosen: the key or click is consumed.
  if (command == 0) {
    clearEvent(event);
    return;
  }
  event.what = kEvCommand;
  event.message.command = command;
  event.message.infoPtr = nullptr;
  event.message.infoLong = 0;
}

void MenuBar::handleEvent(Event& event) {
  switch (event.what) {
    case kEvCommand:
      if (event.message.command == kCmMenu) issue(event, run(current_ >= 0 ? current_ : 0, false));
      return;
    case kEvKeyDown: {
      uint16_t key = event.keyDown.keyCode;
      // A zero low byte is required for an Alt+letter title key; a key naming no title still goes
      // on to the item search.
      int title = (key & 0xFF) == 0 ? titleForAltKey(key) : -1;
      if (title >= 0) {
        issue(event, run(title));
        return;
      }
      const MenuItem* item = findItemByKey(tree_, key);
      // A disabled item's key stays in the event for other views.
      if (item && View::commandEnabled(item->command)) issue(event, item->command);
      return;
    }
    case kEvMouseDown: {
      if (!mouseInView(event.mouse.where)) return;
      int title = titleAt(makeLocal(event.mouse.where).x);
      if (title >= 0)
        issue(event, run(title));
      else
        clearEvent(event);
      return;
    }
    case kEvBroadcast:
      if (event.message.command == kCmCommandSetChanged) drawView();
      return;
    default:
      return;
  }
}

uint16_t MenuBar::execute() {
  // Reset so that a title left from an earlier run never drops a box.
  dropTitle_ = -1;
  Event event;
  do {
    getEvent(event);
  } while (!feedTitles(event));
  return dropTitle_ >= 0 ? kCmOk : kCmCancel;
}

bool MenuBar::feedTitles(Event& event) {
  const int n = titleCount();
  auto drop = [&](int title) {
    dropTitle_ = title;
    clearEvent(event);
    return true;
  };
  switch (event.what) {
    case kEvKeyDown: {
      const uint16_t key = event.keyDown.keyCode;
      if (key == kKeyLeft || key == kKeyRight) {
        // Wraps: with three titles, Left from 0 gives (0 + 2) % 3 = 2. n is not zero because run()
        // returns early for an empty bar.
        setCurrent((current_ + (key == kKeyLeft ? n - 1 : 1)) % n);
        clearEvent(event);
        return false;
      }
      if (key == kKeyEnter || key == kKeyDown) return drop(current_);
      if (key == kKeyEsc || key == kKeyF10) return drop(-1);
      const int title = findHot(key, true);
      if (title >= 0) {
        setCurrent(title);
        return drop(title);
      }
      clearEvent(event);
      return false;
    }
    case kEvMouseDown: {
      const int title =
          mouseInView(event.mouse.where) ? titleAt(makeLocal(event.mouse.where).x) : -1;
      if (title >= 0) setCurrent(title);
      return drop(title);
    }
    case kEvCommand:
      // A key the status line turned into a command (F10 in a context where it shows):
      // F10 leaves the titles; any other command is carried out once the menus are closed.
      if (event.message.command != kCmMenu) putEvent(event);
      return drop(-1);
    default:
      return false;
  }
}

uint16_t MenuBar::run(int index, bool drop) {
  Group* group = owner();
  if (group == nullptr || titleCount() == 0) return 0;
  uint16_t result = 0;
  // With drop false the bar runs modally first; a dropTitle_ of -1 then skips the box loop.
  if (!drop && index >= 0 && index < titleCount()) {
    setCurrent(index);
    group->execView(this);
    index = dropTitle_;
  }
  while (index >= 0 && index < titleCount()) {
    setCurrent(index);
    MenuItem& title = tree_[index];
    if (!title.isSubmenu()) {  // a title that is itself a command
      // Its command is returned only when enabled.
      if (itemSelectable(title)) result = title.command;
      break;
    }
    Rect limits = group->getExtent();
    // The box's left edge sits on the title's leading blank, one row under the bar.
    Point at{titleX(index) - 1 + origin.x, origin.y + 1};
    auto box =
        std::make_unique<MenuBox>(MenuBox::boundsFor(title.items, at, limits), &title.items, this);
    group->execView(box.get());
    MenuExit how = box->exitKind();
    if (how == MenuExit::Chosen) {
      result = box->chosenCommand();
      break;
    }
    if (how == MenuExit::Left) {
      index = (index + titleCount() - 1) % titleCount();
    } else if (how == MenuExit::Right) {
      index = (index + 1) % titleCount();
    } else if (how == MenuExit::Title) {
      index = box->titleIndex();
    } else {
      break;
    }
  }
  // Clearing the highlight lets getHelpCtx fall back to the view's own context.
  setCurrent(-1);
  return result;
}

}  // namespace xot
