#include "editor/file_text_editor.h"

#include "editor/editor_commands.h"
#include "editor/editor_dialogs.h"
#include "editor/file_buffer.h"
#include "editor/search.h"
#include "framework/core/group.h"
#include "system/host_file.h"
#include "system/host_path.h"

namespace xot {

namespace {

// A full host path for a name, or "" when it names an unmapped drive.
std::string expandedPath(std::string_view name) {
  return fexpand(name);
}

bool tooLong(const std::string& path) {
  return path.size() > static_cast<size_t>(kMaxPathLength);
}

// The old version of target as a new, hidden file beside backupPath (a second name for the
// same file where the disk allows and copyOnly is false, else a copy). Empty when there is
// nothing to keep or it could not be made: saving goes on without a backup.
std::string keepOldVersion(const std::string& target, const std::string& backupPath,
                           bool copyOnly) {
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
  if ((!copyOnly && linkFile(target, temp) == 0) || copyFile(target, temp) == 0) return temp;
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
  lineEnd = newTextLineEnd;
  charset = newTextCharset;
  initBuffer();
  if (fileName.empty()) return;
  filePath = expandedPath(fileName);
  if (filePath.empty()) {
    filePath = std::string(fileName);
    editorDialogHook().readError(filePath);
    bufferValid = false;
  } else if (tooLong(filePath)) {
    // Never a cut name: the window is refused, saying why.
    editorDialogHook().nameTooLong(filePath);
    bufferValid = false;
  } else if (bufferValid) {
    bufferValid = readFile();
  }
}

uint32_t FileTextEditor::closeRound = 0;

FileTextEditor::FileTextEditor(StreamTag tag) : TextEditor(tag) {}

void FileTextEditor::acquireBuffer() {
  acquireFileBuffer(*this);
}
bool FileTextEditor::resizeBuffer(uint32_t newSize) {
  return resizeFileBuffer(*this, newSize);
}

bool FileTextEditor::readFile() {
  bool ok = false;
  uint16_t length = 0;
  FileStat st;
  File file;
  diskState = FileStat{};
  // Directories and devices are not texts, whatever reading them would give.
  if (statFile(filePath, st) != 0 || !st.isRegular || file.open(filePath, OpenMode::read) != 0 ||
      file.stat(st) != 0) {
    editorDialogHook().readError(filePath);
  } else if (st.size > kMaxBufferSize) {
    editorDialogHook().fileTooLarge(filePath);
  } else if (const auto fileBytes = static_cast<uint32_t>(st.size); !resizeBuffer(fileBytes)) {
    editorDialogHook().noMemory();
  } else {
    const IoResult r = file.read(textBuffer + bufferSize - fileBytes, fileBytes);
    if (!r.ok() || r.bytes != fileBytes) {
      editorDialogHook().readError(filePath);
    } else {
      ok = true;
      length = static_cast<uint16_t>(fileBytes);
      diskState = st;
    }
  }
  file.close();
  // An empty file takes the line ends of new files; any other keeps its own.
  const std::string_view bytes(reinterpret_cast<const char*>(textBuffer) + bufferSize - length,
                               length);
  lineEnd = length == 0 ? newTextLineEnd : detectLineEnd(bytes);
  charset = detectCharset(bytes);
  resetText(length);
  return ok;
}

bool FileTextEditor::writeFile() {
  FileStat now;
  if (statFile(filePath, now) == 0 && diskState.exists && !sameVersion(now, diskState) &&
      editorDialogHook().fileChanged(filePath, !now.exists) != kCmYes) {
    return false;
  }
  if (now.exists && checkWritable(filePath) != 0) {
    editorDialogHook().readOnly(filePath);
    return false;
  }
  Replacement r;
  if (beginReplacement(filePath, r, true) != 0) {
    editorDialogHook().createError(filePath);
    return false;
  }
  const std::string backupPath = backupFileName(filePath);
  const bool backup =
      (editorOptions & optBackupFiles) && backupPath != filePath && fexpand(backupPath) != r.target;
  std::string oldVersion;
  // Written in place, the old text must be copied aside before it is overwritten.
  if (backup && r.inPlace) oldVersion = keepOldVersion(r.target, backupPath, true);
  int err = reserveReplacement(r, textLength);
  if (!err) err = r.file.write(textBuffer, cursorOffset).error;
  if (!err) {
    err = r.file.write(textBuffer + cursorOffset + gapLength, textLength - cursorOffset).error;
  }
  if (!err && !r.inPlace) {
    // The backup is made only once the new text is safely on disk, and takes the backup
    // name only after the new text took the file's: a failed save leaves both names as
    // they were.
    err = r.file.sync();
    if (!err && backup) oldVersion = keepOldVersion(r.target, backupPath, false);
  }
  if (err) {
    abandonReplacement(r);
  } else {
    err = commitReplacement(r);
  }
  if (err) {
    // Whatever a write in place did to the file is no change by others: the next save
    // overwrites it without asking.
    if (r.inPlace) statFile(filePath, diskState);
    if (r.damaged) {
      // The file holds part of the new text: the old one lives on under the backup name.
      if (!oldVersion.empty() && renameFile(oldVersion, backupPath) != 0) removeFile(oldVersion);
      editorDialogHook().writeDamaged(filePath);
    } else {
      if (!oldVersion.empty()) removeFile(oldVersion);
      editorDialogHook().writeError(filePath);
    }
    return false;
  }
  if (!oldVersion.empty() && renameFile(oldVersion, backupPath) != 0) removeFile(oldVersion);
  statFile(filePath, diskState);
  textModified = false;
  requestUpdate(refreshStatus);
  return true;
}

bool FileTextEditor::saveText() {
  return filePath.empty() ? saveTextAs() : writeFile();
}

bool FileTextEditor::saveTextAs() {
  // The dialog writes the chosen name into a copy: a cancelled dialog changes nothing.
  std::string chosen = filePath;
  if (editorDialogHook().saveAs(chosen) == kCmCancel) return false;
  std::string path = expandedPath(chosen);
  if (path.empty()) {
    editorDialogHook().createError(chosen);
    return false;
  }
  if (tooLong(path)) {
    editorDialogHook().nameTooLong(path);
    return false;
  }
  // Another spelling of this editor's own file is a plain save; another existing file is
  // replaced (with its backup) only when the user says so.
  FileStat target, current;
  statFile(path, target);
  const bool same = path == filePath || (!filePath.empty() && statFile(filePath, current) == 0 &&
                                         sameFile(target, current));
  if (!same && target.isRegular && editorDialogHook().overwrite(path) != kCmYes) {
    return false;
  }
  filePath = path;
  if (!same) diskState = FileStat{};
  if (owner()) message(owner(), kEvBroadcast, retitleWindow, nullptr);
  const bool ok = writeFile();
  if (isClipboard()) filePath.clear();
  return ok;
}

void FileTextEditor::handleEvent(Event& event) {
  TextEditor::handleEvent(event);
  if (event.what != kEvCommand) return;
  switch (event.message.command) {
    case kCmSave:
      saveText();
      break;
    case kCmSaveAs:
      saveTextAs();
      break;
    default:
      return;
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
  if (discardAnswered_ && discardRound_ == closeRound) return true;
  EditorDialogs& ask = editorDialogHook();
  switch (filePath.empty() ? ask.saveUntitled() : ask.saveChanges(filePath)) {
    case kCmYes:
      return saveText();
    case kCmNo:
      // The text stays modified: the close this answer belongs to may still be cancelled.
      discardAnswered_ = true;
      discardRound_ = closeRound;
      return true;
    case kCmCancel:
      return false;
    default:
      return true;
  }
}

}  // namespace xot
