#pragma once
// Details of the terminal input decoder (decodeInput in system/input.h) that the terminal
// backend needs beyond the plain call.

#include <chrono>
#include <cstddef>
#include <string_view>

#include "system/input.h"

namespace xot {

// Bracketed pastes are cut at this many bytes of pasted text.
constexpr size_t kPasteLimit = size_t{1} << 20;

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Silence after which a lone Esc (or Esc and an unfinished sequence) is taken as it is.
constexpr std::chrono::milliseconds kEscTimeout{50};
// Silence after which a paste whose end marker never came is taken as ended, and the rest
// of a cut paste or sequence is no longer waited for.
constexpr std::chrono::milliseconds kPasteTimeout{1000};

struct DecodeOptions {
  // Which byte the Backspace key sends. Most terminals send 0x7F for Backspace and 0x08
  // (also Ctrl-H) for Ctrl-Backspace; some are set up the other way round, which the tty's
  // erase character tells. With false: 0x7F is Backspace (0x0E08) and 0x08 is Ctrl-H
  // (0x2308, as Ctrl-Backspace sends it too). With true: 0x08 is Backspace (which every
  // command table also takes for Ctrl-H) and 0x7F Ctrl-Backspace.
  bool backspaceSendsCtrlH = false;
};

// As decodeInput in system/input.h; pasteTimedOut tells that kPasteTimeout has passed since
// the last byte arrived, so a paste without its end marker ends where the bytes end.
DecodeResult decodeInput(std::string_view bytes, bool escTimedOut, const DecodeOptions& options,
                         bool pasteTimedOut = false);

// True when a Paste result was cut at kPasteLimit: the rest of the paste, up to and with the
// end marker, is still to come and must be skipped with skipPasteRest.
bool pasteWasCut(std::string_view bytes, const DecodeResult& result);

struct PasteSkip {
  size_t consumed = 0;    // bytes of the cut paste at the start of bytes
  bool finished = false;  // the end marker was among them
};
// Skips the rest of a cut paste. A possible start of the end marker at the very end of
// bytes is kept for the next call.
PasteSkip skipPasteRest(std::string_view bytes);
// Skips the rest of a control sequence that was too long (DecodeRest::Sequence): its
// parameter and intermediate bytes and the final byte. Stops without consuming at a byte
// that cannot belong to it.
PasteSkip skipSequenceRest(std::string_view bytes);

}  // namespace xot
