#pragma once
// The editor's key tables: key codes to command numbers, with two prefix keys (Ctrl-Q and
// Ctrl-K) that select the table for the next key.

#include <cstdint>
#include <span>

namespace xot {

struct KeyTableEntry {
  uint16_t keyCode;  // high byte 0 matches any scan code
  uint16_t command;  // high byte 0xFF: prefix, low byte = table of the next key
};
using KeyTable = std::span<const KeyTableEntry>;

constexpr uint16_t kPrefixCommand = 0xFF00;

extern const KeyTable plainKeyTable;
extern const KeyTable ctrlQKeyTable;
extern const KeyTable ctrlKKeyTable;
// By number: 0 plain, 1 Ctrl-Q, 2 Ctrl-K; an unknown number gives the plain table.
KeyTable keyTable(uint16_t number);

// The command of the first entry matching keyCode, or 0.
uint16_t lookupKey(KeyTable table, uint16_t keyCode);

}  // namespace xot
