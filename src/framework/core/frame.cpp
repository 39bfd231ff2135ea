/*
 * Draws a window's border row by row into a DrawBuffer and turns presses on it into window
 * commands or drags. draw builds the top row (corners, window number, centred title, close and
 * zoom icons), the interior rows (side lines plus any lines around framed subviews, taken from
 * framedLines' connection masks) and the bottom row with its resize corner. With no Window owner,
 * window() is null and everything that reads window data is skipped. setState redraws whenever
 * activity or dragging change, since both alter the look.
 */
#include "framework/core/frame.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/window.h"
#include "framework/support/format.h"
#include "system/cp437.h"
#include "system/unicode.h"

namespace xot {

namespace {

constexpr uint8_t kCloseMark = 0xFE;
constexpr uint8_t kZoomMark = 0x18;    // arrow up: enlarge
constexpr uint8_t kUnzoomMark = 0x12;  // arrow up and down: back to the old size
// The close icon's "[ ]" covers columns 2 to 4 with its mark at 3; titleRoom starts titles at
// column 5.
constexpr int kCloseIconX = 2;

}  // namespace

// The frame grows with its owner's bottom-right corner so it keeps the window's size; mouse-up and
// move events are added for icon tracking.
Frame::Frame(const Rect& bounds) : View(bounds) {
  growMode = kGfGrowHiX | kGfGrowHiY;
  eventMask |= kEvMouseUp | kEvMouseMove;
}

Frame::Frame(StreamTag tag) : View(tag) {}

Window* Frame::window() const {
  return dynamic_cast<Window*>(owner());
}

namespace {

// Connections of a cell of the lines drawn around framed subviews.
constexpr uint8_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

// A lone stub in one direction is drawn as a straight line and 0 gives a blank. Example:
// kRight|kDown, a box's top-left cell, gives topLeft.
uint8_t lineChar(uint8_t mask) {
  const BoxGlyphs& g = kSingleBox;
  switch (mask) {
    case kLeft | kRight:
    case kLeft:
    case kRight:
      return g.horizontal;
    case kUp | kDown:
    case kUp:
    case kDown:
      return g.vertical;
    case kRight | kDown:
      return g.topLeft;
    case kLeft | kDown:
      return g.topRight;
    case kRight | kUp:
      return g.bottomLeft;
    case kLeft | kUp:
      return g.bottomRight;
    case kLeft | kRight | kDown:
      return g.joinTop;
    case kLeft | kRight | kUp:
      return g.joinBottom;
    case kUp | kDown | kRight:
      return g.joinLeft;
    case kUp | kDown | kLeft:
      return g.joinRight;
    case kUp | kDown | kLeft | kRight:
      return kSingleCross;
    default:
      return ' ';
  }
}

// A line of cells around every visible framed subview of the window, as connection masks
// over the frame's extent (row-major).
std::vector<uint8_t> framedLines(const Window* w, Point size) {
  // The mask stays empty until a line cell lands inside the frame, so empty means no lines and
  // lets draw write its interior rows in one call.
  std::vector<uint8_t> mask;
  if (w == nullptr) return mask;
  auto at = [&](int x, int y) -> uint8_t* {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return nullptr;
    if (mask.empty()) mask.assign(static_cast<size_t>(size.x * size.y), 0);
    return &mask[static_cast<size_t>(y * size.x + x)];
  };
  for (View* p = w->first(); p != nullptr; p = p->nextView()) {
    if (!(p->options & kOfFramed) || !(p->state & kSfVisible)) continue;
    const Rect r = p->getBounds();
    // The line runs one cell outside the subview: bounds (3,2)-(10,6) give columns 2 to 10 and
    // rows 1 to 6.
    const int x0 = r.a.x - 1, x1 = r.b.x, y0 = r.a.y - 1, y1 = r.b.y;
    // Inner cells connect both ways and end cells only inward; the column loop below then adds the
    // vertical link, so a corner ends as kRight|kDown.
    for (int y : {y0, y1})
      for (int x = x0; x <= x1; ++x)
        if (uint8_t* m = at(x, y)) *m |= (x > x0 ? kLeft : 0) | (x < x1 ? kRight : 0);
    for (int x : {x0, x1})
      for (int y = y0; y <= y1; ++y)
        if (uint8_t* m = at(x, y)) *m |= (y > y0 ? kUp : 0) | (y < y1 ? kDown : 0);
  }
  return mask;
}

// The part of the top row a title may take: between the close icon and the number or the
// zoom icon, whichever comes first. [first, last) in frame columns.
std::pair<int, int> titleRoom(const Window& w, int width) {
  int first = 1;
  int last = width - 1;
  if (w.flags & kWfClose) first = kCloseIconX + 3;
  if (w.flags & kWfZoom) last = width - 5;
  // The number ends at column right, and the title must stop before its first digit. Example:
  // width 40 with close, zoom and number 3 gives first 5 and last min(35, 33) = 33.
  if (w.number > 0) {
    const int right = (w.flags & kWfZoom) ? width - 7 : width - 3;
    last = std::min(last, right - static_cast<int>(std::to_string(w.number).size()) + 1);
  }
  // max keeps the range from going negative when icons and number leave no room.
  return {first, std::max(first, last)};
}

}  // namespace

void Frame::draw() {
  Window* w = window();
  const int width = size.x;
  // Double lines appear only while active and not dragged; the colour follows kSfActive alone.
  const bool active = (state & kSfActive) && !(state & kSfDragging);
  const BoxGlyphs& box = active ? kDoubleBox : kSingleBox;
  const uint8_t color = mapColor((state & kSfActive) ? kFrameActive : kFramePassive);
  const uint8_t interior = mapColor(kFramePassive);
  const uint8_t icons = mapColor(kFrameIcons);
  const uint8_t flags = w != nullptr ? w->flags : 0;
  const std::vector<uint8_t> lines = framedLines(w, size);
  auto maskAt = [&](int x, int y) -> uint8_t {
    return lines.empty() ? 0 : lines[static_cast<size_t>(y * width + x)];
  };

  DrawBuffer b(size.x);
  b.moveChar(0, box.horizontal, color, width);
  b.putChar(0, box.topLeft);
  b.putChar(width - 1, box.topRight);
  // Where a subview's line meets the top edge, the border shows a T join.
  for (int x = 1; x < width - 1; ++x)
    if (maskAt(x, 0) & kDown) b.putChar(x, box.joinTop);
  if (w != nullptr) {
    int16_t number = w->number;
    int right = (flags & kWfZoom) ? width - 7 : width - 3;
    if (number > 0) {
      std::string digits = std::to_string(number);
      b.moveStr(right - static_cast<int>(digits.size()) + 1, digits, color);
    }
    const auto [first, last] = titleRoom(*w, width);
    // With first 5 and last 33, the title gets 26 cells plus the two blanks.
    const int room = last - first - 2;  // a blank on each side of the title
    std::string t = keepEnd(w->getTitle(room), room);
    if (!t.empty()) {
      // Titles are UTF-8 (a file's name): shown as their characters.
      t = " " + t + " ";
      const int len = textWidth(t);
      // The title is centred on the whole width, then pushed back into [first, last) so it never
      // covers an icon or the number.
      const int x = std::clamp((width - len) / 2, first, last - len);
      b.moveUtf8(x, t, color, len);
    }
    if (active && (flags & kWfClose)) {
      b.moveStr(kCloseIconX, "[ ]", icons);
      b.putChar(kCloseIconX + 1, kCloseMark);
    }
    if (active && (flags & kWfZoom)) {
      b.moveStr(width - 5, "[ ]", icons);
      Point minSize, maxSize;
      w->sizeLimits(minSize, maxSize);
      // The mark shows unzoom while the window is at the largest size sizeLimits allows.
      b.putChar(width - 4, w->size == maxSize ? kUnzoomMark : kZoomMark);
    }
  }
  writeLine(0, 0, width, 1, b);

  for (int y = 1; y < size.y - 1; ++y) {
    b.moveChar(0, ' ', interior, width);
    b.putChar(0, (maskAt(0, y) & kRight) ? box.joinLeft : box.vertical);
    b.putChar(width - 1, (maskAt(width - 1, y) & kLeft) ? box.joinRight : box.vertical);
    // The side cells take the border colour after the blank fill used the interior one.
    b.putAttribute(0, color);
    b.putAttribute(width - 1, color);
    for (int x = 1; x < width - 1; ++x) {
      if (const uint8_t m = maskAt(x, y)) {
        b.putChar(x, lineChar(m));
        b.putAttribute(x, color);
      }
    }
    // Rows without lines are all alike: write them together.
    int rows = 1;
    // With no lines every interior row is alike, so all size.y - 2 rows go out at once and the
    // loop ends.
    if (lines.empty()) rows = size.y - 2;
    writeLine(0, y, width, rows, b);
    y += rows - 1;
  }

  b.moveChar(0, box.horizontal, color, width);
  b.putChar(0, box.bottomLeft);
  b.putChar(width - 1, box.bottomRight);
  for (int x = 1; x < width - 1; ++x)
    if (maskAt(x, size.y - 1) & kUp) b.putChar(x, box.joinBottom);
  // The last two cells are redrawn in the icon colour as the resize corner, where handleEvent
  // starts a grow drag.
  if (active && (flags & kWfGrow)) {
    b.putChar(width - 2, kSingleBox.horizontal);
    b.putChar(width - 1, kSingleBox.bottomRight);
    b.putAttribute(width - 2, icons);
    b.putAttribute(width - 1, icons);
  }
  writeLine(0, size.y - 1, width, 1, b);
}

// inside records whether the pointer was on the icon at the last move; the press counts only if
// the final event is on it too.
bool Frame::trackIcon(Event& event, int x) {
  bool inside = false;
  do {
    Point p = makeLocal(event.mouse.where);
    inside = p.y == 0 && p.x >= x && p.x < x + 3;
  } while (mouseEvent(event, kEvMouseMove));
  Point p = makeLocal(event.mouse.where);
  return p.y == 0 && p.x >= x && p.x < x + 3 && inside;
}

void Frame::handleEvent(Event& event) {
  View::handleEvent(event);
  Window* w = window();
  if (event.what != kEvMouseDown || w == nullptr) return;
  Point p = makeLocal(event.mouse.where);
  const bool active = state & kSfActive;
  // Each command is posted with the window in infoPtr.
  auto command = [&](uint16_t cmd) {
    Event e;
    e.what = kEvCommand;
    e.message.command = cmd;
    e.message.infoPtr = w;
    putEvent(e);
  };
  if (p.y == 0) {
    // The icons react only while active, matching draw, and the press is cleared even when it is
    // released off the icon.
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
  if (aState & (kSfActive | kSfDragging)) drawView();
}

}  // namespace xot
