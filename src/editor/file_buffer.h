#pragma once
// The buffer rules of file editors: buffers from the resizable-buffer store that grow and
// shrink in steps of 4,096 bytes up to 65,520 bytes.

#include <cstdint>

#include "editor/text_model.h"

namespace xot {

constexpr uint32_t kFileBufferStep = 4096;

// The size a file editor's buffer takes for a need of newSize bytes.
uint16_t roundFileBufferSize(uint32_t newSize);

// The buffer operations of a file editor, for its overrides: the buffer comes from
// textBufferService().
void acquireFileBuffer(TextModel& editor);
bool resizeFileBuffer(TextModel& editor, uint32_t newSize);

// A text model with a file editor's buffer and no view: the engine's tests and benchmarks
// use it, and the file editor applies the same rules.
class FileBufferModel : public TextModel {
 public:
  FileBufferModel() : TextModel(0) { initBuffer(); }
  void acquireBuffer() override { acquireFileBuffer(*this); }
  bool resizeBuffer(uint32_t newSize) override { return resizeFileBuffer(*this, newSize); }
};

// A text model with a fixed buffer of the given size and no view.
class FixedBufferModel : public TextModel {
 public:
  explicit FixedBufferModel(uint16_t size) : TextModel(size) { initBuffer(); }
};

}  // namespace xot
