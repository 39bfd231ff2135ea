// Storing and loading the editor's views.

#include "editor/editor_stream.h"

#include <algorithm>

#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "editor/memo_editor.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/streams/object_stream.h"

namespace xot {

// ---- TextEditor ----

TextEditor::TextEditor(StreamTag tag) : View(tag), TextModel(0) {}

uint16_t TextEditor::streamType() const {
  return kStreamTextEditor;
}

// The bars and the indicator are members of the same owner, written as member references.
void TextEditor::store(ObjectStream& s) const {
  View::store(s);
  s.writeMemberRef(horizontalBar);
  s.writeMemberRef(verticalBar);
  s.writeMemberRef(indicatorView);
  s.writeU16(bufferSize);
  s.writeU8(undoEnabled ? 1 : 0);
}

void TextEditor::load(ObjectStream& s) {
  // Reads the fields in exactly the order store wrote them, so a change to one side must be made
  // to the other or stored desktops stop loading.
  View::load(s);
  s.readMemberRef(&horizontalBar);
  s.readMemberRef(&verticalBar);
  s.readMemberRef(&indicatorView);
  bufferSize = s.readU16();
  undoEnabled = s.readU8() != 0;
  // Drawing waits until the view is first shown.
  lockUpdates();
  waitingToBeShown = true;
  // Comes after bufferSize is read, so the buffer is set up with the stored size.
  initBuffer();
}

// ---- MemoEditor ----

uint16_t MemoEditor::streamType() const {
  return kStreamMemoEditor;
}

void MemoEditor::store(ObjectStream& s) const {
  TextEditor::store(s);
  s.writeU16(textLength);
  if (!textBuffer) return;
  // The text lies on both sides of the gap: with textLength 10, cursorOffset 4 and gapLength 100,
  // bytes 0–3 go out, then bytes 104–109, giving 10 characters and no gap.
  s.write(textBuffer, cursorOffset);
  s.write(textBuffer + cursorOffset + gapLength, textLength - cursorOffset);
}

void MemoEditor::load(ObjectStream& s) {
  TextEditor::load(s);
  const uint16_t length = s.readU16();
  // A length beyond the buffer is cut to fit; the rest of the text is passed over.
  const uint16_t kept = bufferValid ? std::min(length, bufferSize) : uint16_t{0};
  // The kept bytes are read into the top of the buffer, ending at bufferSize; e.g. size 4096 and
  // length 5000 reads 4096 bytes and skips the other 904.
  if (kept) s.read(textBuffer + bufferSize - kept, kept);
  s.skip(length - kept);
  // A failed read leaves an empty text rather than partial bytes.
  if (bufferValid) resetText(s.ok() ? kept : 0);
}

// ---- FileTextEditor ----

uint16_t FileTextEditor::streamType() const {
  return kStreamFileTextEditor;
}

void FileTextEditor::store(ObjectStream& s) const {
  TextEditor::store(s);
  s.writeString(filePath);
  s.writeU16(selectionStart);
  s.writeU16(selectionEnd);
  s.writeU16(cursorOffset);
}

void FileTextEditor::load(ObjectStream& s) {
  TextEditor::load(s);
  // The file is read afresh: its buffer grows from nothing to the file's size.
  bufferSize = 0;
  lineEnd = newTextLineEnd;
  charset = newTextCharset;
  resetText(0);
  filePath = s.readString();
  // A failed string read marks the editor invalid, and no file is then read.
  if (!s.ok()) bufferValid = false;
  if (bufferValid && !filePath.empty()) bufferValid = readFile();
  const uint16_t start = s.readU16();
  const uint16_t end = s.readU16();
  const uint16_t cursorAt = s.readU16();
  // The stored selection is applied only if it is ordered and within the text just read; a
  // cursorAt equal to start puts the cursor at the selection's start.
  if (bufferValid && start <= end && end <= textLength) {
    setSelection(start, end, cursorAt == start);
    bringCursorIntoView(true);
  }
}

// ---- PositionIndicator and EditorWindow ----

uint16_t PositionIndicator::streamType() const {
  return kStreamPositionIndicator;
}

uint16_t EditorWindow::streamType() const {
  return kStreamEditorWindow;
}

void EditorWindow::store(ObjectStream& s) const {
  Window::store(s);
  storeSubView(s, editorView);
}

void EditorWindow::load(ObjectStream& s) {
  Window::load(s);
  View* sub = nullptr;
  loadSubView(s, &sub);
  editorView = dynamic_cast<FileTextEditor*>(sub);
  // A stored sub-view that is not a FileTextEditor fails the whole stream with badReference
  // instead of leaving editorView null.
  if (sub && !editorView) s.setError(StreamError::badReference);
}

void registerEditorTypes() {
  // Each record number maps to a factory that builds an empty view with StreamTag, which load then
  // fills.
  registerType(kStreamTextEditor, [] { return std::make_unique<TextEditor>(StreamTag{}); });
  registerType(kStreamMemoEditor, [] { return std::make_unique<MemoEditor>(StreamTag{}); });
  registerType(kStreamFileTextEditor, [] { return std::make_unique<FileTextEditor>(StreamTag{}); });
  registerType(kStreamPositionIndicator,
               [] { return std::make_unique<PositionIndicator>(StreamTag{}); });
  registerType(kStreamEditorWindow, [] { return std::make_unique<EditorWindow>(StreamTag{}); });
}

}  // namespace xot
