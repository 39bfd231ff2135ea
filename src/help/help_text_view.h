#pragma once
// HelpTextView: the scrolling view of a help window. Shows one topic laid out for its
// width, highlights the cross-references, selects them with Tab, Shift-Tab or the mouse
// and follows the selected one with Enter or a double click.

#include <cstdint>
#include <memory>

#include "framework/controls/scroller.h"
#include "help/help_file.h"
#include "help/help_topic.h"

namespace xot {

class HelpTextView : public Scroller {
 public:
  // Takes ownership of the reader and shows the topic of context.
  HelpTextView(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
               std::unique_ptr<HelpFileReader> aReader, uint16_t context);
  ~HelpTextView() override;

  void changeBounds(const Rect& bounds) override;
  void draw() override;
  Palette getPalette() const override;  // normal text, reference, selected -> owner 6, 7, 8
  void handleEvent(Event& event) override;

  void makeSelectionVisible();
  void showTopic(uint16_t context);

  const HelpTopic& topic() const { return *topic_; }
  int selectedRef = 1;

  // The width the text is laid out for: 78 columns at most are scrolled to.
  static constexpr int kTextWidthLimit = 78;

 private:
  int refAtPoint(Point p) const;  // 0: none

  std::unique_ptr<HelpFileReader> reader_;
  std::unique_ptr<HelpTopic> topic_;
};

}  // namespace xot
