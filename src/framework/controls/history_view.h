#pragma once
// The history of an input line: HistoryButton, the small arrow right of the line, opens a
// HistoryWindow listing the strings of its history list; the one chosen replaces the line's
// text. The line's text is recorded when its dialog closes with anything but cancel.

#include <cstdint>
#include <string>

#include "framework/controls/list_viewer.h"
#include "framework/core/window.h"

namespace xot {

class InputLine;

class HistoryViewer : public ListViewer {
 public:
  HistoryViewer(const Rect& bounds, ScrollBar* vScrollBar, uint8_t historyId);

  Palette getPalette() const override;
  std::string getText(int item, int maxLen) const override;
  void handleEvent(Event& event) override;

 private:
  uint8_t historyId_;
};

class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, uint8_t historyId);

  Palette getPalette() const override;
  void handleEvent(Event& event) override;
  // The focused string of the list (what the user chose when execute returned kCmOk).
  std::string selection() const;

  HistoryViewer* viewer = nullptr;
};

class HistoryButton : public View {
 public:
  HistoryButton(const Rect& bounds, InputLine* link, uint8_t historyId);

  void draw() override;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

  // Runs the history window over the input line; returns its end command.
  uint16_t openList();

  InputLine* link() const { return link_; }
  uint8_t historyId() const { return historyId_; }

 private:
  InputLine* link_;
  uint8_t historyId_;
};

}  // namespace xot
