// Edits, undo, the selection and the update lock of TextModel.

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "editor/editor_dialogs.h"
#include "editor/text_model.h"
#include "framework/core/program.h"
#include "system/cp437.h"
#include "system/unicode.h"

namespace xot {

void TextModel::refuseEdit() {
  editorDialogHook().noMemory();
  // The selection is emptied where the cursor stands, so that the cursor stays at one end
  // of it (emptying it at its start would leave a cursor at the end off the selection).
  selectionStart = selectionEnd = cursorOffset;
  requestUpdate(refreshView);
}

bool TextModel::replaceSelection(uint8_t* const* source, uint16_t offset, uint16_t length,
                                 bool allowUndo, bool selectInserted) {
  extendingSelection = false;
  const uint16_t selLen = static_cast<uint16_t>(selectionEnd - selectionStart);
  if (selLen == 0 && length == 0) return true;
  if (!textBuffer) return false;

  uint16_t keep = 0;
  if (allowUndo) {
    if (cursorOffset == selectionStart) {
      keep = selLen;
    } else if (selLen > undoInsertedCount) {
      keep = static_cast<uint16_t>(selLen - undoInsertedCount);
    }
  }
  const uint32_t held = uint32_t{textLength} + undoDeletedCount;
  const uint32_t need = held - selLen + keep + length;
  // Only growth goes through resizeBuffer here: a shrink could drop undo text that an undo is
  // about to read back from the gap. Shrinking happens once the edit is done.
  if (need > bufferSize && (need > kMaxBufferSize || !resizeBuffer(need))) {
    refuseEdit();
    return false;
  }
  const uint8_t* src = length ? *source + offset : nullptr;  // read after any resize
  const uint16_t lines = length ? countLineBreaks(src, length) : uint16_t{0};
  const uint16_t selLines = countLineBreaksIn(selectionStart, selectionEnd);

  if (cursorOffset == selectionEnd) {
    if (allowUndo) {
      if (keep > 0) {
        std::memmove(textBuffer + cursorOffset + gapLength - undoDeletedCount - keep,
                     textBuffer + selectionStart, keep);
      }
      undoInsertedCount = static_cast<uint16_t>(undoInsertedCount - (selLen - keep));
    }
    cursorOffset = selectionStart;
    cursorLine -= selLines;
  }
  if (scrollLine > cursorLine) {
    scrollLine = std::max<int32_t>(scrollLine - selLines, cursorLine);
  }
  if (length > 0) std::memmove(textBuffer + cursorOffset, src, length);

  cursorOffset = static_cast<uint16_t>(cursorOffset + length);
  cursorLine += lines;
  if (!selectInserted) selectionStart = cursorOffset;
  selectionEnd = cursorOffset;
  textLength = static_cast<uint16_t>(textLength + length - selLen);
  gapLength = static_cast<uint16_t>(bufferSize - textLength);
  cachedLine = cursorLine;
  cachedLineStart = lineStartOf(cursorOffset);
  cursorColumn = columnOf(cachedLineStart, cursorOffset);

  if (allowUndo) {
    undoDeletedCount = static_cast<uint16_t>(undoDeletedCount + keep);
    undoInsertedCount = static_cast<uint16_t>(undoInsertedCount + length);
  } else {
    // An edit that is not recorded makes the old record meaningless.
    undoDeletedCount = undoInsertedCount = 0;
  }
  lineCount += lines - selLines;
  scrollLine = std::max(0, std::min<int32_t>(scrollLine, lineCount - viewHeight()));
  if (!isClipboard()) textModified = true;
  resizeBuffer(uint32_t{textLength} + undoDeletedCount);
  checkInvariants();
  requestUpdate(selLines == 0 && lines == 0 ? refreshLine : refreshView);
  return true;
}

bool TextModel::insertChars(const uint8_t* text, uint16_t length, bool selectInserted) {
  uint8_t* bytes = const_cast<uint8_t*>(text);
  return replaceSelection(&bytes, 0, length, undoEnabled, selectInserted);
}

bool TextModel::insertText(std::string_view text, bool selectInserted) {
  if (text.size() > kMaxBufferSize) {
    refuseEdit();
    return false;
  }
  return insertChars(reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<uint16_t>(text.size()), selectInserted);
}

void TextModel::eraseRange(uint16_t start, uint16_t end, bool preferSelection) {
  if (selectionExists() && preferSelection) {
    eraseSelection();
    return;
  }
  const bool hadSelection = selectionExists();
  auto select = [&](uint16_t s, uint16_t e, bool cursorAtStart) {
    const uint8_t saved = pendingUpdate;
    setSelection(s, e, cursorAtStart);
    // The range is selected only for the moment of its deletion and never shown, so it
    // needs no redraw of its own unless a selection was on the screen before.
    if (!hadSelection) pendingUpdate = saved | refreshStatus;
  };
  const UpdateLock lock(*this);
  select(cursorOffset, std::max(end, cursorOffset), true);
  eraseSelection();
  select(std::min(start, cursorOffset), cursorOffset, false);
  eraseSelection();
}

void TextModel::breakLine() {
  const uint16_t s = lineStartOf(cursorOffset);
  std::string indent;
  for (uint16_t p = s; p < cursorOffset; ++p) {
    uint8_t c = charAt(p);
    if (c != ' ' && c != kTab) break;
    indent.push_back(static_cast<char>(c));
  }
  const UpdateLock lock(*this);
  if (insertText(lineBreakText(), false) && autoIndentOn && !indent.empty()) {
    insertText(indent, false);
  }
}

void TextModel::typeCharacter(char32_t ch) {
  uint8_t bytes[4];
  uint16_t count = 1;
  if (charset == Charset::utf8 && ch >= 0x80) {
    std::string utf8;
    appendUtf8(utf8, ch);
    count = static_cast<uint16_t>(std::min<size_t>(utf8.size(), 4));
    std::memcpy(bytes, utf8.data(), count);
  } else if (charset == Charset::utf8) {
    bytes[0] = static_cast<uint8_t>(ch);
  } else if (const auto byte = cp437FromUnicode(ch)) {
    bytes[0] = *byte;
  } else {
    editorDialogHook().notInCodePage();
    return;
  }
  const bool centre = !cursorInView();
  const UpdateLock lock(*this);
  // Overwriting replaces the whole character under the cursor; a mark joins it instead.
  if (overwriteMode && !selectionExists() && lineEndOf(cursorOffset) != cursorOffset &&
      (charset == Charset::cp437 || charWidth(ch) != 0)) {
    selectionEnd = nextCharOffset(cursorOffset);
  }
  insertChars(bytes, count, false);
  bringCursorIntoView(centre);
}

bool TextModel::pasteText(std::string_view text) {
  // Converting can at most halve the text: anything longer cannot fit after it.
  if (text.size() > 2 * size_t{kMaxBufferSize} + 1) {
    refuseEdit();
    return false;
  }
  std::string converted;
  if (!convertFromUtf8(convertLineBreaks(text, lineEnd), charset, converted)) {
    editorDialogHook().notInCodePage();
    return false;
  }
  const bool centre = !cursorInView();
  const UpdateLock lock(*this);
  const bool ok = insertText(converted, false);
  bringCursorIntoView(centre);
  return ok;
}

void TextModel::undoLastEdit() {
  if (undoDeletedCount == 0 && undoInsertedCount == 0) return;
  selectionStart = static_cast<uint16_t>(cursorOffset - undoInsertedCount);
  selectionEnd = cursorOffset;
  const uint16_t n = undoDeletedCount;
  undoDeletedCount = undoInsertedCount = 0;
  replaceSelection(&textBuffer, static_cast<uint16_t>(cursorOffset + gapLength - n), n, false,
                   true);
}

void TextModel::setSelection(uint16_t start, uint16_t end, bool cursorAtStart) {
  end = std::min(end, textLength);
  start = std::min(start, end);
  const uint16_t p = cursorAtStart ? start : end;
  const bool bothEmpty = start == end && selectionStart == selectionEnd;
  const bool changed = start != selectionStart || end != selectionEnd;
  const uint8_t flags = changed && !bothEmpty ? refreshView : refreshStatus;
  if (p != cursorOffset && textBuffer) {
    moveGapTo(p);
    undoDeletedCount = undoInsertedCount = 0;
    resizeBuffer(textLength);
  }
  selectionStart = start;
  selectionEnd = end;
  requestUpdate(flags);
}

// ---- Update lock ----

void TextModel::lockUpdates() {
  assert(lockDepth < 0xFF && "update locks nested too deep");
  ++lockDepth;
}

void TextModel::unlockUpdates() {
  assert(lockDepth > 0 && "unlockUpdates without lockUpdates");
  if (--lockDepth == 0) applyUpdate();
}

void TextModel::requestUpdate(uint8_t flags) {
  pendingUpdate |= flags;
  if (lockDepth == 0) applyUpdate();
}

void TextModel::applyUpdate() {
  pendingUpdate = 0;
}

// ---- Clipboard ----

bool TextModel::insertFromEditor(TextModel& source) {
  if (source.lineEnd != lineEnd || source.charset != charset) {
    // Between an LF and a CR LF text the line breaks become this text's own; between
    // character sets the characters are carried over, or refused whole when code page 437
    // lacks one.
    std::string moved = source.text().substr(
        source.selectionStart, static_cast<size_t>(source.selectionEnd - source.selectionStart));
    if (source.lineEnd != lineEnd) moved = convertLineBreaks(moved, lineEnd);
    if (source.charset == Charset::cp437 && charset == Charset::utf8) {
      std::string utf8;
      for (const char c : moved) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x80) {
          utf8.push_back(c);
        } else {
          appendUtf8(utf8, cp437ToUnicode(b));
        }
      }
      moved = std::move(utf8);
    } else if (source.charset == Charset::utf8 && charset == Charset::cp437) {
      std::string cp437;
      if (!convertFromUtf8(moved, charset, cp437)) {
        editorDialogHook().notInCodePage();
        return false;
      }
      moved = std::move(cp437);
    }
    return insertText(moved, isClipboard());
  }
  return replaceSelection(&source.textBuffer, source.physicalIndex(source.selectionStart),
                          static_cast<uint16_t>(source.selectionEnd - source.selectionStart),
                          undoEnabled, isClipboard());
}

