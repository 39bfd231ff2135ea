/*
 * Edits a UTF-8 string held in data_, limited to maxLen_ bytes. curPos_, selStart_, selEnd_ and
 * firstPos_ are byte offsets at character boundaries, and firstPos_ is the first byte shown in the
 * field between the two arrow columns. Key, mouse and paste handling change the text and the
 * offsets, then call makeVisible to scroll firstPos_ so the cursor's cell shows, and then
 * drawView. Widths are measured in screen cells with textWidth and moveUtf8, so wide and
 * zero-width characters line up. The data record is a length byte followed by maxLen_ bytes.
 */
#include "framework/controls/input_line.h"

#include <algorithm>
#include <cstring>

#include "framework/core/group.h"
#include "framework/dialogs/dialog_palette.h"
#include "system/cp437.h"
#include "system/input.h"
#include "system/keys.h"
#include "system/unicode.h"

namespace xot {

namespace {
// Palette entries: the field while unfocused and focused, the selection, and the scroll arrows.
constexpr uint8_t kPassive = 1, kActive = 2, kSelected = 3, kArrows = 4;
constexpr uint16_t kKeyCtrlY = 0x1519;
}  // namespace

InputLine::InputLine(const Rect& bounds, int maxLen)
    : View(bounds), maxLen_(std::clamp(maxLen, 0, 255)) {
  state |= kSfCursorVis;
  options |= kOfSelectable | kOfFirstClick;
  // The field also receives paste events, handled as inserted text.
  eventMask |= kEvPaste;
}

Palette InputLine::getPalette() const {
  using namespace dialog_color;
  static constexpr char kPalette[] = {kInputNormal, kInputNormal, kInputSelected, kInputArrows};
  return Palette(kPalette, 4);
}

void InputLine::getData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  // The whole record is zeroed first so the bytes after the text are always zero.
  std::memset(p, 0, dataSize());
  p[0] = static_cast<uint8_t>(data_.size());
  std::memcpy(p + 1, data_.data(), data_.size());
}

void InputLine::setData(const void* rec) {
  const auto* p = static_cast<const uint8_t*>(rec);
  // The stored length byte is trusted only up to maxLen_.
  size_t len = std::min<size_t>(p[0], static_cast<size_t>(maxLen_));
  setText(std::string(reinterpret_cast<const char*>(p + 1), len));
}

