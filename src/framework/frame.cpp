/*
 * Draws a window's border and turns mouse presses on it into window actions. The top row carries
 * the number, the centred title and, while active, the close and zoom icons; the bottom row ends
 * in the grow corner. Presses on the icons are tracked until release and then posted as kCmClose
 * or kCmZoom with the window as infoPtr. Elsewhere on the top row, a double click zooms and a
 * press drags the window, and the bottom-right corner resizes it.
 */
#include "framework/frame.h"

#include <string>

#include "framework/window.h"

namespace xot {

namespace {

// Code page 437 box characters: corners top-left, top-right, bottom-left, bottom-right, then
// horizontal and vertical.
struct Lines {
  uint8_t tl, tr, bl, br, h, v;
};
constexpr Lines kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr Lines kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};

constexpr uint8_t kCloseMark = 0xFE;
constexpr uint8_t kZoomMark = 0x18;      // arrow up: enlarge
constexpr uint8_t kUnzoomMark = 0x12;    // arrow up and down: back to the old size
constexpr int kCloseIconX = 2;

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
  growMode = kGfGrowHiX | kGfGrowHiY;
  eventMask |= kEvMouseUp | kEvMouseMove;
}

Frame::Frame(StreamTag tag) : View(tag) {}

Window* Frame::window() const { return dynamic_cast<Window*>(owner()); }

void Frame::draw() {
  Window* w = window();
  const int width = size.x;
  // A window being dragged is drawn with single lines even while active, though it keeps the
  // active colour.
  const bool active = (state & kSfActive) && !(state & kSfDragging);
  const Lines& ln = active ? kDouble : kSingle;
  const uint8_t color = mapColor((state & kSfActive) ? kFrameActive : kFramePassive);
  const uint8_t interior = mapColor(kFramePassive);
  const uint8_t icons = mapColor(kFrameIcons);
  const uint8_t flags = w != nullptr ? w->flags : 0;

  DrawBuffer b;
  b.moveChar(0, ln.h, color, width);
  b.putChar(0, ln.tl);
  b.putChar(width - 1, ln.tr);
  if (w != nullptr) {
    int16_t number = w->number;
    // The number ends at width - 7 to clear the zoom icon at width - 5 to width - 3, else at width
    // - 3. For example, number 12 in a 40-wide zoomable window fills cells 32 and 33.
    int right = (flags & kWfZoom) ? width - 7 : width - 3;
    if (number > 0) {
      std::string digits = std::to_string(number);
      b.moveStr(right - static_cast<int>(digits.size()) + 1, digits, color);
    }
    // 16 cells are kept for the corners, number and icons. The title is cut to fit, padded with a
    // space on each side, then centred.
    int room = width - 16;
    if (room > 0) {
      std::string t = w->getTitle(room);
      if (static_cast<int>(t.size()) > room) t.resize(room);
      if (!t.empty()) {
        t = " " + t + " ";
        b.moveStr((width - static_cast<int>(t.size())) / 2, t, color);
      }
    }
    if (active && (flags & kWfClose)) {
      b.moveStr(kCloseIconX, "[ ]", icons);
      b.putChar(kCloseIconX + 1, kCloseMark);
    }
    if (active && (flags & kWfZoom)) {
      b.moveStr(width - 5, "[ ]", icons);
      Point minSize, maxSize;
      w->sizeLimits(minSize, maxSize);
      // This mark shows that the window is already at its maximum size.
      b.putChar(width - 4, w->size == maxSize ? kUnzoomMark : kZoomMark);
    }
  }
  writeLine(0, 0, width, 1, b);

  // One buffer serves every middle row: border characters in the frame colour, the interior in the
  // passive colour.
  b.moveChar(0, ' ', interior, width);
  b.putChar(0, ln.v);
  b.putChar(width - 1, ln.v);
  b.putAttribute(0, color);
  b.putAttribute(width - 1, color);
  writeLine(0, 1, width, size.y - 2, b);

  b.moveChar(0, ln.h, color, width);
  b.putChar(0, ln.bl);
  b.putChar(width - 1, ln.br);
  // The grow corner replaces the last two bottom cells, drawn in the icon colour.
  if (active && (flags & kWfGrow)) {
    b.putChar(width - 2, kSingle.h);
    b.putChar(width - 1, kSingle.br);
    b.putAttribute(width - 2, icons);
    b.putAttribute(width - 1, icons);
  }
  writeLine(0, size.y - 1, width, 1, b);
}

bool Frame::trackIcon(Event& event, int x) {
  bool inside = false;
  do {
    Point p = makeLocal(event.mouse.where);
    // The loop follows moves until mouseEvent stops returning them; inside then holds the last
    // tracked position.
    inside = p.y == 0 && p.x >= x && p.x < x + 3;
  } while (mouseEvent(event, kEvMouseMove));
  Point p = makeLocal(event.mouse.where);
  // The command fires only if the press ends over the three cells of the icon.
  return p.y == 0 && p.x >= x && p.x < x + 3 && inside;
}

void Frame::handleEvent(Event& event) {
  View::handleEvent(event);
  Window* w = window();
  if (event.what != kEvMouseDown || w == nullptr) return;
  Point p = makeLocal(event.mouse.where);
  const bool active = state & kSfActive;
  auto command = [&](uint16_t cmd) {
    Event e;
    e.what = kEvCommand;
    e.message.command = cmd;
    e.message.infoPtr = w;
    putEvent(e);
  };
  if (p.y == 0) {
    if (active && (w->flags & kWfClose) && p.x >= kCloseIconX && p.x < kCloseIconX + 3) {
      if (trackIcon(event, kCloseIconX)) command(kCmClose);
      clearEvent(event);
    } else if (active && (w->flags & kWfZoom) && p.x >= size.x - 5 && p.x < size.x - 2) {
      if (trackIcon(event, size.x - 5)) command(kCmZoom);
      clearEvent(event);
    } else if ((w->flags & kWfZoom) && (event.mouse.eventFlags & kMeDoubleClick)) {
      command(kCmZoom);
      clearEvent(event);
    } else if (w->flags & kWfMove) {
      w->dragWindow(event, kDmDragMove);
      clearEvent(event);
    }
  } else if ((w->flags & kWfGrow) && p.y == size.y - 1 && p.x >= size.x - 2) {
    w->dragWindow(event, kDmDragGrow);
    clearEvent(event);
  }
}

void Frame::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  // Both states change the line style or colour, so the frame is redrawn.
  if (aState & (kSfActive | kSfDragging)) drawView();
}

}  // namespace xot
