/*
 * Checks decodeInput, which turns bytes read from a terminal into one event at a time. It reports
 * Partial while a sequence may still grow, Complete with the count of bytes consumed and an event
 * (a key, a mouse report, a paste, or None for a sequence that is swallowed), or NoMatch for a
 * byte it cannot use. Two flags decide when waiting stops: escTimedOut settles a pending Esc-led
 * sequence, and a later argument ends a paste whose end marker never came. Over-long sequences and
 * pastes are cut early, and the caller then drops what follows with skipSequenceRest or
 * skipPasteRest over later reads.
 */
#include "system/input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "system/keys.h"

namespace xot {
namespace {

// One row of the key table: the bytes a terminal sends and the keyCode and shiftState expected for
// them; name feeds SCOPED_TRACE.
struct KeyCase {
  const char* name;
  std::string bytes;
  uint16_t keyCode;
  uint8_t shiftState;
};

// Decodes a complete sequence, checks that every shorter prefix waits for more and that a
// byte after the sequence is left alone.
DecodeResult decodeChecked(const std::string& bytes, bool escTimedOut = false) {
  // n starts at 0, so even an empty buffer must report Partial; escTimedOut is false here because
  // with the timeout a prefix such as a lone Esc would complete early.
  for (size_t n = 0; n < bytes.size(); ++n) {
    const DecodeResult r = decodeInput(std::string_view(bytes).substr(0, n), false);
    EXPECT_EQ(r.status, DecodeStatus::Partial) << "prefix of length " << n;
  }
  // The extra "x" must be left alone: consumed has to stay at bytes.size(), not bytes.size() + 1.
  const DecodeResult longer = decodeInput(bytes + "x", escTimedOut);
  EXPECT_EQ(longer.status, DecodeStatus::Complete);
  EXPECT_EQ(longer.consumed, bytes.size()) << "with one byte more";
  const DecodeResult r = decodeInput(bytes, escTimedOut);
  EXPECT_EQ(r.status, DecodeStatus::Complete);
  EXPECT_EQ(r.consumed, bytes.size());
  return r;
}

// Expected codes are either named constants from keys.h or literal values, compared as they stand.
// Control bytes carry kShiftCtrl, Esc before a character is read as Alt, and the parameter after
// ";" gives the shift state: 1;2 is shift, 1;5 ctrl, 1;6 both, 1;3 alt, and 1;9 is also reported
// as Alt.
const std::vector<KeyCase> kKeyCases = {
    // Characters, control characters and the keys that send them.
    {"letter", "a", 0x1E61, 0},
    {"capital", "Q", 0x1051, 0},
    {"digit", "7", 0x0837, 0},
    {"space", " ", 0x3920, 0},
    {"bracket", "[", 0x1A5B, 0},
    {"tab", "\t", kKeyTab, 0},
    {"enter", "\r", kKeyEnter, 0},
    {"backspace", "\x7f", kKeyBack, 0},
    {"ctrl h, as ctrl backspace sends it too", "\x08", 0x2308, kShiftCtrl},
    {"ctrl a", "\x01", 0x1E01, kShiftCtrl},
    {"ctrl s", "\x13", 0x1F13, kShiftCtrl},
    {"ctrl z", "\x1a", 0x2C1A, kShiftCtrl},
    {"ctrl j", "\n", 0x240A, kShiftCtrl},
    {"ctrl backslash", "\x1c", 0x2B1C, kShiftCtrl},
    {"utf8 e acute", "\xc3\xa9", 0x0082, 0},
    {"utf8 box double", "\xe2\x95\x90", 0x00CD, 0},
    // Alt as an Esc prefix.
    {"alt x", "\x1bx", kKeyAltX, kShiftAlt},
    {"alt X", "\x1bX", kKeyAltX, kShiftAlt},
    {"alt 1",
     "\x1b"
     "1",
     kKeyAlt1, kShiftAlt},
    {"alt 9",
     "\x1b"
     "9",
     0x8000, kShiftAlt},
    {"alt 0",
     "\x1b"
     "0",
     kKeyAlt0, kShiftAlt},
    {"alt minus", "\x1b-", kKeyAltMinus, kShiftAlt},
    {"alt space", "\x1b ", kKeyAltSpace, kShiftAlt},
    {"alt backspace", "\x1b\x7f", kKeyAltBack, kShiftAlt},
    {"alt ctrl backspace", "\x1b\x08", kKeyAltBack, kShiftAlt | kShiftCtrl},
    // xterm cursor and editing keys, plain and modified.
    {"up", "\x1b[A", kKeyUp, 0},
    {"down ss3", "\x1bOB", kKeyDown, 0},
    {"right", "\x1b[C", kKeyRight, 0},
    {"left", "\x1b[D", kKeyLeft, 0},
    {"home", "\x1b[H", kKeyHome, 0},
    {"end ss3", "\x1bOF", kKeyEnd, 0},
    {"shift up", "\x1b[1;2A", kKeyUp, kShiftLeft},
    {"shift end", "\x1b[1;2F", kKeyEnd, kShiftLeft},
    {"ctrl left", "\x1b[1;5D", kKeyCtrlLeft, kShiftCtrl},
    {"ctrl right", "\x1b[1;5C", kKeyCtrlRight, kShiftCtrl},
    {"ctrl shift left", "\x1b[1;6D", kKeyCtrlLeft, kShiftCtrl | kShiftLeft},
    {"ctrl home", "\x1b[1;5H", kKeyCtrlHome, kShiftCtrl},
    {"ctrl end", "\x1b[1;5F", kKeyCtrlEnd, kShiftCtrl},
    {"alt up", "\x1b[1;3A", 0x9800, kShiftAlt},
    {"meta down", "\x1b[1;9B", 0xA000, kShiftAlt},
    {"ins", "\x1b[2~", kKeyIns, 0},
    {"del", "\x1b[3~", kKeyDel, 0},
    {"pgup", "\x1b[5~", kKeyPgUp, 0},
    {"pgdn", "\x1b[6~", kKeyPgDn, 0},
    {"ctrl pgup", "\x1b[5;5~", kKeyCtrlPgUp, kShiftCtrl},
    {"ctrl pgdn", "\x1b[6;5~", kKeyCtrlPgDn, kShiftCtrl},
    {"shift pgdn", "\x1b[6;2~", kKeyPgDn, kShiftLeft},
    {"ctrl ins", "\x1b[2;5~", kKeyCtrlIns, kShiftCtrl},
    {"shift ins", "\x1b[2;2~", kKeyShiftIns, kShiftLeft},
    {"ctrl del", "\x1b[3;5~", kKeyCtrlDel, kShiftCtrl},
    {"shift del", "\x1b[3;2~", kKeyShiftDel, kShiftLeft},
    {"shift tab", "\x1b[Z", kKeyShiftTab, kShiftLeft},
    // Function keys.
    {"f1", "\x1bOP", kKeyF1, 0},
    {"f4", "\x1bOS", kKeyF4, 0},
    {"f5", "\x1b[15~", kKeyF5, 0},
    {"f10", "\x1b[21~", kKeyF10, 0},
    {"f11", "\x1b[23~", kKeyF11, 0},
    {"f12", "\x1b[24~", kKeyF12, 0},
    {"shift f1", "\x1b[1;2P", kKeyShiftF1, kShiftLeft},
    {"ctrl f1", "\x1b[1;5P", kKeyCtrlF1, kShiftCtrl},
    {"alt f3", "\x1b[1;3R", kKeyAltF3, kShiftAlt},
    {"alt f10", "\x1b[21;3~", 0x7100, kShiftAlt},
    {"ctrl f5", "\x1b[15;5~", 0x6200, kShiftCtrl},
    {"shift f12", "\x1b[24;2~", 0x8800, kShiftLeft},
    {"alt f12", "\x1b[24;3~", 0x8C00, kShiftAlt},
    {"old xterm shift f1", "\x1bO2P", kKeyShiftF1, kShiftLeft},
    // rxvt.
    {"rxvt shift up", "\x1b[a", kKeyUp, kShiftLeft},
    {"rxvt shift left", "\x1b[d", kKeyLeft, kShiftLeft},
    {"rxvt ctrl left", "\x1bOd", kKeyCtrlLeft, kShiftCtrl},
    {"rxvt ctrl right", "\x1bOc", kKeyCtrlRight, kShiftCtrl},
    {"rxvt ctrl ins", "\x1b[2^", kKeyCtrlIns, kShiftCtrl},
    {"rxvt shift ins", "\x1b[2$", kKeyShiftIns, kShiftLeft},
    {"rxvt ctrl del", "\x1b[3^", kKeyCtrlDel, kShiftCtrl},
    {"rxvt home", "\x1b[7~", kKeyHome, 0},
    {"rxvt end", "\x1b[8~", kKeyEnd, 0},
    {"rxvt ctrl pgup", "\x1b[5^", kKeyCtrlPgUp, kShiftCtrl},
    {"rxvt ctrl f1", "\x1b[11^", kKeyCtrlF1, kShiftCtrl},
    {"rxvt shift f3", "\x1b[25~", 0x5600, kShiftLeft},
    {"rxvt alt up", "\x1b\x1b[A", 0x9800, kShiftAlt},
    // Linux console.
    {"console f1", "\x1b[[A", kKeyF1, 0},
    {"console f5", "\x1b[[E", kKeyF5, 0},
    {"console home", "\x1b[1~", kKeyHome, 0},
    {"console end", "\x1b[4~", kKeyEnd, 0},
    // Keys reported by code point (CSI u, modifyOtherKeys).
    {"csi u ctrl enter", "\x1b[13;5u", kKeyCtrlEnter, kShiftCtrl},
    {"modify other keys ctrl enter", "\x1b[27;5;13~", kKeyCtrlEnter, kShiftCtrl},
    {"csi u alt a", "\x1b[97;3u", 0x1E00, kShiftAlt},
    {"csi u ctrl shift a", "\x1b[65;6u", 0x1E01, kShiftCtrl},
    {"csi u ctrl backspace", "\x1b[127;5u", kKeyCtrlBack, kShiftCtrl},
    {"csi u alt backspace", "\x1b[127;3u", kKeyAltBack, kShiftAlt},
    {"csi u esc", "\x1b[27u", kKeyEsc, 0},
};

// Every row goes through decodeChecked, so the prefix and trailing-byte rules are checked for each
// key as well.
TEST(InputDecoder, Keys) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = decodeChecked(c.bytes);
    EXPECT_EQ(r.event.kind, InputKind::Key);
    EXPECT_EQ(r.event.keyCode, c.keyCode) << std::hex << r.event.keyCode;
    EXPECT_EQ(r.event.shiftState, c.shiftState);
  }
}

