// ObjectStream: encoding, the sticky error state, objects by type number, references
// between members of an owner, and the file streams against the memory stream.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/streams/object_stream.h"
#include "system/host_fault.h"

namespace xot {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(StreamEncoding, LittleEndianValuesAndStrings) {
  MemoryStream s;
  s.writeU8(0xAB);
  s.writeU16(0x1234);
  s.writeU32(0xDEADBEEF);
  s.writeI16(-2);
  s.writeString("hi");
  s.writeString("");
  EXPECT_EQ(s.bytes(),
            (Bytes{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 2, 'h', 'i', 0}));
  s.seek(0);
  EXPECT_EQ(s.readU8(), 0xAB);
  EXPECT_EQ(s.readU16(), 0x1234);
  EXPECT_EQ(s.readU32(), 0xDEADBEEFu);
  EXPECT_EQ(s.readI16(), -2);
  EXPECT_EQ(s.readString(), "hi");
  EXPECT_EQ(s.readString(), "");
  EXPECT_TRUE(s.ok());
  EXPECT_EQ(s.remaining(), 0u);
}

TEST(StreamEncoding, StringLimits) {
  MemoryStream s;
  s.writeString(std::string(300, 'x'));  // only 255 fit a length byte
  s.writeString("abcdef");
  s.writeU16(77);
  EXPECT_EQ(s.bytes()[0], 255);
  s.seek(0);
  EXPECT_EQ(s.readString().size(), 255u);
  EXPECT_EQ(s.readString(3), "abc");  // the rest of the stored string is skipped
  EXPECT_EQ(s.readU16(), 77);
  EXPECT_TRUE(s.ok());
}

// Whatever the bad input, reads end in an error state, deliver zeros and never more bytes
// than the stream holds.
TEST(StreamErrors, BadInputSetsTheStateAndReadsGiveZeros) {
  struct Case {
    Bytes input;
    std::function<void(ObjectStream&)> reads;
    StreamError expected;
  } cases[] = {
      {{0x01}, [](ObjectStream& s) { EXPECT_EQ(s.readU16(), 0); }, StreamError::readPastEnd},
      {{0x01, 0x02, 0x03},
       [](ObjectStream& s) { EXPECT_EQ(s.readU32(), 0u); },
       StreamError::readPastEnd},
      {{200, 'a', 'b'},
       [](ObjectStream& s) { EXPECT_EQ(s.readString(), ""); },
       StreamError::readPastEnd},
      {{200, 'a', 'b'},
       [](ObjectStream& s) { EXPECT_EQ(s.readString(1), ""); },
       StreamError::readPastEnd},
      {{0x39, 0x30},
       [](ObjectStream& s) { EXPECT_EQ(s.readObject(), nullptr); },
       StreamError::badType},
  };
  for (Case& c : cases) {
    MemoryStream s(c.input);
    c.reads(s);
    EXPECT_EQ(s.status(), c.expected);
    // Sticky: even a read of bytes that exist gives zeros now, and writes do nothing.
    s.seek(0);
    EXPECT_EQ(s.readU8(), 0);
    s.writeU8(1);
    EXPECT_EQ(s.bytes(), c.input);
  }
}

TEST(StreamErrors, FirstErrorIsKept) {
  MemoryStream s(Bytes{0x35, 0x82});  // type number 0x8235, not registered
  EXPECT_EQ(s.readObject(), nullptr);
  s.setError(StreamError::readError, 5);
  EXPECT_EQ(s.status(), StreamError::badType);
  EXPECT_EQ(s.errorInfo(), 0x8235);
  s.clearError();
  EXPECT_TRUE(s.ok());
}

// ---- Objects ----

constexpr uint16_t kItemType = 9001;
constexpr uint16_t kGroupType = 9002;
constexpr uint16_t kLoneType = 9003;  // never registered
constexpr uint16_t kPlainType = 9004;

struct Item : Streamable {
  uint16_t value = 0;
  Item* peer = nullptr;
  static int alive;
  Item() { ++alive; }
  ~Item() override { --alive; }
  uint16_t streamType() const override { return kItemType; }
  void store(ObjectStream& s) const override {
    s.writeU16(value);
    s.writeMemberRef(peer);
  }
  void load(ObjectStream& s) override {
    value = s.readU16();
    s.readMemberRef(&peer);
  }
};
int Item::alive = 0;

// Owns its members; like a group, it can also hold groups.
struct Box : Item {
  std::vector<std::unique_ptr<Streamable>> members;
  Item* current = nullptr;  // a reference resolved after all members are read
  uint16_t streamType() const override { return kGroupType; }
  void store(ObjectStream& s) const override {
    Item::store(s);
    std::vector<const Streamable*> list;
    for (auto& m : members) list.push_back(m.get());
    s.beginStoreOwner(list);
    s.writeU16(static_cast<uint16_t>(members.size()));
    for (auto& m : members) s.writeObject(m.get());
    s.writeMemberRef(current);
    s.endStoreOwner();
  }
  void load(ObjectStream& s) override {
    Item::load(s);
    s.beginLoadOwner();
    uint16_t count = s.readU16();
    for (uint16_t i = 0; i < count && s.ok(); ++i) {
      std::unique_ptr<Streamable> m = s.readObject();
      if (!m) break;
      s.addLoadedMember(m.get());
      members.push_back(std::move(m));
    }
    s.readMemberRef(&current);
    s.endLoadOwner();
  }
};

struct Plain : Streamable {
  uint16_t streamType() const override { return kPlainType; }
};

struct Lone : Streamable {
  uint16_t streamType() const override { return kLoneType; }
};

class StreamObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    registerType(kItemType, [] { return std::make_unique<Item>(); });
    registerType(kGroupType, [] { return std::make_unique<Box>(); });
    registerType(kPlainType, [] { return std::make_unique<Plain>(); });
  }
  void TearDown() override { EXPECT_EQ(Item::alive, 0); }

  // A box of three items and an inner box of two; peers point forwards, backwards, to
  // the inner box and inside it.
  static std::unique_ptr<Box> sample() {
    auto box = std::make_unique<Box>();
    box->value = 1;
    auto* a = new Item;
    auto* b = new Item;
    auto* inner = new Box;
    auto* c = new Item;
    auto* d = new Item;
    a->value = 10, b->value = 20, inner->value = 30, c->value = 40, d->value = 50;
    a->peer = inner;  // forward
    inner->peer = a;  // backward
    c->peer = d;
    inner->current = c;
    box->members.emplace_back(a);
    box->members.emplace_back(b);
    box->members.emplace_back(inner);
    inner->members.emplace_back(c);
    inner->members.emplace_back(d);
    box->current = b;
    return box;
  }
};

