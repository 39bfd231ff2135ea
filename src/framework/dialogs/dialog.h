#pragma once
// Dialog: a movable window of controls with the dialog colours, usually run modally. Esc
// and the close box cancel, Enter presses the default button, and OK, Cancel, Yes and No
// end the modal run with their command.

#include <string_view>

#include "framework/core/window.h"

namespace xot {

// Dialog palette kinds: which 32 application entries a dialog's colours use.
constexpr int16_t kDpBlueDialog = 0;  // entries 64-95
constexpr int16_t kDpCyanDialog = 1;  // entries 96-127
constexpr int16_t kDpGrayDialog = 2;  // entries 32-63

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string_view title);
  explicit Dialog(StreamTag);

  Palette getPalette() const override;
  void handleEvent(Event& event) override;
  bool valid(uint16_t command) override;
  uint16_t execute() override;  // placed on the screen first (placement())
  // A dialog keeps its size (its controls have fixed places): locate never shrinks it.
  void sizeLimits(Point& min, Point& max) override;
  // When the owner changes size: centred again (a centred dialog) or moved in, never
  // shrunk; see placement().
  void calcBounds(Rect& bounds, Point delta) override;

  // Where the dialog goes in an owner of the given size: inside it when it fits (centred
  // when it asks to be). A dialog larger than the owner still covers it and is placed so
  // that the focused control and the default button are visible, the focused control
  // first; Up, Down, PgUp, PgDn and the wheel that no control takes scroll it.
  Point placement(Point room) const;

  // Ends the modal run with command; every command but cancel first lets the input lines
  // record their text in their history lists.
  void finish(uint16_t command);

 private:
  // Moves to placement() when the owner is too small for us and the focus moved.
  void followFocus(bool always);
  bool scrollBy(Point delta);
  View* focusShown_ = nullptr;
};

}  // namespace xot
