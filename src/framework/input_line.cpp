/*
 * Edits a single line of text of at most 255 bytes, drawn in one row between two arrow cells. The
 * text, cursor, selection and first visible position are kept together. Each edit or move changes
 * curPos_ and the selection, makeVisible then scrolls so the cursor shows, and draw paints from
 * firstPos_. Keys, mouse presses and drags, and pasted text are handled only while the line is
 * selected. setText, or selecting the view, selects the whole text, so the first key typed
 * replaces it.
 */
#include "framework/input_line.h"

#include <algorithm>
#include <cstring>

#include "framework/dialog_palette.h"
#include "framework/group.h"
#include "system/input.h"
#include "system/keys.h"

namespace xot {

namespace {
constexpr uint8_t kPassive = 1, kActive = 2, kSelected = 3, kArrows = 4;
constexpr uint8_t kLeftArrow = 0x11, kRightArrow = 0x10;
constexpr uint16_t kKeyCtrlY = 0x1519;
}  // namespace

InputLine::InputLine(const Rect& bounds, int maxLen)
    : View(bounds), maxLen_(std::clamp(maxLen, 0, 255)) {
  state |= kSfCursorVis;
  options |= kOfSelectable | kOfFirstClick;
  eventMask |= kEvPaste;
}

Palette InputLine::getPalette() const {
  using namespace dialog_color;
  // Passive and active both use the normal input colour; focus shows only through the selection
  // colour.
  static constexpr char kPalette[] = {kInputNormal, kInputNormal, kInputSelected, kInputArrows};
  return Palette(kPalette, 4);
}

void InputLine::getData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  // The record is zero-filled to dataSize, then filled with a length byte followed by the bytes.
  std::memset(p, 0, dataSize());
  p[0] = static_cast<uint8_t>(data_.size());
  std::memcpy(p + 1, data_.data(), data_.size());
}

void InputLine::setData(const void* rec) {
  const auto* p = static_cast<const uint8_t*>(rec);
  size_t len = std::min<size_t>(p[0], static_cast<size_t>(maxLen_));
  setText(std::string(reinterpret_cast<const char*>(p + 1), len));
}

void InputLine::setText(const std::string& text) {
  // Longer text is cut to maxLen_ bytes, and all of it is selected.
  data_ = text.substr(0, static_cast<size_t>(maxLen_));
  firstPos_ = 0;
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

void InputLine::makeVisible() {
  // The text area is size.x - 2 cells, between the two arrow cells.
  int width = std::max(1, size.x - 2);
  if (curPos_ < firstPos_) firstPos_ = curPos_;
  // E.g. with 26 cells, curPos_ 30 and firstPos_ 0, firstPos_ becomes 5 so the cursor sits in the
  // last cell.
  if (curPos_ - firstPos_ >= width) firstPos_ = curPos_ - width + 1;
  // The upper bound leaves one cell after the last character for the cursor; 30 bytes in 26 cells
  // allow firstPos_ up to 5.
  firstPos_ = std::clamp(firstPos_, 0, std::max(0, static_cast<int>(data_.size()) - width + 1));
  if (firstPos_ > curPos_) firstPos_ = curPos_;
}

void InputLine::draw() {
  uint8_t color = getColor(getState(kSfFocused) ? kActive : kPassive) & 0xFF;
  uint8_t selColor = getColor(kSelected) & 0xFF;
  uint8_t arrows = getColor(kArrows) & 0xFF;
  DrawBuffer b;
  b.moveChar(0, ' ', color, size.x);
  int width = size.x - 2;
  int len = static_cast<int>(data_.size());
  // Characters start at cell 1, and the selection is coloured only while the line has focus.
  for (int i = 0; i < width && firstPos_ + i < len; ++i) {
    int pos = firstPos_ + i;
    b.putChar(1 + i, static_cast<uint8_t>(data_[pos]));
    if (getState(kSfFocused) && pos >= selStart_ && pos < selEnd_) b.putAttribute(1 + i, selColor);
  }
  if (firstPos_ > 0) {
    b.putChar(0, kLeftArrow);
    b.putAttribute(0, arrows);
  }
  // A right arrow means text is hidden past the last cell.
  if (len - firstPos_ > width) {
    b.putChar(size.x - 1, kRightArrow);
    b.putAttribute(size.x - 1, arrows);
  }
  writeLine(0, 0, size.x, 1, b);
  setCursor(curPos_ - firstPos_ + 1, 0);
}

void InputLine::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  // Selecting the line, or activating it while it is selected, selects or clears all of the text.
  if (aState == kSfSelected || (aState == kSfActive && getState(kSfSelected))) selectAll(enable);
  if (aState & kSfFocused) drawView();
}

