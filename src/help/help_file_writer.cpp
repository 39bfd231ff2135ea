#include "help/help_file_writer.h"

#include <algorithm>
#include <utility>

#include "framework/object_stream.h"
#include "help/help_file.h"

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
  std::string text;
  for (size_t i = 0; i < markup.size(); ++i) {
    if (markup[i] != '{') {
      text += markup[i];
      continue;
    }
    const size_t close = markup.find('}', i);
    if (close == std::string_view::npos) {
      text += markup.substr(i);
      break;
    }
    std::string_view shown = markup.substr(i + 1, close - i - 1);
    unsigned target = 0;
    if (const size_t colon = shown.rfind(':'); colon != std::string_view::npos) {
      for (char d : shown.substr(colon + 1)) {
        if (d >= '0' && d <= '9') target = target * 10 + static_cast<unsigned>(d - '0');
      }
      shown = shown.substr(0, colon);
    }
    refs_.push_back({static_cast<uint16_t>(target),
                     static_cast<int16_t>(textSize_ + static_cast<int>(text.size()) + 1),
                     static_cast<uint8_t>(std::min<size_t>(shown.size(), 255))});
    text += shown;
    i = close;
  }
  textSize_ += static_cast<int>(text.size());
  topic_->appendParagraph(std::make_unique<HelpParagraph>(text, wrap));
  return *this;
}

std::unique_ptr<HelpTopic> HelpTopicBuilder::build() {
  topic_->setCrossRefs(std::move(refs_));
  refs_.clear();
  textSize_ = 0;
  return std::exchange(topic_, std::make_unique<HelpTopic>());
}

}  // namespace xot
