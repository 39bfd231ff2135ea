#pragma once
// A backend with no terminal: tests queue input and read back what was presented.

#include <deque>
#include <string>
#include <vector>

#include "system/backend.h"

namespace xot {

// Fixed size (settable), a queue of input events and a copy of the last presented screen.
// waitInput never blocks: with an empty queue it returns at once with nothing, whatever the
// timeout, so a test that runs out of input cannot hang.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int width = 80, int height = 25);

  int width() const override { return width_; }
  int height() const override { return height_; }
  ScreenKind screenKind() const override { return screenKind_; }
  bool waitInput(int timeoutMs, std::vector<InputEvent>& out) override;
  void present(const ScreenBuffer& screen, const CursorState& cursor) override;
  void invalidate() override { ++invalidations_; }
  // Changes the height at once, unless setRowsSupported(false) was called.
  bool requestRows(int rows) override;
  void setClipboard(std::string_view utf8) override { clipboard_ = std::string(utf8); }
  // The text last placed on the clipboard.
  const std::string& clipboard() const { return clipboard_; }
  void suspend() override { suspended_ = true; }
  void resume() override { suspended_ = false; }

  // The test's side.
  void setScreenKind(ScreenKind kind) { screenKind_ = kind; }
  void setRowsSupported(bool supported) { rowsSupported_ = supported; }
  // A new size, reported by the next waitInput.
  void resize(int width, int height);
  void push(InputEvent event) { queue_.push_back(std::move(event)); }
  void pushKey(uint16_t keyCode, uint8_t shiftState = 0);
  void pushMouse(MouseAction action, int x, int y, uint8_t buttons, uint8_t shiftState = 0);
  void pushPaste(std::string text);
  bool hasInput() const { return !queue_.empty(); }

  const ScreenBuffer& screen() const { return screen_; }
  const CursorState& cursor() const { return cursor_; }
  int presentCount() const { return presents_; }
  int invalidateCount() const { return invalidations_; }
  bool suspended() const { return suspended_; }

  // Row y of the last presented screen as UTF-8 text, each cell as the terminal shows it.
  std::string rowText(int y) const;
  // Row y as code page 437 bytes ('?' for a character code page 437 lacks).
  std::string rowBytes(int y) const;
  // Row y's attributes, two hex digits per cell ("1F1F70").
  std::string rowAttributes(int y) const;
  // All rows as text, one line each.
  std::string dump() const;

 private:
  int width_;
  int height_;
  ScreenKind screenKind_ = ScreenKind::Color;
  bool rowsSupported_ = true;
  bool resized_ = false;
  bool suspended_ = false;
  int presents_ = 0;
  int invalidations_ = 0;
  std::deque<InputEvent> queue_;
  ScreenBuffer screen_;
  CursorState cursor_;
  std::string clipboard_;
};

}  // namespace xot
