/*
 * Tests the help file reader on in-memory sample files: context lookup falling through to the next
 * used slot, files without a header, what closing a header-less file writes back, a read-only
 * header-less file left unchanged, and damaged headers or indexes being refused by both the reader
 * and openHelpWindow. Small helpers read and write little-endian 32-bit values at byte offsets and
 * take a topic's first non-empty line as its title.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "help/help_window.h"
#include "help_fixture.h"

namespace xot {
namespace {

using test::readerOn;
using test::sampleHelpFile;

// The first non-empty line names the topic in the sample file.
std::string titleOf(const HelpTopic& topic) {
  for (int i = 1; i <= topic.lineCount(); ++i) {
    std::string line = topic.lineAt(i);
    if (!line.empty()) return line;
  }
  return {};
}

std::string topicTitle(HelpFileReader& reader, uint16_t context) {
  // The wrap width is set before any line is read, since the lines depend on it.
  auto topic = reader.topicFor(context);
  topic->setWrapWidth(70);
  return titleOf(*topic);
}

// Little-endian: -20, that is 0xFFFFFFEC, is written as EC FF FF FF.
void putI32(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

int32_t getI32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{bytes[at + i]} << (8 * i);
  return static_cast<int32_t>(v);
}

constexpr const char* kNoHelp = " No help available in this context.";

TEST(HelpFileReader, ContextsFindTheirOwnOrTheNextTopic) {
  // Used slots 2, 5, 9 and seven spare slots at position -1.
  auto reader = readerOn(sampleHelpFile(7, -1));
  ASSERT_TRUE(reader->ok());
  EXPECT_FALSE(reader->newFile());
  ASSERT_EQ(reader->index()->slotCount(), 10);
  const struct {
    uint16_t context;
    const char* title;
  } cases[] = {
      {2, " Contents"}, {5, " Files"},    {9, " Keys"},                    // their own
      {3, " Files"},    {1, " Contents"}, {0, " Contents"}, {6, " Keys"},  // the next one
      {10, kNoHelp},    {65535, kNoHelp},                                  // spare slot
  };
  // A context without a topic of its own gets the next used slot above it: 3 goes to 5 (Files), 0
  // and 1 go to 2 (Contents), and 6 goes to 9 (Keys); 10 and 65535 land on spare slots and get the
  // no-help text.
  for (const auto& c : cases) EXPECT_EQ(topicTitle(*reader, c.context), c.title) << c.context;
}

TEST(HelpFileReader, ContextAboveAFullIndexHasNoHelp) {
  auto reader = readerOn(sampleHelpFile());
  ASSERT_TRUE(reader->ok());
  // Context 10 is past the full index, and the reader still answers with the no-help topic while 9
  // keeps its own.
  EXPECT_EQ(reader->index()->slotFor(10), 3);
  EXPECT_EQ(reader->index()->positionOf(10), 0);
  EXPECT_EQ(topicTitle(*reader, 10), kNoHelp);
  EXPECT_EQ(topicTitle(*reader, 9), " Keys");
}

TEST(HelpFileReader, FileWithoutHeaderHasEmptyIndex) {
  // An empty file, a signature cut short, a signature alone and a wrong first signature byte are
  // each read as a new file: ok, index expected at 12, no slots.
  const std::vector<std::vector<uint8_t>> files = {
      {}, {'F', 'B', 'H', 'F'}, {'F', 'B', 'H'}, {'X', 'B', 'H', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  for (const auto& bytes : files) {
    auto reader = readerOn(bytes);
    EXPECT_TRUE(reader->ok()) << bytes.size();
    EXPECT_TRUE(reader->newFile());
    EXPECT_EQ(reader->indexPosition(), 12);
    EXPECT_EQ(reader->index()->slotCount(), 0);
    EXPECT_EQ(topicTitle(*reader, 0), kNoHelp);
    EXPECT_EQ(topicTitle(*reader, 1051), kNoHelp);
  }
}

TEST(HelpFileReader, ClosingAFileWithoutHeaderWritesHeaderAndEmptyIndex) {
  registerHelpTypes();
  MemoryStream probe(std::vector<uint8_t>{'a', 'b'});
  {
    // BorrowedStream lets the reader write into probe while the test keeps probe to inspect after
    // the reader is destroyed at the end of this block.
    HelpFileReader reader(std::make_unique<test::BorrowedStream>(probe));
    ASSERT_TRUE(reader.ok());
    ASSERT_TRUE(reader.newFile());
  }
  const std::vector<uint8_t>& out = probe.bytes();
  // 18 bytes: the four signature bytes, the value 10, the index position 12, then the six bytes of
  // the empty index starting at offset 12.
  ASSERT_EQ(out.size(), 18u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4),
            (std::vector<uint8_t>{0x46, 0x42, 0x48, 0x46}));
  EXPECT_EQ(getI32(out, 4), 10);
  EXPECT_EQ(getI32(out, 8), 12);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 12, out.end()),
            (std::vector<uint8_t>{0x11, 0x27, 0, 0, 0, 0}));
  // What was written reads back as a file with header and an empty index.
  auto again = readerOn(out);
  EXPECT_TRUE(again->ok());
  EXPECT_FALSE(again->newFile());
}

TEST(HelpFileReader, ClosingReadOnlyFileWithoutHeaderLeavesItUnchanged) {
  registerHelpTypes();
  char path[] = "/tmp/xot_help_test_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string content = "no signature here, just text";
  ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(fd);
  {
    // The file is opened read-only, so although it reads as new, closing the reader must not write
    // a header into it.
    HelpFileReader reader(std::make_unique<FileStream>(path, OpenMode::read));
    EXPECT_TRUE(reader.ok());
    EXPECT_TRUE(reader.newFile());
  }
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
  std::remove(path);
}

TEST(HelpFileReader, DamagedHeaderOrIndexIsAnError) {
  const std::vector<uint8_t> good = sampleHelpFile();
  const int32_t indexPos = getI32(good, 8);
  const int32_t firstTopic = 12;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Copies the good file and applies one change, so each case differs from a valid file in a
  // single place.
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  const Case cases[] = {
      {"EndsInsideHeader", {0x46, 0x42, 0x48, 0x46, 1, 2, 3, 4, 5}},
      {"IndexPastEnd", with([&](auto& b) { putI32(b, 8, static_cast<int32_t>(b.size()) + 100); })},
      {"IndexAtEnd", with([&](auto& b) { putI32(b, 8, static_cast<int32_t>(b.size())); })},
      {"IndexPositionNegative", with([&](auto& b) { putI32(b, 8, -20); })},
      {"IndexPositionZero", with([&](auto& b) { putI32(b, 8, 0); })},
      {"UnregisteredType", with([&](auto& b) {
         // Replaces the two bytes at the start of the index record with a value that no registered
         // type uses.
         b[indexPos] = 0x34;
         b[indexPos + 1] = 0x12;
       })},
      {"NullRecord", with([&](auto& b) {
         b[indexPos] = 0;
         b[indexPos + 1] = 0;
       })},
      {"TopicWhereIndexShouldBe", with([&](auto& b) { putI32(b, 8, firstTopic); })},
      {"IndexCut", with([&](auto& b) { b.resize(b.size() - 3); })},
      {"SlotCountBeyondFile", with([&](auto& b) {
         // Sets the slot count at index position + 4 to 0xFFFF, more slots than the file's bytes
         // can hold.
         b[indexPos + 4] = 0xFF;
         b[indexPos + 5] = 0xFF;
       })},
  };
  for (const Case& c : cases) {
    auto reader = readerOn(c.bytes);
    EXPECT_FALSE(reader->ok()) << c.name;
    StreamError error = StreamError::ok;
    registerHelpTypes();
    std::unique_ptr<HelpWindow> window =
        openHelpWindow(std::make_unique<MemoryStream>(c.bytes), test::kCtxFiles, &error);
    // The same damage must also make openHelpWindow return no window and report a non-ok error.
    EXPECT_EQ(window, nullptr) << c.name;
    EXPECT_NE(error, StreamError::ok) << c.name;
  }
}

}  // namespace
}  // namespace xot