// A lone Esc may begin any sequence, so before the timeout it waits; after it one byte is consumed
// as the Esc key.
TEST(InputDecoder, LoneEscWaitsForTheTimeout) {
  EXPECT_EQ(decodeInput("\x1b", false).status, DecodeStatus::Partial);
  const DecodeResult r = decodeInput("\x1b", true);
  ASSERT_EQ(r.status, DecodeStatus::Complete);
  EXPECT_EQ(r.consumed, 1u);
  EXPECT_EQ(r.event.keyCode, kKeyEsc);
}

struct TimeoutCase {
  const char* name;
  std::string bytes;
  size_t consumed;
  InputKind kind;
  uint16_t keyCode;
};

// After the timeout an unfinished sequence is final: the introducer alone is an Alt key,
// anything longer is dropped rather than typed.
TEST(InputDecoder, UnfinishedSequencesAfterTimeout) {
  // Esc Esc, Esc [ and Esc O become one Alt key each, consuming both bytes; a cut CSI, X10 mouse
  // report or console key is consumed whole as None, for example all 5 bytes of "\x1b[1;5".
  const std::vector<TimeoutCase> cases = {
      {"esc esc", "\x1b\x1b", 2, InputKind::Key, 0x0100},
      {"alt bracket", "\x1b[", 2, InputKind::Key, 0x1A00},
      {"alt o", "\x1bO", 2, InputKind::Key, 0x1800},
      {"cut csi", "\x1b[1;5", 5, InputKind::None, 0},
      {"cut x10 mouse", "\x1b[M ", 4, InputKind::None, 0},
      {"cut console key", "\x1b[[", 3, InputKind::None, 0},
  };
  for (const TimeoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bytes without the timeout must still wait.
    EXPECT_EQ(decodeInput(c.bytes, false).status, DecodeStatus::Partial);
    const DecodeResult r = decodeInput(c.bytes, true);
    ASSERT_EQ(r.status, DecodeStatus::Complete);
    EXPECT_EQ(r.consumed, c.consumed);
    EXPECT_EQ(r.event.kind, c.kind);
    EXPECT_EQ(r.event.keyCode, c.keyCode);
  }
}

