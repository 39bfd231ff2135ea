#include "editor/buffer_service.h"

#include <cstdlib>
#include <cstring>

namespace xot {

HeapBufferService::~HeapBufferService() {
  for (Entry& e : entries_) {
    if (e.ref) {
      std::free(e.data);
      *e.ref = nullptr;
    }
  }
}

HeapBufferService::Entry* HeapBufferService::find(uint8_t** ref) {
  for (Entry& e : entries_) {
    if (e.ref == ref) return &e;
  }
  return nullptr;
}

void HeapBufferService::acquire(uint8_t*& ref, size_t size) {
  ref = nullptr;
  if (find(&ref) || (capacity_ && used_ + size > capacity_)) return;
  Entry* slot = find(nullptr);
  if (!slot) return;
  auto* data = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (!data) return;
  *slot = {&ref, data, size};
  used_ += size;
  ++count_;
  ref = data;
}

bool HeapBufferService::resize(uint8_t*& ref, size_t size) {
  Entry* e = find(&ref);
  if (!e) return false;
  if (size > e->size && capacity_ && used_ - e->size + size > capacity_) return false;
  auto* data = static_cast<uint8_t*>(std::realloc(e->data, size ? size : 1));
  if (!data) return false;
  used_ = used_ - e->size + size;
  e->data = data;
  e->size = size;
  ref = data;
  if (shuffle) moveOthers(&ref);
  return true;
}

void HeapBufferService::release(uint8_t*& ref) {
  if (Entry* e = find(&ref)) {
    std::free(e->data);
    used_ -= e->size;
    --count_;
    *e = {};
    if (shuffle) moveOthers(nullptr);
  }
  ref = nullptr;
}

void HeapBufferService::moveOthers(uint8_t** except) {
  for (Entry& e : entries_) {
    if (!e.ref || e.ref == except) continue;
    auto* data = static_cast<uint8_t*>(std::malloc(e.size ? e.size : 1));
    if (!data) continue;
    std::memcpy(data, e.data, e.size);
    std::memset(e.data, 0xEE, e.size);
    std::free(e.data);
    e.data = data;
    *e.ref = data;
  }
}

namespace {
HeapBufferService defaultService;
BufferService* currentService = &defaultService;
}  // namespace

BufferService& textBufferService() { return *currentService; }
void setTextBufferService(BufferService* service) {
  currentService = service ? service : &defaultService;
}

}  // namespace xot
