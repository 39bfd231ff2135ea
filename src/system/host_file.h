#pragma once
// Host file layer: every file the product touches is opened, read, written, renamed or
// listed through here, so that paths are translated in one place (see host_path.h) and
// tests can inject failures (see host_fault.h). Errors are errno values; 0 means success.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace xot {

enum class OpenMode : uint8_t {
  read,    // existing file, read only
  update,  // existing file, read and write
  create,  // create or truncate, read and write
};

struct IoResult {
  size_t bytes = 0;  // bytes transferred (also when an error stopped the transfer)
  int error = 0;
  bool ok() const { return error == 0; }
};

struct FileStat;

// An open file. Move-only; closes itself when destroyed (errors then are lost: call close()
// where they matter).
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  int open(std::string_view path, OpenMode mode);
  bool isOpen() const { return fd_ >= 0; }
  // Reads up to n bytes; fewer only at the end of the file or on an error.
  IoResult read(void* buf, size_t n);
  // Writes all n bytes or reports why not.
  IoResult write(const void* buf, size_t n);
  int seek(uint64_t pos);
  uint64_t position() const;  // where the next read or write goes (0 when not open)
  int size(uint64_t& out);
  int truncate(uint64_t length);
  int sync();
  // Makes sure the disk has room for the file to grow to size bytes (zeros past the old end).
  // EOPNOTSUPP where the file system cannot promise that in advance.
  int reserve(uint64_t size);
  // Permission bits and owner, to give a replacement file those of the one it replaces.
  int setMode(uint32_t mode);
  int setOwner(uint32_t owner, uint32_t group);
  int stat(FileStat& out);
  int close();
  const std::string& path() const { return path_; }  // the host path it was opened with

 private:
  friend int makeTempFile(std::string_view, std::string_view, std::string&, File&);
  friend struct Replacement;
  int fd_ = -1;
  std::string path_;
};

struct FileStat {
  bool exists = false;
  bool isRegular = false;
  bool isDirectory = false;
  uint64_t size = 0;
  uint32_t mode = 0;  // permission bits
  uint32_t owner = 0;
  uint32_t group = 0;
  std::time_t mtime = 0;
  long mtimeNsec = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t links = 0;
};

// The same file: one device and inode (whatever names lead to it).
bool sameFile(const FileStat& a, const FileStat& b);
// The same file, unchanged: also the same size and modification time.
bool sameVersion(const FileStat& a, const FileStat& b);

struct DirEntry {
  std::string name;
  bool isDirectory = false;
  uint64_t size = 0;
  std::time_t mtime = 0;
};

// A missing file is not an error for statFile: it returns 0 with exists false.
int statFile(std::string_view path, FileStat& out);
bool isRegularFile(std::string_view path);
// 0 when the user may write the existing file at path, decided by the effective user and
// group as the kernel will decide it when the file is opened; else why not (EACCES, EROFS).
int checkWritable(std::string_view path);
bool isDirectory(std::string_view path);
int removeFile(std::string_view path);
// Replaces an existing target, like the host's rename.
int renameFile(std::string_view from, std::string_view to);
// A second name for the same file (hard link); fails if the target exists.
int linkFile(std::string_view from, std::string_view to);
// A copy of the contents, created or truncated at to; the copy gets from's permission bits.
int copyFile(std::string_view from, std::string_view to);
// Flushes a directory's entries (after a rename into it) to the disk.
int syncDirectory(std::string_view dir);
// Entries of a directory, without "." and "..", sorted by name.
int listDirectory(std::string_view dir, std::vector<DirEntry>& out);
// Creates a new, empty, uniquely named file in dir whose name starts with prefix; path gets
// its host path and file the open file (read and write).
int makeTempFile(std::string_view dir, std::string_view prefix, std::string& path, File& file);

// Reads a whole file of at most maxSize bytes (EFBIG when larger).
int readWholeFile(std::string_view path, std::string& out, size_t maxSize);

// Lines of a text file of at most maxSize bytes: lines end at LF, CR LF or CR; each line
// keeps at most maxLineLength characters (the rest of a longer line is skipped).
int readTextLines(std::string_view path, std::vector<std::string>& lines, size_t maxLineLength,
                  size_t maxSize);

// Gives path the concatenated pieces as its new contents without ever leaving less on
// disk than before: they go to a new file beside it, which is synced and then renamed
// over path (keeping the old file's permission bits, owner, group and extended
// attributes). A symbolic link is followed, not replaced. Where the new file could not
// keep those, or the file has other names (hard links), or the directory may not be
// written, the file is overwritten in place instead, after room for the new contents has
// been reserved. On a failure before anything was written path is untouched and no new
// file is left behind; *damaged (if given) tells whether an in-place write failed part way.
int replaceFileContents(std::string_view path, std::initializer_list<std::string_view> pieces,
                        bool* damaged = nullptr);

// The same in steps, for writers that produce the contents piece by piece: begin makes the
// new file or opens the old one for writing in place, the caller writes to file from its
// start, in order; commit syncs it and renames it over the target (or, in place, cuts the
// file where the writing ended); abandon (or a failed commit) removes a new file.
struct Replacement {
  std::string target;    // host path of the file being replaced (links followed)
  std::string tempPath;  // the new file while it is pending; empty when writing in place
  File file;
  bool inPlace = false;  // file is the target itself, opened without truncating
  uint64_t oldSize = 0;  // the target's size before (in place)
  // In place: a write, the cut or the sync failed after the file had begun to change, so
  // it holds part of the new contents (but never less than their length).
  bool damaged = false;

  bool takeOver(const FileStat& old);  // gives file old's owner, mode and attributes
};
// mayWriteInPlace: the caller knows the new size and calls reserveReplacement before
// writing; without it the new file is always used (an old owner may then be lost).
// Refuses an existing file that the user may not write (see checkWritable).
int beginReplacement(std::string_view path, Replacement& out, bool mayWriteInPlace = false);
// In place: reserves room for size bytes before anything is overwritten, so that a failure
// here leaves the file as it was, and writing the contents cannot run out of room.
int reserveReplacement(Replacement& r, uint64_t size);
int commitReplacement(Replacement& r);
void abandonReplacement(Replacement& r);

}  // namespace xot
