/*
 * Implements the sticky-error byte stream that every concrete stream shares, the type registry and
 * object record framing, the member-reference tables, and the file, buffered-file, replacing-file
 * and memory streams. Public calls such as read, write and seek check the error state, call the
 * subclass's do* hook and turn a nonzero errno into a recorded error. writeObject and readObject
 * frame each record with its type number, call the object's store or load, and keep a nesting
 * depth. Owners push tables on storeOwners_ or loadOwners_; references read inside an owner are
 * queued as fixups and filled in when endLoadOwner pops that table.
 */
#include "framework/streams/object_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

namespace xot {

namespace {

// A function-local static is built on first use, so registrations made from other translation
// units during static initialisation still find a constructed table.
std::unordered_map<uint16_t, std::function<std::unique_ptr<Streamable>()>>& registry() {
  static std::unordered_map<uint16_t, std::function<std::unique_ptr<Streamable>()>> types;
  return types;
}

constexpr uint64_t kUnknownPos = UINT64_MAX;
// A memory stream refuses to grow past this (a seek far out must not allocate gigabytes).
constexpr uint64_t kMemoryStreamLimit = uint64_t{1} << 30;

}  // namespace

void registerType(uint16_t typeNumber, std::function<std::unique_ptr<Streamable>()> create) {
  // 0 is the null marker in object records and cannot name a type; registering a number again
  // replaces its earlier constructor.
  if (typeNumber == 0) return;
  registry()[typeNumber] = std::move(create);
}

bool isTypeRegistered(uint16_t typeNumber) {
  return registry().count(typeNumber) != 0;
}

// ---------------------------------------------------------------- ObjectStream

void ObjectStream::setError(StreamError error, int info) {
  // The first error wins and later ones are ignored; only clearError returns the stream to ok.
  if (status_ != StreamError::ok || error == StreamError::ok) return;
  status_ = error;
  errorInfo_ = info;
}

void ObjectStream::clearError() {
  status_ = StreamError::ok;
  errorInfo_ = 0;
}

void ObjectStream::read(void* buf, size_t n) {
  if (n == 0) return;
  size_t got = 0;
  if (ok()) {
    // got may come back short without an error code at the end of the data; that case becomes
    // readPastEnd.
    int err = doRead(buf, n, got);
    if (err)
      setError(StreamError::readError, err);
    else if (got < n)
      setError(StreamError::readPastEnd);
  }
  // On any shortfall, including a failed stream where nothing is read, all n bytes are cleared,
  // even the ones that did arrive.
  if (got < n) std::memset(buf, 0, n);
}

void ObjectStream::write(const void* buf, size_t n) {
  if (!ok() || n == 0) return;
  if (int err = doWrite(buf, n)) setError(StreamError::writeError, err);
}

void ObjectStream::skip(size_t n) {
  // Reads and discards in chunks, so skip(1200) reads 512, 512, then 176 bytes; it stops early
  // once an error is recorded.
  char scratch[512];
  while (n > 0 && ok()) {
    size_t step = std::min(n, sizeof scratch);
    read(scratch, step);
    n -= step;
  }
}

uint8_t ObjectStream::readU8() {
  uint8_t b = 0;
  read(&b, 1);
  return b;
}

uint16_t ObjectStream::readU16() {
  uint8_t b[2];
  read(b, 2);
  // Little-endian: bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t ObjectStream::readU32() {
  uint8_t b[4];
  read(b, 4);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

void ObjectStream::writeU8(uint8_t v) {
  write(&v, 1);
}

void ObjectStream::writeU16(uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  write(b, 2);
}

void ObjectStream::writeU32(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  write(b, 4);
}

std::string ObjectStream::readString() {
  return readString(255);
}

std::string ObjectStream::readString(size_t maxLen) {
  size_t len = readU8();
  // With a stored length of 10 and maxLen 4, four characters are kept and six are skipped, so the
  // position ends after the whole stored string.
  size_t keep = std::min(len, maxLen);
  std::string s(keep, '\0');
  read(s.data(), keep);
  skip(len - keep);
  // On any error the partial text is dropped and the result is empty.
  if (!ok()) s.clear();
  return s;
}

void ObjectStream::writeString(std::string_view s) {
  // A 300-character string is written as length 255 followed by its first 255 characters.
  size_t len = std::min<size_t>(s.size(), 255);
  writeU8(static_cast<uint8_t>(len));
  write(s.data(), len);
}

void ObjectStream::seek(uint64_t pos) {
  if (!ok()) return;
  // Seek failures are reported as readError, like size failures.
  if (int err = doSeek(pos)) setError(StreamError::readError, err);
}

uint64_t ObjectStream::position() {
  return doPosition();
}

uint64_t ObjectStream::size() {
  uint64_t out = 0;
  if (!ok()) return 0;
  if (int err = doSize(out)) setError(StreamError::readError, err);
  return out;
}

uint64_t ObjectStream::remaining() {
  uint64_t total = size();
  uint64_t pos = position();
  // A position past the end gives 0, not a wrapped-around value.
  return pos < total ? total - pos : 0;
}

void ObjectStream::truncate() {
  if (!ok()) return;
  if (int err = doTruncate()) setError(StreamError::writeError, err);
}

void ObjectStream::flush() {
  if (!ok()) return;
  if (int err = doFlush()) setError(StreamError::writeError, err);
}

void ObjectStream::writeObject(const Streamable* obj) {
  if (!ok()) return;
  if (!obj) {
    writeU16(0);
    return;
  }
  uint16_t type = obj->streamType();
  // Nothing is written for an unregistered type, and the type number becomes the error info.
  if (type == 0 || !isTypeRegistered(type)) {
    setError(StreamError::unregistered, type);
    return;
  }
  writeU16(type);
  size_t owners = storeOwners_.size();
  // depth_ counts nesting while storing too, but only readObject checks it against
  // kMaxObjectDepth.
  ++depth_;
  obj->store(*this);
  --depth_;
  // Drops any owners the object's store pushed and did not end, so the caller's owner is innermost
  // again; min keeps this from ever growing the vector.
  storeOwners_.resize(std::min(owners, storeOwners_.size()));
}

std::unique_ptr<Streamable> ObjectStream::readObject() {
  uint16_t type = readU16();
  if (!ok() || type == 0) return nullptr;
  auto it = registry().find(type);
  // The depth limit bounds the recursion of nested loads (a group loading groups) on damaged
  // input.
  if (it == registry().end() || depth_ >= kMaxObjectDepth) {
    setError(StreamError::badType, type);
    return nullptr;
  }
  std::unique_ptr<Streamable> obj = it->second();
  if (!obj) {
    setError(StreamError::badType, type);
    return nullptr;
  }
  // The owner count is taken before load so that tables a nested load leaves open can be cut back
  // afterwards.
  size_t owners = loadOwners_.size();
  ++depth_;
  obj->load(*this);
  --depth_;
  // An owner left open by a failed load is dropped with its fixups.
  loadOwners_.resize(std::min(owners, loadOwners_.size()));
  // A half-loaded object is destroyed here by the unique_ptr.
  if (!ok()) return nullptr;
  return obj;
}

void ObjectStream::beginStoreOwner(std::vector<const Streamable*> members) {
  storeOwners_.push_back({std::move(members)});
}

void ObjectStream::endStoreOwner() {
  if (!storeOwners_.empty()) storeOwners_.pop_back();
}

uint16_t ObjectStream::memberIndex(const Streamable* p) const {
  if (!p || storeOwners_.empty()) return 0;
  const auto& members = storeOwners_.back().members;
  auto it = std::find(members.begin(), members.end(), p);
  // Indices are 1-based with 0 for none, so the third member gives 3; a member at position 0xFFFF
  // or later cannot be encoded and gives 0.
  if (it == members.end() || it - members.begin() >= 0xFFFF) return 0;
  return static_cast<uint16_t>(it - members.begin() + 1);
}

void ObjectStream::beginLoadOwner() {
  loadOwners_.emplace_back();
}

void ObjectStream::addLoadedMember(Streamable* p) {
  if (!loadOwners_.empty()) loadOwners_.back().members.push_back(p);
}

size_t ObjectStream::loadedMemberCount() const {
  return loadOwners_.empty() ? 0 : loadOwners_.back().members.size();
}

void ObjectStream::addFixup(uint16_t index, std::function<void(Streamable*)> fill) {
  // Index 0, or a stream already in error, fills null at once and queues nothing.
  if (index == 0 || !ok()) {
    fill(nullptr);
    return;
  }
  if (loadOwners_.empty()) {
    setError(StreamError::badReference, index);
    fill(nullptr);
    return;
  }
  loadOwners_.back().fixups.emplace_back(index, std::move(fill));
}

void ObjectStream::endLoadOwner() {
  if (loadOwners_.empty()) return;
  // The table is popped before the fixups run, so a fill that reads the stream sees the enclosing
  // owner as innermost.
  LoadOwner owner = std::move(loadOwners_.back());
  loadOwners_.pop_back();
  // After an error the fixups are dropped without being called, because the members they point to
  // may already be destroyed.
  if (!ok()) return;
  for (auto& [index, fill] : owner.fixups) {
    // With 3 members, index 4 is out of range; index 0 never reaches this loop because addFixup
    // handles it. The loop carries on after such an error, so later fixups are still filled.
    if (index > owner.members.size()) {
      setError(StreamError::badReference, index);
      fill(nullptr);
    } else {
      fill(owner.members[index - 1]);
    }
  }
}

// ---------------------------------------------------------------- FileStream

FileStream::FileStream(std::string_view path, OpenMode mode) {
  if (int err = file_.open(path, mode)) setError(StreamError::openFailed, err);
}

FileStream::FileStream(File&& file, int err) : file_(std::move(file)) {
  // A file that is not open but came with no error code is still recorded as openFailed, with
  // EBADF as its info.
  if (err || !file_.isOpen()) setError(StreamError::openFailed, err ? err : EBADF);
}

FileStream::~FileStream() = default;

bool FileStream::close() {
  flush();
  if (file_.isOpen()) {
    if (int err = file_.close()) setError(StreamError::writeError, err);
  }
  return ok();
}

int FileStream::seekFile(uint64_t pos) {
  // Caches the host file's offset so sequential access skips the seek call; kUnknownPos after a
  // failure forces a real seek next time.
  if (filePos_ == pos) return 0;
  int err = file_.seek(pos);
  filePos_ = err ? kUnknownPos : pos;
  return err;
}

int FileStream::fileReadAt(uint64_t pos, void* buf, size_t n, size_t& got) {
  got = 0;
  if (int err = seekFile(pos)) return err;
  IoResult r = file_.read(buf, n);
  got = r.bytes;
  // The cached offset moves by the bytes actually transferred; after a failure it is marked
  // unknown.
  filePos_ = r.ok() ? filePos_ + r.bytes : kUnknownPos;
  return r.error;
}

int FileStream::fileWriteAt(uint64_t pos, const void* buf, size_t n) {
  if (int err = seekFile(pos)) return err;
  IoResult r = file_.write(buf, n);
  filePos_ = r.ok() ? filePos_ + r.bytes : kUnknownPos;
  return r.error;
}

int FileStream::doRead(void* buf, size_t n, size_t& got) {
  int err = fileReadAt(pos_, buf, n, got);
  pos_ += got;
  return err;
}

int FileStream::doWrite(const void* buf, size_t n) {
  int err = fileWriteAt(pos_, buf, n);
  if (!err) pos_ += n;
  return err;
}

int FileStream::doSeek(uint64_t pos) {
  // Only records the position; the host seek happens lazily on the next read or write. Positions
  // above INT64_MAX are refused.
  if (pos > static_cast<uint64_t>(INT64_MAX)) return EINVAL;
  pos_ = pos;
  return 0;
}

int FileStream::doSize(uint64_t& out) {
  return file_.size(out);
}

int FileStream::doTruncate() {
  return file_.truncate(pos_);
}

// ---------------------------------------------------------------- BufferedFileStream

BufferedFileStream::BufferedFileStream(std::string_view path, OpenMode mode, size_t bufferSize)
    : FileStream(path, mode), buf_(std::max<size_t>(bufferSize, 16)) {}

BufferedFileStream::BufferedFileStream(File&& file, int err, size_t bufferSize)
    : FileStream(std::move(file), err), buf_(std::max<size_t>(bufferSize, 16)) {}

BufferedFileStream::~BufferedFileStream() {
  // Buffered bytes are written out on destruction; flush does nothing if the stream is already in
  // error.
  flush();
}

int BufferedFileStream::doFlush() {
  if (!dirty_) return 0;
  // dirty_ is cleared before writing, so a failed write is not retried; bufLen_ = 0 then discards
  // the unwritten bytes.
  dirty_ = false;
  int err = fileWriteAt(bufStart_, buf_.data(), bufLen_);
  if (err) bufLen_ = 0;
  return err;
}

int BufferedFileStream::doRead(void* buf, size_t n, size_t& got) {
  got = 0;
  auto* out = static_cast<uint8_t*>(buf);
  while (got < n) {
    // Serves from the buffer while pos_ lies inside its valid bytes.
    if (pos_ >= bufStart_ && pos_ < bufStart_ + bufLen_) {
      size_t offset = static_cast<size_t>(pos_ - bufStart_);
      size_t step = std::min(n - got, bufLen_ - offset);
      std::memcpy(out + got, buf_.data() + offset, step);
      got += step;
      pos_ += step;
      continue;
    }
    // The buffer is about to be reused, so unwritten bytes must reach the file first.
    if (int err = doFlush()) return err;
    size_t direct = 0;
    // A request at least as large as the buffer bypasses it and reads straight into the caller's
    // memory.
    if (n - got >= buf_.size()) {
      int err = fileReadAt(pos_, out + got, n - got, direct);
      got += direct;
      pos_ += direct;
      return err;
    }
    int err = fileReadAt(pos_, buf_.data(), buf_.size(), bufLen_);
    bufStart_ = pos_;
    if (err) {
      bufLen_ = 0;
      return err;
    }
    // An empty refill means end of file: return with got < n and let read record readPastEnd.
    if (bufLen_ == 0) return 0;  // end of file
  }
  return 0;
}

int BufferedFileStream::doWrite(const void* buf, size_t n) {
  const auto* in = static_cast<const uint8_t*>(buf);
  while (n > 0) {
    // Into the buffer where it continues what is there (read or written bytes alike).
    if (pos_ >= bufStart_ && pos_ <= bufStart_ + bufLen_ && pos_ < bufStart_ + buf_.size()) {
      size_t offset = static_cast<size_t>(pos_ - bufStart_);
      // With a 16-byte buffer, bufStart_ 0 and bufLen_ 10, writing 8 bytes at 10 copies 6 here;
      // the next pass finds pos_ 16 outside the buffer, flushes, and restarts the buffer at 16 for
      // the last 2 bytes.
      size_t step = std::min(n, buf_.size() - offset);
      std::memcpy(buf_.data() + offset, in, step);
      bufLen_ = std::max(bufLen_, offset + step);
      dirty_ = true;
      in += step;
      n -= step;
      pos_ += step;
      continue;
    }
    if (int err = doFlush()) return err;
    if (n >= buf_.size()) {
      // bufLen_ is reset before a direct write, so buffered read bytes that the write may
      // overwrite cannot be served afterwards.
      bufLen_ = 0;
      if (int err = fileWriteAt(pos_, in, n)) return err;
      pos_ += n;
      return 0;
    }
    bufStart_ = pos_;
    bufLen_ = 0;
  }
  return 0;
}

int BufferedFileStream::doSeek(uint64_t pos) {
  return FileStream::doSeek(pos);
}

int BufferedFileStream::doSize(uint64_t& out) {
  if (int err = FileStream::doSize(out)) return err;
  // A dirty buffer can reach past the file's current end, so the size covers it.
  if (dirty_) out = std::max(out, bufStart_ + bufLen_);
  return 0;
}

int BufferedFileStream::doTruncate() {
  // Buffered bytes are written before the cut and then forgotten, so none past the new end can be
  // written back later.
  if (int err = doFlush()) return err;
  bufLen_ = 0;
  return FileStream::doTruncate();
}

// ---------------------------------------------------------------- ReplacingFileStream

ReplacingFileStream::Begun ReplacingFileStream::begin(std::string_view path) {
  // Runs before the base class is constructed, because the base needs the new file and its error
  // from beginReplacement.
  Begun b;
  b.err = beginReplacement(path, b.pending);
  return b;
}

ReplacingFileStream::ReplacingFileStream(std::string_view path, size_t bufferSize)
    : ReplacingFileStream(begin(path), bufferSize) {}

ReplacingFileStream::ReplacingFileStream(Begun&& begun, size_t bufferSize)
    : BufferedFileStream(std::move(begun.pending.file), begun.err, bufferSize),
      pending_(std::move(begun.pending)) {}

ReplacingFileStream::~ReplacingFileStream() {
  // A nonempty temporary path marks a replacement that is still pending.
  if (pending_.tempPath.empty()) return;
  // Not committed: nothing more may reach the new file, which goes.
  setError(StreamError::writeError, ECANCELED);
  file_.close();
  abandonReplacement(pending_);
}

bool ReplacingFileStream::commit() {
  flush();
  // Any earlier failure abandons the new file, so path keeps its old contents.
  if (!ok()) {
    file_.close();
    abandonReplacement(pending_);
    return false;
  }
  // The open file goes back into pending_ so that commitReplacement can use it.
  pending_.file = std::move(file_);
  if (int err = commitReplacement(pending_)) setError(StreamError::writeError, err);
  return ok();
}

// ---------------------------------------------------------------- MemoryStream

int MemoryStream::doRead(void* buf, size_t n, size_t& got) {
  got = 0;
  // Reading at or past the end returns no bytes and no errno; read then records readPastEnd.
  if (pos_ < bytes_.size()) {
    got = static_cast<size_t>(std::min<uint64_t>(n, bytes_.size() - pos_));
    std::memcpy(buf, bytes_.data() + pos_, got);
    pos_ += got;
  }
  return 0;
}

int MemoryStream::doWrite(const void* buf, size_t n) {
  // Written as a subtraction so that pos_ + n cannot overflow; any end beyond 1 GiB gives EFBIG.
  if (pos_ > kMemoryStreamLimit || n > kMemoryStreamLimit - pos_) return EFBIG;
  size_t end = static_cast<size_t>(pos_) + n;
  // A write after seeking past the end zero-fills the gap through resize.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + pos_, buf, n);
  pos_ = end;
  return 0;
}

int MemoryStream::doSeek(uint64_t pos) {
  pos_ = pos;
  return 0;
}

int MemoryStream::doSize(uint64_t& out) {
  out = bytes_.size();
  return 0;
}

int MemoryStream::doTruncate() {
  // Only shrinks; truncating at or past the end leaves the bytes unchanged.
  if (pos_ < bytes_.size()) bytes_.resize(static_cast<size_t>(pos_));
  return 0;
}

}  // namespace xot
