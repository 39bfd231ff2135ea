#pragma once
// FaultInjector: the test seam of the host file layer. Tests make chosen file operations
// fail with a chosen errno, or the disk fill up, without needing real permission errors
// (everything runs as root here, so chmod proves nothing).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xot {

enum class FileOp : uint8_t {
  open,  // opening an existing file (any mode)
  read,
  create,  // create or truncate for writing
  write,
  close,
  remove,
  rename,
  link,  // hard link or copy of a whole file
  stat,
  fsync,
  seek,
  truncate,
  listDir,
  makeTemp,
  chdir,
  access,    // asking whether the user may write a file
  chown,     // giving a file an owner and group
  chmod,     // giving a file permission bits
  xattr,     // listing, reading or setting extended attributes
  allocate,  // reserving room on disk for a file's new size
  pipe,      // making a pipe (the terminal backend's wake-up pipe)
  count
};

class FaultInjector {
 public:
  // The one injector the host layer consults.
  static FaultInjector& instance();

  // The nth matching call of op from now on (1 = the next one) fails with err.
  // With pathPart not empty only calls on paths containing it count.
  void failNth(FileOp op, int n, int err, std::string_view pathPart = {});
  // Every matching call of op fails with err until reset.
  void failEvery(FileOp op, int err, std::string_view pathPart = {});
  // Writes succeed for bytesLeft more bytes in total, then fail with ENOSPC (a write that
  // crosses the limit writes the part that fits).
  void setDiskFull(uint64_t bytesLeft);
  // Back to no faults and zero counts.
  void reset();
  // Calls of op seen since the last reset, whether they failed or not.
  int calls(FileOp op) const { return rules_[static_cast<size_t>(op)].seen; }

  // ---- Used by the host layer ----
  // 0 when the call may go ahead, else the errno it must fail with.
  int check(FileOp op, std::string_view path = {});
  // How many of n bytes a write may put on disk; err gets ENOSPC when that is fewer.
  size_t allowWrite(size_t n, int& err);

 private:
  struct Rule {
    int seen = 0;     // calls seen (all paths)
    int matched = 0;  // matching calls seen since the rule was set
    int failAt = 0;   // 0: no single failure planned
    bool every = false;
    int err = 0;
    std::string pathPart;
  };
  std::array<Rule, static_cast<size_t>(FileOp::count)> rules_{};
  bool diskLimited_ = false;
  uint64_t diskLeft_ = 0;
};

// Resets the injector when a test scope ends.
class FaultScope {
 public:
  FaultScope() { FaultInjector::instance().reset(); }
  ~FaultScope() { FaultInjector::instance().reset(); }
  FaultScope(const FaultScope&) = delete;
  FaultScope& operator=(const FaultScope&) = delete;
  FaultInjector* operator->() { return &FaultInjector::instance(); }
};

}  // namespace xot
