/*
 * Tests the global history store, which keeps one list of strings per id byte, newest first,
 * inside a single byte block of limited size. The store can be read through historyCount and
 * historyStr, exported and replaced as a block, or stored to and loaded from an object stream. The
 * fixture clears the store before and after each test because every test shares that one store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/history.h"
#include "framework/streams/object_stream.h"

namespace xot {
namespace {

class HistoryStore : public ::testing::Test {
 protected:
  void SetUp() override { clearHistory(); }
  void TearDown() override { clearHistory(); }
  static std::vector<std::string> list(uint8_t id) {
    std::vector<std::string> out;
    for (int i = 0; i < historyCount(id); ++i) out.push_back(historyStr(id, i));
    return out;
  }
};

TEST_F(HistoryStore, MostRecentFirstDuplicatesMovedAndListsKeptApart) {
  historyAdd(10, "alpha");
  historyAdd(11, "other");
  historyAdd(10, "beta");
  historyAdd(10, "gamma");
  historyAdd(10, "alpha");  // moves to the front, not stored twice
  historyAdd(10, "");       // ignored
  EXPECT_EQ(list(10), (std::vector<std::string>{"alpha", "gamma", "beta"}));
  EXPECT_EQ(list(11), (std::vector<std::string>{"other"}));
  // Indices outside a list's range, past the end or negative, give an empty string rather than
  // failing.
  EXPECT_EQ(historyStr(10, 3), "");
  EXPECT_EQ(historyStr(10, -1), "");
  EXPECT_EQ(historyCount(12), 0);
}

TEST_F(HistoryStore, FullBlockDropsOldestStringsOfAnyList) {
  // 100 strings of 49 characters (51 bytes a record); the block keeps the newest 20.
  for (int i = 0; i < 100; ++i)
    historyAdd(static_cast<uint8_t>(i % 2), std::string(46, 'a') + std::to_string(100 + i));
  // Each record here is an id byte, a length byte and 49 characters, so 51 bytes. The ids
  // alternate, so the newest records are i = 99 in list 1 ("…199") and i = 98 in list 0 ("…198").
  int kept = historyCount(0) + historyCount(1);
  EXPECT_EQ(kept, static_cast<int>(kHistorySize / 51));
  EXPECT_EQ(historyStr(1, 0), std::string(46, 'a') + "199");
  EXPECT_EQ(historyStr(0, 0), std::string(46, 'a') + "198");
  std::vector<uint8_t> block = historyBlock();
  // The block carries two extra bytes ahead of the records, which is why it may reach kHistorySize
  // + 2.
  EXPECT_LE(block.size(), kHistorySize + 2);
}

TEST_F(HistoryStore, LongStringsAreCutTo255) {
  historyAdd(5, std::string(300, 'x'));
  EXPECT_EQ(historyStr(5, 0).size(), 255u);
}

TEST_F(HistoryStore, BlockRoundTrip) {
  historyAdd(10, "find me");
  historyAdd(100, "*.CPP");
  historyAdd(10, "again");
  std::vector<uint8_t> block = historyBlock();
  // The first two bytes hold the records' byte count in little-endian order: 9 + 7 + 7 = 23, then
  // 0. The records follow oldest first, while the lists read newest first.
  EXPECT_EQ(block,
            (std::vector<uint8_t>{23,  0,   10,  7,   'f', 'i', 'n', 'd', ' ', 'm', 'e', 100, 5,
                                  '*', '.', 'C', 'P', 'P', 10,  5,   'a', 'g', 'a', 'i', 'n'}));
  clearHistory();
  ASSERT_TRUE(setHistoryBlock(block));
  EXPECT_EQ(list(10), (std::vector<std::string>{"again", "find me"}));
  EXPECT_EQ(list(100), (std::vector<std::string>{"*.CPP"}));
}

TEST_F(HistoryStore, DamagedBlocksAreRefusedAndLeaveItEmpty) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"too short", {5}},
      {"count beyond the data", {10, 0, 1, 3, 'a', 'b', 'c'}},
      {"count beyond the block size", {0x01, 0x08}},
      {"record beyond the count", {4, 0, 1, 5, 'a', 'b'}},
      {"empty record", {2, 0, 1, 0}},
      {"dangling id byte", {1, 0, 1}},
  };
  // Each case first adds "before" to list 1. A refused block still leaves that list empty, so a
  // failed setHistoryBlock clears the store rather than keeping the old lists.
  for (const Case& c : cases) {
    historyAdd(1, "before");
    EXPECT_FALSE(setHistoryBlock(c.bytes)) << c.name;
    EXPECT_EQ(historyCount(1), 0) << c.name;
  }
}

TEST_F(HistoryStore, StreamRoundTripAndDamage) {
  historyAdd(10, "find me");
  historyAdd(101, "/tmp/");
  MemoryStream out;
  storeHistory(out);
  // This trailing byte proves that loadHistory consumes exactly its own block and no more.
  out.writeU8(0x5A);  // what follows in the stream stays in place
  ASSERT_TRUE(out.ok());
  clearHistory();
  MemoryStream in(out.bytes());
  ASSERT_TRUE(loadHistory(in));
  EXPECT_EQ(in.readU8(), 0x5A);
  EXPECT_EQ(list(10), (std::vector<std::string>{"find me"}));
  EXPECT_EQ(list(101), (std::vector<std::string>{"/tmp/"}));

  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } damaged[] = {
      {"truncated", {9, 0, 10, 7, 'f'}},
      {"count too large", {0xFF, 0xFF}},
      {"record past the count", {3, 0, 10, 7, 'f'}},
      {"empty stream", {}},
  };
  // A damaged block changes nothing: the lists stay as they were.
  clearHistory();
  // Unlike setHistoryBlock, a failed loadHistory must keep the current lists and leave the stream
  // in a failed state.
  historyAdd(1, "before");
  for (const auto& d : damaged) {
    MemoryStream bad(d.bytes);
    EXPECT_FALSE(loadHistory(bad)) << d.name;
    EXPECT_FALSE(bad.ok()) << d.name;
    EXPECT_EQ(list(1), (std::vector<std::string>{"before"})) << d.name;
  }
}

}  // namespace
}  // namespace xot
