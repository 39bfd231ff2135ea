#pragma once
// An off-screen root for framework tests: a group that draws into its own screen buffer and
// takes its events from a queue.

#include <algorithm>
#include <deque>
#include <string>

#include "framework/core/group.h"
#include "system/cp437.h"
#include "system/renderer.h"

namespace xot::test {

class TestRoot : public Group {
 public:
  TestRoot(int w, int h) : Group(Rect(0, 0, w, h)), screen(w, h) {
    buffer = &screen;
    state |= kSfSelected | kSfFocused | kSfActive | kSfModal | kSfExposed;
  }
  void getEvent(Event& event) override {
    if (queue.empty()) {
      // A test that runs out of input would hang a modal loop; end it instead.
      exhausted = true;
      event = Event{};
      event.what = kEvCommand;
      event.message.command = kCmCancel;
      endModal(kCmCancel);
      return;
    }
    event = queue.front();
    queue.pop_front();
  }
  void putEvent(const Event& event) override { queue.push_front(event); }
  bool eventAvail() override { return !queue.empty(); }

  // The row as code page 437 bytes ('?' for a character code page 437 lacks; the tail of a
  // wide character adds nothing).
  std::string row(int y) const {
    std::string s;
    for (int x = 0; x < screen.width(); ++x) {
      const char32_t c = screen.at(x, y).ch;
      if (c != kWideTail) s += static_cast<char>(cp437FromUnicode(c).value_or('?'));
    }
    return s;
  }
  // The row as UTF-8, each cell as the terminal shows it.
  std::string text(int y, int x0 = 0, int n = -1) const {
    std::string s;
    int end = n < 0 ? screen.width() : std::min(screen.width(), x0 + n);
    for (int x = x0; x < end; ++x) appendCellGlyph(s, screen.at(x, y));
    return s;
  }
  static std::string glyph(char32_t c) {
    std::string s;
    appendCellGlyph(s, Cell{c});
    return s;
  }
  uint8_t attr(int x, int y) const { return screen.at(x, y).attr; }

  ScreenBuffer screen;
  std::deque<Event> queue;
  bool exhausted = false;
};

// A view that fills itself with one character in colour index 1.
class FillView : public View {
 public:
  FillView(const Rect& r, char c) : View(r), ch(c) {}
  void draw() override {
    DrawBuffer b;
    b.moveChar(0, static_cast<uint8_t>(ch), mapColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
    ++draws;
  }
  char ch;
  int draws = 0;
};

inline Event keyEvent(uint16_t code, uint8_t shift = 0) {
  Event e;
  e.what = kEvKeyDown;
  e.keyDown.keyCode = code;
  e.keyDown.shiftState = shift;
  return e;
}

inline Event commandEvent(uint16_t command, uint16_t what = kEvCommand) {
  Event e;
  e.what = what;
  e.message.command = command;
  return e;
}

inline Event mouseEvent(uint16_t what, int x, int y, uint8_t buttons = 1, uint8_t flags = 0) {
  Event e;
  e.what = what;
  e.mouse.where = {x, y};
  e.mouse.buttons = buttons;
  e.mouse.eventFlags = flags;
  return e;
}

}  // namespace xot::test
