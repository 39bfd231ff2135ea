#pragma once
// StaticText: fixed text in a dialog, word-wrapped to the view's width. A line that starts
// with character 3 is centred; CR (13) breaks a line.

#include <string>
#include <vector>

#include "framework/core/view.h"

namespace xot {

constexpr char kCenterMark = 3;

// The rows that text occupies in a view width columns wide, centred rows already padded.
std::vector<std::string> layoutStaticText(const std::string& text, int width);

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);

  void draw() override;
  Palette getPalette() const override;

  virtual std::string getText() const { return text_; }
  void setText(std::string text);

 protected:
  std::string text_;
};

}  // namespace xot
