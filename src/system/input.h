#pragma once
// Input as the terminal decoder delivers it: PC key codes, mouse reports and pastes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xot {

// Shift-state bits, as the PC keyboard's shift-state byte has them.
constexpr uint8_t kShiftRight = 0x01;
constexpr uint8_t kShiftLeft = 0x02;
constexpr uint8_t kShiftCtrl = 0x04;
constexpr uint8_t kShiftAlt = 0x08;
constexpr uint8_t kShiftAny = kShiftRight | kShiftLeft;

// Mouse buttons, as the framework counts them.
constexpr uint8_t kButtonLeft = 0x01;
constexpr uint8_t kButtonRight = 0x02;
constexpr uint8_t kButtonMiddle = 0x04;

enum class InputKind : uint8_t { None, Key, Mouse, Paste };
enum class MouseAction : uint8_t { Press, Release, Move, WheelUp, WheelDown };

struct InputEvent {
  InputKind kind = InputKind::None;
  // Key: 16-bit PC key code, scan code in the high byte and character in the low byte (the
  // code page 437 byte of a typed character, 0 when code page 437 has none).
  uint16_t keyCode = 0;
  // Key: the Unicode character typed, 0 for keys that are not characters.
  char32_t codePoint = 0;
  // Key and mouse: modifiers held (kShift* bits).
  uint8_t shiftState = 0;
  // Mouse: what happened, the buttons held after it (kButton* bits), and the cell (0-based).
  MouseAction action = MouseAction::Move;
  uint8_t buttons = 0;
  int x = 0;
  int y = 0;
  // Paste: the pasted text in UTF-8 (bytes that were not UTF-8 replaced by U+FFFD), line
  // ends as the terminal sent them.
  std::string text;
};

enum class DecodeStatus : uint8_t { Complete, Partial, NoMatch };

// What still belongs to a Complete result after its consumed bytes: the rest of a paste cut
// at its limit, or of a control sequence longer than the decoder keeps. The caller skips it
// (skipPasteRest, skipSequenceRest in system/input_decoder.h).
enum class DecodeRest : uint8_t { None, Paste, Sequence };

struct DecodeResult {
  DecodeStatus status = DecodeStatus::NoMatch;
  size_t consumed = 0;  // bytes used; with NoMatch, the bytes to drop (at least 1)
  InputEvent event;     // with Complete; kind None when the bytes meant nothing to us
  DecodeRest rest = DecodeRest::None;
};

// Decodes the first event in bytes. escTimedOut tells that the lone-Esc timeout has passed
// since the last byte arrived, so a lone Esc (or Esc + incomplete sequence) is final.
DecodeResult decodeInput(std::string_view bytes, bool escTimedOut);

}  // namespace xot
