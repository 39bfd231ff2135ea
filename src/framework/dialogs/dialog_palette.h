#pragma once
// The colour indexes of a dialog's palette that its controls map to. A dialog's 32 entries
// map to the application's entries 32-63 (gray), 64-95 (blue) or 96-127 (cyan).

#include <cstdint>

namespace xot {

namespace dialog_color {
constexpr uint8_t kFramePassive = 1;
constexpr uint8_t kFrameActive = 2;
constexpr uint8_t kFrameIcon = 3;
constexpr uint8_t kScrollBarPage = 4;
constexpr uint8_t kScrollBarControls = 5;
constexpr uint8_t kStaticText = 6;
constexpr uint8_t kLabelNormal = 7;
constexpr uint8_t kLabelSelected = 8;
constexpr uint8_t kLabelShortcut = 9;
constexpr uint8_t kButtonNormal = 10;
constexpr uint8_t kButtonDefault = 11;
constexpr uint8_t kButtonSelected = 12;
constexpr uint8_t kButtonDisabled = 13;
constexpr uint8_t kButtonShortcut = 14;
constexpr uint8_t kButtonShadow = 15;
constexpr uint8_t kClusterNormal = 16;
constexpr uint8_t kClusterSelected = 17;
constexpr uint8_t kClusterShortcut = 18;
constexpr uint8_t kInputNormal = 19;
constexpr uint8_t kInputSelected = 20;
constexpr uint8_t kInputArrows = 21;
constexpr uint8_t kHistoryArrow = 22;
constexpr uint8_t kHistorySides = 23;
constexpr uint8_t kHistoryBarPage = 24;
constexpr uint8_t kHistoryBarControls = 25;
constexpr uint8_t kListNormal = 26;
constexpr uint8_t kListFocused = 27;
constexpr uint8_t kListSelected = 28;
constexpr uint8_t kListDivider = 29;
constexpr uint8_t kInfoPane = 30;
constexpr uint8_t kClusterDisabled = 31;
}  // namespace dialog_color

}  // namespace xot
