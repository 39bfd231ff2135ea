/*
 * Provides two stores for the editors' text buffers: fixed heap blocks, and a pool-backed service
 * that records the address of each caller's pointer variable beside its pool handle. After any
 * pool call, the pool service rewrites every recorded variable from the pool, since the pool may
 * have moved all buffers. textBufferService returns the installed service, or a default one over
 * bufferPool().
 */
#include "editor/buffer_service.h"

#include "framework/support/memory.h"

namespace xot {

namespace {

class HeapBufferService : public BufferService {
 public:
  void acquire(uint8_t*& ref, size_t size) override {
    // Ownership passes to ref, and release frees the block with delete[].
    ref = allocateKeepingReserve(size).release();
  }
  bool resize(uint8_t*&, size_t) override { return false; }
  void release(uint8_t*& ref) override {
    delete[] ref;
    ref = nullptr;
  }
};

}  // namespace

BufferService& heapBufferService() {
  static HeapBufferService service;
  return service;
}

PoolBufferService::~PoolBufferService() {
  // Every buffer still recorded goes back to the pool, and its variable is set to null.
  for (Entry& e : entries_) {
    pool_.disposeBuffer(e.handle);
    *e.ref = nullptr;
  }
}

PoolBufferService::Entry* PoolBufferService::find(uint8_t** ref) {
  for (Entry& e : entries_) {
    if (e.ref == ref) return &e;
  }
  return nullptr;
}

void PoolBufferService::refresh() {
  for (Entry& e : entries_) *e.ref = pool_.data(e.handle);
}

void PoolBufferService::acquire(uint8_t*& ref, size_t size) {
  ref = nullptr;
  if (find(&ref)) return;
  BufferPool::Handle h = pool_.newBuffer(size);
  // When the pool refuses, nothing is recorded and ref stays null.
  if (h != BufferPool::kNoBuffer) entries_.push_back({&ref, h});
  // A new buffer may have moved all the others, so every recorded variable is rewritten.
  refresh();
}

bool PoolBufferService::resize(uint8_t*& ref, size_t size) {
  Entry* e = find(&ref);
  if (!e) return false;
  bool ok = pool_.setBufferSize(e->handle, size);
  refresh();
  return ok;
}

void PoolBufferService::release(uint8_t*& ref) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->ref == &ref) {
      pool_.disposeBuffer(it->handle);
      entries_.erase(it);
      break;
    }
  }
  // An unrecorded ref is set to null too.
  ref = nullptr;
  refresh();
}

namespace {
// Null selects the default pool service.
BufferService* currentService = nullptr;
}  // namespace

BufferService& textBufferService() {
  static PoolBufferService defaultService(bufferPool());
  return currentService ? *currentService : defaultService;
}

void setTextBufferService(BufferService* service) {
  currentService = service;
}

}  // namespace xot
