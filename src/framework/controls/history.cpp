/*
 * Keeps every history list in one vector of strings tagged with their list id, oldest first,
 * inside a single process-wide store. Each entry counts as its text plus 2 bytes, matching its
 * serialised record. historyAdd removes a duplicate, appends the string and evicts the oldest
 * entries across all lists until the total fits kHistorySize, while historyStr reads one list
 * newest first. historyBlock and setHistoryBlock convert the store to and from the length-prefixed
 * byte block, and storeHistory and loadHistory move that block through an ObjectStream.
 */
#include "framework/controls/history.h"

#include <algorithm>

#include "framework/streams/object_stream.h"

namespace xot {

namespace {

struct Entry {
  uint8_t id;
  std::string text;
};

// Oldest first; each entry takes text.size() + 2 bytes of the block.
std::vector<Entry>& entries() {
  // A function-local static is created on first use.
  static std::vector<Entry> store;
  return store;
}

size_t usedBytes() {
  size_t n = 0;
  for (const Entry& e : entries()) n += e.text.size() + 2;
  return n;
}

}  // namespace

void historyAdd(uint8_t id, std::string_view str) {
  if (str.empty()) return;
  // The length is kept in one byte of the record, so the text is cut to 255 bytes.
  std::string text(str.substr(0, 255));
  if (text.size() + 2 > kHistorySize) return;
  auto& list = entries();
  // Removing an equal string of the same list first makes re-adding it move it to the newest
  // place; the same text under another id is kept.
  std::erase_if(list, [&](const Entry& e) { return e.id == id && e.text == text; });
  list.push_back(Entry{id, text});
  size_t used = usedBytes();
  // Eviction takes the oldest entries of any list: a total of 1030 bytes drops a front entry of 10
  // characters and ends at 1018.
  while (used > kHistorySize) {
    used -= list.front().text.size() + 2;
    list.erase(list.begin());
  }
}

int historyCount(uint8_t id) {
  const auto& list = entries();
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }));
}

std::string historyStr(uint8_t id, int index) {
  const auto& list = entries();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->id != id) continue;
    // index counts only entries of this id, newest first; a negative index or one past the count
    // returns an empty string.
    if (index-- == 0) return it->text;
  }
  return {};
}

void clearHistory() {
  entries().clear();
}

std::vector<uint8_t> historyBlock() {
  size_t used = usedBytes();
  std::vector<uint8_t> out;
  out.reserve(used + 2);
  // The header counts the record bytes only, not its own 2 bytes.
  out.push_back(static_cast<uint8_t>(used & 0xFF));
  out.push_back(static_cast<uint8_t>(used >> 8));
  for (const Entry& e : entries()) {
    out.push_back(e.id);
    out.push_back(static_cast<uint8_t>(e.text.size()));
    out.insert(out.end(), e.text.begin(), e.text.end());
  }
  return out;
}

bool setHistoryBlock(std::span<const uint8_t> bytes) {
  clearHistory();
  if (bytes.size() < 2) return false;
  size_t used = bytes[0] | (bytes[1] << 8);
  // bytes.size() is at least 2 here, so the subtraction cannot wrap.
  if (used > kHistorySize || used > bytes.size() - 2) return false;
  std::vector<Entry> loaded;
  size_t pos = 2, end = 2 + used;
  while (pos < end) {
    if (end - pos < 2) return false;
    uint8_t id = bytes[pos];
    size_t len = bytes[pos + 1];
    pos += 2;
    // Records of length zero, or records that run past the stated count, reject the whole block.
    if (len == 0 || len > end - pos) return false;
    loaded.push_back(Entry{id, std::string(reinterpret_cast<const char*>(&bytes[pos]), len)});
    pos += len;
  }
  // The store is replaced only after every record has parsed; on failure it stays empty from the
  // clear at the start.
  entries() = std::move(loaded);
  return true;
}

void storeHistory(ObjectStream& s) {
  std::vector<uint8_t> block = historyBlock();
  s.write(block.data(), block.size());
}

bool loadHistory(ObjectStream& s) {
  const uint16_t used = s.readU16();
  if (!s.ok()) return false;
  if (used > kHistorySize) {
    s.setError(StreamError::badReference, used);
    return false;
  }
  // The header is rebuilt in front of the records so that setHistoryBlock can parse the block in
  // its usual form.
  std::vector<uint8_t> block(used + 2u);
  block[0] = static_cast<uint8_t>(used & 0xFF);
  block[1] = static_cast<uint8_t>(used >> 8);
  s.read(block.data() + 2, used);
  if (!s.ok()) return false;
  // A snapshot is taken because setHistoryBlock empties the store on failure; it is restored
  // below.
  const std::vector<uint8_t> before = historyBlock();
  if (!setHistoryBlock(block)) {
    setHistoryBlock(before);
    s.setError(StreamError::badReference, used);
    return false;
  }
  return true;
}

}  // namespace xot
