/*
 * Holds a topic as a chain of paragraphs plus cross-references addressed by 1-based byte offsets
 * over the whole text, and reads or writes both in the stream layout. layOut cuts every paragraph
 * into lines for wrapWidth_ with helpLineLength and records each line's absolute start; this is
 * cached until the width or the paragraphs change. lineAt and crossRefAt then find their paragraph
 * and line by binary search over those starts.
 */
#include "help/help_topic.h"

#include <algorithm>

#include "framework/streams/object_stream.h"

namespace xot {

namespace {

constexpr uint8_t kCr = 13;
constexpr int kMaxLineScan = 256;  // bytes looked at for the end of an unwrapped line
// A stored reference: target, then offset, as little-endian 16-bit values, then one length byte.
constexpr size_t kCrossRefBytes = 5;

bool isBlank(uint8_t c) {
  return c == ' ' || c == kCr || c == 10;
}

}  // namespace

// Text beyond 65535 bytes is dropped, so size() fits the 16-bit field that store writes.
HelpParagraph::HelpParagraph(std::string_view aText, bool aWrap)
    : wrap(aWrap ? 1 : 0), text(aText.substr(0, UINT16_MAX)) {}

HelpTopic::~HelpTopic() {
  // Unlink one by one: a long chain must not unwind recursively.
  while (paragraphs_) paragraphs_ = std::move(paragraphs_->next);
}

void HelpTopic::store(ObjectStream& s) const {
  int16_t count = 0;
  for (const HelpParagraph* p = paragraphs_.get(); p != nullptr; p = p->next.get()) ++count;
  s.writeI16(count);
  for (const HelpParagraph* p = paragraphs_.get(); p != nullptr; p = p->next.get()) {
    s.writeU16(p->size());
    s.writeU8(p->wrap);
    s.write(p->text.data(), p->size());
  }
  // The table is built in memory and written in one call; the offset keeps its 16 bits whether it
  // is positive or negative.
  s.writeI16(static_cast<int16_t>(crossRefs_.size()));
  std::vector<uint8_t> table;
  table.reserve(crossRefs_.size() * kCrossRefBytes);
  for (const HelpCrossRef& r : crossRefs_) {
    uint16_t offset = static_cast<uint16_t>(r.offset);
    table.insert(table.end(),
                 {static_cast<uint8_t>(r.target), static_cast<uint8_t>(r.target >> 8),
                  static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8), r.length});
  }
  s.write(table.data(), table.size());
}

void HelpTopic::load(ObjectStream& s) {
  // A count of zero or less reads no paragraphs. Reading stops once the stream errs, and the first
  // paragraph read replaces any chain already held.
  int count = s.readI16();
  HelpParagraph* last = nullptr;
  for (; count > 0 && s.ok(); --count) {
    uint16_t size = s.readU16();
    uint8_t wrap = s.readU8();
    if (size > s.remaining()) {
      s.setError(StreamError::readPastEnd);
      return;
    }
    std::string text(size, '\0');
    s.read(text.data(), size);
    auto p = std::make_unique<HelpParagraph>(std::string_view{}, false);
    p->wrap = wrap;
    p->text = std::move(text);
    HelpParagraph* raw = p.get();
    if (last == nullptr) {
      paragraphs_ = std::move(p);
    } else {
      last->next = std::move(p);
    }
    last = raw;
  }
  int refs = s.readI16();
  if (refs > 0) {
    size_t bytes = static_cast<size_t>(refs) * kCrossRefBytes;
    if (bytes > s.remaining()) {
      s.setError(StreamError::readPastEnd);
      return;
    }
    std::vector<uint8_t> table(bytes);
    s.read(table.data(), bytes);
    crossRefs_.resize(static_cast<size_t>(refs));
    for (size_t i = 0; i < crossRefs_.size(); ++i) {
      const uint8_t* e = &table[i * kCrossRefBytes];
      crossRefs_[i].target = static_cast<uint16_t>(e[0] | e[1] << 8);
      crossRefs_[i].offset = static_cast<int16_t>(e[2] | e[3] << 8);
      crossRefs_[i].length = e[4];
    }
  }
  // The cached layout is dropped, so the next query lays out the loaded text.
  wrapWidth_ = 0;
  laidOut_ = false;
}