TEST_F(StreamObjects, NullAndRoundTripWithReferences) {
  MemoryStream s;
  s.writeObject(nullptr);
  auto box = sample();
  s.writeObject(box.get());
  ASSERT_TRUE(s.ok());
  s.seek(0);
  EXPECT_EQ(s.readObject(), nullptr);
  std::unique_ptr<Box> back(s.readObjectAs<Box>());
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->members.size(), 3u);
  auto* a = dynamic_cast<Item*>(back->members[0].get());
  auto* b = dynamic_cast<Item*>(back->members[1].get());
  auto* inner = dynamic_cast<Box*>(back->members[2].get());
  ASSERT_TRUE(a && b && inner);
  EXPECT_EQ(a->value, 10);
  EXPECT_EQ(a->peer, inner);
  EXPECT_EQ(b->peer, nullptr);
  EXPECT_EQ(inner->peer, a);
  EXPECT_EQ(back->current, b);
  ASSERT_EQ(inner->members.size(), 2u);
  EXPECT_EQ(inner->current, inner->members[0].get());
  EXPECT_EQ(static_cast<Item*>(inner->members[0].get())->peer, inner->members[1].get());
  EXPECT_EQ(back->peer, nullptr);  // the outer box had no owner
}

TEST_F(StreamObjects, UnregisteredTypeWritesNothing) {
  MemoryStream s;
  Lone lone;
  s.writeObject(&lone);
  EXPECT_EQ(s.status(), StreamError::unregistered);
  EXPECT_EQ(s.errorInfo(), kLoneType);
  EXPECT_TRUE(s.bytes().empty());
}

TEST_F(StreamObjects, EveryTruncationFailsCleanly) {
  MemoryStream full;
  auto box = sample();
  full.writeObject(box.get());
  for (size_t cut = 0; cut < full.bytes().size(); ++cut) {
    MemoryStream s(Bytes(full.bytes().begin(), full.bytes().begin() + cut));
    EXPECT_EQ(s.readObject(), nullptr) << cut;
    EXPECT_FALSE(s.ok()) << cut;
  }
}