TEST(InputDecoder, BackspaceBytesFollowTheTerminalSetting) {
  // Only the flag is set; the other options keep their defaults. With it the two backspace bytes
  // swap meaning against kKeyCases: 0x08 is plain Back, 0x7f is Ctrl Back, and Esc 0x08 stays Alt
  // Back.
  const DecodeOptions ctrlH{.backspaceSendsCtrlH = true};
  EXPECT_EQ(decodeInput("\x08", false, ctrlH).event.keyCode, kKeyBack);
  EXPECT_EQ(decodeInput("\x7f", false, ctrlH).event.keyCode, kKeyCtrlBack);
  EXPECT_EQ(decodeInput("\x1b\x08", false, ctrlH).event.keyCode, kKeyAltBack);
}

struct MouseCase {
  const char* name;
  std::string bytes;
  MouseAction action;
  uint8_t buttons;
  uint8_t shiftState;
  int x, y;
};

// SGR reports are 1-based and end in M for press or motion and m for release: "10;5" gives x 9, y
// 4, and "0;0" is clamped to 0,0. Button 32 marks motion, 35 motion with no button, 64 and 65 the
// wheel. X10 reports are raw bytes offset by 33 for coordinates: '+' (43) gives x 10 and '%' (37)
// gives y 4.
TEST(InputDecoder, Mouse) {
  const std::vector<MouseCase> cases = {
      {"sgr left press", "\x1b[<0;1;1M", MouseAction::Press, kButtonLeft, 0, 0, 0},
      {"sgr right press", "\x1b[<2;10;5M", MouseAction::Press, kButtonRight, 0, 9, 4},
      {"sgr middle press", "\x1b[<1;3;4M", MouseAction::Press, kButtonMiddle, 0, 2, 3},
      {"sgr left release", "\x1b[<0;80;25m", MouseAction::Release, 0, 0, 79, 24},
      {"sgr drag", "\x1b[<32;7;8M", MouseAction::Move, kButtonLeft, 0, 6, 7},
      {"sgr move no button", "\x1b[<35;7;8M", MouseAction::Move, 0, 0, 6, 7},
      {"sgr wheel up", "\x1b[<64;2;3M", MouseAction::WheelUp, 0, 0, 1, 2},
      {"sgr wheel down", "\x1b[<65;2;3M", MouseAction::WheelDown, 0, 0, 1, 2},
      {"sgr ctrl shift press", "\x1b[<20;1;1M", MouseAction::Press, kButtonLeft,
       kShiftCtrl | kShiftLeft, 0, 0},
      {"sgr alt press", "\x1b[<8;1;1M", MouseAction::Press, kButtonLeft, kShiftAlt, 0, 0},
      {"sgr large cell", "\x1b[<0;300;200M", MouseAction::Press, kButtonLeft, 0, 299, 199},
      {"sgr zero cell clamped", "\x1b[<0;0;0M", MouseAction::Press, kButtonLeft, 0, 0, 0},
      {"x10 left press", "\x1b[M !!", MouseAction::Press, kButtonLeft, 0, 0, 0},
      {"x10 release", "\x1b[M#+%", MouseAction::Release, 0, 0, 10, 4},
      {"x10 drag right", "\x1b[MB$%", MouseAction::Move, kButtonRight, 0, 3, 4},
      {"x10 wheel down", "\x1b[Ma!!", MouseAction::WheelDown, 0, 0, 0, 0},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = decodeChecked(c.bytes);
    ASSERT_EQ(r.event.kind, InputKind::Mouse);
    EXPECT_EQ(r.event.action, c.action);
    EXPECT_EQ(r.event.buttons, c.buttons);
    EXPECT_EQ(r.event.shiftState, c.shiftState);
    EXPECT_EQ(r.event.x, c.x);
    EXPECT_EQ(r.event.y, c.y);
  }
}

