#pragma once
// HelpFileWriter: builds a help file (header, topic records, index) from topics given in
// memory. Used by the help compiler tool and by tests that need a file to read.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "help/help_topic.h"

namespace xot {

class HelpFileWriter {
 public:
  // Adds (or replaces) the topic shown for context.
  void addTopic(uint16_t context, std::unique_ptr<HelpTopic> topic);
  // The whole file. spareSlots extra index slots hold sparePosition.
  std::vector<uint8_t> bytes(uint16_t spareSlots = 0, int32_t sparePosition = 0) const;

 private:
  std::map<uint16_t, std::unique_ptr<HelpTopic>> topics_;
};

// Builds a topic from paragraphs in the help markup (help_markup.h): "{text:number}"
// becomes a cross-reference shown as text and leading to the help context number, e.g.
// "See {Files:1004} for more." A '\r' in the text ends a line.
class HelpTopicBuilder {
 public:
  HelpTopicBuilder& paragraph(std::string_view markup, bool wrap);
  std::unique_ptr<HelpTopic> build();

 private:
  std::unique_ptr<HelpTopic> topic_ = std::make_unique<HelpTopic>();
  std::vector<HelpCrossRef> refs_;
  int textSize_ = 0;
};

}  // namespace xot
