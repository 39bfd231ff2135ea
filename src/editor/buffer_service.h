#pragma once
// The store behind the file editors' resizable text buffers. A buffer is handed out into a
// reference variable that the store records; resizing or releasing one buffer may move the
// others, and the store then rewrites their recorded variables. Callers therefore read
// their buffer variable afresh after every call.

#include <cstddef>
#include <cstdint>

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

// A heap-backed store; capacity caps the bytes of all its buffers together (0: no cap).
class HeapBufferService : public BufferService {
 public:
  explicit HeapBufferService(size_t capacity = 0) : capacity_(capacity) {}
  ~HeapBufferService() override;
  void acquire(uint8_t*& ref, size_t size) override;
  bool resize(uint8_t*& ref, size_t size) override;
  void release(uint8_t*& ref) override;

  size_t used() const { return used_; }
  size_t buffers() const { return count_; }
  // When set, every resize and release moves all the other buffers (to prove that nobody
  // keeps a raw address across such a call).
  bool shuffle = false;

 private:
  struct Entry {
    uint8_t** ref;
    uint8_t* data;
    size_t size;
  };
  Entry* find(uint8_t** ref);
  void moveOthers(uint8_t** except);

  size_t capacity_;
  size_t used_ = 0;
  size_t count_ = 0;
  Entry entries_[64] = {};
};

// The store the file editors use; setTextBufferService(nullptr) restores the default.
BufferService& textBufferService();
void setTextBufferService(BufferService* service);

}  // namespace xot
