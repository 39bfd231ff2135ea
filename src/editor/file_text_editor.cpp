#include "editor/file_text_editor.h"

#include "editor/editor_hook.h"
#include "editor/file_buffer.h"
#include "editor/search.h"
#include "framework/group.h"
#include "system/host_file.h"
#include "system/host_path.h"

namespace xot {

namespace {

// A full host path for a name, or "" when it names an unmapped drive or is too long.
std::string expandedPath(std::string_view name) {
  std::string path = fexpand(name);
  return path.size() <= kMaxFilePath ? path : std::string();
}

// The old version of target as a new, hidden file beside backupPath (a second name for the
// same file where the disk allows, else a copy). Empty when there is nothing to keep or it
// could not be made: saving goes on without a backup.
std::string keepOldVersion(const std::string& target, const std::string& backupPath) {
  FileStat st;
  if (statFile(target, st) != 0 || !st.isRegular) return {};
  const PathParts parts = fnsplit(backupPath);
  std::string temp;
  File reserved;
  if (makeTempFile(parts.dir.empty() ? "./" : parts.dir, "." + parts.name + ".BAK.", temp,
                   reserved) != 0) {
    return {};
  }
  reserved.close();
  // linkFile wants a free name: the reserved one is given up only for that moment.
  removeFile(temp);
  if (linkFile(target, temp) == 0 || copyFile(target, temp) == 0) return temp;
  removeFile(temp);
  return {};
}

}  // namespace

std::string backupFileName(std::string_view path) {
  const PathParts parts = fnsplit(path);
  return parts.dir + parts.name + ".BAK";
}

FileTextEditor::FileTextEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
                               PositionIndicator* aIndicator, std::string_view fileName)
    : TextEditor(bounds, aHScrollBar, aVScrollBar, aIndicator, 0, DeferBuffer{}) {
  initBuffer();
  if (fileName.empty()) return;
  filePath = expandedPath(fileName);
  if (filePath.empty()) {
    filePath = std::string(fileName.substr(0, kMaxFilePath));
    editorDialogHook(hookReadError, &filePath, 0);
    bufferValid = false;
  } else if (bufferValid) {
    bufferValid = readFile();
  }
}

FileTextEditor::FileTextEditor(StreamTag tag) : TextEditor(tag) {}

FileTextEditor::~FileTextEditor() { releaseFileBuffer(*this); }

void FileTextEditor::releaseBuffer() { releaseFileBuffer(*this); }
void FileTextEditor::acquireBuffer() { acquireFileBuffer(*this); }
bool FileTextEditor::resizeBuffer(uint32_t newSize) { return resizeFileBuffer(*this, newSize); }

bool FileTextEditor::readFile() {
  bool ok = false;
  uint16_t length = 0;
  FileStat st;
  File file;
  uint64_t size = 0;
  // Directories and devices are not texts, whatever reading them would give.
  if (statFile(filePath, st) != 0 || !st.isRegular || file.open(filePath, OpenMode::read) != 0 ||
      file.size(size) != 0) {
    editorDialogHook(hookReadError, &filePath, 0);
  } else if (size > kMaxBufferSize || !resizeBuffer(static_cast<uint32_t>(size))) {
    editorDialogHook(hookNoMemory, nullptr, 0);
  } else {
    const IoResult r = file.read(textBuffer + bufferSize - size, size);
    if (!r.ok() || r.bytes != size) {
      editorDialogHook(hookReadError, &filePath, 0);
    } else {
      ok = true;
      length = static_cast<uint16_t>(size);
    }
  }
  file.close();
  if (!resetText(length)) {
    // More lines than a line number can count: an empty editor saved over the file would
    // destroy it, so the file is refused.
    editorDialogHook(hookNoMemory, nullptr, 0);
    ok = false;
  }
  return ok;
}

bool FileTextEditor::writeFile() {
  Replacement r;
  if (beginReplacement(filePath, r) != 0) {
    editorDialogHook(hookCreateError, &filePath, 0);
    return false;
  }
  int err = r.file.write(textBuffer, cursorOffset).error;
  if (!err) {
    err = r.file.write(textBuffer + cursorOffset + gapLength, textLength - cursorOffset).error;
  }
  if (!err) err = r.file.sync();
  // The backup is made only once the new text is safely on disk, and takes the backup name
  // only after the new text took the file's: a failed save leaves both names as they were.
  const std::string backupPath = backupFileName(filePath);
  std::string oldVersion;
  if (!err && (editorOptions & optBackupFiles) && backupPath != filePath &&
      fexpand(backupPath) != r.target) {
    oldVersion = keepOldVersion(r.target, backupPath);
  }
  if (err) {
    abandonReplacement(r);
  } else {
    err = commitReplacement(r);
  }
  if (err) {
    if (!oldVersion.empty()) removeFile(oldVersion);
    editorDialogHook(hookWriteError, &filePath, 0);
    return false;
  }
  if (!oldVersion.empty() && renameFile(oldVersion, backupPath) != 0) removeFile(oldVersion);
  textModified = false;
  requestUpdate(refreshStatus);
  return true;
}

bool FileTextEditor::saveText() { return filePath.empty() ? saveTextAs() : writeFile(); }

bool FileTextEditor::saveTextAs() {
  // The hook writes the chosen name into a copy: a cancelled dialog changes nothing.
  std::string chosen = filePath;
  if (editorDialogHook(hookSaveAs, &chosen, 0) == kCmCancel) return false;
  const std::string path = expandedPath(chosen);
  if (path.empty()) {
    editorDialogHook(hookCreateError, &chosen, 0);
    return false;
  }
  filePath = path;
  if (owner()) message(owner(), kEvBroadcast, retitleWindow, nullptr);
  const bool ok = writeFile();
  if (isClipboard()) filePath.clear();
  return ok;
}

void FileTextEditor::handleEvent(Event& event) {
  TextEditor::handleEvent(event);
  if (event.what != kEvCommand) return;
  switch (event.message.command) {
    case kCmSave: saveText(); break;
    case kCmSaveAs: saveTextAs(); break;
    default: return;
  }
  clearEvent(event);
}

void FileTextEditor::updateCommandStates() {
  TextEditor::updateCommandStates();
  enableCommand(kCmSave, true);
  enableCommand(kCmSaveAs, true);
}

bool FileTextEditor::valid(uint16_t command) {
  if (command == kCmValid) return bufferValid;
  if (!textModified) return true;
  const uint16_t code = filePath.empty() ? hookSaveUntitled : hookSaveChanges;
  switch (editorDialogHook(code, &filePath, 0)) {
    case kCmYes: return saveText();
    case kCmNo: textModified = false; return true;
    case kCmCancel: return false;
    default: return true;
  }
}

}  // namespace xot
