// Terminal input decoder: bytes from an xterm-compatible terminal to PC key codes, mouse
// reports and pastes.
//
// Follows the xterm control sequence reference (ctlseqs: "PC-Style Function Keys", "Mouse
// Tracking", "Bracketed Paste Mode"), ECMA-48 for the shape of CSI sequences, and accepts
// the variants of rxvt and the Linux console through the alias tables below.

#include "system/input_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "system/cp437.h"
#include "system/keys.h"
#include "system/unicode.h"

namespace xot {
namespace {

// Longest CSI or SS3 sequence we wait for; anything longer is noise and is dropped.
constexpr size_t kMaxSequence = 64;

// Keys that the terminal sends as sequences, and their PC codes plain, with Shift, with
// Ctrl and with Alt. A zero entry falls back to the plain code.
enum class Named : uint8_t {
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Center,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};
struct NamedCodes {
  uint16_t plain, shift, ctrl, alt;
};
constexpr std::array<NamedCodes, 23> kNamedCodes = {{
    {kKeyUp, 0, kKeyCtrlUp, 0x9800},
    {kKeyDown, 0, kKeyCtrlDown, 0xA000},
    {kKeyRight, 0, kKeyCtrlRight, 0x9D00},
    {kKeyLeft, 0, kKeyCtrlLeft, 0x9B00},
    {kKeyHome, 0, kKeyCtrlHome, 0x9700},
    {kKeyEnd, 0, kKeyCtrlEnd, 0x9F00},
    {kKeyPgUp, 0, kKeyCtrlPgUp, 0x9900},
    {kKeyPgDn, 0, kKeyCtrlPgDn, 0xA100},
    {kKeyIns, kKeyShiftIns, kKeyCtrlIns, 0xA200},
    {kKeyDel, kKeyShiftDel, kKeyCtrlDel, 0xA300},
    {0x4C00, 0, 0x8F00, 0},
    {0x3B00, 0x5400, 0x5E00, 0x6800},
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},
    {kKeyF11, 0x8700, 0x8900, 0x8B00},
    {kKeyF12, 0x8800, 0x8A00, 0x8C00},
}};

// The numbers of "CSI n ~" (xterm, with rxvt's and the Linux console's additions). rxvt
// and the console send Shift-F3 .. Shift-F10 as the numbers of F13 .. F20.
struct TildeAlias {
  int number;
  Named key;
  uint8_t shiftState;
};
constexpr std::array<TildeAlias, 28> kTildeKeys = {{
    {1, Named::Home, 0},          {2, Named::Ins, 0},          {3, Named::Del, 0},
    {4, Named::End, 0},           {5, Named::PgUp, 0},         {6, Named::PgDn, 0},
    {7, Named::Home, 0},          {8, Named::End, 0},          {11, Named::F1, 0},
    {12, Named::F2, 0},           {13, Named::F3, 0},          {14, Named::F4, 0},
    {15, Named::F5, 0},           {17, Named::F6, 0},          {18, Named::F7, 0},
    {19, Named::F8, 0},           {20, Named::F9, 0},          {21, Named::F10, 0},
    {23, Named::F11, 0},          {24, Named::F12, 0},         {25, Named::F3, kShiftLeft},
    {26, Named::F4, kShiftLeft},  {28, Named::F5, kShiftLeft}, {29, Named::F6, kShiftLeft},
    {31, Named::F7, kShiftLeft},  {32, Named::F8, kShiftLeft}, {33, Named::F9, kShiftLeft},
    {34, Named::F10, kShiftLeft},
}};

// Final letters of CSI and SS3 key sequences. rxvt sends Shift-arrows as CSI a..d and
// Ctrl-arrows as SS3 a..d; the Linux console sends F1..F5 as CSI [ A..E.
struct FinalAlias {
  char final;
  Named key;
  uint8_t shiftState;
};
constexpr std::array<FinalAlias, 11> kFinalKeys = {{
    {'A', Named::Up, 0},
    {'B', Named::Down, 0},
    {'C', Named::Right, 0},
    {'D', Named::Left, 0},
    {'H', Named::Home, 0},
    {'F', Named::End, 0},
    {'E', Named::Center, 0},
    {'P', Named::F1, 0},
    {'Q', Named::F2, 0},
    {'R', Named::F3, 0},
    {'S', Named::F4, 0},
}};
constexpr std::array<FinalAlias, 4> kRxvtCsiKeys = {{
    {'a', Named::Up, kShiftLeft},
    {'b', Named::Down, kShiftLeft},
    {'c', Named::Right, kShiftLeft},
    {'d', Named::Left, kShiftLeft},
}};
constexpr std::array<FinalAlias, 4> kRxvtSs3Keys = {{
    {'a', Named::Up, kShiftCtrl},
    {'b', Named::Down, kShiftCtrl},
    {'c', Named::Right, kShiftCtrl},
    {'d', Named::Left, kShiftCtrl},
}};
constexpr std::array<FinalAlias, 5> kConsoleKeys = {{
    {'A', Named::F1, 0},
    {'B', Named::F2, 0},
    {'C', Named::F3, 0},
    {'D', Named::F4, 0},
    {'E', Named::F5, 0},
}};
// The keypad in application mode (SS3 j..y, M and X): the characters it stands for.
constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyX";
constexpr std::string_view kKeypadChars = "*+,-./0123456789=";

// Scan codes of the printable ASCII characters on a US keyboard, from 0x20.
constexpr std::array<uint8_t, 95> kAsciiScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

uint8_t scanOf(uint8_t ch) {
  return ch >= 0x20 && ch < 0x7F ? kAsciiScan[ch - 0x20] : 0;
}

// xterm's modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); Meta counts as Alt.
uint8_t shiftStateOfModifier(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  uint8_t state = 0;
  if (bits & 1) state |= kShiftLeft;
  if (bits & (2 | 8)) state |= kShiftAlt;
  if (bits & 4) state |= kShiftCtrl;
  return state;
}

InputEvent keyEvent(uint16_t code, uint8_t shiftState) {
  InputEvent e;
  e.kind = InputKind::Key;
  e.keyCode = code;
  e.shiftState = shiftState;
  return e;
}

InputEvent namedKey(Named key, uint8_t state) {
  const NamedCodes& c = kNamedCodes[static_cast<size_t>(key)];
  uint16_t code = c.plain;
  if (state & kShiftCtrl) {
    code = c.ctrl;
  } else if (state & kShiftAlt) {
    code = c.alt;
  } else if (state & kShiftAny) {
    code = c.shift;
  }
  return keyEvent(code ? code : c.plain, state);
}

// A character typed with the given modifiers (from a single byte, an Esc prefix or a CSI u
// report). ch is a code page 437 byte.
InputEvent charKey(uint8_t ch, uint8_t state, const DecodeOptions& options) {
  const uint8_t backspaceByte = options.backspaceSendsCtrlH ? 0x08 : 0x7F;
  const bool alt = state & kShiftAlt;
  // 0x7F is Backspace or, where Backspace sends 0x08, Ctrl-Backspace. 0x08 is Ctrl-H
  // unless it is the Backspace key's byte; Esc 0x08 stays Alt-Backspace.
  if (ch == 0x7F || ch == backspaceByte || (ch == 0x08 && alt)) {
    if (ch != backspaceByte) state |= kShiftCtrl;
    if (alt) return keyEvent(kKeyAltBack, state);
    return keyEvent((state & kShiftCtrl) ? kKeyCtrlBack : kKeyBack, state);
  }
  if (ch == 0x09) {
    if (alt) return keyEvent(0xA500, state);
    if (state & kShiftAny) return keyEvent(kKeyShiftTab, state);
    return keyEvent((state & kShiftCtrl) ? 0x9400 : kKeyTab, state);
  }
  if (ch == 0x0D) {
    if (alt) return keyEvent(0x1C00, state);
    return keyEvent((state & kShiftCtrl) ? kKeyCtrlEnter : kKeyEnter, state);
  }
  if (ch == 0x1B) return keyEvent(alt ? 0x0100 : kKeyEsc, state);
  if (ch == 0x00) return keyEvent(0x0300, state | kShiftCtrl);
  if (ch < 0x20) {
    // Ctrl+letter (and Ctrl with \ ] ^ _): the character code with the key's scan code.
    constexpr std::array<uint8_t, 4> kCtrlPunctScan = {0x2B, 0x1B, 0x07, 0x0C};
    const uint8_t scan =
        ch <= 26 ? letterScanCode(static_cast<char>('a' + ch - 1)) : kCtrlPunctScan[ch - 0x1C];
    return keyEvent(static_cast<uint16_t>(scan << 8 | ch), state | kShiftCtrl);
  }
  const uint8_t scan = scanOf(ch);
  if (alt) {
    if (ch == ' ') return keyEvent(kKeyAltSpace, state);
    if (ch >= '1' && ch <= '9')
      return keyEvent(static_cast<uint16_t>(kKeyAlt1 + (ch - '1') * 0x100), state);
    if (ch == '0') return keyEvent(kKeyAlt0, state);
    if (ch == '-') return keyEvent(kKeyAltMinus, state);
    if (ch == '=') return keyEvent(kKeyAltEqual, state);
    if (scan) return keyEvent(static_cast<uint16_t>(scan << 8), state);
    return keyEvent(ch, state);
  }
  if ((state & kShiftCtrl) && letterScanCode(static_cast<char>(ch))) {
    return keyEvent(static_cast<uint16_t>(scan << 8 | (ch & 0x1F)), state);
  }
  return keyEvent(static_cast<uint16_t>(scan << 8 | ch), state);
}

// A typed character beyond ASCII: its code page 437 byte where there is one, and always the
// character itself. With Ctrl or Alt such a character means nothing.
InputEvent typedCharacter(char32_t codePoint, uint8_t state) {
  if (state & (kShiftCtrl | kShiftAlt)) {
    const auto byte = cp437FromUnicode(codePoint);
    return byte ? keyEvent(*byte, state) : InputEvent{};
  }
  InputEvent e =
      keyEvent(cp437FromUnicode(codePoint).value_or(0), static_cast<uint8_t>(state & ~kShiftAny));
  e.codePoint = codePoint;
  return e;
}

// A character reported by code point with modifiers (CSI u and xterm's modifyOtherKeys).
InputEvent codePointKey(int codePoint, uint8_t state, const DecodeOptions& options) {
  if (codePoint == 127) codePoint = options.backspaceSendsCtrlH ? 0x08 : 0x7F;
  if (codePoint < 0 || codePoint > 0x10FFFF) return {};
  const auto byte = cp437FromUnicode(static_cast<char32_t>(codePoint));
  if (!byte) return typedCharacter(static_cast<char32_t>(codePoint), state);
  // Shift is already in the character itself for printable ones.
  if (*byte >= 0x20 && *byte != 0x7F) state &= static_cast<uint8_t>(~kShiftAny);
  InputEvent e = charKey(*byte, state, options);
  if (*byte >= 0x20 && *byte != 0x7F && !(state & (kShiftCtrl | kShiftAlt)))
    e.codePoint = static_cast<char32_t>(codePoint);
  return e;
}

DecodeResult complete(size_t consumed, InputEvent event = {}) {
  DecodeResult r;
  r.status = DecodeStatus::Complete;
  r.consumed = consumed;
  r.event = std::move(event);
  return r;
}
DecodeResult partial() {
  DecodeResult r;
  r.status = DecodeStatus::Partial;
  return r;
}

// Mouse button code of both report formats: 0-2 buttons, 3 release (X10 only), +4 Shift,
// +8 Meta, +16 Ctrl, +32 motion, +64 wheel, +128 buttons 8-11.
InputEvent mouseEvent(int code, int x, int y, bool released) {
  InputEvent e;
  if (code < 0 || (code & 128)) return e;
  e.kind = InputKind::Mouse;
  e.x = std::max(0, x);
  e.y = std::max(0, y);
  if (code & 4) e.shiftState |= kShiftLeft;
  if (code & 8) e.shiftState |= kShiftAlt;
  if (code & 16) e.shiftState |= kShiftCtrl;
  const int button = code & 3;
  if (code & 64) {
    if (button > 1) return {};
    e.action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    return e;
  }
  constexpr std::array<uint8_t, 4> kButtons = {kButtonLeft, kButtonMiddle, kButtonRight, 0};
  if (code & 32) {
    e.action = MouseAction::Move;
    e.buttons = kButtons[button];
  } else if (released || button == 3) {
    e.action = MouseAction::Release;
  } else {
    e.action = MouseAction::Press;
    e.buttons = kButtons[button];
  }
  return e;
}

// Numeric parameters of a sequence; sub-parameters after ':' are ignored.
struct Params {
  static constexpr size_t kMax = 8;
  std::array<int, kMax> values{};
  size_t count = 0;

