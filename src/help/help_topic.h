#pragma once
// HelpTopic: one help topic as loaded from the help file (paragraphs of raw text and the
// cross-references that point into it by byte offset), and its layout into screen lines
// for a given width.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/streams/streamable.h"

namespace xot {

constexpr uint16_t kStreamHelpTopic = 10000;

// One paragraph of topic text: shown line by line as written, or wrapped to the width.
struct HelpParagraph {
  HelpParagraph(std::string_view aText, bool aWrap);
  uint16_t size() const { return static_cast<uint16_t>(text.size()); }

  std::unique_ptr<HelpParagraph> next;  // none after the last
  uint8_t wrap = 0;
  std::string text;  // at most 65535 bytes of code page 437 text
};

// A cross-reference as the file stores it (5 bytes): the context it leads to, the 1-based
// offset of its first character in the topic's whole text, and its length.
struct HelpCrossRef {
  uint16_t target = 0;
  int16_t offset = 0;
  uint8_t length = 0;
  bool operator==(const HelpCrossRef&) const = default;
};

// Where a cross-reference falls in the laid-out topic: line from 1 (0: nowhere), column
// from 0.
struct HelpRefPlace {
  int line = 0;
  int column = 0;
  int length = 0;
  uint16_t target = 0;
};

class HelpTopic : public Streamable {
 public:
  HelpTopic() = default;
  ~HelpTopic() override;
  HelpTopic(const HelpTopic&) = delete;
  HelpTopic& operator=(const HelpTopic&) = delete;

  uint16_t streamType() const override { return kStreamHelpTopic; }
  void store(ObjectStream& s) const override;
  // Every count and size is checked against what the stream still holds, so a damaged
  // record ends in the stream's error state rather than in a huge allocation.
  void load(ObjectStream& s) override;

  void appendParagraph(std::unique_ptr<HelpParagraph> paragraph);
  void setCrossRefs(std::vector<HelpCrossRef> refs);
  const HelpParagraph* paragraphs() const { return paragraphs_.get(); }
  const std::vector<HelpCrossRef>& crossRefs() const { return crossRefs_; }

  // ---- Layout ----
  void setWrapWidth(int width);
  int wrapWidth() const { return wrapWidth_; }
  int lineCount() const;
  // Line n (from 1); empty beyond the last line.
  std::string lineAt(int n) const;
  int crossRefCount() const { return static_cast<int>(crossRefs_.size()); }
  // Reference i (from 1); an i out of range is nowhere (line 0).
  HelpRefPlace crossRefAt(int i) const;

 private:
  void layOut() const;
  int paragraphIndexAt(int textPos) const;

  std::unique_ptr<HelpParagraph> paragraphs_;
  std::vector<HelpCrossRef> crossRefs_;
  int wrapWidth_ = 0;

  // The layout for wrapWidth_, built on first use: where every line starts, counted in
  // bytes over the whole text. Lines are then fetched and references located without
  // walking the topic again (a damaged file may hold thousands of references).
  mutable bool laidOut_ = false;
  mutable std::vector<int32_t> lineStarts_;
  mutable std::vector<const HelpParagraph*> paraList_;  // paragraphs of size > 0
  mutable std::vector<int32_t> paraStarts_;             // their first byte in the text
};

// How many bytes of paragraph p, from offset o (< its size), the line there takes at width
// w; the line's text leaves out a final carriage return.
int helpLineLength(const HelpParagraph& p, int o, int w);

}  // namespace xot
