/*
 * Turns key-down events into editor commands through three tables of key-code/command pairs.
 * translateKeyEvent picks the table named by prefixState, asks lookupKey for the command, and
 * either rewrites the event as a command event or, for a prefix entry, swallows the event and
 * stores the number of the table to use for the next key. prefixState links two consecutive calls
 * and is cleared on every key down, so a prefix applies to exactly one following key.
 */
#include "editor/key_tables.h"

#include "editor/editor_commands.h"
#include "editor/text_model.h"
#include "framework/core/event.h"
#include "system/input.h"
#include "system/keys.h"

namespace xot {

namespace {

// lookupKey returns the first entry that matches, so an earlier entry wins over a later one that
// matches the same key code.
constexpr KeyTableEntry kPlain[] = {
    {0x0001, moveWordLeft},         {0x0003, movePageDown},
    {0x0004, moveCharRight},        {0x0005, moveLineUp},
    {0x0006, moveWordRight},        {0x0007, deleteCharAt},
    {0x0008, deleteCharBefore},     {0x000B, kPrefixCommand | 2},
    {0x000C, kCmSearchAgain},       {0x000D, insertLineBreak},
    {0x000F, toggleAutoIndent},     {0x0011, kPrefixCommand | 1},
    {0x0012, movePageUp},           {0x0013, moveCharLeft},
    {0x0014, deleteWordAfter},      {0x0015, kCmUndo},
    {0x0016, toggleOverwrite},      {0x0018, moveLineDown},
    {0x0019, deleteLine},           {kKeyLeft, moveCharLeft},
    {kKeyRight, moveCharRight},     {kKeyCtrlLeft, moveWordLeft},
    {kKeyCtrlRight, moveWordRight}, {kKeyHome, moveLineStart},
    {kKeyEnd, moveLineEnd},         {kKeyUp, moveLineUp},
    {kKeyDown, moveLineDown},       {kKeyPgUp, movePageUp},
    {kKeyPgDn, movePageDown},       {kKeyCtrlPgUp, moveTextStart},
    {kKeyCtrlPgDn, moveTextEnd},    {kKeyCtrlHome, moveTextStart},
    {kKeyCtrlEnd, moveTextEnd},     {kKeyIns, toggleOverwrite},
    {kKeyDel, deleteCharAt},        {kKeyShiftIns, kCmPaste},
    {kKeyShiftDel, kCmCut},         {kKeyCtrlIns, kCmCopy},
    {kKeyCtrlDel, kCmClear},
};
// Pins the entry count, so adding or removing an entry stops the build until the count is updated
// as well.
static_assert(std::size(kPlain) == 39);

// Letters after a prefix are stored upper-case, because translateKeyEvent folds control codes and
// lower-case letters to upper-case before it looks in these tables.
constexpr KeyTableEntry kCtrlQ[] = {
    {'A', kCmReplace},        {'C', moveTextEnd},   {'D', moveLineEnd},   {'F', kCmFind},
    {'H', deleteToLineStart}, {'R', moveTextStart}, {'S', moveLineStart}, {'Y', deleteToLineEnd},
};

constexpr KeyTableEntry kCtrlK[] = {
    {'B', beginBlockSelect}, {'C', kCmPaste}, {'H', clearSelection}, {'K', kCmCopy}, {'Y', kCmCut},
};

}  // namespace

const KeyTable plainKeyTable{kPlain};
const KeyTable ctrlQKeyTable{kCtrlQ};
const KeyTable ctrlKKeyTable{kCtrlK};

// The number is the low byte of a prefix command, so kPrefixCommand | 1 leads to the Ctrl-Q table.
KeyTable keyTable(uint16_t number) {
  switch (number) {
    case 1:
      return ctrlQKeyTable;
    case 2:
      return ctrlKKeyTable;
    default:
      return plainKeyTable;
  }
}

uint16_t lookupKey(KeyTable table, uint16_t keyCode) {
  for (const KeyTableEntry& e : table) {
    // Character bytes must agree, and an entry with scan byte 0 ignores the key's scan byte: entry
    // 0x0005 matches both 0x4805 and 0x0005.
    if ((e.keyCode & 0xFF) != (keyCode & 0xFF)) continue;
    uint16_t scan = e.keyCode >> 8;
    if (scan == 0 || scan == (keyCode >> 8)) return e.command;
  }
  return 0;
}

void TextModel::translateKeyEvent(Event& event) {
  if (event.what != kEvKeyDown) return;
  KeyData& key = event.keyDown;
  const uint8_t scan = key.scanCode();
  if ((key.shiftState & kShiftAny) && scan >= 0x47 && scan <= 0x51) {
    key.keyCode = static_cast<uint16_t>(scan << 8);  // a shifted keypad key moves, never types
  }
  uint16_t code = key.keyCode;
  // After a prefix, 0x1E01 becomes 0x1E41 and 'a' becomes 'A', with the scan byte kept.
  if (prefixState != 0) {
    uint8_t c = static_cast<uint8_t>(code & 0xFF);
    if (c >= 1 && c <= 26) c = static_cast<uint8_t>(c + 64);
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
    code = static_cast<uint16_t>((code & 0xFF00) | c);
  }
  const uint16_t command = lookupKey(keyTable(prefixState), code);
  // Cleared before the result is checked, so an unknown key also ends the prefix.
  prefixState = 0;
  if (command == 0) return;
  // The key becomes kEvNothing so no other view acts on it, and TextEditor::handleEvent clears it.
  if ((command & 0xFF00) == kPrefixCommand) {
    prefixState = command & 0xFF;
    event.what = kEvNothing;
    event.message.infoPtr = nullptr;
    return;
  }
  event.what = kEvCommand;
  event.message.command = command;
  event.message.infoPtr = nullptr;
}

}  // namespace xot
