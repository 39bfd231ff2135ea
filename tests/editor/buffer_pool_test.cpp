// The buffer pool's accounting and contents, and the one owner of an editor's buffer.

#include "editor/buffer_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/buffer_service.h"
#include "editor_fixture.h"

namespace xot {
namespace {

TEST(BufferPool, CapacityDecidesWhatFits) {
  BufferPool pool(100);
  auto a = pool.newBuffer(60);
  ASSERT_NE(a, BufferPool::kNoBuffer);
  EXPECT_EQ(pool.newBuffer(41), BufferPool::kNoBuffer);
  auto b = pool.newBuffer(40);
  ASSERT_NE(b, BufferPool::kNoBuffer);
  EXPECT_EQ(pool.used(), 100u);

  struct Step {
    BufferPool::Handle* h;
    size_t size;
    bool ok;
    size_t used;
  } steps[] = {
      {&a, 61, false, 100},  // no room to grow
      {&a, 20, true, 60},    // shrinking gives room back
      {&b, 80, true, 100},   // which another buffer can take
      {&b, 81, false, 100}, {&a, 0, true, 80},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(pool.setBufferSize(*s.h, s.size), s.ok) << s.size;
    EXPECT_EQ(pool.used(), s.used) << s.size;
  }
  EXPECT_EQ(pool.bufferSize(b), 80u);
  pool.disposeBuffer(b);
  EXPECT_EQ(pool.used(), 0u);
  EXPECT_FALSE(pool.contains(b));
  EXPECT_FALSE(pool.setBufferSize(b, 1));
  EXPECT_EQ(pool.data(b), nullptr);
  pool.disposeBuffer(b);  // twice is harmless
}

TEST(BufferPool, ContentsSurviveMovesAndResizes) {
  BufferPool pool(1 << 16);
  auto a = pool.newBuffer(8);
  auto b = pool.newBuffer(4);
  std::memcpy(pool.data(a), "abcdefgh", 8);
  std::memcpy(pool.data(b), "wxyz", 4);
  ASSERT_TRUE(pool.setBufferSize(a, 12));
  EXPECT_EQ(std::memcmp(pool.data(a), "abcdefgh\0\0\0\0", 12), 0);  // grown with zeros
  EXPECT_EQ(std::memcmp(pool.data(b), "wxyz", 4), 0);               // moved, not changed
  ASSERT_TRUE(pool.setBufferSize(a, 3));
  EXPECT_EQ(std::memcmp(pool.data(a), "abc", 3), 0);
  auto c = pool.newBuffer(2);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  pool.disposeBuffer(a);
  EXPECT_EQ(std::memcmp(pool.data(b), "wxyz", 4), 0);
}

// A model gives its buffer back to the store it took it from, whatever store the editors
// use by then; that store then forgets it, and moving its buffers writes nothing into the
// model that is gone.
TEST(TextBufferOwner, TheBufferGoesBackToTheStoreItCameFrom) {
  BufferPool first(1 << 16);
  BufferPool second(1 << 16);
  PoolBufferService firstStore(first);
  PoolBufferService secondStore(second);
  setTextBufferService(&firstStore);
  auto model = std::make_unique<FileBufferModel>();
  test::loadText(*model, std::string(5000, 'x'));
  EXPECT_GT(first.used(), 0u);

  setTextBufferService(&secondStore);
  FileBufferModel other;
  model.reset();
  EXPECT_EQ(first.used(), 0u);
  EXPECT_GT(second.used(), 0u);

  setTextBufferService(&firstStore);
  {
    FileBufferModel third;
    test::loadText(third, std::string(9000, 'y'));  // grows: every buffer of first moves
    EXPECT_EQ(third.text(), std::string(9000, 'y'));
  }
  EXPECT_EQ(first.used(), 0u);
  setTextBufferService(nullptr);
}

}  // namespace
}  // namespace xot
