#pragma once
// Message boxes: a small modal dialog with a centred text and a row of buttons; returns the
// command of the button pressed (kCmCancel for Esc and the close box).

#include <cstdint>
#include <string_view>

#include "framework/core/geometry.h"

namespace xot {

class Group;

// Kinds (the title), low two bits of the flags.
constexpr uint16_t kMfWarning = 0x0000;       // "Warning"
constexpr uint16_t kMfError = 0x0001;         // "Error"
constexpr uint16_t kMfInformation = 0x0002;   // "Information"
constexpr uint16_t kMfConfirmation = 0x0003;  // "Confirm"
// Buttons, left to right in this order; the first is the default.
constexpr uint16_t kMfYesButton = 0x0100;
constexpr uint16_t kMfNoButton = 0x0200;
constexpr uint16_t kMfOKButton = 0x0400;
constexpr uint16_t kMfCancelButton = 0x0800;
constexpr uint16_t kMfYesNoCancel = kMfYesButton | kMfNoButton | kMfCancelButton;
constexpr uint16_t kMfOKCancel = kMfOKButton | kMfCancelButton;

constexpr int kMessageBoxWidth = 40;
constexpr int kMessageBoxHeight = 9;

// The group message boxes are centred on and run in: the application's desktop unless a
// host is set (tests, or a caller that wants the boxes elsewhere).
void setMessageBoxHost(Group* host);
Group* messageBoxHost();

// 40 by 9, centred on the host. Without a host nothing is shown and kCmCancel returned.
uint16_t messageBox(std::string_view text, uint16_t flags);
// In rect (host coordinates).
uint16_t messageBoxRect(const Rect& rect, std::string_view text, uint16_t flags);

}  // namespace xot
