#pragma once
// The shared history block: the strings typed into input lines, tagged with the id of their
// history list, kept in one bounded store. When it is full the oldest strings go first;
// adding a string that a list already holds moves it to the front.
//
// Serialised form (historyBlock/setHistoryBlock): a 16-bit little-endian byte count, then
// that many bytes of records, oldest first, each record an id byte, a length byte and the
// characters.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xot {

class ObjectStream;

// Bytes of records the block holds at most.
constexpr size_t kHistorySize = 1024;

void historyAdd(uint8_t id, std::string_view str);
// Number of strings of list id; index 0 is the most recent.
int historyCount(uint8_t id);
std::string historyStr(uint8_t id, int index);
void clearHistory();

std::vector<uint8_t> historyBlock();
// Replaces the block with a serialised one. Fails (leaving the block empty) on any
// length that does not fit.
bool setHistoryBlock(std::span<const uint8_t> bytes);

// The whole block in its serialised form to and from a stream (the desktop file). A load
// that fails on the stream or meets a damaged block leaves the history as it was; a
// damaged block is reported as the stream's badReference error.
void storeHistory(ObjectStream& s);
bool loadHistory(ObjectStream& s);

}  // namespace xot