  explicit Params(std::string_view text) {
    if (text.empty()) return;
    count = 1;
    bool sub = false;
    for (const char c : text) {
      if (c == ';') {
        if (count == kMax) break;
        ++count;
        sub = false;
      } else if (c == ':') {
        sub = true;
      } else if (c >= '0' && c <= '9' && !sub) {
        int& v = values[count - 1];
        v = std::min(v * 10 + (c - '0'), 1000000);
      }
    }
  }
  int value(size_t i) const { return i < count ? values[i] : 0; }
};

// The length of the longest proper start of the paste end marker at the end of bytes.
size_t markerPrefixAtEnd(std::string_view bytes) {
  for (size_t n = std::min(bytes.size(), kPasteEnd.size() - 1); n > 0; --n) {
    if (kPasteEnd.starts_with(bytes.substr(bytes.size() - n))) return n;
  }
  return 0;
}

class Decoder {
 public:
  Decoder(std::string_view bytes, bool escTimedOut, bool pasteTimedOut,
          const DecodeOptions& options)
      : bytes_(bytes),
        timedOut_(escTimedOut || pasteTimedOut),
        pasteTimedOut_(pasteTimedOut),
        options_(options) {}

  DecodeResult run() {
    if (bytes_.empty()) return partial();
    const auto b = static_cast<uint8_t>(bytes_[0]);
    if (b == 0x1B) return escape();
    if (b < 0x80) return complete(1, charKey(b, 0, options_));
    return utf8(0, 0);
  }

