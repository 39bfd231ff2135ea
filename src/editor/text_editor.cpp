/*
 * The editing view: it joins the framework's View to TextModel, draws rows that the model builds,
 * and sends events through translateKeyEvent and executeCommand. Changes are marked in
 * pendingUpdate, and applyUpdate acts on those marks: it places the cursor, redraws the view or
 * the cursor's row, resets the scroll bars and the position indicator, refreshes command states,
 * then clears the marks. The scroll bars and the indicator are peers that the editor reads and
 * updates but does not own. Command enabling follows the active state, so only the active editor
 * leaves editing commands enabled.
 */
#include "editor/text_editor.h"

#include <algorithm>

#include "editor/editor_commands.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "system/input.h"

namespace xot {

TextEditor::TextEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
                       PositionIndicator* aIndicator, uint16_t aBufferSize)
    : TextEditor(bounds, aHScrollBar, aVScrollBar, aIndicator, aBufferSize, DeferBuffer{}) {
  // Descendants that use the DeferBuffer constructor skip this step and call initBuffer
  // themselves.
  initBuffer();
}

TextEditor::TextEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
                       PositionIndicator* aIndicator, uint16_t aBufferSize, DeferBuffer)
    : View(bounds), TextModel(aBufferSize) {
  growMode = kGfGrowHiX | kGfGrowHiY;
  options |= kOfSelectable;
  // Mouse moves and auto-repeat are not in the mask; the drag loop in handleEvent reads them
  // itself through mouseEvent.
  eventMask = kEvMouseDown | kEvKeyDown | kEvPaste | kEvCommand | kEvBroadcast;
  showCursor();
  horizontalBar = aHScrollBar;
  verticalBar = aVScrollBar;
  indicatorView = aIndicator;
  undoEnabled = true;
}

void TextEditor::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  // After a resize, the scroll position is kept within what the text fills: 100 lines in 30 rows
  // allow a scrollLine of at most 70, and a text shorter than the view gives 0.
  scrollColumn =
      static_cast<int16_t>(std::max(0, std::min<int>(scrollColumn, columnExtent() - size.x)));
  scrollLine = std::max(0, std::min<int32_t>(scrollLine, lineCount - size.y));
  requestUpdate(refreshView);
}

void TextEditor::draw() {
  // cachedLineStart is the start of line cachedLine, so draw moves it by the difference in lines
  // instead of rescanning from the top of the text.
  if (cachedLine != scrollLine) {
    cachedLineStart = moveByLines(cachedLineStart, scrollLine - cachedLine);
    cachedLine = scrollLine;
  }
  drawRows(0, size.y, cachedLineStart);
}

void TextEditor::drawRows(int row, int count, uint16_t start) {
  const uint16_t colours = getColor(0x0201);
  // Text is shown up to column 256, or up to the cursor beyond it, and in any case across
  // 256 columns from the first one shown; a wider view is blank beyond that.
  const int first = std::max<int>(scrollColumn, 0);
  const int limit = std::max(columnExtent(), first + std::min<int>(size.x, kColumnLimit));
  const int shown = std::clamp(limit - first, 0, std::max(size.x, 0));
  Cell cells[kColumnLimit];
  for (; count > 0; --count, ++row) {
    // cells holds kColumnLimit cells, so a wider row is built and written in pieces, each starting
    // at column first + x.
    for (int x = 0; x < shown; x += kColumnLimit) {
      const int n = std::min<int>(kColumnLimit, shown - x);
      buildRow(cells, start, n, colours, first + x);
      writeCells(x, row, cells, n);
    }
    // The columns beyond the shown text are filled with blanks.
    if (shown < size.x) writeChar(shown, row, ' ', 1, size.x - shown);
    start = nextLineStart(start);
  }
}

Palette TextEditor::getPalette() const {
  return "\x06\x07";
}

void TextEditor::handleEvent(Event& event) {
  View::handleEvent(event);
  // Read before translation, because translateKeyEvent rewrites event.what.
  const bool wasKey = event.what == kEvKeyDown;
  translateKeyEvent(event);
  if (wasKey && event.what == kEvNothing) {  // a prefix key
    clearEvent(event);
    return;
  }
  const bool centre = !cursorInView();
  const uint8_t shift = shiftState() | event.keyDown.shiftState | event.mouse.shiftState;
  // Shift on the keyboard or in the event, or a running block selection, makes moves extend the
  // selection.
  uint8_t mode = extendingSelection || (shift & kShiftAny) ? selExtend : 0;

  switch (event.what) {
    case kEvMouseDown: {
      // A double click selects whole lines.
      if (event.mouse.eventFlags & kMeDoubleClick) mode |= selByLines;
      // The first pass handles the press; later passes handle drags and auto-repeat from
      // mouseEvent. An auto-repeat event with the pointer outside the view scrolls one column or
      // line toward it. After the first pass, selExtend makes the drag extend from the point of
      // the press.
      do {
        const UpdateLock lock(*this);
        if (event.what == kEvMouseAuto) {
          const Point mouse = makeLocal(event.mouse.where);
          int column = scrollColumn;
          int line = scrollLine;
          if (mouse.x < 0) --column;
          if (mouse.x >= size.x) ++column;
          if (mouse.y < 0) --line;
          if (mouse.y >= size.y) ++line;
          scrollView(column, line);
        }
        moveCursor(mouseOffset(event.mouse.where), mode);
        mode |= selExtend;
      } while (mouseEvent(event, kEvMouseMove | kEvMouseAuto));
      clearEvent(event);
      break;
    }
    case kEvKeyDown: {
      // Tab and the DEL character (Ctrl-Backspace) are typed as well.
      const uint8_t code = event.keyDown.charCode();
      const char32_t ch = code == kTab || code == 0x7F ? code : event.keyDown.character();
      // Keys that produce no character are left uncleared, so the owner can still handle them.
      if (ch != 0) {
        typeCharacter(ch);
        clearEvent(event);
      }
      break;
    }
    case kEvPaste:
      pasteText(event.text);
      clearEvent(event);
      break;
    case kEvCommand:
      switch (event.message.command) {
        case kCmFind:
          askFind();
          break;
        case kCmReplace:
          askReplace();
          break;
        case kCmSearchAgain:
          runSearchReplace();
          break;
        default: {
          const UpdateLock lock(*this);
          // A command that executeCommand does not take is left uncleared for other views.
          if (!executeCommand(event.message.command, mode)) return;
          bringCursorIntoView(centre);
          break;
        }
      }
      clearEvent(event);
      break;
    case kEvBroadcast:
      if (event.message.command == kCmScrollBarChanged) {
        auto* bar = static_cast<ScrollBar*>(event.message.infoPtr);
        // Broadcasts from bars other than this editor's own are ignored.
        if (bar == nullptr || (bar != horizontalBar && bar != verticalBar)) break;
        if (bar == horizontalBar && bar->value != scrollColumn) {
          scrollColumn = static_cast<int16_t>(bar->value);
          requestUpdate(refreshView);
        } else if (bar == verticalBar && bar->value != scrollLine) {
          scrollLine = bar->value;
          requestUpdate(refreshView);
        }
        clearEvent(event);
      }
      break;
    default:
      break;
  }
}