// Well-formed sequences that mean nothing to the editor: each is consumed whole as None, so none
// of its bytes is typed.
TEST(InputDecoder, IgnoredSequencesAreConsumed) {
  const std::vector<std::string> cases = {
      "\x1b[I",          // focus in
      "\x1b[O",          // focus out
      "\x1b[201~",       // stray paste end
      "\x1b[?1;2c",      // device attributes answer
      "\x1b[99~",        // unknown key number
      "\x1b[<128;1;1M",  // extra mouse buttons
      "\x1b[<66;1;1M",   // horizontal wheel
      "\x1b[2 q",        // intermediate byte
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(decodeChecked(bytes).event.kind, InputKind::None);
  }
}

TEST(InputDecoder, MalformedBytesAreDroppedOneByOne) {
  // None of these starts valid UTF-8; even with the timeout only the first byte is dropped, so
  // decoding resumes at the next one.
  for (const std::string bytes : {"\x80", "\xff", "\xc0\xaf", "\xed\xa0\x80"}) {
    const DecodeResult r = decodeInput(bytes, true);
    EXPECT_EQ(r.status, DecodeStatus::NoMatch);
    EXPECT_EQ(r.consumed, 1u);
  }
}

TEST(InputDecoder, ControlByteInsideSequenceEndsIt) {
  // An Esc after "\x1b[1;" ends that sequence: its 4 bytes are dropped as None and "\x1b[A" is
  // left for the next call.
  const DecodeResult r = decodeInput("\x1b[1;\x1b[A", false);
  EXPECT_EQ(r.status, DecodeStatus::Complete);
  EXPECT_EQ(r.consumed, 4u);
  EXPECT_EQ(r.event.kind, InputKind::None);
}

