/*
 * Wraps POSIX file calls for the editor. Each path is first turned into a host path with
 * toHostPath, each operation first asks the FaultInjector, and results are 0 or an errno value.
 * File owns one descriptor and the host path it was opened with, and the free functions build on
 * it. A save goes through the replacement functions in order: beginReplacement,
 * reserveReplacement, the caller's writes, then commitReplacement or abandonReplacement. The new
 * contents go either to a temporary file in the same directory that is renamed over the target, or
 * straight into the target in place.
 */
#include "system/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "system/host_fault.h"
#include "system/host_path.h"

namespace xot {

namespace {

FaultInjector& faults() {
  return FaultInjector::instance();
}

// A failing call that left errno at 0 still returns a nonzero error, so it never reads as success.
int errnoOr(int fallback) {
  return errno != 0 ? errno : fallback;
}

// Translates a product path; an unmapped drive letter gives ENOENT like a missing file.
int hostPathOf(std::string_view path, std::string& out) {
  out = toHostPath(path);
  return out.empty() ? ENOENT : 0;
}

void fillStat(const struct stat& st, FileStat& out) {
  out.exists = true;
  out.isRegular = S_ISREG(st.st_mode);
  out.isDirectory = S_ISDIR(st.st_mode);
  out.size = static_cast<uint64_t>(st.st_size);
  // Only the permission, set-id and sticky bits are kept, not the file type.
  out.mode = st.st_mode & 07777;
  out.owner = st.st_uid;
  out.group = st.st_gid;
  out.mtime = st.st_mtime;
  out.mtimeNsec = st.st_mtim.tv_nsec;
  out.device = static_cast<uint64_t>(st.st_dev);
  out.inode = static_cast<uint64_t>(st.st_ino);
  out.links = static_cast<uint64_t>(st.st_nlink);
}

}  // namespace

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

// The moved-from object is left at -1, so only one of the two closes the descriptor.
File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

int File::open(std::string_view path, OpenMode mode) {
  // A File already open is closed first, so the old descriptor does not leak.
  if (fd_ >= 0) close();
  std::string host;
  if (int err = hostPathOf(path, host)) return err;
  FileOp op = mode == OpenMode::create ? FileOp::create : FileOp::open;
  // The check gets the host path, so a pathPart given to the injector is matched against
  // translated paths.
  if (int err = faults().check(op, host)) return err;
  // Non-blocking only while opening, so that a named pipe cannot hang the editor.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case OpenMode::read:
      flags |= O_RDONLY;
      break;
    case OpenMode::update:
      flags |= O_RDWR;
      break;
    case OpenMode::create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  int fd;
  do {
    // 0666 takes effect only with O_CREAT, before the umask.
    fd = ::open(host.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errnoOr(EIO);
  // Opening a directory for reading succeeds on the host; for us it is not a file. Pipes
  // and sockets are not files either: reading one would wait for a writer forever.
  struct stat st;
  int refused = 0;
  if (::fstat(fd, &st) != 0)
    refused = errnoOr(EIO);
  else if (S_ISDIR(st.st_mode))
    refused = EISDIR;
  else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
    refused = EINVAL;
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    refused = errnoOr(EIO);
  if (refused) {
    ::close(fd);
    return refused;
  }
  fd_ = fd;
  path_ = std::move(host);
  return 0;
}

IoResult File::read(void* buf, size_t n) {
  IoResult r;
  if (fd_ < 0) return {0, EBADF};
  if (int err = faults().check(FileOp::read, path_)) return {0, err};
  auto* p = static_cast<char*>(buf);
  // Loops over short reads until n bytes or end of file; a count below n with error 0 means end of
  // file.
  while (r.bytes < n) {
    ssize_t got = ::read(fd_, p + r.bytes, n - r.bytes);
    if (got < 0) {
      if (errno == EINTR) continue;
      r.error = errnoOr(EIO);
      break;
    }
    if (got == 0) break;
    r.bytes += static_cast<size_t>(got);
  }
  return r;
}

IoResult File::write(const void* buf, size_t n) {
  IoResult r;
  if (fd_ < 0) return {0, EBADF};
  if (int err = faults().check(FileOp::write, path_)) return {0, err};
  int fullErr = 0;
  // A disk budget that cuts the write short means only the allowed bytes are written, then the
  // short count is reported with ENOSPC.
  size_t allowed = faults().allowWrite(n, fullErr);
  const auto* p = static_cast<const char*>(buf);
  while (r.bytes < allowed) {
    ssize_t put = ::write(fd_, p + r.bytes, allowed - r.bytes);
    if (put < 0) {
      if (errno == EINTR) continue;
      r.error = errnoOr(EIO);
      return r;
    }
    r.bytes += static_cast<size_t>(put);
  }
  r.error = fullErr;
  return r;
}

int File::seek(uint64_t pos) {
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::seek, path_)) return err;
  // off_t is signed, so larger positions would turn negative.
  if (pos > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
  if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) return errnoOr(EIO);
  return 0;
}

uint64_t File::position() const {
  const off_t at = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : 0;
  // A failed lseek (-1) and a closed file both give 0.
  return at > 0 ? static_cast<uint64_t>(at) : 0;
}

int File::size(uint64_t& out) {
  out = 0;
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::stat, path_)) return err;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errnoOr(EIO);
  out = static_cast<uint64_t>(st.st_size);
  return 0;
}

