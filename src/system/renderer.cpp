// Output follows the xterm control sequence reference: CUP (CSI row;col H), SGR (CSI m),
// DECTCEM (CSI ? 25 h/l) and DECSCUSR (CSI Ps SP q).

#include "system/renderer.h"

#include <array>

#include "system/cp437.h"

namespace xot {
namespace {

// PC colour order (blue 1, red 4) to ANSI order (red 1, blue 4).
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t kBold = 1, kUnderline = 2, kReverse = 4;

// The monochrome adapter's reading of an attribute: intensity bit 3 is bold, a background
// shows as reverse video, and blue on black (foreground 1) as underline.
uint8_t monochromeStyle(uint8_t attr) {
  const int fg = attr & 0x07;
  const int bg = (attr >> 4) & 0x07;
  uint8_t style = 0;
  if (attr & 0x08) style |= kBold;
  if (bg != 0) {
    style |= kReverse;
  } else if (fg == 1) {
    style |= kUnderline;
  }
  return style;
}

void appendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

void appendSgr(std::string& out, const std::string& parts) {
  if (parts.empty()) return;
  out += "\x1b[";
  out += parts;
  out += 'm';
}

void addPart(std::string& parts, int n) {
  if (!parts.empty()) parts += ';';
  appendNumber(parts, n);
}

}  // namespace

void Renderer::invalidate() {
  known_ = false;
  pen_ = cursorX_ = cursorY_ = cursorVisible_ = cursorShape_ = -1;
}

std::string Renderer::render(const ScreenBuffer& screen, const CursorState& cursor) {
  out_.clear();
  const bool full =
      !known_ || shown_.width() != screen.width() || shown_.height() != screen.height();
  if (full) {
    showCursor(false);
    out_ += "\x1b[0m\x1b[2J";
    pen_ = cursorX_ = cursorY_ = -1;
  }
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      const Cell& cell = screen.at(x, y);
      if (!full && shown_.at(x, y) == cell) continue;
      // Hide the cursor while drawing, so it does not flicker across the screen.
      showCursor(false);
      moveTo(x, y);
      setAttribute(cell.attr);
      out_ += cp437Glyph(cell.ch);
      // After the last column the terminal waits to wrap; the position is then unknown.
      cursorX_ = x + 1 < screen.width() ? x + 1 : -1;
    }
  }
  shown_ = screen;
  known_ = true;

  if (cursor.visible && screen.contains(cursor.x, cursor.y)) {
    moveTo(cursor.x, cursor.y);
    const int shape = static_cast<int>(cursor.shape);
    if (cursorShape_ != shape) {
      // Blinking block (1) or blinking underline (3), as the PC cursor blinks.
      out_ += cursor.shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
      cursorShape_ = shape;
    }
    showCursor(true);
  } else {
    showCursor(false);
  }
  return out_;
}

void Renderer::moveTo(int x, int y) {
  if (cursorX_ == x && cursorY_ == y) return;
  out_ += "\x1b[";
  appendNumber(out_, y + 1);
  out_ += ';';
  appendNumber(out_, x + 1);
  out_ += 'H';
  cursorX_ = x;
  cursorY_ = y;
}

void Renderer::showCursor(bool visible) {
  if (cursorVisible_ == static_cast<int>(visible)) return;
  out_ += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorVisible_ = visible;
}

void Renderer::setAttribute(uint8_t attr) {
  if (pen_ == attr) return;
  if (mode_ == ColorMode::Monochrome) {
    setMonochrome(attr);
  } else {
    setColor(attr);
  }
  pen_ = attr;
}

void Renderer::setColor(uint8_t attr) {
  const auto fgCode = [](int a) {
    const int fg = a & 0x0F;
    return (fg & 8 ? 90 : 30) + kAnsiOfPc[fg & 7];
  };
  // Bit 7 is bright background (no blinking).
  const auto bgCode = [](int a) {
    const int bg = (a >> 4) & 0x0F;
    return (bg & 8 ? 100 : 40) + kAnsiOfPc[bg & 7];
  };
  std::string parts;
  if (pen_ < 0 || fgCode(pen_) != fgCode(attr)) addPart(parts, fgCode(attr));
  if (pen_ < 0 || bgCode(pen_) != bgCode(attr)) addPart(parts, bgCode(attr));
  appendSgr(out_, parts);
}

void Renderer::setMonochrome(uint8_t attr) {
  const uint8_t want = monochromeStyle(attr);
  std::string parts;
  uint8_t have = 0;
  if (pen_ < 0) {
    parts.push_back('0');  // not operator=: gcc 12 warns falsely (-Wrestrict) on it
  } else {
    have = monochromeStyle(static_cast<uint8_t>(pen_));
  }
  struct Bit {
    uint8_t bit;
    int on, off;
  };
  for (const Bit b : {Bit{kBold, 1, 22}, Bit{kUnderline, 4, 24}, Bit{kReverse, 7, 27}}) {
    if ((want & b.bit) != (have & b.bit)) addPart(parts, (want & b.bit) ? b.on : b.off);
  }
  appendSgr(out_, parts);
}

}  // namespace xot
