#pragma once
// Help files built in memory for the help tests.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/streams/object_stream.h"
#include "help/help_file.h"
#include "help/help_file_writer.h"

namespace xot::test {

inline std::unique_ptr<HelpTopic> topicOf(
    std::initializer_list<std::pair<std::string, bool>> paras) {
  HelpTopicBuilder b;
  for (const auto& [text, wrap] : paras) b.paragraph(text, wrap);
  return b.build();
}

inline std::unique_ptr<HelpFileReader> readerOn(std::vector<uint8_t> bytes) {
  registerHelpTypes();
  return std::make_unique<HelpFileReader>(std::make_unique<MemoryStream>(std::move(bytes)));
}

inline std::vector<std::string> linesOf(const HelpTopic& topic) {
  std::vector<std::string> lines;
  for (int i = 1; i <= topic.lineCount(); ++i) lines.push_back(topic.lineAt(i));
  return lines;
}

// A stream that works on a MemoryStream the test keeps, so that what a reader writes
// before it destroys its stream can be looked at.
class BorrowedStream : public ObjectStream {
 public:
  explicit BorrowedStream(MemoryStream& m, bool* destroyed = nullptr)
      : m_(m), destroyed_(destroyed) {}
  ~BorrowedStream() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

 protected:
  int doRead(void* buf, size_t n, size_t& got) override {
    got = std::min<uint64_t>(n, m_.remaining());
    m_.read(buf, got);
    return 0;
  }
  int doWrite(const void* buf, size_t n) override {
    m_.write(buf, n);
    return 0;
  }
  int doSeek(uint64_t pos) override {
    m_.seek(pos);
    return 0;
  }
  uint64_t doPosition() override { return m_.position(); }
  int doSize(uint64_t& out) override {
    out = m_.size();
    return 0;
  }
  int doTruncate() override { return 0; }

 private:
  MemoryStream& m_;
  bool* destroyed_;
};

// Contexts of the sample file.
constexpr uint16_t kCtxContents = 2;
constexpr uint16_t kCtxFiles = 5;
constexpr uint16_t kCtxKeys = 9;

// Three topics that refer to each other, with wrapped and unwrapped paragraphs.
inline std::vector<uint8_t> sampleHelpFile(uint16_t spareSlots = 0, int32_t sparePosition = 0) {
  HelpFileWriter w;
  w.addTopic(kCtxContents, topicOf({{"\r Contents\r\r", false},
                                    {"The editor keeps every file in its own window. Read about "
                                     "{Files:5} first, then about the {Keys:9} you can use. ",
                                     true},
                                    {"\r  {Files:5}\r  {Keys:9}\r", false}}));
  w.addTopic(kCtxFiles, topicOf({{" Files\r\r", false},
                                 {"Open a file with F3 and save it with F2. Back to "
                                  "{Contents:2}.",
                                  true}}));
  w.addTopic(kCtxKeys, topicOf({{" Keys\r", false}, {"F1 shows help.", true}}));
  return w.bytes(spareSlots, sparePosition);
}

}  // namespace xot::test
