#pragma once
// Dialog: a movable window of controls with the dialog colours, usually run modally. Esc
// and the close box cancel, Enter presses the default button, and OK, Cancel, Yes and No
// end the modal run with their command.

#include <string_view>

#include "framework/window.h"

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

  // Ends the modal run with command; every command but cancel first lets the input lines
  // record their text in their history lists.
  void finish(uint16_t command);
};

}  // namespace xot
