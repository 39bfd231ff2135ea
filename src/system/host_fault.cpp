/*
 * Keeps one Rule per FileOp and a byte budget for writes in a single process-wide instance. The
 * host layer calls check before an operation and allowWrite before a write. Tests arm rules with
 * failNth or failEvery, or set a budget with setDiskFull, then clear everything with reset.
 */
#include "system/host_fault.h"

#include <cerrno>

namespace xot {

FaultInjector& FaultInjector::instance() {
  static FaultInjector injector;
  return injector;
}

void FaultInjector::failNth(FileOp op, int n, int err, std::string_view pathPart) {
  Rule& r = rules_[static_cast<size_t>(op)];
  // Matching restarts from zero, so n counts from this call on; seen is left alone.
  r.matched = 0;
  // An n below 1 is taken as 1, the next matching call.
  r.failAt = n < 1 ? 1 : n;
  r.every = false;
  r.err = err;
  r.pathPart = pathPart;
}

void FaultInjector::failEvery(FileOp op, int err, std::string_view pathPart) {
  Rule& r = rules_[static_cast<size_t>(op)];
  r.matched = 0;
  r.failAt = 0;
  r.every = true;
  r.err = err;
  r.pathPart = pathPart;
}

void FaultInjector::setDiskFull(uint64_t bytesLeft) {
  diskLimited_ = true;
  diskLeft_ = bytesLeft;
}

void FaultInjector::reset() {
  // Also zeroes each rule's seen count.
  rules_ = {};
  diskLimited_ = false;
  diskLeft_ = 0;
}

int FaultInjector::check(FileOp op, std::string_view path) {
  Rule& r = rules_[static_cast<size_t>(op)];
  // Counted before any filtering, so calls() includes calls on paths that do not match.
  ++r.seen;
  if (!r.every && r.failAt == 0) return 0;
  if (!r.pathPart.empty() && path.find(r.pathPart) == std::string_view::npos) return 0;
  ++r.matched;
  if (r.every) return r.err;
  // failNth(op, 2, err): the first matching call gets 0, the second gets err, and later calls get
  // 0 because failAt is cleared.
  if (r.matched == r.failAt) {
    r.failAt = 0;
    return r.err;
  }
  return 0;
}

size_t FaultInjector::allowWrite(size_t n, int& err) {
  err = 0;
  // With 10 bytes left, a write of 4 is allowed in full and leaves 6. A write of 8 then gets 6
  // bytes, ENOSPC, and 0 left.
  if (!diskLimited_ || n <= diskLeft_) {
    if (diskLimited_) diskLeft_ -= n;
    return n;
  }
  size_t fits = static_cast<size_t>(diskLeft_);
  diskLeft_ = 0;
  err = ENOSPC;
  return fits;
}

}  // namespace xot
