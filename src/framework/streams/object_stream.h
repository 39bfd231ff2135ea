#pragma once
// ObjectStream: typed binary reading and writing with a sticky error state, and objects
// written and read back by registered type number. Concrete streams: FileStream,
// BufferedFileStream (both over the host file layer) and MemoryStream.
//
// All integers are little-endian. Once an error is recorded it stays: writes do nothing
// and reads deliver zeros, so a loader may read a whole record and test the state once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/streams/streamable.h"
#include "system/host_file.h"

namespace xot {

enum class StreamError : uint8_t {
  ok,
  openFailed,    // the file could not be opened or created
  readError,     // the host reported a read (or seek, size) failure
  writeError,    // the host reported a write (or flush, truncate) failure
  readPastEnd,   // a read wanted more bytes than the stream holds
  badType,       // readObject met a type number nobody registered
  unregistered,  // writeObject was given an object of an unregistered type
  badReference,  // a reference between objects pointed nowhere or at the wrong kind
};

// The process-wide table of type number -> constructor of an empty object to load into.
void registerType(uint16_t typeNumber, std::function<std::unique_ptr<Streamable>()> create);
bool isTypeRegistered(uint16_t typeNumber);

class ObjectStream {
 public:
  virtual ~ObjectStream() = default;
  ObjectStream(const ObjectStream&) = delete;
  ObjectStream& operator=(const ObjectStream&) = delete;

  // ---- Error state ----
  StreamError status() const { return status_; }
  bool ok() const { return status_ == StreamError::ok; }
  // The errno, type number or index that went with the error.
  int errorInfo() const { return errorInfo_; }
  // Records an error unless one is recorded already (the first one is the one reported).
  void setError(StreamError error, int info = 0);
  void clearError();

  // ---- Bytes ----
  // Fills n bytes; whatever could not be read is zero.
  void read(void* buf, size_t n);
  void write(const void* buf, size_t n);
  void skip(size_t n);
  uint8_t readU8();
  uint16_t readU16();
  uint32_t readU32();
  int16_t readI16() { return static_cast<int16_t>(readU16()); }
  int32_t readI32() { return static_cast<int32_t>(readU32()); }
  void writeU8(uint8_t v);
  void writeU16(uint16_t v);
  void writeU32(uint32_t v);
  void writeI16(int16_t v) { writeU16(static_cast<uint16_t>(v)); }
  void writeI32(int32_t v) { writeU32(static_cast<uint32_t>(v)); }

  // ---- Strings: a length byte, then the characters ----
  std::string readString();
  // Keeps at most maxLen characters and skips the rest of the stored string.
  std::string readString(size_t maxLen);
  // Writes at most 255 characters.
  void writeString(std::string_view s);

  // ---- Position ----
  void seek(uint64_t pos);
  uint64_t position();
  uint64_t size();
  // Bytes between the position and the end (0 past the end): what a length read from the
  // stream may claim at most.
  uint64_t remaining();
  // Cuts the stream at the current position.
  void truncate();
  // Writes out anything buffered.
  void flush();

  // ---- Objects ----
  // The type number (0 for null), then the object's own record. An object whose type is not
  // registered writes nothing and records StreamError::unregistered.
  void writeObject(const Streamable* obj);
  // Reads a type number and builds and loads an object of that type; null for the number 0.
  // On an unknown number, or when loading it fails, records the error and returns null
  // (the half-loaded object is destroyed).
  std::unique_ptr<Streamable> readObject();
  // The same for an object that must be a T: anything else is destroyed, recorded as
  // StreamError::badReference and given as null.
  template <class T>
  std::unique_ptr<T> readObjectAs() {
    std::unique_ptr<Streamable> obj = readObject();
    if (!obj) return nullptr;
    if (T* typed = dynamic_cast<T*>(obj.get())) {
      (void)obj.release();
      return std::unique_ptr<T>(typed);
    }
    setError(StreamError::badReference);
    return nullptr;
  }

  // ---- References between the members of one owner (e.g. the subviews of a group) ----
  // Writing: an owner announces its members in the order it will write them; while it is
  // the innermost owner, memberIndex(p) gives p's 1-based place (0 for null or a stranger).
  void beginStoreOwner(std::vector<const Streamable*> members);
  void endStoreOwner();
  uint16_t memberIndex(const Streamable* p) const;
  void writeMemberRef(const Streamable* p) { writeU16(memberIndex(p)); }
  // Reading: an owner opens a table, adds each member as it is read, and closes it when
  // all are read; references read meanwhile are filled in then. A reference read outside
  // any owner, or with index 0, is null at once.
  void beginLoadOwner();
  void addLoadedMember(Streamable* p);
  size_t loadedMemberCount() const;
  // The reference with this index (1-based) is filled in by fill when the owner closes
  // (with null for 0). A bad index records StreamError::badReference and gives null.
  void addFixup(uint16_t index, std::function<void(Streamable*)> fill);
  template <class T>
  void readMemberRef(T** slot) {
    *slot = nullptr;
    addFixup(readU16(), [this, slot](Streamable* p) {
      *slot = p ? dynamic_cast<T*>(p) : nullptr;
      if (p && !*slot) setError(StreamError::badReference);
    });
  }
  // Resolves the fixups of the innermost owner. After an error they are dropped instead:
  // what they point into may already be destroyed.
  void endLoadOwner();