int File::truncate(uint64_t length) {
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::truncate, path_)) return err;
  if (length > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return errnoOr(EIO);
  return 0;
}

int File::sync() {
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::fsync, path_)) return err;
  if (::fsync(fd_) != 0) return errnoOr(EIO);
  return 0;
}

int File::reserve(uint64_t size) {
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::allocate, path_)) return err;
  if (size > static_cast<uint64_t>(INT64_MAX)) return EFBIG;
  int err;
  do {
    err = ::posix_fallocate(fd_, 0, static_cast<off_t>(size));
  } while (err == EINTR);
  // posix_fallocate returns its error instead of setting errno. EINVAL is turned into EOPNOTSUPP,
  // which reserveReplacement accepts as no reservation.
  return err == EINVAL ? EOPNOTSUPP : err;
}

int File::setMode(uint32_t mode) {
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::chmod, path_)) return err;
  return ::fchmod(fd_, static_cast<mode_t>(mode & 07777)) == 0 ? 0 : errnoOr(EIO);
}

int File::setOwner(uint32_t owner, uint32_t group) {
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::chown, path_)) return err;
  return ::fchown(fd_, owner, group) == 0 ? 0 : errnoOr(EIO);
}

int File::stat(FileStat& out) {
  out = FileStat{};
  if (fd_ < 0) return EBADF;
  if (int err = faults().check(FileOp::stat, path_)) return err;
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errnoOr(EIO);
  fillStat(st, out);
  return 0;
}

int File::close() {
  if (fd_ < 0) return EBADF;
  int fd = fd_;
  fd_ = -1;
  // An injected failure is decided first, but the real close still runs, so the descriptor is
  // never left open.
  int injected = faults().check(FileOp::close, path_);
  // The descriptor is gone after close() whatever it answers; never retry it.
  int rc = ::close(fd);
  if (injected) return injected;
  // EINTR from close counts as success, since the descriptor is gone either way.
  return rc != 0 && errno != EINTR ? errnoOr(EIO) : 0;
}

int statFile(std::string_view path, FileStat& out) {
  out = FileStat{};
  std::string host;
  // An unmapped path reports 0 with exists false, as a missing file, unlike the other functions
  // here, which return ENOENT.
  if (hostPathOf(path, host)) return 0;
  if (int err = faults().check(FileOp::stat, host)) return err;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    // A missing file or a path through a non-directory is not an error: out stays default with
    // exists false.
    return errno == ENOENT || errno == ENOTDIR ? 0 : errnoOr(EIO);
  }
  fillStat(st, out);
  return 0;
}

