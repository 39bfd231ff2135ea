#include "app/recovery_files.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "framework/controls/static_text.h"
#include "framework/core/desktop.h"
#include "framework/core/program.h"
#include "framework/dialogs/message_box.h"
#include "system/recovery.h"

namespace xot {
namespace {

// Runs in a signal handler: it walks the window list and writes the gap buffer's two parts,
// allocating nothing. Signals that call it arrive only while the program waits for input,
// so no text is half changed.
void writeModifiedTexts() {
  const Desktop* desktop = Program::desktop;
  if (desktop == nullptr) return;
  for (View* v = desktop->first(); v != nullptr; v = v->nextView()) {
    auto* window = dynamic_cast<EditorWindow*>(v);
    if (window == nullptr || window->editorView == nullptr) continue;
    const FileTextEditor& e = *window->editorView;
    if (!e.textModified || e.isClipboard() || e.textBuffer == nullptr) continue;
    const int fd = createRecoveryFile(e.filePath.c_str());
    if (fd < 0) continue;
    writeRecoveryBytes(fd, e.textBuffer, e.cursorOffset);
    writeRecoveryBytes(fd, e.textBuffer + e.cursorOffset + e.gapLength,
                       static_cast<size_t>(e.textLength - e.cursorOffset));
    ::fsync(fd);
    ::close(fd);
  }
}

std::string timeText(int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
  return text;
}

// A message box wide and tall enough for every line whole, as far as the screen allows.
void showWholeLines(const std::vector<std::string>& lines) {
  Group* host = messageBoxHost();
  if (host == nullptr) return;
  std::string text;
  int width = kMessageBoxWidth;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\r';
    if (&line != &lines.front()) text += kCenterMark;
    text += line;
    width = std::max(width, static_cast<int>(line.size()) + 6);
  }
  // The box's text stands from column 3 to two columns from its right edge, from row 2 to
  // above the buttons.
  width = std::min(width, host->size.x);
  const int rows = static_cast<int>(layoutStaticText(kCenterMark + text, width - 5).size());
  const int height = std::min(std::max(kMessageBoxHeight, rows + 5), host->size.y);
  Rect r(0, 0, width, height);
  r.move((host->size.x - width) / 2, (host->size.y - height) / 2);
  messageBoxRect(r, text, kMfInformation | kMfOKButton);
}

}  // namespace

void enableRecoveryFiles() {
  enableRecovery(writeModifiedTexts);
}

void reportRecoveryFiles(const std::string& path) {
  if (path.empty()) return;
  const std::vector<RecoveryFile> files = recoveryFilesOf(path);
  if (files.empty()) return;
  const size_t slash = files[0].name.rfind('/');
  const std::string recoveryName =
      slash == std::string::npos ? files[0].name : files[0].name.substr(slash + 1);
  std::vector<std::string> lines = {"Unsaved text of", path, "was kept in the recovery file",
                                    recoveryName, "written " + timeText(files[0].modified) + "."};
  if (files.size() > 1)
    lines.push_back("(" + std::to_string(files.size() - 1) + " older beside it)");
  showWholeLines(lines);
}

void reportRecoveryFilesOfDesktop() {
  const Desktop* desktop = Program::desktop;
  if (desktop == nullptr) return;
  std::vector<std::string> paths;
  for (View* v = desktop->first(); v != nullptr; v = v->nextView()) {
    auto* window = dynamic_cast<EditorWindow*>(v);
    if (window != nullptr && window->editorView != nullptr && !window->editorView->isClipboard()) {
      paths.push_back(window->editorView->filePath);
    }
  }
  for (const std::string& path : paths) reportRecoveryFiles(path);
}

}  // namespace xot
