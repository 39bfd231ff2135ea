#include "app/desktop_file.h"

#include <cstring>
#include <vector>

#include "app/application.h"
#include "app/commands.h"
#include "app/file_commands.h"
#include "app/numbered_window.h"
#include "app/recovery_files.h"
#include "framework/controls/history.h"
#include "framework/core/desktop.h"
#include "framework/core/program.h"
#include "framework/core/window.h"
#include "framework/dialogs/color_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/streams/object_stream.h"
#include "framework/support/memory.h"
#include "help/help_window.h"

namespace xot {

namespace {

constexpr size_t kDesktopBufferSize = 1024;

void showError(std::string_view text) {
  messageBox(text, kMfError | kMfOKButton);
}

// Help windows hold an open help file that a desktop file cannot keep: they are left out.
// So is the live clipboard window: a stored copy would come back as one more hidden window
// that is not the clipboard, and every save and retrieval would add another.
bool storable(const View* v) {
  return dynamic_cast<const HelpWindow*>(v) == nullptr && v != clipboardWindow;
}

}  // namespace

void registerDesktopTypes() {
  registerNumberedWindowType();
}

void storeDesktop(ObjectStream& s) {
  Desktop* desktop = Program::desktop;
  if (desktop != nullptr) {
    for (View* v = desktop->first(); v != nullptr; v = v->nextView()) {
      if (v != desktop->background && storable(v)) s.writeObject(v);
    }
  }
  s.writeObject(nullptr);
  s.writeString(currentAppPalette());
}

bool loadDesktop(ObjectStream& s) {
  Program* app = Program::application;
  Desktop* desktop = Program::desktop;
  if (app == nullptr || desktop == nullptr) return false;
  if (!closeAllWindows()) return false;
  while (s.ok()) {
    // The end, or an error: only windows lie on a desktop, anything else is a damaged or
    // foreign file.
    std::unique_ptr<Window> window = s.readObjectAs<Window>();
    if (window == nullptr) break;
    window = app->validView(std::move(window));
    if (window != nullptr) desktop->insertBefore(std::move(window), desktop->background);
  }
  // The front window read takes the focus, as the front window had it when saved.
  for (View* v = desktop->first(); v != nullptr && v != desktop->background; v = v->nextView()) {
    if ((v->state & kSfVisible) && (v->options & kOfSelectable)) {
      v->select();
      break;
    }
  }
  if (!s.ok()) return true;
  std::string palette = s.readString();
  if (!s.ok() || palette.empty()) return true;
  if (palette.size() != kAppPaletteSize) {
    s.setError(StreamError::badReference, static_cast<int>(palette.size()));
    return true;
  }
  currentAppPalette() = palette;
  app->redrawAll();
  return true;
}

void saveDesktop(const std::string& fileName) {
  ReplacingFileStream s(fileName, kDesktopBufferSize);
  if (lowMemory()) return;
  if (s.ok()) {
    s.write(kDesktopSignature.data(), kDesktopSignature.size());
    storeDesktop(s);
    const std::vector<uint8_t> choices = colorChoicesRecord();
    s.writeU8(static_cast<uint8_t>(choices.size()));
    s.write(choices.data(), choices.size());
    storeHistory(s);
  }
  // A file that could not be created, or not written whole, leaves the old one as it was.
  if (!s.commit()) showError(kDesktopCreateMessage);
}

DesktopResult retrieveDesktop(const std::string& fileName) {
  BufferedFileStream s(fileName, OpenMode::read, kDesktopBufferSize);
  if (lowMemory()) {
    if (Program::application) Program::application->outOfMemory();
    return DesktopResult::noMemory;
  }
  if (!s.ok()) {
    showError(kDesktopOpenMessage);
    return DesktopResult::openFailed;
  }
  char signature[kDesktopSignature.size()] = {};
  s.read(signature, sizeof signature);
  if (!s.ok() || std::memcmp(signature, kDesktopSignature.data(), sizeof signature) != 0) {
    showError(kDesktopInvalidMessage);
    return DesktopResult::invalid;
  }
  // When the open windows may not close, nothing more is read: what follows belongs to
  // the windows that were not read.
  if (!loadDesktop(s)) return DesktopResult::refused;
  reportRecoveryFilesOfDesktop();
  if (s.ok()) {
    const uint8_t length = s.readU8();
    std::vector<uint8_t> choices(length);
    s.read(choices.data(), choices.size());
    if (s.ok() && length > 0 && !setColorChoicesRecord(choices))
      s.setError(StreamError::badReference, length);
  }
  if (s.ok()) loadHistory(s);
  if (s.ok()) return DesktopResult::ok;
  showError(kDesktopReadMessage);
  return DesktopResult::readError;
}

}  // namespace xot
