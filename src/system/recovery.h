#pragma once
// Recovery files. When the program must end at once (SIGHUP, SIGTERM, the terminal gone)
// every modified text is written to a new file of its own before the terminal is given
// back. That writing runs in a signal handler: only async-signal-safe calls, no allocation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xot {

// The recovery file of NAME is NAME.xot-recovery beside it, or NAME.xot-recovery-2 and on
// when that exists; an untitled text's is untitled.xot-recovery in the home directory.
constexpr std::string_view kRecoverySuffix = ".xot-recovery";
constexpr std::string_view kUntitledRecoveryName = "untitled";

// Writes every modified text with createRecoveryFile and writeRecoveryBytes; set by the
// application. Called in a signal handler.
using RecoveryWriter = void (*)();

// Installs the writer and notes the home directory for untitled texts (HOME, else the
// user's entry). Not for a signal handler.
void enableRecovery(RecoveryWriter writer);
// Runs the writer once; later calls do nothing. Async-signal-safe.
void writeRecoveryFiles();

// Creates a recovery file for the text of the file at path (null or empty: an untitled
// text): exclusively, never through a symbolic link and never over an existing file, mode
// 0600. A directory that takes no new file leaves the home directory to hold it, under the
// file's own name. Returns the open descriptor, or -1. Async-signal-safe.
int createRecoveryFile(const char* path);
// Writes all of data; false on a failure. Async-signal-safe.
bool writeRecoveryBytes(int fd, const void* data, size_t size);

struct RecoveryFile {
  std::string name;      // full path
  int64_t modified = 0;  // seconds since the epoch
};
// The recovery files beside the file at path, newest first.
std::vector<RecoveryFile> recoveryFilesOf(const std::string& path);

}  // namespace xot
