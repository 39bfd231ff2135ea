#pragma once
// The standard file dialog: a name (or a new wildcard) typed with its history list, a list
// of the matching files and of the directories to walk into, and a pane with the focused
// file's name, size and date. Its data is the chosen name as a full path of at most
// kMaxPathLength bytes (a length byte and the bytes); execute ends with kCmFileOpen (800)
// when accepted.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "framework/controls/list_viewer.h"
#include "framework/dialogs/dialog.h"
#include "system/host_path.h"

namespace xot {

class InputLine;

// Button options.
constexpr uint16_t kFdOkButton = 0x0001;       // "O~K~", accepts
constexpr uint16_t kFdOpenButton = 0x0002;     // "~O~pen", accepts
constexpr uint16_t kFdReplaceButton = 0x0004;  // "~R~eplace", ends with kCmFileReplace
constexpr uint16_t kFdClearButton = 0x0008;    // "~C~lear", ends with kCmFileClear
constexpr uint16_t kFdHelpButton = 0x0010;     // "Help", sends kCmHelp

struct FileEntry {
  std::string name;  // ".." for the parent directory
  bool isDirectory = false;
  uint64_t size = 0;
  std::time_t mtime = 0;
};

// The list the dialog shows for a directory: matching files sorted by name, then "..",
// then the subdirectories sorted by name; in each part names starting with a dot come
// after the others. False (and only "..") when it cannot be read.
bool readFileEntries(const std::string& directory, const std::string& wildcard,
                     std::vector<FileEntry>& out);

// The files and directories in two columns; Enter picks the focused entry, Home and End go
// to the first and last.
class FileList : public ListViewer {
 public:
  FileList(const Rect& bounds, ScrollBar* vScrollBar);

  std::string getText(int item, int maxLen) const override;
  void focusItem(int item) override;
  void selectItem(int item) override;
  void setState(uint16_t aState, bool enable) override;
  void handleEvent(Event& event) override;

  void setEntries(std::vector<FileEntry> entries);
  const std::vector<FileEntry>& entries() const { return entries_; }
  const FileEntry* focusedEntry() const;

 private:
  std::vector<FileEntry> entries_;
};

// The information pane: directory and wildcard, then the focused entry.
class FileInfoPane : public View {
 public:
  explicit FileInfoPane(const Rect& bounds);
  void draw() override;
  Palette getPalette() const override;
  void handleEvent(Event& event) override;

  std::string location;
  FileEntry entry;
  bool hasEntry = false;
};

class FileDialog : public Dialog {
 public:
  FileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
             uint16_t options, uint8_t historyId);

  void handleEvent(Event& event) override;
  bool valid(uint16_t command) override;
  size_t dataSize() override { return kMaxPathLength + 1; }
  void getData(void* rec) override;
  void setData(const void* rec) override;

  // The full path of what the input line names now (relative names against directory).
  std::string fileName() const;
  // Reads the list again for the current directory and wildcard.
  void readDirectory();

  std::string directory;  // absolute, ending in "/"
  std::string wildcard;
  InputLine* nameLine = nullptr;
  FileList* fileList = nullptr;
  FileInfoPane* infoPane = nullptr;

 private:
  void enter(const FileEntry& entry);
  // Puts a name from the list in the Name line.
  void showPicked(std::string name);

  // The last name put in the Name line from the list, and the text the line showed for it:
  // while the line still shows that text, the picked name is meant, byte for byte (a name
  // too long for the line, or one starting with "~", is not typed).
  std::string picked_;
  std::string pickedShown_;
};

// A directory tree entry's display text helper used by the change-directory dialog too.
std::string withTrailingSlash(std::string path);

}  // namespace xot
