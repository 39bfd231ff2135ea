#pragma once
// Memory services: the heap ceiling (recorded) and the safety reserve behind lowMemory().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace xot {

// The ordinary heap's ceiling in 16-byte paragraphs. Only recorded: the host's heap has no
// such limit.
void setHeapCeiling(uint32_t paragraphs);
uint32_t heapCeiling();

// Sets aside the safety reserve and installs the handler that gives it up when an
// allocation fails; from then on lowMemory() tells that this happened.
void initMemory(size_t reserveBytes = 64 * 1024);
// True once an allocation had to draw on the safety reserve (or while simulated).
bool lowMemory();
// Tries to set the reserve aside again after memory was freed; true when it is whole.
bool restoreReserve();
// Test hook: real allocations here practically never fail, so tests make memory low.
void setSimulatedLowMemory(bool low);

// The out-of-memory report (the application shows its message box). It never recurses: a
// report asked for while one runs, or one that runs out of memory itself, ends quietly;
// while it runs, new views are not refused for low memory (its own box must show). After
// it the reserve is set aside again if memory allows. Low memory is never fatal.
void setOutOfMemoryReport(std::function<void()> report);
void reportOutOfMemory();
bool reportingOutOfMemory();

// A heap block that must leave the safety reserve untouched: null while memory is low.
std::unique_ptr<uint8_t[]> allocateKeepingReserve(size_t n);

}  // namespace xot
