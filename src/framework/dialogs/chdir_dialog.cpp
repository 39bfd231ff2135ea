/*
 * Builds the change-directory dialog: directoryTree turns a path into indented tree lines,
 * DirListBox shows them and reports the focused one, and ChDirDialog ties that list to the input
 * line. showDirectory refreshes both views and records what it put in the line, so chosenDirectory
 * can return the full path until the user edits it. Chdir, Revert and list selections redraw the
 * tree, and OK is accepted only once valid has checked the named directory and changed to it.
 */
#include "framework/dialogs/chdir_dialog.h"

#include <utility>

#include "framework/controls/button.h"
#include "framework/controls/history_view.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "system/host_file.h"
#include "system/host_path.h"

namespace xot {

// Example: "/usr/lib" gives "/" (path "/"), "  usr" (path "/usr/"), "    lib" (path "/usr/lib/"),
// then each subdirectory of "/usr/lib/" indented six spaces; current is 2.
std::vector<DirLine> directoryTree(const std::string& directory, int& current) {
  std::vector<DirLine> lines;
  // The trailing slash makes every component end at a '/' and lets child paths be built by
  // appending a name and a slash.
  std::string dir = withTrailingSlash(directory);
  lines.push_back(DirLine{"/", "/"});
  // Scanning starts after the root's slash, whose line is already in place; the path is expected
  // to be absolute.
  size_t start = 1;
  int depth = 0;
  while (start < dir.size()) {
    size_t end = dir.find('/', start);
    if (end == std::string::npos) end = dir.size();
    ++depth;
    lines.push_back(
        DirLine{std::string(static_cast<size_t>(depth) * 2, ' ') + dir.substr(start, end - start),
                dir.substr(0, end + 1)});
    start = end + 1;
  }
  current = static_cast<int>(lines.size()) - 1;
  std::vector<DirEntry> listed;
  // A nonzero result means the listing failed, which leaves only the ancestor lines; non-directory
  // entries are never added.
  if (listDirectory(dir, listed) == 0) {
    std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
    for (const DirEntry& e : listed)
      if (e.isDirectory) lines.push_back(DirLine{indent + e.name, dir + e.name + "/"});
  }
  return lines;
}

// ---- DirListBox ----

DirListBox::DirListBox(const Rect& bounds, ScrollBar* bar) : ListViewer(bounds, bar) {
  // Enter on a line changes to it, as Chdir does.
  enterSelects = true;
}

std::string DirListBox::getText(int item, int maxLen) const {
  // Out-of-range items or a non-positive width give an empty string; longer text is cut to maxLen
  // characters.
  if (item < 0 || item >= static_cast<int>(lines_.size()) || maxLen <= 0) return {};
  return lines_[static_cast<size_t>(item)].text.substr(0, static_cast<size_t>(maxLen));
}

const DirLine* DirListBox::focusedLine() const {
  if (focused < 0 || focused >= static_cast<int>(lines_.size())) return nullptr;
  return &lines_[static_cast<size_t>(focused)];
}

void DirListBox::newDirectory(const std::string& directory) {
  int current = 0;
  lines_ = directoryTree(directory, current);
  // The old indexes are reset before setRange so they start inside the new list, then the focus
  // moves to the directory's own line.
  focused = topItem = 0;
  setRange(static_cast<int>(lines_.size()));
  focusItem(current);
}

// ---- ChDirDialog ----

ChDirDialog::ChDirDialog(uint16_t buttons, uint8_t historyId)
    : Dialog(Rect(0, 0, 48, 18), "Change Directory"),
      startDirectory(withTrailingSlash(currentDirectory())) {
  options |= kOfCentered;
  dirInput = insert(std::make_unique<InputLine>(Rect(3, 3, 30, 4), kMaxPathLength));
  insert(std::make_unique<Label>(Rect(2, 2, 17, 3), "Directory ~n~ame", dirInput));
  insert(std::make_unique<HistoryButton>(Rect(30, 3, 33, 4), dirInput, historyId));

  // The scroll bar is inserted first because the list box is built with a pointer to it.
  auto* bar = insert(std::make_unique<ScrollBar>(Rect(32, 6, 33, 16)));
  dirList = insert(std::make_unique<DirListBox>(Rect(3, 6, 32, 16), bar));
  insert(std::make_unique<Label>(Rect(2, 5, 17, 6), "Directory ~t~ree", dirList));

  insert(std::make_unique<Button>(Rect(36, 6, 46, 8), "O~K~", kCmOk, kBfDefault));
  insert(std::make_unique<Button>(Rect(36, 9, 46, 11), "~C~hdir", kCmChangeDir, kBfNormal));
  insert(std::make_unique<Button>(Rect(36, 12, 46, 14), "~R~evert", kCmRevert, kBfNormal));
  if (buttons & kCdHelpButton)
    insert(std::make_unique<Button>(Rect(36, 15, 46, 17), "Help", kCmHelp, kBfNormal));
  // showDirectory uses both dirList and dirInput, so it can only run once both exist; the input
  // line then takes the focus.
  showDirectory(startDirectory);
  dirInput->select();
}

void ChDirDialog::showDirectory(const std::string& directory) {
  dirList->newDirectory(directory);
  dirInput->setText(directory);
  dirInput->drawView();
  // The full path and the line's stored text are kept separately, since the line may hold less
  // than directory; chosenDirectory compares against shownText_.
  shown_ = directory;
  shownText_ = dirInput->text();
}

std::string ChDirDialog::chosenDirectory() const {
  // The directory shown is meant whole while the line still reads what it was given.
  if (!shown_.empty() && dirInput->text() == shownText_) return shown_;
  // Once edited, the typed name goes through expandTypedName and then fexpand to become absolute.
  return fexpand(expandTypedName(dirInput->text()));
}

void ChDirDialog::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  if (event.what == kEvCommand) {
    switch (event.message.command) {
      case kCmRevert:
        showDirectory(startDirectory);
        clearEvent(event);
        break;
      case kCmChangeDir: {
        // From the tree when it has the focus, else the name typed.
        std::string target;
        // The null check covers an empty list, where there is no focused line.
        if (dirList->getState(kSfFocused) && dirList->focusedLine() != nullptr)
          target = dirList->focusedLine()->path;
        else
          target = chosenDirectory();
        // A name that is empty or not a directory only raises an error box and leaves the view as
        // it was.
        if (target.empty() || !isDirectory(target))
          messageBox("Invalid directory.", kMfError | kMfOKButton);
        else
          showDirectory(withTrailingSlash(target));
        clearEvent(event);
        break;
      }
      default:
        break;
    }
  } else if (event.what == kEvBroadcast && event.message.command == kCmListItemSelected &&
             event.message.infoPtr == dirList) {
    // A selection reported by our own list shows that directory at once, like Chdir on the focused
    // line.
    if (const DirLine* line = dirList->focusedLine()) showDirectory(std::string(line->path));
    clearEvent(event);
  }
}

bool ChDirDialog::valid(uint16_t command) {
  // Only OK is checked here; every other command follows the dialog's rule, which lets Cancel
  // through.
  if (command != kCmOk) return Dialog::valid(command);
  std::string path = chosenDirectory();
  if (path.empty() || !isDirectory(path)) {
    messageBox("Invalid directory.", kMfError | kMfOKButton);
    return false;
  }
  // The change happens in valid, so a failure reports the error and returns false instead of
  // accepting OK.
  if (changeDirectory(path) != 0) {
    messageBox("Cannot change to that directory.", kMfError | kMfOKButton);
    return false;
  }
  return true;
}

}  // namespace xot