TEST(InputDecoder, PasteIsKeptAsUtf8WithBadBytesReplaced) {
  const DecodeResult r = decodeChecked(
      "\x1b[200~a\tb\r\n\xc3\xa9\xe2\x82\xac\xe2\x94\x82\xf0\x9f\x98\x80\xff\x1b[A\x1b[201~");
  ASSERT_EQ(r.event.kind, InputKind::Paste);
  // An arrow key inside a paste is just text; a byte that is not UTF-8 becomes U+FFFD.
  EXPECT_EQ(r.event.text,
            "a\tb\r\n\xc3\xa9\xe2\x82\xac\xe2\x94\x82\xf0\x9f\x98\x80\xef\xbf\xbd\x1b[A");
  // Without its end marker a paste waits even after the Esc timeout; only the silence argument can
  // end it.
  EXPECT_EQ(decodeInput("\x1b[200~abc", true).status, DecodeStatus::Partial);
}

struct UnendedPasteCase {
  const char* name;
  std::string bytes;
  std::string text;
};

// A paste whose end marker never comes ends after a second of silence, with what came;
// before that (also after the Esc timeout) it waits.
TEST(InputDecoder, PasteWithoutEndEndsAfterSilence) {
  const std::vector<UnendedPasteCase> cases = {
      {"nothing pasted", "\x1b[200~", ""},
      {"text", "\x1b[200~abc\r\n", "abc\r\n"},
      {"keys sent meanwhile are text", "\x1b[200~ab\x1b[A\x1bx", "ab\x1b[A\x1bx"},
      {"start of an end marker dropped", "\x1b[200~abc\x1b[201", "abc"},
      {"utf8", "\x1b[200~\xc3\xa9", "\xc3\xa9"},
  };
  for (const UnendedPasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // n runs up to and including the full length: the whole input still waits.
    for (size_t n = 0; n <= c.bytes.size(); ++n) {
      const std::string_view prefix = std::string_view(c.bytes).substr(0, n);
      EXPECT_EQ(decodeInput(prefix, false).status, DecodeStatus::Partial)
          << "prefix of length " << n;
    }
    EXPECT_EQ(decodeInput(c.bytes, true).status, DecodeStatus::Partial) << "after the Esc timeout";
    // The fourth argument reports a second of silence; everything is consumed and no rest is left
    // to skip.
    const DecodeResult r = decodeInput(c.bytes, true, DecodeOptions{}, true);
    ASSERT_EQ(r.status, DecodeStatus::Complete);
    EXPECT_EQ(r.consumed, c.bytes.size());
    ASSERT_EQ(r.event.kind, InputKind::Paste);
    EXPECT_EQ(r.event.text, c.text);
    EXPECT_EQ(r.rest, DecodeRest::None);
  }
  // An ended paste is not touched by the silence: what follows it stays.
  const DecodeResult ended = decodeInput("\x1b[200~a\x1b[201~b", true, DecodeOptions{}, true);
  EXPECT_EQ(ended.consumed, 13u);
  EXPECT_EQ(ended.event.text, "a");
}