 private:
  uint8_t at(size_t i) const { return static_cast<uint8_t>(bytes_[i]); }

  DecodeResult utf8(size_t start, uint8_t state) {
    const Utf8Char c = readUtf8(bytes_.substr(start));
    if (c.status == Utf8Status::Partial) return partial();
    if (c.status == Utf8Status::Invalid) {
      if (start > 0) return complete(start, charKey(0x1B, 0, options_));
      DecodeResult r;
      r.consumed = 1;
      return r;
    }
    return complete(start + c.length, typedCharacter(c.codePoint, state));
  }

  DecodeResult escape() {
    if (bytes_.size() < 2) return timedOut_ ? complete(1, keyEvent(kKeyEsc, 0)) : partial();
    const uint8_t next = at(1);
    if (next == '[') return csi(2, 0);
    if (next == 'O') return ss3(2, 0);
    if (next == 0x1B) {
      // Esc Esc: rxvt's Alt with a key sequence, or Alt-Esc.
      if (bytes_.size() < 3) {
        return timedOut_ ? complete(2, charKey(0x1B, kShiftAlt, options_)) : partial();
      }
      if (at(2) == '[') return csi(3, kShiftAlt);
      if (at(2) == 'O') return ss3(3, kShiftAlt);
      return complete(2, charKey(0x1B, kShiftAlt, options_));
    }
    if (next >= 0x80) return utf8(1, kShiftAlt);
    return complete(2, charKey(next, kShiftAlt, options_));
  }