void InputLine::setText(const std::string& text) {
  size_t cut = std::min(text.size(), static_cast<size_t>(maxLen_));
  // Never keep part of a character.
  if (cut < text.size()) {
    size_t start = cut;
    while (start > 0 && (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    const TextChar c = decodeAt(text, start);
    // In that example é is 2 bytes long and 1 + 2 > 2, so cut becomes 1 and only "a" is kept; an
    // invalid sequence leaves the cut where it was.
    if (start < cut && c.valid && start + c.length > cut) cut = start;
  }
  data_ = text.substr(0, cut);
  firstPos_ = 0;
  // selectAll also puts the cursor at the end and scrolls back to the start.
  selectAll(true);
}

void InputLine::selectAll(bool enable) {
  selStart_ = 0;
  selEnd_ = enable ? static_cast<int>(data_.size()) : 0;
  curPos_ = selEnd_;
  firstPos_ = 0;
  makeVisible();
  drawView();
}

int InputLine::cells(int from, int to) const {
  return textWidth(
      std::string_view(data_).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

int InputLine::nextPos(int pos) const {
  return static_cast<int>(nextCharEnd(data_, static_cast<size_t>(pos)));
}

int InputLine::prevPos(int pos) const {
  return static_cast<int>(prevCharStart(data_, static_cast<size_t>(pos)));
}

void InputLine::makeVisible() {
  // Two cells are kept for the arrow columns; the width is at least 1.
  const int width = std::max(1, size.x - 2);
  const int len = static_cast<int>(data_.size());
  if (curPos_ < firstPos_) firstPos_ = curPos_;
  // The cursor's cell must lie inside the field...
  while (firstPos_ < curPos_ && cells(firstPos_, curPos_) >= width) firstPos_ = nextPos(firstPos_);
  // ...and no room is left after the text's end while text is hidden before it.
  while (firstPos_ > 0 && cells(prevPos(firstPos_), len) < width) firstPos_ = prevPos(firstPos_);
}

void InputLine::draw() {
  uint8_t color = getColor(getState(kSfFocused) ? kActive : kPassive) & 0xFF;
  uint8_t selColor = getColor(kSelected) & 0xFF;
  uint8_t arrows = getColor(kArrows) & 0xFF;
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', color, size.x);
  const int width = size.x - 2;
  const int len = static_cast<int>(data_.size());
  int x = 1;
  // Characters are drawn one at a time until the field is full; moveUtf8 returns the cells it
  // wrote, limited to the space left.
  for (int pos = firstPos_; pos < len && x < 1 + width;) {
    const int after = nextPos(pos);
    const int w = b.moveUtf8(
        x,
        std::string_view(data_).substr(static_cast<size_t>(pos), static_cast<size_t>(after - pos)),
        0, 1 + width - x);
    // The selection is shown only while the field has the focus.
    if (getState(kSfFocused) && pos >= selStart_ && pos < selEnd_) {
      for (int i = x; i < x + w; ++i) b.putAttribute(i, selColor);
    }
    x += w;
    pos = after;
  }
  if (firstPos_ > 0) {
    b.putChar(0, kTriangleLeft);
    b.putAttribute(0, arrows);
  }
  // The right arrow shows when the text from firstPos_ onward is wider than the field.
  if (cells(firstPos_, len) > width) {
    b.putChar(size.x - 1, kTriangleRight);
    b.putAttribute(size.x - 1, arrows);
  }
  writeLine(0, 0, size.x, 1, b);
  // The cursor cell is offset by one for the left arrow column.
  setCursor(cells(firstPos_, curPos_) + 1, 0);
}

void InputLine::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  // Selecting the field, or activating it while it is selected, selects all of the text; the
  // opposite change clears the selection.
  if (aState == kSfSelected || (aState == kSfActive && getState(kSfSelected))) selectAll(enable);
  if (aState & kSfFocused) drawView();
}

void InputLine::deleteSelection() {
  if (selStart_ < selEnd_) {
    data_.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selEnd_ - selStart_));
    curPos_ = selStart_;
  }
  // Without a selection only the cursor stays put; either way the selection collapses onto the
  // cursor.
  selStart_ = selEnd_ = curPos_;
}

void InputLine::insertText(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const TextChar c = decodeAt(s, i);
    const std::string_view bytes = s.substr(i, c.length);
    i += c.length;
    // No control characters in a field, and never part of a character.
    if (c.codePoint < 0x20 || (c.codePoint >= 0x7F && c.codePoint < 0xA0)) continue;
    const auto at = static_cast<size_t>(curPos_);
    size_t replaced = 0;
    // Overwrite replaces the next character, unless the typed one has zero width, such as a
    // combining mark.
    if (overwrite() && curPos_ < static_cast<int>(data_.size()) && charWidth(c.codePoint) != 0)
      replaced = static_cast<size_t>(nextPos(curPos_) - curPos_);
    // A character that would push the text past maxLen_ is dropped whole; later characters are
    // still tried.
    if (data_.size() - replaced + bytes.size() > static_cast<size_t>(maxLen_)) continue;
    data_.replace(at, replaced, bytes);
    curPos_ += static_cast<int>(bytes.size());
  }
  selStart_ = selEnd_ = curPos_;
}

void InputLine::adjustSelection(int anchor, bool extend) {
  if (!extend) {
    selStart_ = selEnd_ = curPos_;
    return;
  }
  selStart_ = std::min(anchor, curPos_);
  selEnd_ = std::max(anchor, curPos_);
}

