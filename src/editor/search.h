#pragma once
// Search and replace state shared by all editors, and the byte scans behind the search.

#include <cstdint>
#include <string>
#include <string_view>

namespace xot {

constexpr uint16_t optCaseSensitive = 0x0001;
constexpr uint16_t optWholeWords = 0x0002;
constexpr uint16_t optPromptReplace = 0x0004;
constexpr uint16_t optReplaceAll = 0x0008;
constexpr uint16_t optDoReplace = 0x0010;
constexpr uint16_t optBackupFiles = 0x0100;

constexpr size_t kMaxSearchText = 80;

extern std::string findText;     // at most 80 characters
extern std::string replaceText;  // at most 80 characters
extern uint16_t editorOptions;

#pragma pack(push, 1)
// The find dialog's data: a length-prefixed string, then the options.
struct FindDialogRecord {
  uint8_t searchFor[81];
  uint16_t flags;
};
// The replace dialog's data.
struct ReplaceDialogRecord {
  uint8_t searchFor[81];
  uint8_t replaceWith[81];
  uint16_t flags;
};
#pragma pack(pop)
static_assert(sizeof(FindDialogRecord) == 83);
static_assert(sizeof(ReplaceDialogRecord) == 164);

// Length-prefixed strings of at most 80 characters, truncated on the way in.
void storeSearchString(uint8_t (&dst)[81], std::string_view s);
std::string loadSearchString(const uint8_t (&src)[81]);

// Offset of the first occurrence of text in bytes[0, count), or 0xFFFF.
uint16_t scanExact(const uint8_t* bytes, uint16_t count, std::string_view text);
// The same with letters compared regardless of case (a to z only).
uint16_t scanFolded(const uint8_t* bytes, uint16_t count, std::string_view text);

}  // namespace xot