void TextEditor::setState(uint16_t aState, bool enable) {
  View::setState(aState, enable);
  // Activation shows or hides the peers and refreshes the command states.
  if (aState & kSfActive) {
    View* peers[] = {horizontalBar, verticalBar, indicatorView};
    for (View* p : peers) {
      if (p) p->setState(kSfVisible, enable);
    }
    updateCommandStates();
  }
  if ((aState & kSfExposed) && enable && waitingToBeShown) {
    waitingToBeShown = false;
    unlockUpdates();
  }
}

// A closing editor gives up the editing commands it enabled: with no other editor to take
// over (the last window closed) they would otherwise stay enabled. The peers are not
// touched, since the owner may already have destroyed them.
void TextEditor::shutDown() {
  if (state & kSfActive) {
    state &= ~kSfActive;
    updateCommandStates();
  }
  View::shutDown();
}

bool TextEditor::valid(uint16_t command) {
  (void)command;
  // The command is ignored: any command is refused while no buffer was obtained.
  return bufferValid;
}

void TextEditor::applyUpdate() {
  if (pendingUpdate == 0) return;
  // The cursor is placed relative to the view's scroll position.
  setCursor(cursorColumn - scrollColumn, cursorLine - scrollLine);
  if (pendingUpdate & refreshView) {
    drawView();
  } else if ((pendingUpdate & refreshLine) && exposed()) {
    drawRows(cursorLine - scrollLine, 1, lineStartOf(cursorOffset));
  }
  if (horizontalBar) {
    // Scrolled beyond the extent (the cursor left the far columns), the bar keeps its place.
    horizontalBar->setParams(scrollColumn, 0, std::max<int>(columnExtent() - size.x, scrollColumn),
                             size.x / 2, 1);
  }
  // A page step of one row less than the view keeps one line in sight; the maximum is the last
  // scroll position that still fills the view.
  if (verticalBar) verticalBar->setParams(scrollLine, 0, lineCount - size.y, size.y - 1, 1);
  if (indicatorView) indicatorView->showPosition({cursorColumn, cursorLine}, textModified);
  if (state & kSfActive) updateCommandStates();
  pendingUpdate = 0;
}

void TextEditor::flipOverwrite() {
  TextModel::flipOverwrite();
  setState(kSfCursorIns, !getState(kSfCursorIns));
}

Point TextEditor::cursorScreenPosition() const {
  return makeGlobal({cursorColumn - scrollColumn, cursorLine - scrollLine});
}

void TextEditor::enableCommand(uint16_t command, bool enable) {
  // Enabling an inactive editor's command disables it instead.
  if (enable && (state & kSfActive)) {
    View::enableCommand(command);
  } else {
    View::disableCommand(command);
  }
}

void TextEditor::updateCommandStates() {
  // Undo is enabled while the undo record holds any deleted or inserted text.
  enableCommand(kCmUndo, undoDeletedCount != 0 || undoInsertedCount != 0);
  // The clipboard editor leaves Cut, Copy and Paste alone.
  if (!isClipboard()) {
    enableCommand(kCmCut, selectionExists());
    enableCommand(kCmCopy, selectionExists());
    // Paste needs a clipboard editor that has a selection.
    enableCommand(kCmPaste, clipboardEditor && clipboardEditor->selectionExists());
  }
  enableCommand(kCmClear, selectionExists());
  enableCommand(kCmFind, true);
  enableCommand(kCmReplace, true);
  enableCommand(kCmSearchAgain, true);
}

uint16_t TextEditor::mouseOffset(Point where) {
  const Point p = makeLocal(where);
  // The pointer is clamped into the view, so a drag outside it maps to the nearest edge cell. Its
  // row is then reached from cachedLineStart.
  const int column = std::clamp(p.x, 0, std::max(0, size.x - 1));
  const int row = std::clamp(p.y, 0, std::max(0, size.y - 1));
  return offsetAtColumn(moveByLines(cachedLineStart, row + scrollLine - cachedLine),
                        column + scrollColumn);
}

}  // namespace xot
