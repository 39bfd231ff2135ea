#pragma once
// FileTextEditor: the editor bound to a disk file. It loads the file whole, byte for byte,
// saves it safely (the new text replaces the old only once it is complete on disk, the old
// version kept under the ".BAK" name), and asks whether to save changes before it closes.

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/text_editor.h"
#include "system/host_file.h"
#include "system/host_path.h"

namespace xot {

// The backup name of a path: its extension replaced by ".BAK".
std::string backupFileName(std::string_view path);

class FileTextEditor : public TextEditor {
 public:
  // An empty name makes an untitled, empty editor; otherwise the file is read at once and
  // valid(kCmValid) tells whether that worked.
  FileTextEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
                 PositionIndicator* aIndicator, std::string_view fileName);
  explicit FileTextEditor(StreamTag tag);

  void handleEvent(Event& event) override;
  bool valid(uint16_t command) override;
  void acquireBuffer() override;
  bool resizeBuffer(uint32_t newSize) override;
  void updateCommandStates() override;

  // Loads filePath into the buffer; on any failure the editor is left empty.
  bool readFile();
  // Writes the text to filePath (with a backup when backups are on). A file changed on disk
  // since it was loaded or saved is overwritten only when the user agrees; a file the user
  // may not write is refused.
  bool writeFile();
  bool saveText();
  bool saveTextAs();

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  std::string filePath;  // full host path; empty while untitled
  // The file as it was loaded or last saved (exists false: nothing known, as when untitled).
  FileStat diskState;

  // A round of close questions: the application starts a new one for every event it handles
  // at the top level. An answer of No lets the editor close without saving only within the
  // round in which it was given, so that a close cancelled later (by another window) keeps
  // the text modified and asks again next time.
  static uint32_t closeRound;

 private:
  bool discardAnswered_ = false;
  uint32_t discardRound_ = 0;
};

}  // namespace xot
