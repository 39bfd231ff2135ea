#pragma once
// The store behind the file editors' resizable text buffers, seen through reference
// variables: a buffer is handed out into a variable that the store records, and whenever
// any buffer is created, resized or given back (which may move all of them) the store
// rewrites every recorded variable. Callers read their variable afresh after each call.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/buffer_pool.h"

namespace xot {

class BufferService {
 public:
  virtual ~BufferService() = default;
  // Sets ref to a new buffer of size bytes, or to null when memory is short.
  virtual void acquire(uint8_t*& ref, size_t size) = 0;
  // Changes the size of ref's buffer, keeping its first min(old, new) bytes.
  virtual bool resize(uint8_t*& ref, size_t size) = 0;
  // Frees ref's buffer (if any) and sets ref to null.
  virtual void release(uint8_t*& ref) = 0;
};

// Fixed blocks of the ordinary heap, kept clear of the safety reserve: they never move and
// never change size (resize answers false).
BufferService& heapBufferService();

// The buffer pool with the reference variables kept up to date.
class PoolBufferService : public BufferService {
 public:
  explicit PoolBufferService(BufferPool& pool) : pool_(pool) {}
  ~PoolBufferService() override;
  void acquire(uint8_t*& ref, size_t size) override;
  bool resize(uint8_t*& ref, size_t size) override;
  void release(uint8_t*& ref) override;
  BufferPool& pool() { return pool_; }

 private:
  struct Entry {
    uint8_t** ref;
    BufferPool::Handle handle;
  };
  Entry* find(uint8_t** ref);
  void refresh();

  BufferPool& pool_;
  std::vector<Entry> entries_;
};

// The store the file editors use (bufferPool() unless set otherwise);
// setTextBufferService(nullptr) restores the default.
BufferService& textBufferService();
void setTextBufferService(BufferService* service);

}  // namespace xot