bool sameFile(const FileStat& a, const FileStat& b) {
  // Two stats of missing files never compare equal.
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

bool sameVersion(const FileStat& a, const FileStat& b) {
  // The same inode with a changed size or modification time counts as a different version.
  return sameFile(a, b) && a.size == b.size && a.mtime == b.mtime && a.mtimeNsec == b.mtimeNsec;
}

int checkWritable(std::string_view path) {
  std::string host;
  if (int err = hostPathOf(path, host)) return err;
  if (int err = faults().check(FileOp::access, host)) return err;
  // AT_EACCESS checks against the effective user and group IDs.
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errnoOr(EACCES);
}

bool isRegularFile(std::string_view path) {
  FileStat st;
  return statFile(path, st) == 0 && st.isRegular;
}

bool isDirectory(std::string_view path) {
  FileStat st;
  return statFile(path, st) == 0 && st.isDirectory;
}

int removeFile(std::string_view path) {
  std::string host;
  if (int err = hostPathOf(path, host)) return err;
  if (int err = faults().check(FileOp::remove, host)) return err;
  return ::unlink(host.c_str()) == 0 ? 0 : errnoOr(EIO);
}

namespace {

// Only the source path is given to the fault check.
int twoPathOp(std::string_view from, std::string_view to, FileOp op,
              int (*call)(const char*, const char*)) {
  std::string a, b;
  if (int err = hostPathOf(from, a)) return err;
  if (int err = hostPathOf(to, b)) return err;
  if (int err = faults().check(op, a)) return err;
  return call(a.c_str(), b.c_str()) == 0 ? 0 : errnoOr(EIO);
}

}  // namespace

int renameFile(std::string_view from, std::string_view to) {
  return twoPathOp(from, to, FileOp::rename, ::rename);
}

int linkFile(std::string_view from, std::string_view to) {
  return twoPathOp(from, to, FileOp::link, ::link);
}

int copyFile(std::string_view from, std::string_view to) {
  File in;
  if (int err = in.open(from, OpenMode::read)) return err;
  // A copy is counted as a link operation, after the open has had its own check.
  if (int err = faults().check(FileOp::link, in.path())) return err;
  FileStat st;
  // The result is ignored; a failed stat leaves exists false, and then the mode is not copied.
  statFile(from, st);
  // Creating the target truncates it: copying a file onto itself would empty it.
  struct stat a, b;
  // An unmapped target gives an empty path, stat fails and the check is skipped; the open below
  // then reports ENOENT.
  std::string toHost = toHostPath(to);
  if (::stat(in.path().c_str(), &a) == 0 && ::stat(toHost.c_str(), &b) == 0 &&
      a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
    return EINVAL;
  }
  File out;
  if (int err = out.open(to, OpenMode::create)) return err;
  char buf[16384];
  for (;;) {
    IoResult r = in.read(buf, sizeof buf);
    if (!r.ok()) return r.error;
    if (r.bytes == 0) break;
    IoResult w = out.write(buf, r.bytes);
    if (!w.ok()) return w.error;
  }
  // The result of setMode is ignored; only the close result is returned.
  if (st.exists) out.setMode(st.mode);
  return out.close();
}

int syncDirectory(std::string_view dir) {
  std::string host;
  if (int err = hostPathOf(dir, host)) return err;
  if (int err = faults().check(FileOp::fsync, host)) return err;
  int fd = ::open(host.empty() ? "." : host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errnoOr(EIO);
  int rc = ::fsync(fd) == 0 ? 0 : errnoOr(EIO);
  ::close(fd);
  return rc;
}

int listDirectory(std::string_view dir, std::vector<DirEntry>& out) {
  out.clear();
  std::string host;
  if (int err = hostPathOf(dir, host)) return err;
  if (int err = faults().check(FileOp::listDir, host)) return err;
  DIR* d = ::opendir(host.c_str());
  if (!d) return errnoOr(EIO);
  std::string base = host;
  // host is never empty here, because hostPathOf rejects an empty translation.
  if (base.back() != '/') base += '/';
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = name;
    struct stat st;
    // stat follows symbolic links. When it fails, the entry keeps its default type, size and time.
    if (::stat((base + entry.name).c_str(), &st) == 0) {
      entry.isDirectory = S_ISDIR(st.st_mode);
      entry.size = static_cast<uint64_t>(st.st_size);
      entry.mtime = st.st_mtime;
    }
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  // Entries come back sorted by the byte order of their names, not in readdir order.
  std::sort(out.begin(), out.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return 0;
}

int makeTempFile(std::string_view dir, std::string_view prefix, std::string& path, File& file) {
  path.clear();
  std::string host;
  if (int err = hostPathOf(dir, host)) return err;
  if (int err = faults().check(FileOp::makeTemp, host)) return err;
  if (!host.empty() && host.back() != '/') host += '/';
  std::string pattern = host + std::string(prefix) + "XXXXXX";
  // mkostemp replaces the six X's and creates the file with mode 0600, which is why new
  // replacements get their mode set afterwards.
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errnoOr(EIO);
  file = File();
  file.fd_ = fd;
  file.path_ = pattern;
  path = pattern;
  return 0;
}

int readWholeFile(std::string_view path, std::string& out, size_t maxSize) {
  out.clear();
  File f;
  if (int err = f.open(path, OpenMode::read)) return err;
  uint64_t size = 0;
  if (int err = f.size(size)) return err;
  // Checked before any memory is allocated, so an oversized file costs nothing.
  if (size > maxSize) return EFBIG;
  out.resize(static_cast<size_t>(size));
  IoResult r = f.read(out.data(), out.size());
  // The size is taken before reading: a file that shrank gives fewer bytes, and one that grew is
  // cut at the old size.
  out.resize(r.bytes);
  if (!r.ok()) return r.error;
  return f.close();
}

int readTextLines(std::string_view path, std::vector<std::string>& lines, size_t maxLineLength,
                  size_t maxSize) {
  lines.clear();
  std::string text;
  if (int err = readWholeFile(path, text, maxSize)) return err;
  std::string line;
  bool open = false;  // a line has started and not ended
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF is one line end, and a lone CR or LF each end a line: "a\r\nb\rc" gives "a", "b",
      // "c".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      continue;
    }
    open = true;
    // Characters past maxLineLength are dropped until the line ends; the rest of the line is not
    // carried to a new one.
    if (line.size() < maxLineLength) line += c;
  }
  // A last line without a line end is kept, and a trailing line end adds no empty line.
  if (open) lines.push_back(std::move(line));
  return 0;
}

namespace {

// Gives the new file the extended attributes of the old one (access control lists among
// them). 0 when all were copied or there are none.
int copyAttributes(const std::string& from, File& to, int toFd) {
  if (int err = faults().check(FileOp::xattr, from)) return err;
  std::string names;
  for (;;) {
    // Called first with no buffer to get the size of the name list, then again to fill it.
    ssize_t n = ::listxattr(from.c_str(), nullptr, 0);
    // A file system without extended attributes counts as having none.
    if (n < 0) return errno == ENOTSUP ? 0 : errnoOr(EIO);
    if (n == 0) return 0;
    names.resize(static_cast<size_t>(n));
    n = ::listxattr(from.c_str(), names.data(), names.size());
    if (n >= 0) {
      names.resize(static_cast<size_t>(n));
      break;
    }
    if (errno != ERANGE) return errnoOr(EIO);  // ERANGE: the list grew meanwhile
  }
  if (int err = faults().check(FileOp::xattr, to.path())) return err;
  std::string value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.c_str() + at;
    // The names are NUL-separated, one after another.
    at += std::char_traits<char>::length(name) + 1;
    // Each value's size is queried before it is read, as with the name list.
    ssize_t n = ::getxattr(from.c_str(), name, nullptr, 0);
    if (n < 0) return errnoOr(EIO);
    value.resize(static_cast<size_t>(n));
    n = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (n < 0) return errnoOr(EIO);
    if (::fsetxattr(toFd, name, value.data(), static_cast<size_t>(n), 0) != 0) {
      return errnoOr(EIO);
    }
  }
  return 0;
}

}  // namespace

