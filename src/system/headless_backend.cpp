/*
 * Implements the test backend. pushKey, pushMouse and pushPaste build InputEvents into a queue,
 * and waitInput empties that queue in one call. present keeps copies of the screen and cursor and
 * counts the calls. resize and requestRows set a flag that the next waitInput reports once and
 * then clears. The row readers turn the kept ScreenBuffer back into UTF-8 text, code page 437
 * bytes or hex attribute digits, so a test sees only what was last presented.
 */
#include "system/headless_backend.h"

#include "system/cp437.h"
#include "system/renderer.h"

namespace xot {

HeadlessBackend::HeadlessBackend(int width, int height)
    : width_(width), height_(height), screen_(width, height) {}

// The timeout is ignored. Every queued event is moved out in queue order, and the result says only
// whether a resize happened since the last call.
bool HeadlessBackend::waitInput(int, std::vector<InputEvent>& out) {
  while (!queue_.empty()) {
    out.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  const bool resized = resized_;
  // Cleared here, so two waitInput calls after one resize report true once and then false.
  resized_ = false;
  return resized;
}

void HeadlessBackend::present(const ScreenBuffer& screen, const CursorState& cursor) {
  screen_ = screen;
  cursor_ = cursor;
  ++presents_;
}

bool HeadlessBackend::requestRows(int rows) {
  if (!rowsSupported_ || rows <= 0) return false;
  // A request for the current height changes nothing and flags no resize, yet still counts as
  // granted.
  if (rows != height_) resize(width_, rows);
  return true;
}

void HeadlessBackend::resize(int width, int height) {
  width_ = width;
  height_ = height;
  resized_ = true;
}

void HeadlessBackend::pushKey(uint16_t keyCode, uint8_t shiftState) {
  InputEvent e;
  e.kind = InputKind::Key;
  e.keyCode = keyCode;
  e.shiftState = shiftState;
  push(std::move(e));
}

void HeadlessBackend::pushMouse(MouseAction action, int x, int y, uint8_t buttons,
                                uint8_t shiftState) {
  InputEvent e;
  e.kind = InputKind::Mouse;
  e.action = action;
  e.x = x;
  e.y = y;
  e.buttons = buttons;
  e.shiftState = shiftState;
  push(std::move(e));
}

void HeadlessBackend::pushPaste(std::string text) {
  InputEvent e;
  e.kind = InputKind::Paste;
  e.text = std::move(text);
  push(std::move(e));
}

std::string HeadlessBackend::rowText(int y) const {
  std::string s;
  // A row outside the kept screen gives an empty string rather than an error.
  if (y < 0 || y >= screen_.height()) return s;
  for (int x = 0; x < screen_.width(); ++x) appendCellGlyph(s, screen_.at(x, y));
  return s;
}

std::string HeadlessBackend::rowBytes(int y) const {
  std::string s;
  if (y < 0 || y >= screen_.height()) return s;
  for (int x = 0; x < screen_.width(); ++x) {
    const char32_t ch = screen_.at(x, y).ch;
    // Cells holding kWideTail add no byte, so the result can be shorter than the screen width.
    if (ch == kWideTail) continue;
    // A character without a code page 437 byte becomes '?', so each other cell still adds exactly
    // one byte.
    s += static_cast<char>(cp437FromUnicode(ch).value_or('?'));
  }
  return s;
}

std::string HeadlessBackend::rowAttributes(int y) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  if (y < 0 || y >= screen_.height()) return s;
  for (int x = 0; x < screen_.width(); ++x) {
    const uint8_t a = screen_.at(x, y).attr;
    // High nibble first: an attribute of 0x1F gives "1F".
    s += kHex[a >> 4];
    s += kHex[a & 0x0F];
  }
  return s;
}

std::string HeadlessBackend::dump() const {
  std::string s;
  for (int y = 0; y < screen_.height(); ++y) {
    s += rowText(y);
    s += '\n';
  }
  return s;
}

}  // namespace xot
