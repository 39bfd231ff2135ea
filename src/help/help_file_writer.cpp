/*
 * Assembles help files in memory. HelpFileWriter writes each topic in context order after room
 * left for the header and builds the index from the recorded positions. It then seeks back to fill
 * in the header. HelpTopicBuilder turns markup paragraphs into a topic, keeping cross-reference
 * offsets counted over the whole topic text.
 */
#include "help/help_file_writer.h"

#include <cassert>
#include <utility>

#include "framework/streams/object_stream.h"
#include "help/help_file.h"
#include "help/help_markup.h"

namespace xot {

void HelpFileWriter::addTopic(uint16_t context, std::unique_ptr<HelpTopic> topic) {
  topics_[context] = std::move(topic);
}

std::vector<uint8_t> HelpFileWriter::bytes(uint16_t spareSlots, int32_t sparePosition) const {
  registerHelpTypes();
  MemoryStream s;
  s.seek(kHelpHeaderSize);
  std::vector<std::pair<uint16_t, int32_t>> entries;
  for (const auto& [context, topic] : topics_) {
    entries.emplace_back(context, static_cast<int32_t>(s.position()));
    s.writeObject(topic.get());
  }
  HelpTopicIndex index;
  index.assign(std::move(entries), spareSlots, sparePosition);
  const auto indexPosition = static_cast<int32_t>(s.position());
  s.writeObject(&index);
  s.seek(0);
  s.writeU32(kHelpSignature);
  s.writeI32(static_cast<int32_t>(s.size() - 8));
  s.writeI32(indexPosition);
  return s.bytes();
}

HelpTopicBuilder& HelpTopicBuilder::paragraph(std::string_view markup, bool wrap) {
  HelpMarkup m = parseHelpMarkup(markup);
  assert(m.error.empty() && "malformed help markup");
  for (const HelpMarkupRef& r : m.refs) {
    // Offsets are counted from 1 over all paragraphs so far. A reference at byte 4 of a paragraph
    // that follows 10 bytes of text gets 15.
    refs_.push_back({r.target, static_cast<int16_t>(textSize_ + static_cast<int>(r.start) + 1),
                     static_cast<uint8_t>(r.length)});
  }
  textSize_ += static_cast<int>(m.text.size());
  topic_->appendParagraph(std::make_unique<HelpParagraph>(m.text, wrap));
  return *this;
}

std::unique_ptr<HelpTopic> HelpTopicBuilder::build() {
  topic_->setCrossRefs(std::move(refs_));
  refs_.clear();
  textSize_ = 0;
  return std::exchange(topic_, std::make_unique<HelpTopic>());
}

}  // namespace xot