// A sequence longer than the decoder keeps is dropped whole, wherever the bytes are split:
// nothing of it is typed, and what follows it is decoded.
TEST(InputDecoder, OverlongSequenceIsDroppedWhole) {
  // 150 copies of "1;" make 300 parameter bytes, longer than the decoder keeps.
  std::string params;
  while (params.size() < 300) params += "1;";
  for (const char* final : {"H", "~", "m"}) {
    SCOPED_TRACE(final);
    const std::string sequence = "\x1b[" + params + final;
    const std::string bytes = sequence + "x";
    const DecodeResult whole = decodeInput(bytes, false);
    ASSERT_EQ(whole.status, DecodeStatus::Complete);
    EXPECT_EQ(whole.consumed, sequence.size());
    EXPECT_EQ(whole.event.kind, InputKind::None);
    EXPECT_EQ(whole.rest, DecodeRest::None);
    // Depending on where the bytes are cut, the decoder either waits or gives up early; then it
    // consumes exactly what it holds, reports rest Sequence, and skipSequenceRest must stop right
    // at the final byte so the "x" survives.
    for (size_t split = 1; split < sequence.size(); ++split) {
      const std::string_view first = std::string_view(bytes).substr(0, split);
      const DecodeResult r = decodeInput(first, false);
      if (r.status == DecodeStatus::Partial) continue;
      ASSERT_EQ(r.status, DecodeStatus::Complete) << split;
      ASSERT_EQ(r.consumed, split) << split;
      EXPECT_EQ(r.event.kind, InputKind::None);
      ASSERT_EQ(r.rest, DecodeRest::Sequence) << split;
      const PasteSkip skip = skipSequenceRest(std::string_view(bytes).substr(split));
      EXPECT_TRUE(skip.finished);
      EXPECT_EQ(split + skip.consumed, sequence.size()) << split;
    }
  }
  // With the Esc timeout passed there is no rest to wait for: all of it is dropped.
  const std::string cut = "\x1b[" + params;
  // With the timeout the cut sequence can never be continued, so all of it is consumed and rest is
  // None.
  const DecodeResult r = decodeInput(cut, true);
  EXPECT_EQ(r.consumed, cut.size());
  EXPECT_EQ(r.rest, DecodeRest::None);
  // The rest of an over-long sequence ends early at a byte that cannot belong to it.
  const PasteSkip skip = skipSequenceRest("12;\x1b[A");
  EXPECT_TRUE(skip.finished);
  EXPECT_EQ(skip.consumed, 3u);
}

