#pragma once
// The display and input device the framework runs on: a real terminal or a headless stand-in.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "system/input.h"
#include "system/screen_buffer.h"

namespace xot {

// Which palette of the application applies: 0 colour, 1 black-and-white, 2 monochrome.
enum class ScreenKind : uint8_t { Color = 0, BlackWhite = 1, Monochrome = 2 };

enum class CursorShape : uint8_t { Underline, Block };

struct CursorState {
  int x = 0;
  int y = 0;
  bool visible = false;
  CursorShape shape = CursorShape::Underline;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Current size in cells.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // What the device can show: colour unless NO_COLOR asks otherwise.
  virtual ScreenKind screenKind() const = 0;

  // Blocks (in poll) for at most timeoutMs (-1: no limit) until input arrives, and appends
  // the decoded events to out. Returns true when the size changed since the last call (the
  // caller then asks width() and height() again). Never spins.
  virtual bool waitInput(int timeoutMs, std::vector<InputEvent>& out) = 0;

  // Shows the buffer: only cells that changed since the last present are sent, in one write.
  virtual void present(const ScreenBuffer& screen, const CursorState& cursor) = 0;
  // Forgets what the device shows, so the next present sends every cell.
  virtual void invalidate() = 0;

  // Asks the device for another number of rows (25 or 50); the new size, if the device
  // agrees, is reported later by waitInput. False when the request cannot even be made.
  virtual bool requestRows(int rows) = 0;
  // Whether the device may show 43/50 rows at all (asked once, at start-up).
  virtual bool canChangeRows() const { return true; }

  // Places UTF-8 text on the device's own clipboard (a terminal's, through OSC 52); devices
  // without one ignore it.
  virtual void setClipboard(std::string_view utf8) { (void)utf8; }

  // The descriptor whose hang-up means the device is gone (watched while the command
  // processor runs), or -1.
  virtual int hangUpFd() const { return -1; }

  // Gives the device back to the shell (leaves raw mode and the alternate screen) and
  // takes it again.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace xot
