#pragma once
// BufferPool: the store of resizable buffers from which file editors take their text
// buffers, within a fixed total capacity.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace xot {

// Callers hold handles: any call that creates, resizes or disposes of a buffer may move
// every buffer, so a pointer from data() is good only until the next such call.
class BufferPool {
 public:
  using Handle = uint32_t;
  static constexpr Handle kNoBuffer = 0;
  static constexpr size_t kDefaultCapacity = size_t{16} << 20;

  explicit BufferPool(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}
  BufferPool(const BufferPool&) = delete;
  BufferPool& operator=(const BufferPool&) = delete;

  // A new zero-filled buffer, or kNoBuffer when it would not fit.
  Handle newBuffer(size_t size);
  // Keeps the contents up to the smaller size (new bytes are zero); false, with nothing
  // changed, when the new size would not fit or the handle is unknown.
  bool setBufferSize(Handle h, size_t newSize);
  void disposeBuffer(Handle h);
  uint8_t* data(Handle h);
  size_t bufferSize(Handle h) const;
  bool contains(Handle h) const { return buffers_.count(h) != 0; }

  size_t capacity() const { return capacity_; }
  // A smaller capacity than in use only refuses growth until enough is given back.
  void setCapacity(size_t bytes) { capacity_ = bytes; }
  size_t used() const { return used_; }
  size_t available() const { return used_ < capacity_ ? capacity_ - used_ : 0; }
  // Whether a change to one buffer moves all the others too (on by default, as the
  // service promises no more; off saves the copying).
  void setMoveAllOnChange(bool moveAll) { moveAll_ = moveAll; }

 private:
  void moveAll();
  std::unordered_map<Handle, std::unique_ptr<std::vector<uint8_t>>> buffers_;
  size_t capacity_;
  size_t used_ = 0;
  Handle nextHandle_ = 1;
  bool moveAll_ = true;
};

// The pool the file editors use.
BufferPool& bufferPool();

}  // namespace xot
