#include "editor/memo_editor.h"

#include <algorithm>
#include <cstring>

#include "system/keys.h"

namespace xot {

namespace {

// Where MemoData's text starts: after the 16-bit length.
constexpr size_t kMemoTextOffset = 2;

}  // namespace

MemoEditor::MemoEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
                       PositionIndicator* aIndicator, uint16_t aBufferSize)
    : TextEditor(bounds, aHScrollBar, aVScrollBar, aIndicator, aBufferSize) {}

size_t MemoEditor::dataSize() {
  return size_t{bufferSize} + kMemoTextOffset;
}

void MemoEditor::getData(void* rec) {
  auto* out = static_cast<uint8_t*>(rec);
  const uint16_t n = textLength;
  std::memcpy(out, &n, sizeof n);
  uint8_t* text = out + kMemoTextOffset;
  if (textBuffer) {
    std::memcpy(text, textBuffer, cursorOffset);
    std::memcpy(text + cursorOffset, textBuffer + cursorOffset + gapLength,
                textLength - cursorOffset);
  }
  std::memset(text + textLength, 0, bufferSize - textLength);
}

void MemoEditor::setData(const void* rec) {
  const auto* in = static_cast<const uint8_t*>(rec);
  uint16_t n = 0;
  std::memcpy(&n, in, sizeof n);
  // A record is never longer than the buffer it came from; a foreign one is cut to fit.
  n = std::min(n, bufferSize);
  if (textBuffer) std::memcpy(textBuffer + bufferSize - n, in + kMemoTextOffset, n);
  resetText(textBuffer ? n : 0);
}

Palette MemoEditor::getPalette() const {
  return "\x1A\x1B";
}

void MemoEditor::handleEvent(Event& event) {
  if (event.what == kEvKeyDown && event.keyDown.keyCode == kKeyTab) return;
  TextEditor::handleEvent(event);
}

}  // namespace xot
