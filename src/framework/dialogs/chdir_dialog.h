#pragma once
// The change-directory dialog: the directory tree of the current path (one line per level
// down to the current directory, then its subdirectories), a directory name with its
// history list, and the buttons OK, Chdir, Revert and (optionally) Help. OK changes the
// current directory to the one named.

#include <string>
#include <vector>

#include "framework/controls/list_viewer.h"
#include "framework/dialogs/dialog.h"

namespace xot {

class InputLine;

constexpr uint16_t kCdHelpButton = 0x0001;

struct DirLine {
  std::string text;  // indented name as shown
  std::string path;  // absolute, ending in "/"
};

// The tree lines for directory (absolute, ending in "/"): its ancestors from the root down
// to it, then its subdirectories. current gets the index of directory's own line.
std::vector<DirLine> directoryTree(const std::string& directory, int& current);

class DirListBox : public ListViewer {
 public:
  DirListBox(const Rect& bounds, ScrollBar* vScrollBar);

  std::string getText(int item, int maxLen) const override;
  void newDirectory(const std::string& directory);
  const std::vector<DirLine>& lines() const { return lines_; }
  const DirLine* focusedLine() const;

 private:
  std::vector<DirLine> lines_;
};

class ChDirDialog : public Dialog {
 public:
  ChDirDialog(uint16_t options, uint8_t historyId);

  void handleEvent(Event& event) override;
  bool valid(uint16_t command) override;
  size_t dataSize() override { return 0; }
  void getData(void*) override {}
  void setData(const void*) override {}

  // Shows the tree of directory in the list and its path in the input line.
  void showDirectory(const std::string& directory);
  // The absolute directory the input line names: the one shown, whole (even when the line
  // cannot hold all of it), until the user edits it.
  std::string chosenDirectory() const;

  InputLine* dirInput = nullptr;
  DirListBox* dirList = nullptr;
  std::string startDirectory;

 private:
  std::string shown_;
  std::string shownText_;
};

}  // namespace xot
