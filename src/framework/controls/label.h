#pragma once
// Label: a caption with a hot letter for another control of the dialog (its link). A click
// or the hot letter focuses the link; the label is highlighted while the link has focus.

#include <cstdint>
#include <string_view>

#include "framework/controls/static_text.h"

namespace xot {

class Label : public StaticText {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  void draw() override;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

  View* link() const { return link_; }
  bool light() const;

 private:
  void focusLink(Event& event);

  View* link_;
};

// Whether a key chooses a control (a button, a label, a cluster item) by the hot letter of
// text: Alt with the letter always; the letter alone while the control's owner offers the
// key to its controls after the focused one passed it on, unless the focus is in an input
// line, and, when focusedToo, while the control itself has the focus.
bool controlHotKey(const View& control, std::string_view text, uint16_t keyCode,
                   bool focusedToo = false);

}  // namespace xot
