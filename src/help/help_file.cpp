/*
 * Reads help files over an ObjectStream, and gives a file without a header one. The constructor
 * checks the signature, follows the header's index position and loads the HelpTopicIndex. A file
 * that is too short or lacks the signature is taken as new: its empty index goes right after the
 * header, and the destructor writes it back with a header. topicFor looks up a context's position
 * in the index and reads the topic record there. When no topic can be had, it falls back to a
 * one-paragraph no-help topic.
 */
#include "help/help_file.h"

#include <algorithm>

namespace xot {

namespace {

constexpr uint8_t kSignatureBytes[4] = {0x46, 0x42, 0x48, 0x46};
constexpr std::string_view kNoHelpText = "\r No help available in this context.";

}  // namespace

// ---------------------------------------------------------------- HelpTopicIndex

void HelpTopicIndex::store(ObjectStream& s) const {
  s.writeU16(usedCount);
  s.writeU16(slotCount());
  for (uint16_t c : contexts) s.writeU16(c);
  for (int32_t p : positions) s.writeI32(p);
}

void HelpTopicIndex::load(ObjectStream& s) {
  usedCount = s.readU16();
  const uint16_t slots = s.readU16();
  if (!s.ok()) return;
  // Each slot takes 2 bytes of context and 4 of position, so a slot count the stream cannot hold
  // is refused before any resize.
  if (size_t{slots} * 6 > s.remaining()) {
    s.setError(StreamError::readPastEnd);
    return;
  }
  contexts.resize(slots);
  positions.resize(slots);
  for (uint16_t& c : contexts) c = s.readU16();
  for (int32_t& p : positions) p = s.readI32();
  // The search runs over the used slots: never let it look past the arrays.
  usedCount = std::min(usedCount, slots);
}

// Binary search for the leftmost used slot whose context is not below context. With contexts 3, 7,
// 9 a search for 7 gives 1 and a search for 8 gives 2.
uint16_t HelpTopicIndex::slotFor(uint16_t context) const {
  if (usedCount == 0) return 0;
  int lo = 0;
  int hi = usedCount - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (contexts[mid] < context) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (contexts[mid] == context) lo = mid;
    }
  }
  return static_cast<uint16_t>(lo);
}

int32_t HelpTopicIndex::positionOf(uint16_t context) const {
  const uint16_t slot = slotFor(context);
  return slot < positions.size() ? positions[slot] : 0;
}

void HelpTopicIndex::assign(std::vector<std::pair<uint16_t, int32_t>> entries, uint16_t spareSlots,
                            int32_t sparePosition) {
  // Sorting the pairs and then dropping repeated contexts keeps, for a repeated context, the pair
  // with the lowest position.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](auto& a, auto& b) { return a.first == b.first; }),
                entries.end());
  // Spare slots get context 0 and sparePosition and lie past usedCount, so searches never reach
  // them.
  const size_t total = std::min<size_t>(entries.size() + spareSlots, UINT16_MAX);
  usedCount = static_cast<uint16_t>(std::min(entries.size(), total));
  contexts.assign(total, 0);
  positions.assign(total, sparePosition);
  for (size_t i = 0; i < usedCount; ++i) {
    contexts[i] = entries[i].first;
    positions[i] = entries[i].second;
  }
}

// ---------------------------------------------------------------- HelpFileReader

HelpFileReader::HelpFileReader(std::unique_ptr<ObjectStream> stream) : stream_(std::move(stream)) {
  ObjectStream& s = *stream_;
  uint8_t signature[4] = {};
  s.seek(0);
  // A file of 4 bytes or fewer never has a header.
  const bool hasRoom = s.size() > 4;
  if (hasRoom) s.read(signature, sizeof signature);
  if (!hasRoom || !std::equal(signature, signature + 4, kSignatureBytes)) {
    indexPosition_ = kHelpHeaderSize;
    s.seek(kHelpHeaderSize);
    index_ = std::make_unique<HelpTopicIndex>();
    newFile_ = true;
    return;
  }
  // Skips the signature and the length word to reach the index position.
  s.seek(8);
  indexPosition_ = s.readI32();
  if (!s.ok()) return;
  if (indexPosition_ <= 0) {
    s.setError(StreamError::readPastEnd);
    return;
  }
  s.seek(static_cast<uint64_t>(indexPosition_));
  index_ = s.readObjectAs<HelpTopicIndex>();
  // A null record reads without error but leaves no index.
  if (s.ok() && !index_) s.setError(StreamError::badType, 0);
}

HelpFileReader::~HelpFileReader() {
  if (newFile_ && index_) {
    ObjectStream& s = *stream_;
    s.seek(static_cast<uint64_t>(indexPosition_));
    s.writeObject(index_.get());
    s.seek(0);
    s.write(kSignatureBytes, sizeof kSignatureBytes);
    // The length written counts every byte after the signature and length words.
    s.writeI32(static_cast<int32_t>(s.size() - 8));
    s.writeI32(indexPosition_);
    s.flush();
  }
  stream_.reset();
  index_.reset();
}

std::unique_ptr<HelpTopic> HelpFileReader::topicFor(uint16_t context) {
  if (!index_ || !stream_->ok()) return noHelpTopic();
  const int32_t position = index_->positionOf(context);
  if (position <= 0) return noHelpTopic();
  stream_->seek(static_cast<uint64_t>(position));
  std::unique_ptr<HelpTopic> topic = stream_->readObjectAs<HelpTopic>();
  if (!stream_->ok()) {
    // One damaged topic must not make the rest of the file unreadable.
    stream_->clearError();
    topic.reset();
  }
  return topic ? std::move(topic) : noHelpTopic();
}

std::unique_ptr<HelpTopic> HelpFileReader::noHelpTopic() {
  auto topic = std::make_unique<HelpTopic>();
  topic->appendParagraph(std::make_unique<HelpParagraph>(kNoHelpText, false));
  return topic;
}

void registerHelpTypes() {
  registerType(kStreamHelpTopic, [] { return std::make_unique<HelpTopic>(); });
  registerType(kStreamHelpTopicIndex, [] { return std::make_unique<HelpTopicIndex>(); });
}

}  // namespace xot
