#pragma once
// Turns frames of cells into the bytes that update an xterm-compatible terminal.

#include <cstdint>
#include <string>

#include "system/backend.h"
#include "system/screen_buffer.h"

namespace xot {

enum class ColorMode : uint8_t {
  Color,       // 16 foreground and 16 background colours
  Monochrome,  // bold, underline and reverse only, as on a monochrome adapter
};

// Keeps what the terminal shows (cells, pen, cursor) and sends only the difference: changed
// cells in runs, a cursor move only where the next cell does not follow, only the parts of
// the attribute that changed. Every cell goes out as its code page 437 glyph, so no control
// byte from the buffer ever reaches the terminal.
class Renderer {
 public:
  explicit Renderer(ColorMode mode = ColorMode::Color) : mode_(mode) {}

  // The bytes that make the terminal show screen and cursor. A first frame, a frame after
  // invalidate() and a frame of another size clear the screen and send every cell.
  std::string render(const ScreenBuffer& screen, const CursorState& cursor);
  // Forgets what the terminal shows.
  void invalidate();

  const ScreenBuffer& shown() const { return shown_; }

 private:
  void moveTo(int x, int y);
  void setAttribute(uint8_t attr);
  void setColor(uint8_t attr);
  void setMonochrome(uint8_t attr);
  void showCursor(bool visible);

  ColorMode mode_;
  ScreenBuffer shown_;
  bool known_ = false;  // shown_ is what the terminal has
  std::string out_;
  // What the terminal is set to; -1 for unknown.
  int pen_ = -1;
  int cursorX_ = -1;
  int cursorY_ = -1;
  int cursorVisible_ = -1;
  int cursorShape_ = -1;
};

}  // namespace xot
