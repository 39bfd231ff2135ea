#include "framework/support/memory.h"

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

}  // namespace xot
