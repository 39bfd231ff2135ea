#pragma once
// MemoEditor: an editor with a fixed buffer, used as a control in dialogs; its text comes
// and goes through a MemoData record.

#include <cstdint>

#include "editor/text_editor.h"

namespace xot {

// The data record: the text's length, then bufferSize bytes of which the first textSize
// are the text (the rest zero). Allocate MemoEditor::dataSize() bytes for it.
struct MemoData {
  uint16_t textSize;
  uint8_t textBytes[1];
};

class MemoEditor : public TextEditor {
 public:
  MemoEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
             PositionIndicator* aIndicator, uint16_t aBufferSize);
  explicit MemoEditor(StreamTag tag) : TextEditor(tag) {}

  size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;
  Palette getPalette() const override;
  // Tab is left to the dialog, which moves the focus with it.
  void handleEvent(Event& event) override;

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;
};

}  // namespace xot