  // An incomplete sequence: wait for more, or once the Esc timeout has passed take the
  // lone introducer as Alt+[ or Alt+O and drop anything longer.
  DecodeResult unfinished(size_t start, uint8_t introducer, uint8_t extraState) {
    if (!timedOut_) return partial();
    if (bytes_.size() == start)
      return complete(start, charKey(introducer, kShiftAlt | extraState, options_));
    return complete(bytes_.size());
  }

  // A sequence longer than we keep is dropped whole: up to its final byte when that is
  // here, otherwise everything so far, and the caller skips the rest as it comes.
  DecodeResult overlong(size_t from) {
    const PasteSkip skip = skipSequenceRest(bytes_.substr(from));
    if (skip.finished || timedOut_) return complete(from + skip.consumed);
    DecodeResult r = complete(bytes_.size());
    r.rest = DecodeRest::Sequence;
    return r;
  }

  DecodeResult csi(size_t start, uint8_t extraState) {
    if (bytes_.size() <= start) return unfinished(start, '[', extraState);
    const uint8_t first = at(start);
    if (first == '[') {
      if (bytes_.size() <= start + 1) return timedOut_ ? complete(bytes_.size()) : partial();
      for (const FinalAlias& a : kConsoleKeys) {
        if (at(start + 1) == a.final) return complete(start + 2, namedKey(a.key, extraState));
      }
      return complete(start + 1);
    }
    if (first == 'M') return x10Mouse(start + 1);
    char privateMarker = 0;
    size_t i = start;
    if (first >= 0x3C && first <= 0x3F) {
      privateMarker = static_cast<char>(first);
      ++i;
    }
    const size_t paramsStart = i;
    bool intermediate = false;
    for (;; ++i) {
      if (i >= bytes_.size()) return unfinished(start, '[', extraState);
      if (i - start >= kMaxSequence) return overlong(i);
      const uint8_t c = at(i);
      // rxvt ends Shift-modified keys with '$', which is otherwise an intermediate byte.
      if (c == '$' && !privateMarker && !intermediate) break;
      if (c >= 0x30 && c <= 0x3F && !intermediate) continue;
      if (c >= 0x20 && c <= 0x2F) {
        intermediate = true;
        continue;
      }
      if (c >= 0x40 && c <= 0x7E) break;
      return complete(i);  // a control byte inside: drop what came before it
    }
    const size_t end = i + 1;
    if (intermediate) return complete(end);
    Params p(bytes_.substr(paramsStart, i - paramsStart));
    const char final = static_cast<char>(at(i));
    if (privateMarker == '<' && (final == 'M' || final == 'm') && p.count >= 3) {
      return complete(end, mouseEvent(p.value(0), p.value(1) - 1, p.value(2) - 1, final == 'm'));
    }
    if (privateMarker) return complete(end);
    const uint8_t state = static_cast<uint8_t>(shiftStateOfModifier(p.value(1)) | extraState);
    switch (final) {
      case '~':
      case '^':
      case '$':
      case '@':
        return tilde(end, p, final, state);
      case 'Z':
        return complete(end, keyEvent(kKeyShiftTab, state | kShiftLeft));
      case 'u':
        return complete(end, codePointKey(p.value(0), state, options_));
      default:
        break;
    }
    if (p.count <= 2) {
      for (const FinalAlias& a : kFinalKeys) {
        if (a.final == final) return complete(end, namedKey(a.key, state));
      }
      for (const FinalAlias& a : kRxvtCsiKeys) {
        if (a.final == final) return complete(end, namedKey(a.key, state | a.shiftState));
      }
    }
    return complete(end);  // focus reports and anything else we don't use
  }