void InputLine::deleteSelection() {
  if (selStart_ < selEnd_) {
    data_.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selEnd_ - selStart_));
    curPos_ = selStart_;
  }
  // Always ends with an empty selection at the cursor.
  selStart_ = selEnd_ = curPos_;
}

void InputLine::insertText(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) < ' ') continue;  // no control characters in a field
    // Overwrite mode replaces the character under the cursor. At the end, and in insert mode,
    // characters are added only while the text is shorter than maxLen_; the rest are dropped.
    if (overwrite() && curPos_ < static_cast<int>(data_.size())) {
      data_[static_cast<size_t>(curPos_)] = c;
      ++curPos_;
    } else if (static_cast<int>(data_.size()) < maxLen_) {
      data_.insert(static_cast<size_t>(curPos_), 1, c);
      ++curPos_;
    }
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
  // Without Shift the anchor is the cursor, so a movement drops the selection. With Shift and a
  // selection 2..5 with the cursor at 5, Left gives cursor 4 and selection 2..4.
  if (!extend) anchor = curPos_;
  switch (key.keyCode) {
    case kKeyLeft:
      if (curPos_ > 0) --curPos_;
      adjustSelection(anchor, extend);
      return true;
    case kKeyRight:
      if (curPos_ < len) ++curPos_;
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
      // With no selection, Backspace selects the byte before the cursor so deleteSelection removes
      // it; Del below does the same with the byte at the cursor.
      if (selStart_ == selEnd_ && curPos_ > 0) selStart_ = curPos_ - 1, selEnd_ = curPos_;
      deleteSelection();
      return true;
    case kKeyDel:
      if (selStart_ == selEnd_ && curPos_ < len) selStart_ = curPos_, selEnd_ = curPos_ + 1;
      deleteSelection();
      return true;
    case kKeyIns:
      setState(kSfCursorIns, !overwrite());
      return true;
    // Clears the whole line.
    case kKeyCtrlY:
      data_.clear();
      curPos_ = selStart_ = selEnd_ = 0;
      return true;
    default:
      break;
  }
  uint8_t ch = key.charCode();
  // Control characters and DEL are returned unhandled, so the event passes on.
  if (ch < ' ' || ch == 0x7F) return false;
  deleteSelection();  // the first key typed replaces a selection
  insertText(std::string_view(reinterpret_cast<const char*>(&ch), 1));
  return true;
}

int InputLine::mousePos(const Event& event) const {
  int x = makeLocal(event.mouse.where).x;
  // Cell 1 maps to firstPos_; the clamp to 0..length puts clicks beyond the text just after its
  // end.
  return std::clamp(firstPos_ + x - 1, 0, static_cast<int>(data_.size()));
}

void InputLine::handleEvent(Event& event) {
  View::handleEvent(event);
  if (!getState(kSfSelected)) return;
  switch (event.what) {
    case kEvMouseDown: {
      Point local = makeLocal(event.mouse.where);
      // Clicks on the arrow cells scroll by one position.
      if (local.x == 0 && firstPos_ > 0) {
        --firstPos_;
      } else if (local.x == size.x - 1 && static_cast<int>(data_.size()) - firstPos_ > size.x - 2) {
        ++firstPos_;
      } else if (event.mouse.eventFlags & kMeDoubleClick) {
        selectAll(true);
      } else {
        // The press position anchors a drag; every tracked move extends the selection from it and
        // redraws.
        int anchor = mousePos(event);
        curPos_ = anchor;
        Event e = event;
        while (mouseEvent(e, kEvMouseMove | kEvMouseAuto)) {
          curPos_ = mousePos(e);
          adjustSelection(anchor, true);
          makeVisible();
          drawView();
        }
        curPos_ = mousePos(e);
        // A click without movement leaves an empty selection at the click.
        adjustSelection(anchor, curPos_ != anchor);
      }
      makeVisible();
      drawView();
      clearEvent(event);
      return;
    }
    case kEvKeyDown:
      // Keys that are not handled are left uncleared for other views.
      if (handleKey(event.keyDown)) {
        makeVisible();
        drawView();
        clearEvent(event);
      }
      return;
    case kEvPaste:
      // Pasted text replaces the selection; control characters are dropped, and bytes beyond
      // maxLen_ are lost.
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