// Every typed character arrives as itself; those that code page 437 has also carry its byte.
TEST(InputDecoder, TypedCharactersCarryTheirCodePoints) {
  struct Case {
    const char* bytes;
    char32_t codePoint;
    uint16_t keyCode;
  };
  // codePoint is filled for every character; keyCode is nonzero only for the one in code page 437.
  // The combining mark arrives alone as a key, and "\x1b[8364u" reports 8364, which is 0x20AC, the
  // same as the UTF-8 euro.
  for (const Case c :
       {Case{"\xc3\xa9", U'\u00E9', 0x0082}, Case{"\xe2\x82\xac", U'\u20AC', 0},
        Case{"\xe6\x97\xa5", U'\u65E5', 0}, Case{"\xf0\x9f\x98\x80", U'\U0001F600', 0},
        Case{"\xcc\x81", U'\u0301', 0}, Case{"\x1b[8364u", U'\u20AC', 0}}) {
    SCOPED_TRACE(c.bytes);
    const DecodeResult r = decodeChecked(c.bytes);
    ASSERT_EQ(r.event.kind, InputKind::Key);
    EXPECT_EQ(r.event.codePoint, c.codePoint);
    EXPECT_EQ(r.event.keyCode, c.keyCode);
    EXPECT_EQ(r.event.shiftState, 0);
  }
  // With Alt a character that has no code page 437 byte means nothing.
  EXPECT_EQ(decodeChecked("\x1b\xe6\x97\xa5").event.kind, InputKind::None);
}

TEST(InputDecoder, OversizedPasteIsCutAndTheRestSkipped) {
  // A paste of kPasteLimit + 100 bytes, then the end marker and a "q" that must survive.
  std::string bytes(kPasteStart);
  bytes.append(kPasteLimit + 100, 'z');
  bytes += kPasteEnd;
  bytes += "q";
  const DecodeResult r = decodeInput(bytes, false);
  ASSERT_EQ(r.status, DecodeStatus::Complete);
  ASSERT_EQ(r.event.kind, InputKind::Paste);
  // The text is cut to exactly kPasteLimit, and pasteWasCut tells the caller that the rest still
  // has to be skipped.
  EXPECT_EQ(r.event.text.size(), kPasteLimit);
  ASSERT_TRUE(pasteWasCut(bytes, r));

  // The rest arrives in pieces, the end marker split between two of them.
  std::string rest = bytes.substr(r.consumed);
  // The first piece stops 4 bytes before the end of rest, inside the end marker. Only the 100
  // surplus bytes are consumed; the marker's start is left so the next call sees it whole.
  const size_t split = rest.size() - 4;
  PasteSkip skip = skipPasteRest(std::string_view(rest).substr(0, split));
  EXPECT_FALSE(skip.finished);
  EXPECT_EQ(skip.consumed, 100u);
  // Consumed bytes are dropped before the next call, as a caller reading in pieces would.
  rest.erase(0, skip.consumed);
  skip = skipPasteRest(rest);
  EXPECT_TRUE(skip.finished);
  EXPECT_EQ(rest.substr(skip.consumed), "q");

  const std::string small = std::string(kPasteStart) + "ab" + std::string(kPasteEnd);
  // A paste within the limit is not reported as cut.
  EXPECT_FALSE(pasteWasCut(small, decodeInput(small, false)));
}

// Random bytes: the decoder must never crash, never claim more than it was given, and
// always make progress unless it waits for more.
TEST(InputDecoder, RandomBytesAlwaysMakeProgress) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(20261212);
  // Introducers, parameters, final bytes and UTF-8 lead bytes, so random strings often form
  // partial sequences; one byte in four is any value instead.
  const std::string alphabet = "\x1b[O;<0123456789~^$@ABCDHFPQRSZMmu\x7f\x08\r\t a\xc3\xa9\xe2\x95";
  for (int iteration = 0; iteration < 20000; ++iteration) {
    std::string bytes(rng() % 40, '\0');
    for (char& c : bytes) {
      c = rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    // Even iterations run with the timeout passed and odd ones without, covering both paths.
    const bool timedOut = iteration % 2 == 0;
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const DecodeResult r = decodeInput(rest, timedOut);
      // Waiting must consume nothing, so no byte is lost while more input is awaited.
      if (r.status == DecodeStatus::Partial) {
        EXPECT_EQ(r.consumed, 0u);
        break;
      }
      // Any other result must consume at least one byte and no more than remain, or the loop would
      // stall or overrun.
      ASSERT_GE(r.consumed, 1u);
      ASSERT_LE(r.consumed, rest.size());
      rest.remove_prefix(r.consumed);
    }
  }
}

}  // namespace
}  // namespace xot