  // Nested objects deeper than this are refused as bad input (it bounds the recursion).
  static constexpr int kMaxObjectDepth = 64;

 protected:
  ObjectStream() = default;

  // The stream kinds' own operations; each returns 0 or an errno.
  virtual int doRead(void* buf, size_t n, size_t& got) = 0;  // got < n only at the end
  virtual int doWrite(const void* buf, size_t n) = 0;
  virtual int doSeek(uint64_t pos) = 0;
  virtual uint64_t doPosition() = 0;
  virtual int doSize(uint64_t& out) = 0;
  virtual int doTruncate() = 0;
  virtual int doFlush() { return 0; }

 private:
  struct StoreOwner {
    std::vector<const Streamable*> members;
  };
  struct LoadOwner {
    std::vector<Streamable*> members;
    std::vector<std::pair<uint16_t, std::function<void(Streamable*)>>> fixups;
  };

  StreamError status_ = StreamError::ok;
  int errorInfo_ = 0;
  int depth_ = 0;
  std::vector<StoreOwner> storeOwners_;
  std::vector<LoadOwner> loadOwners_;
};

// A stream on a host file, every call going straight to the file.
class FileStream : public ObjectStream {
 public:
  // Opens path (any product path); on failure the stream is in StreamError::openFailed.
  FileStream(std::string_view path, OpenMode mode);
  ~FileStream() override;
  // Flushes and closes, reporting any failure of either in the error state; true if all
  // went well. Destruction closes too, but can tell nobody when that fails.
  bool close();

 protected:
  // A stream on a file opened already (or, if not open, one that failed with err).
  FileStream(File&& file, int err);
  int doRead(void* buf, size_t n, size_t& got) override;
  int doWrite(const void* buf, size_t n) override;
  int doSeek(uint64_t pos) override;
  uint64_t doPosition() override { return pos_; }
  int doSize(uint64_t& out) override;
  int doTruncate() override;

  // Direct file access for BufferedFileStream.
  int fileReadAt(uint64_t pos, void* buf, size_t n, size_t& got);
  int fileWriteAt(uint64_t pos, const void* buf, size_t n);

  File file_;
  uint64_t pos_ = 0;  // the stream position
 private:
  int seekFile(uint64_t pos);
  uint64_t filePos_ = 0;  // where the host file's own offset is
};

// A file stream that gathers reads and writes in a buffer of the given size.
class BufferedFileStream : public FileStream {
 public:
  BufferedFileStream(std::string_view path, OpenMode mode, size_t bufferSize);
  ~BufferedFileStream() override;

 protected:
  BufferedFileStream(File&& file, int err, size_t bufferSize);
  int doRead(void* buf, size_t n, size_t& got) override;
  int doWrite(const void* buf, size_t n) override;
  int doSeek(uint64_t pos) override;
  int doSize(uint64_t& out) override;
  int doTruncate() override;
  int doFlush() override;

 private:
  std::vector<uint8_t> buf_;
  uint64_t bufStart_ = 0;  // file position of buf_[0]
  size_t bufLen_ = 0;      // valid bytes in buf_
  bool dirty_ = false;     // buf_ holds written bytes not yet in the file
};

// A buffered stream that writes a new file beside path and puts it in path's place only
// when commit() succeeds: until then, and after any failure, path keeps what it had.
// Destroying it without a successful commit removes the new file.
class ReplacingFileStream : public BufferedFileStream {
 public:
  ReplacingFileStream(std::string_view path, size_t bufferSize);
  ~ReplacingFileStream() override;
  // Writes out the buffer, syncs the new file and renames it over path; false (with the
  // error in the state) when any step or an earlier operation failed.
  bool commit();

 private:
  struct Begun {
    Replacement pending;
    int err = 0;
  };
  static Begun begin(std::string_view path);
  ReplacingFileStream(Begun&& begun, size_t bufferSize);
  Replacement pending_;
};

// A stream over bytes in memory, growing as it is written.
class MemoryStream : public ObjectStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 protected:
  int doRead(void* buf, size_t n, size_t& got) override;
  int doWrite(const void* buf, size_t n) override;
  int doSeek(uint64_t pos) override;
  uint64_t doPosition() override { return pos_; }
  int doSize(uint64_t& out) override;
  int doTruncate() override;

 private:
  std::vector<uint8_t> bytes_;
  uint64_t pos_ = 0;
};

}  // namespace xot