// The new file must look like the old one in everything but its contents: owner and group
// first (changing them clears the set-id bits), then the permission bits, then the extended
// attributes. False when any of that could not be done.
bool Replacement::takeOver(const FileStat& old) {
  FileStat now;
  if (file.stat(now) != 0) return false;
  // fchown is called only when owner or group differ, so a user without the right to give away
  // files can still save files they already own.
  if ((now.owner != old.owner || now.group != old.group) &&
      file.setOwner(old.owner, old.group) != 0) {
    return false;
  }
  // The mode is read back to confirm it was applied, since the set-id bits may not be settable.
  if (file.setMode(old.mode) != 0 || file.stat(now) != 0 || now.mode != old.mode) return false;
  return copyAttributes(target, file, file.fd_) == 0;
}

int beginReplacement(std::string_view path, Replacement& out, bool mayWriteInPlace) {
  out = Replacement();
  if (int err = hostPathOf(path, out.target)) return err;
  FileStat old;
  if (int err = statFile(out.target, old)) return err;
  // Any existing non-regular file is refused with EISDIR, not only a directory.
  if (old.exists && !old.isRegular) return EISDIR;
  char resolved[PATH_MAX];
  // Symbolic links are resolved, so the rename replaces the file a link points to rather than the
  // link itself. If resolving fails, the path stays as it was.
  if (old.exists && ::realpath(out.target.c_str(), resolved)) out.target = resolved;
  if (old.exists) {
    // Writability is checked even when a temporary file will be used, so a read-only file is not
    // silently replaced.
    if (int err = checkWritable(out.target)) return err;
  }
  // Another name for the file would keep the old text if a new file took this name.
  bool inPlace = mayWriteInPlace && old.exists && old.links > 1;
  if (!inPlace) {
    PathParts parts = fnsplit(out.target);
    std::string dir = parts.dir.empty() ? std::string("./") : parts.dir;
    // A hidden name beside the target: for "dir/notes.txt" the pattern is "dir/.notes.txt.XXXXXX".
    const int err = makeTempFile(dir, "." + parts.name + parts.ext + ".", out.tempPath, out.file);
    // When the directory cannot be written but the file exists, the save falls back to writing in
    // place if that is allowed.
    if (err == EACCES || err == EPERM) {
      inPlace = mayWriteInPlace && old.exists;  // a directory we may not write
      if (!inPlace) return err;
    } else if (err) {
      return err;
    }
  }
  if (!inPlace && old.exists) {
    if (mayWriteInPlace) {
      // If the temporary file cannot take on the old owner, mode and attributes, it is deleted and
      // the save is done in place instead.
      if (!out.takeOver(old)) {
        abandonReplacement(out);
        inPlace = true;
      }
    } else {
      // Without the choice, the new file keeps what it can (an owner may be refused).
      out.file.setOwner(old.owner, old.group);
      out.file.setMode(old.mode);
    }
  } else if (!inPlace) {
    // umask can only be read by setting it, so it is set and put straight back. With umask 022 the
    // new file gets 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    out.file.setMode(0666 & ~mask);
  }
  if (inPlace) {
    // update mode opens without truncating; oldSize is kept for reserveReplacement and
    // abandonReplacement.
    if (int err = out.file.open(out.target, OpenMode::update)) return err;
    out.inPlace = true;
    out.oldSize = old.size;
  }
  return 0;
}

