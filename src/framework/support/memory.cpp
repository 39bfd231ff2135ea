#include "framework/support/memory.h"

#include <algorithm>
#include <new>

namespace xot {

namespace {

struct MemoryState {
  uint32_t heapCeiling = 0;
  std::unique_ptr<uint8_t[]> reserve;
  size_t reserveSize = 0;
  bool reserveUsed = false;
  bool simulatedLow = false;
  std::function<void()> report;
  bool reporting = false;
};

MemoryState& state() {
  static MemoryState s;
  return s;
}

// Called by operator new when an allocation fails: giving up the reserve lets it retry,
// and marks memory as low. With the reserve gone too, new fails as usual.
void releaseReserve() {
  MemoryState& s = state();
  if (!s.reserve) {
    std::set_new_handler(nullptr);
    return;
  }
  s.reserve.reset();
  s.reserveUsed = true;
}

}  // namespace

void setHeapCeiling(uint32_t paragraphs) {
  state().heapCeiling = paragraphs;
}
uint32_t heapCeiling() {
  return state().heapCeiling;
}

void initMemory(size_t reserveBytes) {
  MemoryState& s = state();
  s.reserveSize = reserveBytes;
  s.reserveUsed = false;
  s.reserve.reset(new (std::nothrow) uint8_t[reserveBytes]);
  if (!s.reserve) s.reserveUsed = true;
  std::set_new_handler(releaseReserve);
}

bool lowMemory() {
  return state().simulatedLow || state().reserveUsed;
}

bool restoreReserve() {
  MemoryState& s = state();
  if (!s.reserveUsed) return true;
  s.reserve.reset(new (std::nothrow) uint8_t[s.reserveSize]);
  if (!s.reserve) return false;
  s.reserveUsed = false;
  std::set_new_handler(releaseReserve);
  return true;
}

void setSimulatedLowMemory(bool low) {
  state().simulatedLow = low;
}

void setOutOfMemoryReport(std::function<void()> report) {
  state().report = std::move(report);
}

void reportOutOfMemory() {
  MemoryState& s = state();
  if (s.reporting) return;
  s.reporting = true;
  try {
    if (s.report) s.report();
  } catch (const std::bad_alloc&) {
    // Not even the message fits: the operation has already been given up, which is all
    // the report could have said.
  }
  s.reporting = false;
  restoreReserve();
}

bool reportingOutOfMemory() {
  return state().reporting;
}

std::unique_ptr<uint8_t[]> allocateKeepingReserve(size_t n) {
  if (lowMemory()) return nullptr;
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[n]());
  // The allocation may have succeeded only by giving up the reserve.
  if (lowMemory()) return nullptr;
  return block;
}

BufferPool::Handle BufferPool::newBuffer(size_t size) {
  if (size > available()) return kNoBuffer;
  if (moveAll_) moveAll();
  Handle h = nextHandle_++;
  if (nextHandle_ == kNoBuffer) nextHandle_ = 1;
  buffers_[h] = std::make_unique<std::vector<uint8_t>>(size);
  used_ += size;
  return h;
}

bool BufferPool::setBufferSize(Handle h, size_t newSize) {
  auto it = buffers_.find(h);
  if (it == buffers_.end()) return false;
  std::vector<uint8_t>& old = *it->second;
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
  for (auto& [handle, buf] : buffers_) buf = std::make_unique<std::vector<uint8_t>>(*buf);
}

BufferPool& bufferPool() {
  static BufferPool pool;
  return pool;
}

}  // namespace xot
