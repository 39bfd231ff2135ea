// The heap ceiling, the safety reserve and the low-memory state.

#include "framework/support/memory.h"

#include <gtest/gtest.h>

namespace xot {
namespace {

TEST(Memory, LowMemoryHookAndReserve) {
  setHeapCeiling(4096);
  EXPECT_EQ(heapCeiling(), 4096u);
  initMemory(1024);
  EXPECT_FALSE(lowMemory());
  EXPECT_NE(allocateKeepingReserve(100), nullptr);
  setSimulatedLowMemory(true);
  EXPECT_TRUE(lowMemory());
  EXPECT_EQ(allocateKeepingReserve(100), nullptr);
  setSimulatedLowMemory(false);
  EXPECT_FALSE(lowMemory());
  EXPECT_TRUE(restoreReserve());
}

}  // namespace
}  // namespace xot
