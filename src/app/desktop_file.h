#pragma once
// The desktop file: the windows of the desktop front to back, the palette of the current
// screen kind, the colours dialog's remembered choices and the history lists.
//
// Layout, little-endian: the 24 signature bytes; one object record per window (a 16-bit
// registration number and the window's fields), then a 16-bit 0; the palette as a length
// byte and its entries; the colour choices as a length byte and their bytes; the history
// block as a 16-bit byte count and its bytes.

#include <string>
#include <string_view>

namespace xot {

class ObjectStream;

constexpr std::string_view kDesktopSignature{"XOT Editor Desktop File\x1A", 24};

constexpr std::string_view kDesktopCreateMessage = "Could not create XOTEDIT.DSK.";
constexpr std::string_view kDesktopOpenMessage = "Could not open desktop file";
constexpr std::string_view kDesktopInvalidMessage = "Error: Invalid Desktop file.";
constexpr std::string_view kDesktopReadMessage = "Error reading desktop file";

// Registers the application's own stream types (the numbered editor window).
void registerDesktopTypes();

// Command 1006: writes the desktop to fileName through a new file that replaces the old one
// only when everything was written. Reports a failure; the old file is then kept as it was.
void saveDesktop(const std::string& fileName);
// How a retrieval ended; every result but ok and refused was reported with its message.
enum class DesktopResult { ok, refused, noMemory, openFailed, invalid, readError };

// Command 1005 and the start-up: reads the desktop from fileName, reporting any failure.
// refused: a window would not close, and nothing was read.
DesktopResult retrieveDesktop(const std::string& fileName);

// The views part: every window of the desktop but help windows, front to back, then the
// empty object and the palette.
void storeDesktop(ObjectStream& s);
// Closes the windows of the desktop (false, reading nothing, when one refuses), then reads
// windows into the desktop in their stored order and the palette. A damaged part leaves
// the stream's error state set and what was read before it in place.
bool loadDesktop(ObjectStream& s);

}  // namespace xot
