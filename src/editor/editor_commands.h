#pragma once
// The editor's command numbers: the file and search commands that editors answer (the
// menus, the status line and the key tables send them) and the editing commands of the key
// tables. The values are fixed: stored desktops and the help contexts rely on them.

#include <cstdint>

namespace xot {

// Commands below 256 can be disabled: editors enable them while they are focused.
constexpr uint16_t kCmSave = 32;
constexpr uint16_t kCmSaveAs = 33;
constexpr uint16_t kCmFind = 82;
constexpr uint16_t kCmReplace = 83;
constexpr uint16_t kCmSearchAgain = 84;

// The editor's own commands (the key tables and the menus send them).
constexpr uint16_t moveCharLeft = 500;
constexpr uint16_t moveCharRight = 501;
constexpr uint16_t moveWordLeft = 502;
constexpr uint16_t moveWordRight = 503;
constexpr uint16_t moveLineStart = 504;
constexpr uint16_t moveLineEnd = 505;
constexpr uint16_t moveLineUp = 506;
constexpr uint16_t moveLineDown = 507;
constexpr uint16_t movePageUp = 508;
constexpr uint16_t movePageDown = 509;
constexpr uint16_t moveTextStart = 510;
constexpr uint16_t moveTextEnd = 511;
constexpr uint16_t insertLineBreak = 512;
constexpr uint16_t deleteCharBefore = 513;
constexpr uint16_t deleteCharAt = 514;
constexpr uint16_t deleteWordAfter = 515;
constexpr uint16_t deleteToLineStart = 516;
constexpr uint16_t deleteToLineEnd = 517;
constexpr uint16_t deleteLine = 518;
constexpr uint16_t toggleOverwrite = 519;
constexpr uint16_t beginBlockSelect = 520;
constexpr uint16_t clearSelection = 521;
constexpr uint16_t toggleAutoIndent = 522;
constexpr uint16_t retitleWindow = 523;  // broadcast: a file editor's name changed

}  // namespace xot
