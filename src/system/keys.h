#pragma once
// PC key codes: scan code in the high byte, character in the low byte.

#include <cstdint>

namespace xot {

constexpr uint16_t kKeyEsc = 0x011B;
constexpr uint16_t kKeyBack = 0x0E08;
constexpr uint16_t kKeyCtrlBack = 0x0E7F;
constexpr uint16_t kKeyTab = 0x0F09;
constexpr uint16_t kKeyShiftTab = 0x0F00;
constexpr uint16_t kKeyEnter = 0x1C0D;
constexpr uint16_t kKeyCtrlEnter = 0x1C0A;

constexpr uint16_t kKeyF1 = 0x3B00, kKeyF2 = 0x3C00, kKeyF3 = 0x3D00, kKeyF4 = 0x3E00,
                   kKeyF5 = 0x3F00, kKeyF6 = 0x4000, kKeyF7 = 0x4100, kKeyF8 = 0x4200,
                   kKeyF9 = 0x4300, kKeyF10 = 0x4400, kKeyF11 = 0x8500, kKeyF12 = 0x8600;
constexpr uint16_t kKeyShiftF1 = 0x5400;  // .. Shift-F10 0x5D00
constexpr uint16_t kKeyCtrlF1 = 0x5E00;   // .. Ctrl-F10 0x6700
constexpr uint16_t kKeyAltF1 = 0x6800;    // .. Alt-F10 0x7100
constexpr uint16_t kKeyAltF3 = 0x6A00;

constexpr uint16_t kKeyHome = 0x4700, kKeyUp = 0x4800, kKeyPgUp = 0x4900, kKeyLeft = 0x4B00,
                   kKeyRight = 0x4D00, kKeyEnd = 0x4F00, kKeyDown = 0x5000, kKeyPgDn = 0x5100,
                   kKeyIns = 0x5200, kKeyDel = 0x5300;
constexpr uint16_t kKeyCtrlLeft = 0x7300, kKeyCtrlRight = 0x7400, kKeyCtrlEnd = 0x7500,
                   kKeyCtrlPgDn = 0x7600, kKeyCtrlHome = 0x7700, kKeyCtrlPgUp = 0x8400,
                   kKeyCtrlUp = 0x8D00, kKeyCtrlDown = 0x9100;

// The keyboard layer's own codes for these combinations.
constexpr uint16_t kKeyAltSpace = 0x0200;
constexpr uint16_t kKeyCtrlIns = 0x0400;
constexpr uint16_t kKeyShiftIns = 0x0500;
constexpr uint16_t kKeyCtrlDel = 0x0600;
constexpr uint16_t kKeyShiftDel = 0x0700;
constexpr uint16_t kKeyAltBack = 0x0800;

// Alt+digit: Alt-1 0x7800 .. Alt-9 0x8000, Alt-0 0x8100.
constexpr uint16_t kKeyAlt1 = 0x7800;
constexpr uint16_t kKeyAlt0 = 0x8100;
constexpr uint16_t kKeyAltMinus = 0x8200;
constexpr uint16_t kKeyAltEqual = 0x8300;
constexpr uint16_t kKeyAltX = 0x2D00;

// Scan code of a letter key (upper or lower case), 0 for anything else.
constexpr uint8_t letterScanCode(char c) {
  constexpr uint8_t codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (c >= 'a' && c <= 'z') return codes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return codes[c - 'A'];
  return 0;
}
// The Alt+letter key code (0x1E00 for Alt-A), 0 for anything but a letter.
constexpr uint16_t altLetterCode(char c) {
  return static_cast<uint16_t>(letterScanCode(c) << 8);
}
// The letter of an Alt+letter key code, or 0.
char letterOfAltCode(uint16_t keyCode);

}  // namespace xot