int reserveReplacement(Replacement& r, uint64_t size) {
  // A reservation is made only when writing in place and growing the file.
  if (!r.inPlace || size <= r.oldSize) return 0;
  const int err = r.file.reserve(size);
  if (err == 0 || err == EOPNOTSUPP) return 0;
  // A reservation that failed may have grown the file: it goes back to what it was.
  r.file.truncate(r.oldSize);
  return err;
}

int commitReplacement(Replacement& r) {
  if (r.inPlace) {
    // The contents were written from the start: the file ends where they end.
    int err = r.file.isOpen() ? r.file.truncate(r.file.position()) : EBADF;
    if (!err) err = r.file.sync();
    const int closeErr = r.file.isOpen() ? r.file.close() : 0;
    if (!err) err = closeErr;
    // damaged means the target's old contents were already partly overwritten.
    if (err) r.damaged = true;
    return err;
  }
  // No temporary file means nothing was begun or it was already committed.
  if (r.tempPath.empty()) return EBADF;
  int err = r.file.sync();
  int closeErr = r.file.isOpen() ? r.file.close() : 0;
  if (!err) err = closeErr;
  // The rename happens only after the data is synced and closed, so the target is never swapped
  // for an incomplete file.
  if (!err) err = renameFile(r.tempPath, r.target);
  if (err) {
    // On any failure the temporary file is removed and the target is left untouched.
    abandonReplacement(r);
    return err;
  }
  // Cleared so a later abandonReplacement has no temporary file to remove.
  r.tempPath.clear();
  // The rename is done; a failure to record it on disk now can be neither undone nor helped.
  syncDirectory(fnsplit(r.target).dir);
  return 0;
}

void abandonReplacement(Replacement& r) {
  if (r.inPlace && r.file.isOpen()) {
    // Nothing written yet: only a reservation may have grown the file, and that goes.
    if (r.file.position() == 0) {
      r.file.truncate(r.oldSize);
    } else {
      r.damaged = true;
    }
  }
  if (r.file.isOpen()) r.file.close();
  // tempPath is already a host path, so it is unlinked directly.
  if (!r.tempPath.empty()) ::unlink(r.tempPath.c_str());
  r.tempPath.clear();
}

int replaceFileContents(std::string_view path, std::initializer_list<std::string_view> pieces,
                        bool* damaged) {
  if (damaged) *damaged = false;
  Replacement r;
  // The third argument allows falling back to writing in place.
  if (int err = beginReplacement(path, r, true)) return err;
  uint64_t size = 0;
  // The total size of the pieces is the size to reserve in place.
  for (std::string_view piece : pieces) size += piece.size();
  if (int err = reserveReplacement(r, size)) {
    abandonReplacement(r);
    return err;
  }
  int err = 0;
  for (std::string_view piece : pieces) {
    // The first write that fails stops the loop; its error decides the abandon below.
    if ((err = r.file.write(piece.data(), piece.size()).error) != 0) break;
  }
  if (err) {
    abandonReplacement(r);
  } else {
    err = commitReplacement(r);
  }
  // Reported whether the save succeeded or failed; it is false after a successful commit.
  if (damaged) *damaged = r.damaged;
  return err;
}

}  // namespace xot
