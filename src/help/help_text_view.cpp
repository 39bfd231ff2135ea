/*
 * Shows one HelpTopic in a scrolling view. The topic is laid out again for the view's width at
 * construction, on resize and on every draw, and the vertical scroll limit follows its line count.
 * Drawing walks the cross-references alongside the screen lines to colour them. selectedRef (from
 * 1) marks the highlighted reference and moves with Tab, Shift-Tab or a click. Following a
 * reference swaps topic_ for the target's topic from the same reader.
 */
#include "help/help_text_view.h"

#include <algorithm>

#include "framework/controls/scroll_bar.h"
#include "framework/core/group.h"
#include "system/keys.h"

namespace xot {

namespace {

constexpr uint8_t kNormalColor = 1;
constexpr uint8_t kRefColor = 2;
constexpr uint8_t kSelectedColor = 3;

}  // namespace

HelpTextView::HelpTextView(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
                           std::unique_ptr<HelpFileReader> aReader, uint16_t context)
    : Scroller(bounds, aHScrollBar, aVScrollBar), reader_(std::move(aReader)) {
  options |= kOfSelectable;
  growMode = kGfGrowHiX | kGfGrowHiY;
  // The wrap width is set before setLimit because lineCount lays the topic out for that width.
  topic_ = reader_ ? reader_->topicFor(context) : HelpFileReader::noHelpTopic();
  topic_->setWrapWidth(size.x);
  setLimit(kTextWidthLimit, topic_->lineCount());
  selectedRef = 1;
}

HelpTextView::~HelpTextView() {
  reader_.reset();  // closes the help file
  topic_.reset();
}

void HelpTextView::changeBounds(const Rect& bounds) {
  Scroller::changeBounds(bounds);
  // A new width changes the layout, so the vertical limit is refreshed from the new line count;
  // the horizontal limit stays as it was.
  topic_->setWrapWidth(size.x);
  setLimit(limit.x, topic_->lineCount());
}

Palette HelpTextView::getPalette() const {
  return Palette("\x06\x07\x08", 3);
}

void HelpTextView::draw() {
  const int width = std::min(size.x, DrawBuffer::kMaxWidth);
  if (width <= 0) return;
  const uint8_t normal = mapColor(kNormalColor);
  const uint8_t ref = mapColor(kRefColor);
  const uint8_t selected = mapColor(kSelectedColor);
  // Applied on each draw, but it only forces a new layout when the width differs.
  topic_->setWrapWidth(size.x);

  // The first reference that can be on screen; those above are skipped.
  const int refCount = topic_->crossRefCount();
  int r = 0;
  HelpRefPlace place;
  if (refCount > 0) {
    // Leaves r at the first reference below the top screen line (or at the last one), with place
    // holding its position. The drawing loop then advances r line by line, which relies on the
    // references being in text order.
    do {
      ++r;
      place = topic_->crossRefAt(r);
    } while (r < refCount && place.line <= delta.y);
  }

  DrawBuffer b(width);
  for (int y = 1; y <= size.y; ++y) {
    const int lineNo = delta.y + y;
    b.moveChar(0, ' ', normal, width);
    const std::string line = topic_->lineAt(lineNo);
    if (delta.x < static_cast<int>(line.size())) {
      b.moveStr(0, std::string_view(line).substr(delta.x, width), normal);
    }
    // A reference scrolled partly off the left edge is cut: column 5 and length 10 with delta.x 8
    // give x 0 and len 7, so cells 0 to 6 are coloured.
    while (place.line == lineNo && place.line != 0) {
      int x = place.column - delta.x;
      int len = place.length;
      if (place.column < delta.x) {
        len -= delta.x - place.column;
        x = 0;
      }
      const uint8_t attr = r == selectedRef ? selected : ref;
      for (int i = std::max(x, 0); i < x + len && i < width; ++i) b.putAttribute(i, attr);
      ++r;
      place = r <= refCount ? topic_->crossRefAt(r) : HelpRefPlace{};
    }
    writeLine(0, y - 1, size.x, 1, b);
  }
}

int HelpTextView::refAtPoint(Point p) const {
  for (int i = 1; i <= topic_->crossRefCount(); ++i) {
    const HelpRefPlace place = topic_->crossRefAt(i);
    // p is in text coordinates with a 0-based row, hence the +1 to compare with the 1-based line;
    // the first matching reference wins.
    if (place.line == p.y + 1 && place.column <= p.x && p.x < place.column + place.length) {
      return i;
    }
  }
  return 0;
}

void HelpTextView::handleEvent(Event& event) {
  // The scroller sees the event first; keys not listed below return without clearing the event, so
  // it passes on.
  Scroller::handleEvent(event);
  const int refCount = topic_->crossRefCount();
  switch (event.what) {
    case kEvKeyDown:
      switch (event.keyDown.keyCode) {
        case kKeyTab:
          if (refCount > 0) {
            selectedRef = selectedRef + 1 > refCount ? 1 : selectedRef + 1;
            makeSelectionVisible();
          }
          break;
        case kKeyShiftTab:
          if (refCount > 0) {
            selectedRef = selectedRef - 1 < 1 ? refCount : selectedRef - 1;
            makeSelectionVisible();
          }
          break;
        case kKeyEnter:
          if (selectedRef <= refCount) {
            // Showing the topic replaces it; nothing of the old one may be used after.
            showTopic(topic_->crossRefAt(selectedRef).target);
          }
          break;
        case kKeyEsc: {
          // Esc only queues a close command; the kEvCommand case below ends a modal owner when
          // that command arrives.
          Event close;
          close.what = kEvCommand;
          close.message.command = kCmClose;
          putEvent(close);
          break;
        }
        default:
          return;
      }
      drawView();
      clearEvent(event);
      break;
    case kEvMouseDown: {
      const Point p = makeLocal(event.mouse.where) + delta;
      const int hit = refAtPoint(p);
      if (hit == 0) return;
      selectedRef = hit;
      drawView();
      if (event.mouse.eventFlags & kMeDoubleClick) showTopic(topic_->crossRefAt(hit).target);
      clearEvent(event);
      break;
    }
    case kEvCommand:
      if (event.message.command == kCmClose && owner() != nullptr && owner()->getState(kSfModal)) {
        owner()->endModal(kCmClose);
        clearEvent(event);
      }
      break;
  }
}

void HelpTextView::makeSelectionVisible() {
  const HelpRefPlace place = topic_->crossRefAt(selectedRef);
  int x = delta.x;
  int y = delta.y;
  // Scrolls just enough: a reference at column 70 with length 10, in a 60-wide view with delta.x
  // 0, gives x 21.
  if (place.column < x) {
    x = place.column;
  } else if (place.column + place.length > x + size.x) {
    x = place.column + place.length - size.x + 1;
  }
  if (place.line <= y) y = place.line - 1;
  if (place.line > y + size.y) y = place.line - size.y;
  if (x != delta.x || y != delta.y) scrollTo(x, y);
}

void HelpTextView::showTopic(uint16_t context) {
  // The old topic is freed first, so nothing taken from it may be used afterwards; the new topic
  // starts at the top with its first reference selected.
  topic_.reset();
  topic_ = reader_ ? reader_->topicFor(context) : HelpFileReader::noHelpTopic();
  topic_->setWrapWidth(size.x);
  scrollTo(0, 0);
  setLimit(limit.x, topic_->lineCount());
  selectedRef = 1;
  drawView();
}

}  // namespace xot