  DecodeResult tilde(size_t end, const Params& p, char final, uint8_t state) {
    const int number = p.value(0);
    if (final == '~' && number == 200) return paste(end);
    if (final == '~' && number == 27 && p.count >= 3) {
      return complete(end, codePointKey(p.value(2), state, options_));
    }
    if (final == '^') state |= kShiftCtrl;
    if (final == '$') state |= kShiftLeft;
    if (final == '@') state |= kShiftCtrl | kShiftLeft;
    for (const TildeAlias& a : kTildeKeys) {
      if (a.number == number) return complete(end, namedKey(a.key, state | a.shiftState));
    }
    return complete(end);
  }

  DecodeResult ss3(size_t start, uint8_t extraState) {
    size_t i = start;
    while (i < bytes_.size() && at(i) >= '0' && at(i) <= '9' && i - start < 4) ++i;
    if (i >= bytes_.size()) return unfinished(start, 'O', extraState);
    const uint8_t c = at(i);
    if (c < 0x40 || c > 0x7E) return complete(i);
    const size_t end = i + 1;
    const Params p(bytes_.substr(start, i - start));
    const uint8_t state = static_cast<uint8_t>(shiftStateOfModifier(p.value(0)) | extraState);
    for (const FinalAlias& a : kFinalKeys) {
      if (a.final == c) return complete(end, namedKey(a.key, state));
    }
    for (const FinalAlias& a : kRxvtSs3Keys) {
      if (a.final == c) return complete(end, namedKey(a.key, state | a.shiftState));
    }
    if (c == 'M') return complete(end, charKey(0x0D, state, options_));
    if (const size_t k = kKeypadFinals.find(static_cast<char>(c)); k != std::string_view::npos) {
      return complete(end, charKey(static_cast<uint8_t>(kKeypadChars[k]), state, options_));
    }
    return complete(end);
  }

