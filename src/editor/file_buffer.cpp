/*
 * Sizes and resizes a file editor's gap buffer in 4,096-byte steps; a resize moves the text after
 * the gap, with the undo bytes, to the new end, so the gap absorbs the change.
 */
#include "editor/file_buffer.h"

#include <cstring>

#include "editor/buffer_service.h"

namespace xot {

uint16_t roundFileBufferSize(uint32_t newSize) {
  if (newSize == 0) return kFileBufferStep;
  if (newSize > 0xF000) return kMaxBufferSize;
  // Rounds up to the step by masking, e.g. 5000 becomes 8192 and 4096 stays 4096; zero still gets
  // one step, and anything above 0xF000 gets kMaxBufferSize.
  return static_cast<uint16_t>((newSize + kFileBufferStep - 1) & ~(kFileBufferStep - 1));
}

void acquireFileBuffer(TextModel& editor) {
  editor.acquireBufferFrom(textBufferService(), kFileBufferStep);
}

bool resizeFileBuffer(TextModel& editor, uint32_t newSize) {
  if (!editor.textBuffer) return false;
  const uint16_t size = roundFileBufferSize(newSize);
  const uint16_t old = editor.bufferSize;
  if (size == old) return true;
  // A buffer smaller than its text plus undo text would lose characters.
  if (size < uint32_t{editor.textLength} + editor.undoDeletedCount) return false;
  if (size > old && !editor.resizeStoredBuffer(size)) return false;
  const uint16_t n =
      static_cast<uint16_t>(editor.textLength - editor.cursorOffset + editor.undoDeletedCount);
  std::memmove(editor.textBuffer + size - n, editor.textBuffer + old - n, n);
  if (size < old) editor.resizeStoredBuffer(size);
  editor.bufferSize = size;
  editor.gapLength = static_cast<uint16_t>(size - editor.textLength);
  return true;
}

}  // namespace xot