bool InputLine::handleKey(const KeyData& key) {
  int len = static_cast<int>(data_.size());
  bool extend = (key.shiftState & kShiftAny) != 0;
  // The end of the selection that stays put while Shift+movement extends it.
  int anchor = curPos_ == selEnd_ && selStart_ != selEnd_ ? selStart_
               : curPos_ == selStart_                     ? selEnd_
                                                          : curPos_;
  if (!extend) anchor = curPos_;
  switch (key.keyCode) {
    case kKeyLeft:
      curPos_ = prevPos(curPos_);
      adjustSelection(anchor, extend);
      return true;
    case kKeyRight:
      curPos_ = nextPos(curPos_);
      adjustSelection(anchor, extend);
      return true;
    case kKeyHome:
      curPos_ = 0;
      adjustSelection(anchor, extend);
      return true;
    case kKeyEnd:
      curPos_ = len;
      adjustSelection(anchor, extend);
      return true;
    case kKeyBack:
      // With no selection, Backspace selects the character before the cursor and deletes it.
      if (selStart_ == selEnd_ && curPos_ > 0) selStart_ = prevPos(curPos_), selEnd_ = curPos_;
      deleteSelection();
      return true;
    case kKeyDel:
      if (selStart_ == selEnd_ && curPos_ < len) selStart_ = curPos_, selEnd_ = nextPos(curPos_);
      deleteSelection();
      return true;
    case kKeyIns:
      // Ins flips the state that overwrite() reads.
      setState(kSfCursorIns, !overwrite());
      return true;
    case kKeyCtrlY:
      // Clears the whole line and resets every offset.
      data_.clear();
      curPos_ = selStart_ = selEnd_ = 0;
      return true;
    default:
      break;
  }
  const char32_t ch = key.character();
  // Keys that carry no character return false and leave the event for the owner.
  if (ch == 0) return false;
  deleteSelection();  // the first key typed replaces a selection
  std::string typed;
  appendUtf8(typed, ch);
  insertText(typed);
  return true;
}

int InputLine::mousePos(const Event& event) const {
  const int target = makeLocal(event.mouse.where).x - 1;
  // A point left of the text area gives the previous character start, so dragging left moves the
  // cursor before firstPos_.
  if (target < 0) return prevPos(firstPos_);
  const int len = static_cast<int>(data_.size());
  int pos = firstPos_;
  // Cells are summed character by character; for "ab" with target 1, the sum after "b" is 2 > 1,
  // so pos stays 1, before "b".
  for (int x = 0; pos < len;) {
    const int after = nextPos(pos);
    x += cells(pos, after);
    if (x > target) break;
    pos = after;
  }
  return pos;
}

void InputLine::handleEvent(Event& event) {
  View::handleEvent(event);
  // Events are handled only while the field is selected.
  if (!getState(kSfSelected)) return;
  switch (event.what) {
    case kEvMouseDown: {
      Point local = makeLocal(event.mouse.where);
      // A click on the left arrow column scrolls left while text is hidden.
      if (local.x == 0 && firstPos_ > 0) {
        --firstPos_;
      } else if (local.x == size.x - 1 && static_cast<int>(data_.size()) - firstPos_ > size.x - 2) {
        ++firstPos_;
      } else if (event.mouse.eventFlags & kMeDoubleClick) {
        selectAll(true);
      } else {
        int anchor = mousePos(event);
        curPos_ = anchor;
        Event e = event;
        // While the button is held, each move or auto-repeat extends the selection from the anchor
        // and redraws.
        while (mouseEvent(e, kEvMouseMove | kEvMouseAuto)) {
          curPos_ = mousePos(e);
          adjustSelection(anchor, true);
          makeVisible();
          drawView();
        }
        curPos_ = mousePos(e);
        // A release at the press position only places the cursor and leaves no selection.
        adjustSelection(anchor, curPos_ != anchor);
      }
      makeVisible();
      drawView();
      clearEvent(event);
      return;
    }
    case kEvKeyDown:
      // Unhandled keys are not cleared, so the owner still receives them.
      if (handleKey(event.keyDown)) {
        makeVisible();
        drawView();
        clearEvent(event);
      }
      return;
    case kEvPaste:
      // Pasted text replaces the selection and passes through the same filtering and length limit
      // as typed text.
      deleteSelection();
      insertText(event.text);
      makeVisible();
      drawView();
      clearEvent(event);
      return;
    default:
      return;
  }
}

}  // namespace xot
