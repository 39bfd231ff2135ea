#pragma once
// Label: a caption with a hot letter for another control of the dialog (its link). A click
// or the hot letter focuses the link; the label is highlighted while the link has focus.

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

// Whether the focused control of group is an input line, so plain letters belong to it.
bool focusInInputLine(const Group* group);

}  // namespace xot