TEST_F(StreamObjects, BadReferencesAreRefused) {
  struct Case {
    const char* what;
    Bytes input;
  } cases[] = {
      // box 1, no peer, one item (value 5, peer 7 of 1), current 0
      {"peer index beyond the members",
       {0x2A, 0x23, 1, 0, 0, 0, 1, 0, 0x29, 0x23, 5, 0, 7, 0, 0, 0}},
      // an item alone with a peer index: no owner to look it up in
      {"reference outside an owner", {0x29, 0x23, 5, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    MemoryStream s(c.input);
    EXPECT_EQ(s.readObject(), nullptr) << c.what;
    EXPECT_EQ(s.status(), StreamError::badReference) << c.what;
  }
  // A reference to a member of the wrong kind.
  MemoryStream s;
  s.writeU16(kGroupType);
  s.writeU16(0), s.writeU16(0);  // value, peer
  s.writeU16(1);                 // one member, not an Item
  s.writeU16(kPlainType);
  s.writeU16(1);  // the box's current
  s.seek(0);
  EXPECT_EQ(s.readObject(), nullptr);
  EXPECT_EQ(s.status(), StreamError::badReference);
}

TEST_F(StreamObjects, DeepNestingIsRefused) {
  MemoryStream s;
  for (int i = 0; i < ObjectStream::kMaxObjectDepth + 10; ++i) {
    s.writeU16(kGroupType);
    s.writeU16(0), s.writeU16(0), s.writeU16(1);  // value, peer, one member: the next box
  }
  s.seek(0);
  EXPECT_EQ(s.readObject(), nullptr);
  EXPECT_EQ(s.status(), StreamError::badType);
}

// ---- File streams ----

class FileStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/xot-stream-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
  FaultScope faults;
};

// The same random mix of writes, seeks, reads and truncations on a memory stream, a file
// stream and buffered file streams (small buffers, so every path of the buffer is taken)
// must give the same values and the same bytes.
TEST_F(FileStreams, BehaveLikeTheMemoryStream) {
  struct Kind {
    const char* name;
    size_t buffer;  // 0: unbuffered
  } kinds[] = {{"plain", 0}, {"buffer 16", 16}, {"buffer 37", 37}, {"buffer 1024", 1024}};
  for (const Kind& kind : kinds) {
    std::string path = dir + kind.name;
    std::unique_ptr<FileStream> f;
    if (kind.buffer)
      f = std::make_unique<BufferedFileStream>(path, OpenMode::create, kind.buffer);
    else
      f = std::make_unique<FileStream>(path, OpenMode::create);
    MemoryStream m;
    std::mt19937 rng(1234);
    for (int step = 0; step < 3000; ++step) {
      uint64_t size = m.size();
      switch (rng() % 6) {
        case 0:
        case 1: {
          Bytes data(rng() % 60 + 1);
          for (auto& b : data) b = static_cast<uint8_t>(rng());
          m.write(data.data(), data.size());
          f->write(data.data(), data.size());
          break;
        }
        case 2: {
          uint64_t pos = size ? rng() % size : 0;
          m.seek(pos);
          f->seek(pos);
          break;
        }
        case 3: {
          size_t n = rng() % 50;
          if (m.position() + n > size) break;  // past the end is tested elsewhere
          Bytes a(n), b(n);
          m.read(a.data(), n);
          f->read(b.data(), n);
          ASSERT_EQ(a, b) << kind.name << " step " << step;
          break;
        }
        case 4:
          if (rng() % 10 == 0) {
            m.truncate();
            f->truncate();
          }
          break;
        case 5:
          ASSERT_EQ(f->size(), size) << kind.name << " step " << step;
          ASSERT_EQ(f->position(), m.position()) << kind.name << " step " << step;
          break;
      }
      ASSERT_TRUE(f->ok()) << kind.name << " step " << step;
    }
    EXPECT_TRUE(f->close());
    std::string onDisk;
    ASSERT_EQ(readWholeFile(path, onDisk, 1 << 20), 0);
    EXPECT_EQ(Bytes(onDisk.begin(), onDisk.end()), m.bytes()) << kind.name;
  }
}

TEST_F(FileStreams, FailuresShowInTheState) {
  struct Case {
    const char* what;
    std::function<void(FaultInjector&)> inject;
    StreamError expected;
    int info;
  } cases[] = {
      {"create fails", [](FaultInjector& f) { f.failNth(FileOp::create, 1, EACCES); },
       StreamError::openFailed, EACCES},
      {"write fails", [](FaultInjector& f) { f.failEvery(FileOp::write, EIO); },
       StreamError::writeError, EIO},
      {"disk full", [](FaultInjector& f) { f.setDiskFull(100); }, StreamError::writeError, ENOSPC},
      {"close fails", [](FaultInjector& f) { f.failNth(FileOp::close, 1, EIO); },
       StreamError::writeError, EIO},
  };
  for (size_t buffer : {size_t{0}, size_t{1024}}) {
    for (const Case& c : cases) {
      faults->reset();
      c.inject(FaultInjector::instance());
      std::unique_ptr<FileStream> s;
      if (buffer)
        s = std::make_unique<BufferedFileStream>(dir + "f", OpenMode::create, buffer);
      else
        s = std::make_unique<FileStream>(dir + "f", OpenMode::create);
      for (int i = 0; i < 200; ++i) s->writeU32(i);
      // The buffered stream may only find out when it writes its buffer out.
      EXPECT_FALSE(s->close()) << c.what << " buffer " << buffer;
      EXPECT_EQ(s->status(), c.expected) << c.what << " buffer " << buffer;
      EXPECT_EQ(s->errorInfo(), c.info) << c.what << " buffer " << buffer;
    }
  }
}

TEST_F(FileStreams, ReadOnlyAndReadFailures) {
  {
    FileStream w(dir + "r", OpenMode::create);
    w.writeString("keep");
    ASSERT_TRUE(w.close());
  }
  FileStream missing(dir + "none", OpenMode::read);
  EXPECT_EQ(missing.status(), StreamError::openFailed);
  EXPECT_EQ(missing.errorInfo(), ENOENT);

  BufferedFileStream ro(dir + "r", OpenMode::read, 64);
  EXPECT_EQ(ro.readString(), "keep");
  ro.seek(0);
  ro.writeString("gone");
  ro.flush();
  EXPECT_EQ(ro.status(), StreamError::writeError);
  std::string onDisk;
  readWholeFile(dir + "r", onDisk, 100);
  EXPECT_EQ(onDisk, "\x04keep");

  faults->failNth(FileOp::read, 1, EIO);
  FileStream bad(dir + "r", OpenMode::read);
  EXPECT_EQ(bad.readU16(), 0);
  EXPECT_EQ(bad.status(), StreamError::readError);
}

// The new contents replace the old only on a successful commit; every failure leaves the
// old file as it was and no stray file beside it.
TEST_F(FileStreams, ReplacingStreamKeepsOldFileUntilCommit) {
  std::string path = dir + "XOTEDIT.DSK";
  {
    FileStream w(path, OpenMode::create);
    w.writeString("old");
    ASSERT_TRUE(w.close());
  }
  struct Case {
    const char* what;
    std::function<void(FaultInjector&)> inject;
    bool commit;
    std::string expected;
  } cases[] = {
      {"no commit", [](FaultInjector&) {}, false, "\x03old"},
      {"temp file", [](FaultInjector& f) { f.failNth(FileOp::makeTemp, 1, EROFS); }, true,
       "\x03old"},
      {"disk full", [](FaultInjector& f) { f.setDiskFull(3); }, true, "\x03old"},
      {"fsync", [](FaultInjector& f) { f.failNth(FileOp::fsync, 1, EIO); }, true, "\x03old"},
      {"rename", [](FaultInjector& f) { f.failNth(FileOp::rename, 1, EIO); }, true, "\x03old"},
      {"success", [](FaultInjector&) {}, true, "\x03new\x05newer"},
  };
  for (const Case& c : cases) {
    faults->reset();
    c.inject(FaultInjector::instance());
    {
      ReplacingFileStream s(path, 4);
      s.writeString("new");
      s.writeString("newer");
      if (c.commit) {
        EXPECT_EQ(s.commit(), c.expected != "\x03old") << c.what;
      }
    }
    faults->reset();
    std::string onDisk;
    ASSERT_EQ(readWholeFile(path, onDisk, 100), 0);
    EXPECT_EQ(onDisk, c.expected) << c.what;
    std::vector<DirEntry> entries;
    listDirectory(dir, entries);
    EXPECT_EQ(entries.size(), 1u) << c.what;
  }
}

}  // namespace
}  // namespace xot