  DecodeResult x10Mouse(size_t start) {
    if (bytes_.size() < start + 3) return timedOut_ ? complete(bytes_.size()) : partial();
    const int code = at(start) - 32;
    return complete(start + 3, mouseEvent(code, at(start + 1) - 33, at(start + 2) - 33, false));
  }

  DecodeResult paste(size_t start) {
    const std::string_view body = bytes_.substr(start);
    const size_t marker = body.find(kPasteEnd);
    size_t length;
    size_t consumed;
    DecodeRest rest = DecodeRest::None;
    if (marker != std::string_view::npos && marker <= kPasteLimit) {
      length = marker;
      consumed = start + marker + kPasteEnd.size();
    } else if (body.size() >= kPasteLimit + kPasteEnd.size()) {
      length = kPasteLimit;  // cut: the caller skips the rest
      consumed = start + kPasteLimit;
      rest = DecodeRest::Paste;
    } else if (pasteTimedOut_) {
      // The end marker never came: the paste ends here, without a start of the marker that
      // may have been cut off with it.
      consumed = bytes_.size();
      length = body.size() - markerPrefixAtEnd(body);
    } else {
      return partial();
    }
    InputEvent e;
    e.kind = InputKind::Paste;
    e.text = toValidUtf8(body.substr(0, length));
    DecodeResult r = complete(consumed, std::move(e));
    r.rest = rest;
    return r;
  }

  std::string_view bytes_;
  bool timedOut_;
  bool pasteTimedOut_;
  const DecodeOptions& options_;
};

}  // namespace

DecodeResult decodeInput(std::string_view bytes, bool escTimedOut, const DecodeOptions& options,
                         bool pasteTimedOut) {
  return Decoder(bytes, escTimedOut, pasteTimedOut, options).run();
}

DecodeResult decodeInput(std::string_view bytes, bool escTimedOut) {
  return decodeInput(bytes, escTimedOut, DecodeOptions{});
}

bool pasteWasCut(std::string_view bytes, const DecodeResult& result) {
  (void)bytes;
  return result.status == DecodeStatus::Complete && result.rest == DecodeRest::Paste;
}

PasteSkip skipPasteRest(std::string_view bytes) {
  if (const size_t marker = bytes.find(kPasteEnd); marker != std::string_view::npos) {
    return {marker + kPasteEnd.size(), true};
  }
  // Keep a tail that could be the start of the marker.
  return {bytes.size() - markerPrefixAtEnd(bytes), false};
}

PasteSkip skipSequenceRest(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) return {i + 1, true};
    if (c < 0x20 || c > 0x7E) return {i, true};
  }
  return {bytes.size(), false};
}

}  // namespace xot
