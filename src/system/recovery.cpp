/*
 * Writes unsaved buffers to recovery files when the program must stop, and lists the recovery
 * files left beside a given file. enableRecovery stores the home directory and a writer callback;
 * writeRecoveryFiles runs that callback once and keeps errno intact. The writer creates each file
 * with createRecoveryFile and fills it with writeRecoveryBytes. Names are built in static buffers,
 * with no allocation on that path. A new recovery file goes beside the original file when possible
 * and into the home directory otherwise.
 */
#include "system/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system/host_path.h"

namespace xot {
namespace {

// Attempt 1 is the bare recovery name; attempts 2 to 1000 add "-2" to "-1000".
constexpr int kMaxAttempts = 1000;

RecoveryWriter gWriter = nullptr;
// Set before the writer runs, so a repeated call returns at once, even while the writer is still
// running.
volatile sig_atomic_t gWritten = 0;
char gHome[PATH_MAX] = "";
// The name being built; static, as a signal handler may not allocate.
char gName[PATH_MAX + 64];

// Appends text to gName at *length; false when it does not fit.
bool append(size_t* length, const char* text, size_t n) {
  // The +1 leaves room for the terminating NUL. On failure gName and *length stay as they were.
  if (*length + n + 1 > sizeof gName) return false;
  std::memcpy(gName + *length, text, n);
  *length += n;
  gName[*length] = '\0';
  return true;
}

bool appendNumber(size_t* length, int number) {
  char digits[12];
  size_t n = 0;
  // Digits fill the buffer from its end backwards: 42 stores '2' and then '4'. The do-while makes
  // 0 give "0".
  do {
    digits[sizeof digits - 1 - n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0 && n < sizeof digits);
  return append(length, digits + sizeof digits - n, n);
}

// Tries NAME.xot-recovery, NAME.xot-recovery-2, ... for stem (directory and name).
int createNumbered(const char* dir, size_t dirLength, const char* name, size_t nameLength) {
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    // gName is rebuilt on each attempt. Attempt 3 gives dir + name + suffix + "-3".
    size_t length = 0;
    if (!append(&length, dir, dirLength) || !append(&length, name, nameLength) ||
        !append(&length, kRecoverySuffix.data(), kRecoverySuffix.size())) {
      return -1;
    }
    if (attempt > 1 && (!append(&length, "-", 1) || !appendNumber(&length, attempt))) return -1;
    // O_EXCL makes an existing name fail with EEXIST, so no file is ever overwritten. O_NOFOLLOW
    // refuses a symlink as the last component.
    const int fd =
        ::open(gName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);  // whatever the umask
      return fd;
    }
    // Any other error, such as an unwritable directory, ends the search so the caller can fall
    // back.
    if (errno != EEXIST && errno != EINTR) return -1;
  }
  return -1;
}

int createInHome(const char* name, size_t nameLength) {
  const size_t homeLength = std::strlen(gHome);
  if (homeLength == 0) return -1;
  // A trailing slash is not doubled: "/h/" and "/h" both give "/h/".
  const bool slash = gHome[homeLength - 1] == '/';
  char dir[PATH_MAX + 1];
  if (homeLength + 2 > sizeof dir) return -1;
  std::memcpy(dir, gHome, homeLength);
  if (!slash) dir[homeLength] = '/';
  return createNumbered(dir, homeLength + (slash ? 0 : 1), name, nameLength);
}

}  // namespace

// HOME comes first, then the password file. A home too long for gHome leaves it empty, and the
// home fallback then fails.
void enableRecovery(RecoveryWriter writer) {
  const char* home = std::getenv("HOME");
  std::string dir = home != nullptr ? home : "";
  if (dir.empty()) dir = passwordFileHome();
  if (dir.size() < sizeof gHome) {
    std::memcpy(gHome, dir.c_str(), dir.size() + 1);
  } else {
    gHome[0] = '\0';
  }
  gWriter = writer;
  gWritten = 0;
}

void writeRecoveryFiles() {
  if (gWritten || gWriter == nullptr) return;
  gWritten = 1;
  // errno is restored so the interrupted code still sees its own value.
  const int saved = errno;
  gWriter();
  errno = saved;
}

int createRecoveryFile(const char* path) {
  if (path == nullptr || *path == '\0') {
    return createInHome(kUntitledRecoveryName.data(), kUntitledRecoveryName.size());
  }
  const size_t length = std::strlen(path);
  const char* slash = std::strrchr(path, '/');
  // dirLength counts the slash: "docs/a.txt" gives "docs/" (5) and "a.txt". With no slash the
  // current directory is used.
  const size_t dirLength = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
  const char* name = path + dirLength;
  const size_t nameLength = length - dirLength;
  if (nameLength == 0) return -1;
  const int fd = createNumbered(path, dirLength, name, nameLength);
  if (fd >= 0) return fd;
  // If the file's own directory fails, the same base name is tried in the home directory.
  return createInHome(name, nameLength);
}

bool writeRecoveryBytes(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  // write may take fewer bytes than asked, so the loop continues. A failure other than EINTR
  // returns false and may leave part of the data written.
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::vector<RecoveryFile> recoveryFilesOf(const std::string& path) {
  std::vector<RecoveryFile> found;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string stem =
      (slash == std::string::npos ? path : path.substr(slash + 1)) + std::string(kRecoverySuffix);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return found;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(stem)) continue;
    const std::string_view tail = name.substr(stem.size());
    // Exactly the recovery name, or it with "-" and a number.
    if (!tail.empty() &&
        (tail.size() < 2 || tail[0] != '-' ||
         !std::all_of(tail.begin() + 1, tail.end(), [](char c) { return c >= '0' && c <= '9'; }))) {
      continue;
    }
    const std::string full = (slash == std::string::npos ? "" : dir) + std::string(name);
    struct stat st {};
    // lstat skips symlinks and other non-regular entries.
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found.push_back({full, static_cast<int64_t>(st.st_mtime)});
  }
  ::closedir(d);
  // Newest first, with ties ordered by name.
  std::sort(found.begin(), found.end(), [](const RecoveryFile& a, const RecoveryFile& b) {
    return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
  });
  return found;
}

}  // namespace xot
