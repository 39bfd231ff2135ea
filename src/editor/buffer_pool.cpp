/*
 * Keeps each buffer as its own heap vector in a map keyed by handle, and counts their total size
 * in used_ against capacity_. While moveAll_ is set, creating, resizing or disposing of a buffer
 * copies every buffer to a new block, so data() pointers go stale after each such call.
 */
#include "editor/buffer_pool.h"

#include <algorithm>

namespace xot {

BufferPool::Handle BufferPool::newBuffer(size_t size) {
  if (size > available()) return kNoBuffer;
  if (moveAll_) moveAll();
  Handle h = nextHandle_++;
  // Handle 0 is kNoBuffer, so the counter skips it when it wraps.
  if (nextHandle_ == kNoBuffer) nextHandle_ = 1;
  buffers_[h] = std::make_unique<std::vector<uint8_t>>(size);
  used_ += size;
  return h;
}

bool BufferPool::setBufferSize(Handle h, size_t newSize) {
  auto it = buffers_.find(h);
  if (it == buffers_.end()) return false;
  std::vector<uint8_t>& old = *it->second;
  // Only growth is checked against available(); with 10 bytes free, resizing 100 to 115 fails,
  // while 100 to 40 succeeds and frees 60.
  if (newSize > old.size() && newSize - old.size() > available()) return false;
  // Always a fresh block, so that a pointer kept across the call is caught (under the
  // address sanitizer) instead of working by luck.
  auto moved = std::make_unique<std::vector<uint8_t>>(newSize);
  std::copy_n(old.begin(), std::min(old.size(), newSize), moved->begin());
  used_ = used_ - old.size() + newSize;
  it->second = std::move(moved);
  if (moveAll_) moveAll();
  return true;
}

void BufferPool::disposeBuffer(Handle h) {
  auto it = buffers_.find(h);
  if (it == buffers_.end()) return;
  used_ -= it->second->size();
  buffers_.erase(it);
  if (moveAll_) moveAll();
}

uint8_t* BufferPool::data(Handle h) {
  auto it = buffers_.find(h);
  return it == buffers_.end() ? nullptr : it->second->data();
}

size_t BufferPool::bufferSize(Handle h) const {
  auto it = buffers_.find(h);
  return it == buffers_.end() ? 0 : it->second->size();
}

void BufferPool::moveAll() {
  // Each buffer is copied into a fresh vector, so every data() pointer handed out before becomes
  // invalid.
  for (auto& [handle, buf] : buffers_) buf = std::make_unique<std::vector<uint8_t>>(*buf);
}

BufferPool& bufferPool() {
  static BufferPool pool;
  return pool;
}

}  // namespace xot
