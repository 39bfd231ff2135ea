#include "editor/buffer_service.h"

namespace xot {

PoolBufferService::~PoolBufferService() {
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
  if (h != BufferPool::kNoBuffer) entries_.push_back({&ref, h});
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
  ref = nullptr;
  refresh();
}

namespace {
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