namespace {

// Text for other programs: UTF-8 with LF line ends (CR LF and a lone CR each end a line
// here); tabs stay, other bytes become the characters the screen shows for them.
std::string clipboardUtf8(const TextModel& m, uint16_t start, uint16_t end) {
  std::string out;
  out.reserve(end - start);
  for (uint16_t p = start; p < end; ++p) {
    const uint8_t c = m.charAt(p);
    if (c == '\r') {
      if (p + 1 < end && m.charAt(p + 1) == '\n') ++p;
      out += '\n';
    } else if (c == '\n' || c == '\t' || (c >= 0x80 && m.charset == Charset::utf8)) {
      out += static_cast<char>(c);
    } else {
      appendUtf8(out, cp437ToUnicode(c));
    }
  }
  return out;
}

}  // namespace

bool TextModel::copyToClipboard() {
  if (!clipboardEditor || isClipboard()) return false;
  bool ok = clipboardEditor->insertFromEditor(*this);
  if (ok && Program::application != nullptr && selectionExists()) {
    Program::application->copyToSystemClipboard(clipboardUtf8(
        *this, std::min(selectionStart, selectionEnd), std::max(selectionStart, selectionEnd)));
  }
  extendingSelection = false;
  requestUpdate(refreshStatus);
  return ok;
}

void TextModel::cutToClipboard() {
  if (copyToClipboard()) eraseSelection();
}

void TextModel::pasteFromClipboard() {
  if (clipboardEditor && !isClipboard()) insertFromEditor(*clipboardEditor);
}

}  // namespace xot
