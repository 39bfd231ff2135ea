/*
 * Shows a chart of all 256 character codes: a grid whose cursor cell is the selected code, and an
 * info line that shows that code as a glyph, in decimal and in hex. Each time the grid's cursor is
 * set by mouse or key, the grid sends a kCmAsciiCharSelected broadcast through its owner. The info
 * line, which accepts broadcasts, takes the code from infoLong and redraws itself. Both views
 * write or check their state through the object stream, and the three types are registered by
 * stream tag.
 */
#include "accessories/ascii_chart.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/streams/object_stream.h"
#include "system/keys.h"

namespace xot {

// ---- AsciiGrid ----

void AsciiGrid::draw() {
  const uint8_t color = mapColor(6);
  DrawBuffer b(size.x);
  // The cell at column x and row y shows code y * kColumns + x, so the rows run through the codes
  // in order.
  for (int y = 0; y < size.y; ++y) {
    b.moveChar(0, ' ', color, size.x);
    for (int x = 0; x < kColumns && x < size.x; ++x)
      b.putChar(x, static_cast<uint8_t>(y * kColumns + x));
    writeLine(0, y, size.x, 1, b);
  }
}

void AsciiGrid::announce() {
  // With no owner, there is nothing to hand the broadcast to.
  if (owner() == nullptr) return;
  Event e;
  e.what = kEvBroadcast;
  e.message.command = kCmAsciiCharSelected;
  e.message.infoPtr = this;
  e.message.infoLong = selectedCode();
  static_cast<View*>(owner())->handleEvent(e);
}

void AsciiGrid::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEvMouseDown) {
    // While the button is held, each move inside the view moves the cursor and announces the new
    // cell. Moves outside the view leave the last cell selected.
    do {
      if (mouseInView(event.mouse.where)) {
        Point p = makeLocal(event.mouse.where);
        setCursor(p.x, p.y);
        announce();
      }
    } while (mouseEvent(event, kEvMouseMove));
    clearEvent(event);
  } else if (event.what == kEvKeyDown) {
    int x = cursor.x;
    int y = cursor.y;
    switch (event.keyDown.keyCode) {
      case kKeyHome:
        x = 0;
        y = 0;
        break;
      case kKeyEnd:
        x = kColumns - 1;
        y = kLines - 1;
        break;
      case kKeyUp:
        if (y > 0) --y;
        break;
      case kKeyDown:
        if (y < kLines - 1) ++y;
        break;
      case kKeyLeft:
        if (x > 0) --x;
        break;
      case kKeyRight:
        if (x < kColumns - 1) ++x;
        break;
      // Any other key jumps to its own character's cell: the code divided by kColumns gives the
      // row and the remainder gives the column.
      default: {
        const int ch = event.keyDown.charCode();
        x = ch % kColumns;
        y = ch / kColumns;
        break;
      }
    }
    // Announces even when the cursor did not move, so the info line always matches the grid.
    setCursor(x, y);
    announce();
    clearEvent(event);
  }
}

void AsciiGrid::load(ObjectStream& s) {
  View::load(s);
  // The cursor is the selection: a damaged record must still select one of the 256 cells.
  cursor.x = std::clamp(cursor.x, 0, kColumns - 1);
  cursor.y = std::clamp(cursor.y, 0, kLines - 1);
}

// ---- AsciiInfoLine ----

std::string AsciiInfoLine::describe(int code) {
  // Masking keeps the code within 0 to 255 for both the glyph and the hex field.
  code &= 0xFF;
  char rest[32];
  std::snprintf(rest, sizeof rest, " Decimal: %3d Hex: %02X  ", code, code);
  std::string text = "  Char: ";
  text += static_cast<char>(code);  // code 0 included: the cell shows its glyph
  text += rest;
  return text;
}

void AsciiInfoLine::draw() {
  const uint8_t color = mapColor(6);
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', color, size.x);
  b.moveStr(0, describe(charCode), color);
  writeLine(0, 0, size.x, 1, b);
}

void AsciiInfoLine::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEvBroadcast && event.message.command == kCmAsciiCharSelected) {
    charCode = event.message.infoLong & 0xFF;
    drawView();
  }
}

void AsciiInfoLine::store(ObjectStream& s) const {
  View::store(s);
  s.writeI32(charCode);
}

void AsciiInfoLine::load(ObjectStream& s) {
  View::load(s);
  const int32_t code = s.readI32();
  // A stored code outside 0 to 255 falls back to 0.
  charCode = code >= 0 && code <= 255 ? code : 0;
}

// ---- AsciiChartWindow ----

AsciiChartWindow::AsciiChartWindow() : Window(Rect(0, 0, 34, 12), "ASCII Chart", kWnNoNumber) {
  flags &= static_cast<uint8_t>(~(kWfGrow | kWfZoom));
  palette = kWpGrayWindow;

  auto info = std::make_unique<AsciiInfoLine>(Rect(1, 10, 33, 11));
  info->options |= kOfFramed;
  // Without this mask bit, the grid's broadcast would not reach this view's handleEvent.
  info->eventMask |= kEvBroadcast;
  insert(std::move(info));

  auto grid = std::make_unique<AsciiGrid>(Rect(1, 1, 33, 9));
  grid->options |= kOfFramed | kOfSelectable;
  grid->blockCursor();
  grid->showCursor();
  // Selecting the grid makes it the view that receives key events.
  insert(std::move(grid))->select();
}

void registerAsciiTypes() {
  registerType(kStreamAsciiGrid, [] { return std::make_unique<AsciiGrid>(StreamTag{}); });
  registerType(kStreamAsciiInfoLine, [] { return std::make_unique<AsciiInfoLine>(StreamTag{}); });
  registerType(kStreamAsciiChartWindow,
               [] { return std::make_unique<AsciiChartWindow>(StreamTag{}); });
}

}  // namespace xot
