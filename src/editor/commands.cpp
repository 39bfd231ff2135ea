// Cursor movement, scrolling and the editor's command list.

#include <algorithm>

#include "editor/text_model.h"

namespace xot {

// The cursor ends at p and the selection spans p to an anchor. With selExtend, the anchor is the
// selection end away from the cursor; otherwise it is p itself, which gives an empty selection.
// With selByLines, both ends are moved onto line starts by prevLineStart and nextLineStart.
void TextModel::moveCursor(uint16_t p, uint8_t mode) {
  uint16_t anchor = p;
  if (mode & selExtend) anchor = cursorOffset == selectionStart ? selectionEnd : selectionStart;
  // Moving backward leaves the cursor at the selection's start, moving forward at its end.
  if (p < anchor) {
    if (mode & selByLines) {
      p = prevLineStart(nextLineStart(p));
      anchor = nextLineStart(prevLineStart(anchor));
    }
    setSelection(p, anchor, true);
  } else {
    if (mode & selByLines) {
      p = nextLineStart(p);
      anchor = prevLineStart(nextLineStart(anchor));
    }
    setSelection(anchor, p, false);
  }
}

void TextModel::cancelSelection() {
  extendingSelection = false;
  setSelection(cursorOffset, cursorOffset, false);
}

void TextModel::startBlockSelection() {
  // cancelSelection clears extendingSelection, so the flag can only be set after it.
  cancelSelection();
  extendingSelection = true;
}

void TextModel::flipOverwrite() {
  overwriteMode = !overwriteMode;
}

void TextModel::scrollView(int column, int line) {
  // Each value is clamped to 0 through extent minus view size; when the text is smaller than the
  // view the upper bound goes negative and 0 wins, so with 10 lines in a 25-line view the line is
  // always 0.
  column = std::max(0, std::min(column, columnExtent() - viewWidth()));
  line = std::max(0, std::min(line, lineCount - viewHeight()));
  if (column != scrollColumn || line != scrollLine) {
    scrollColumn = static_cast<int16_t>(column);
    scrollLine = line;
    // Only a real change of position asks for a redraw.
    requestUpdate(refreshView);
  }
}

void TextModel::bringCursorIntoView(bool centre) {
  const int w = viewWidth();
  const int h = viewHeight();
  if (centre) {
    scrollView(cursorColumn - w + 1, cursorLine - h / 2);
  } else {
    // The scroll moves back to the cursor when it lies above or left of the view, or just far
    // enough that it sits in the last visible line or column.
    scrollView(std::max<int>(cursorColumn - w + 1, std::min(scrollColumn, cursorColumn)),
               std::max<int>(cursorLine - h + 1, std::min(scrollLine, cursorLine)));
  }
}

bool TextModel::cursorInView() const {
  // Only the line is tested, not the column.
  return scrollLine <= cursorLine && cursorLine < scrollLine + viewHeight();
}

Point TextModel::cursorScreenPosition() const {
  return {cursorColumn - scrollColumn, cursorLine - scrollLine};
}

bool TextModel::executeCommand(uint16_t command, uint8_t mode) {
  const uint16_t c = cursorOffset;
  // A page moves one line fewer than the view height, so one line stays in sight; a one-line view
  // still moves one line.
  const int page = std::max(1, viewHeight() - 1);  // a page is at least a line
  switch (command) {
    case kCmCut:
      cutToClipboard();
      break;
    case kCmCopy:
      copyToClipboard();
      break;
    case kCmPaste:
      pasteFromClipboard();
      break;
    case kCmUndo:
      undoLastEdit();
      break;
    case kCmClear:
      eraseSelection();
      break;
    case moveCharLeft:
      moveCursor(prevCharOffset(c), mode);
      break;
    case moveCharRight:
      moveCursor(nextCharOffset(c), mode);
      break;
    case moveWordLeft:
      moveCursor(prevWordStart(c), mode);
      break;
    case moveWordRight:
      moveCursor(nextWordStart(c), mode);
      break;
    case moveLineStart:
      moveCursor(lineStartOf(c), mode);
      break;
    case moveLineEnd:
      moveCursor(lineEndOf(c), mode);
      break;
    case moveLineUp:
      moveCursor(moveByLines(c, -1), mode);
      break;
    case moveLineDown:
      moveCursor(moveByLines(c, 1), mode);
      break;
    case movePageUp:
      moveCursor(moveByLines(c, -page), mode);
      break;
    case movePageDown:
      moveCursor(moveByLines(c, page), mode);
      break;
    case moveTextStart:
      moveCursor(0, mode);
      break;
    case moveTextEnd:
      moveCursor(textLength, mode);
      break;
    case insertLineBreak:
      breakLine();
      break;
    // With a selection, the two character deletions remove the selection instead; the word and
    // line deletions pass false and erase their range whatever is selected.
    case deleteCharBefore:
      eraseRange(prevCharOffset(c), c, true);
      break;
    case deleteCharAt:
      eraseRange(c, nextCharOffset(c), true);
      break;
    case deleteWordAfter:
      eraseRange(c, nextWordStart(c), false);
      break;
    case deleteToLineStart:
      eraseRange(lineStartOf(c), c, false);
      break;
    case deleteToLineEnd:
      eraseRange(c, lineEndOf(c), false);
      break;
    case deleteLine:
      eraseRange(lineStartOf(c), nextLineStart(c), false);
      break;
    case toggleOverwrite:
      flipOverwrite();
      break;
    case beginBlockSelect:
      startBlockSelection();
      break;
    case clearSelection:
      cancelSelection();
      break;
    case toggleAutoIndent:
      autoIndentOn = !autoIndentOn;
      break;
    // False tells the caller that the command is not one of the editor's.
    default:
      return false;
  }
  return true;
}

}  // namespace xot