void HelpTopic::appendParagraph(std::unique_ptr<HelpParagraph> paragraph) {
  if (!paragraph) return;
  // Walks to the empty next slot of the last paragraph; the new paragraph's own chain is cut, so
  // only it is added.
  std::unique_ptr<HelpParagraph>* slot = &paragraphs_;
  while (*slot) slot = &(*slot)->next;
  paragraph->next.reset();
  *slot = std::move(paragraph);
  laidOut_ = false;
}

void HelpTopic::setCrossRefs(std::vector<HelpCrossRef> refs) {
  if (refs.size() > INT16_MAX) refs.resize(INT16_MAX);
  crossRefs_ = std::move(refs);
}

// ---------------------------------------------------------------- Layout

int helpLineLength(const HelpParagraph& p, int o, int w) {
  // An unwrapped line ends after its carriage return or after 256 bytes. A wrapped line that
  // reaches w bytes breaks after the last blank at or before o+w, or at w exactly when there is
  // none. For example, "hello world foo" at width 8: from 0 the blank at 5 gives 6 bytes, from 6
  // the blank at 11 gives 6, and the last 3 bytes fit.
  const auto* t = reinterpret_cast<const uint8_t*>(p.text.data());
  const int size = static_cast<int>(p.text.size());
  // A width below 1 would give lines of no bytes and a layout that never ends.
  w = std::max(w, 1);
  const int scan = std::min(size - o, kMaxLineScan);
  int n = scan;
  for (int i = 0; i < scan; ++i) {
    if (t[o + i] == kCr) {
      n = i + 1;
      break;
    }
  }
  if (p.wrap && n >= w) {
    if (o + w >= size) {
      n = size - o;
    } else {
      int k = o + w;
      while (k > o && !isBlank(t[k])) --k;
      n = k == o ? w : k - o + 1;
    }
  }
  return n;
}

void HelpTopic::setWrapWidth(int width) {
  if (width != wrapWidth_) laidOut_ = false;
  wrapWidth_ = width;
}

void HelpTopic::layOut() const {
  if (laidOut_) return;
  lineStarts_.clear();
  paraList_.clear();
  paraStarts_.clear();
  int32_t consumed = 0;
  for (const HelpParagraph* p = paragraphs_.get(); p != nullptr; p = p->next.get()) {
    const int size = p->size();
    // Empty paragraphs give no lines and are left out of paraList_, which keeps paraStarts_
    // strictly rising for the binary search.
    if (size == 0) continue;
    paraList_.push_back(p);
    paraStarts_.push_back(consumed);
    for (int o = 0; o < size;) {
      lineStarts_.push_back(consumed + o);
      o += helpLineLength(*p, o, wrapWidth_);
    }
    // consumed counts bytes over the whole text, the same measure that cross-reference offsets
    // use.
    consumed += size;
  }
  laidOut_ = true;
}

int HelpTopic::lineCount() const {
  layOut();
  return static_cast<int>(lineStarts_.size());
}

int HelpTopic::paragraphIndexAt(int textPos) const {
  // Finds the last paragraph starting at or before textPos: with starts {0, 40, 90}, a textPos of
  // 45 gives 1.
  auto it = std::upper_bound(paraStarts_.begin(), paraStarts_.end(), textPos);
  return static_cast<int>(it - paraStarts_.begin()) - 1;
}

std::string HelpTopic::lineAt(int n) const {
  layOut();
  if (n < 1 || n > static_cast<int>(lineStarts_.size())) return {};
  const int start = lineStarts_[n - 1];
  const int pi = paragraphIndexAt(start);
  const HelpParagraph& p = *paraList_[pi];
  const int o = start - paraStarts_[pi];
  int len = helpLineLength(p, o, wrapWidth_);
  // The length is recomputed from the line's start just as layOut did, then a closing carriage
  // return is left off.
  if (p.text[o + len - 1] == static_cast<char>(kCr)) --len;
  return p.text.substr(o, len);
}

HelpRefPlace HelpTopic::crossRefAt(int i) const {
  if (i < 1 || i > crossRefCount()) return {};
  const HelpCrossRef& r = crossRefs_[i - 1];
  HelpRefPlace place{0, r.offset - 1, r.length, r.target};
  if (r.offset <= 0) return place;
  layOut();
  // The line holding byte f is the last one that starts before it.
  auto it = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), int32_t{r.offset});
  place.line = static_cast<int>(it - lineStarts_.begin());
  if (place.line > 0) place.column = r.offset - lineStarts_[place.line - 1] - 1;
  return place;
}

}  // namespace xot
