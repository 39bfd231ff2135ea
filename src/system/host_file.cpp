#include "system/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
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
  out.mode = st.st_mode & 07777;
  out.owner = st.st_uid;
  out.group = st.st_gid;
  out.mtime = st.st_mtime;
}

}  // namespace

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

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
  if (fd_ >= 0) close();
  std::string host;
  if (int err = hostPathOf(path, host)) return err;
  FileOp op = mode == OpenMode::create ? FileOp::create : FileOp::open;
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
  if (pos > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
  if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) return errnoOr(EIO);
  return 0;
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

int File::setMode(uint32_t mode) {
  if (fd_ < 0) return EBADF;
  return ::fchmod(fd_, static_cast<mode_t>(mode & 07777)) == 0 ? 0 : errnoOr(EIO);
}

int File::setOwner(uint32_t owner, uint32_t group) {
  if (fd_ < 0) return EBADF;
  return ::fchown(fd_, owner, group) == 0 ? 0 : errnoOr(EIO);
}

int File::close() {
  if (fd_ < 0) return EBADF;
  int fd = fd_;
  fd_ = -1;
  int injected = faults().check(FileOp::close, path_);
  // The descriptor is gone after close() whatever it answers; never retry it.
  int rc = ::close(fd);
  if (injected) return injected;
  return rc != 0 && errno != EINTR ? errnoOr(EIO) : 0;
}

int statFile(std::string_view path, FileStat& out) {
  out = FileStat{};
  std::string host;
  if (hostPathOf(path, host)) return 0;
  if (int err = faults().check(FileOp::stat, host)) return err;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? 0 : errnoOr(EIO);
  }
  fillStat(st, out);
  return 0;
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
  if (int err = faults().check(FileOp::link, in.path())) return err;
  FileStat st;
  statFile(from, st);
  // Creating the target truncates it: copying a file onto itself would empty it.
  struct stat a, b;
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
  if (base.back() != '/') base += '/';
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = name;
    struct stat st;
    if (::stat((base + entry.name).c_str(), &st) == 0) {
      entry.isDirectory = S_ISDIR(st.st_mode);
      entry.size = static_cast<uint64_t>(st.st_size);
      entry.mtime = st.st_mtime;
    }
    out.push_back(std::move(entry));
  }
  ::closedir(d);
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
  if (size > maxSize) return EFBIG;
  out.resize(static_cast<size_t>(size));
  IoResult r = f.read(out.data(), out.size());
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
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (line.size() < maxLineLength) line += c;
  }
  if (open) lines.push_back(std::move(line));
  return 0;
}

int beginReplacement(std::string_view path, Replacement& out) {
  out = Replacement();
  if (int err = hostPathOf(path, out.target)) return err;
  FileStat old;
  if (int err = statFile(out.target, old)) return err;
  if (old.exists && !old.isRegular) return EISDIR;
  char resolved[PATH_MAX];
  if (old.exists && ::realpath(out.target.c_str(), resolved)) out.target = resolved;
  PathParts parts = fnsplit(out.target);
  std::string dir = parts.dir.empty() ? std::string("./") : parts.dir;
  if (int err = makeTempFile(dir, "." + parts.name + parts.ext + ".", out.tempPath, out.file)) {
    return err;
  }
  if (old.exists) {
    out.file.setMode(old.mode);
    out.file.setOwner(old.owner, old.group);  // may be refused to a plain user: not an error
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    out.file.setMode(0666 & ~mask);
  }
  return 0;
}

int commitReplacement(Replacement& r) {
  if (r.tempPath.empty()) return EBADF;
  int err = r.file.sync();
  int closeErr = r.file.isOpen() ? r.file.close() : 0;
  if (!err) err = closeErr;
  if (!err) err = renameFile(r.tempPath, r.target);
  if (err) {
    abandonReplacement(r);
    return err;
  }
  r.tempPath.clear();
  // The rename is done; a failure to record it on disk now can be neither undone nor helped.
  syncDirectory(fnsplit(r.target).dir);
  return 0;
}

void abandonReplacement(Replacement& r) {
  if (r.file.isOpen()) r.file.close();
  if (!r.tempPath.empty()) ::unlink(r.tempPath.c_str());
  r.tempPath.clear();
}

int replaceFileContents(std::string_view path, std::initializer_list<std::string_view> pieces) {
  Replacement r;
  if (int err = beginReplacement(path, r)) return err;
  for (std::string_view piece : pieces) {
    if (int err = r.file.write(piece.data(), piece.size()).error) {
      abandonReplacement(r);
      return err;
    }
  }
  return commitReplacement(r);
}

}  // namespace xot
