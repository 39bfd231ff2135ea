#pragma once
// The help file: a 12-byte header (signature, length, index position), topic records and
// one index record mapping help contexts to topic positions. HelpFileReader owns the open
// stream and the index and hands out topics.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/streams/object_stream.h"
#include "framework/streams/streamable.h"
#include "help/help_topic.h"

namespace xot {

constexpr uint16_t kStreamHelpTopicIndex = 10001;
constexpr uint32_t kHelpSignature = 0x46484246;  // the bytes F B H F
constexpr int32_t kHelpHeaderSize = 12;

// Help contexts with topics, ascending, and the file positions of their topics.
class HelpTopicIndex : public Streamable {
 public:
  HelpTopicIndex() = default;
  ~HelpTopicIndex() override = default;

  uint16_t streamType() const override { return kStreamHelpTopicIndex; }
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  // The slot of c, or where c would be inserted among the used slots.
  uint16_t slotFor(uint16_t context) const;
  // The position in c's slot; 0 (no topic) when that slot does not exist.
  int32_t positionOf(uint16_t context) const;

  // Builds the index from (context, position) pairs plus spare slots (for writing files).
  void assign(std::vector<std::pair<uint16_t, int32_t>> entries, uint16_t spareSlots,
              int32_t sparePosition);

  uint16_t slotCount() const { return static_cast<uint16_t>(contexts.size()); }
  uint16_t usedCount = 0;
  std::vector<uint16_t> contexts;  // slotCount entries
  std::vector<int32_t> positions;  // slotCount entries
};

class HelpFileReader : public Streamable {
 public:
  // Reads the header and the index. Failures show only in the stream's error state, which
  // the caller tests right after construction (status()).
  explicit HelpFileReader(std::unique_ptr<ObjectStream> stream);
  // Writes a header and an empty index back to a file that had no header (on a read-only
  // stream these writes fail silently), then closes the stream.
  ~HelpFileReader() override;
  HelpFileReader(const HelpFileReader&) = delete;
  HelpFileReader& operator=(const HelpFileReader&) = delete;

  StreamError status() const { return stream_->status(); }
  bool ok() const { return stream_->ok(); }

  // The topic of context, or the no-help topic; never null.
  std::unique_ptr<HelpTopic> topicFor(uint16_t context);
  static std::unique_ptr<HelpTopic> noHelpTopic();

  bool newFile() const { return newFile_; }
  const HelpTopicIndex* index() const { return index_.get(); }
  int32_t indexPosition() const { return indexPosition_; }

 private:
  std::unique_ptr<ObjectStream> stream_;
  bool newFile_ = false;
  std::unique_ptr<HelpTopicIndex> index_;
  int32_t indexPosition_ = kHelpHeaderSize;
};

// Registers the topic (10000) and index (10001) records with the object stream.
void registerHelpTypes();

}  // namespace xot
