/*
 * Lists directories and shows them in the file dialog's parts. readFileEntries builds the list,
 * FileList shows it in two columns, FileInfoPane draws the focused entry, and FileDialog ties them
 * to the Name line. Each focus move in the list is sent as a kCmFileFocused broadcast carrying a
 * pointer into the list's own entries; the pane copies that entry and the dialog turns it into
 * Name line text. Selecting a directory reads the list again, and selecting a file posts
 * kCmFileOpen. valid decides whether the typed text is a file to accept, a new wildcard or a
 * directory to move into, and returns true only for a file.
 */
#include "framework/dialogs/file_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "framework/controls/button.h"
#include "framework/controls/history_view.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog_palette.h"
#include "framework/dialogs/message_box.h"
#include "framework/support/format.h"
#include "system/host_file.h"
#include "system/host_path.h"
#include "system/keys.h"

namespace xot {

namespace {

bool hasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool isRoot(const std::string& dir) {
  return dir == "/";
}

constexpr const char* kNameTooLongMessage =
    "The full name of the file is too long: the limit is 255 bytes.";
// The message text spells out the limit, so it must change together with kMaxPathLength.
static_assert(kMaxPathLength == 255, "the message names the limit");

void showError(const char* text) {
  messageBox(text, kMfError | kMfOKButton);
}

}  // namespace

std::string withTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool readFileEntries(const std::string& directory, const std::string& wildcard,
                     std::vector<FileEntry>& out) {
  out.clear();
  std::vector<DirEntry> listed;
  // A failed listing still gives a list, holding ".." when not at the root, and a false result.
  bool ok = listDirectory(directory, listed) == 0;
  // Hidden names (a leading dot) after the others, each part still in name order.
  std::stable_partition(listed.begin(), listed.end(),
                        [](const DirEntry& d) { return d.name.empty() || d.name[0] != '.'; });
  // Directories are held back so they come after "..", and the wildcard never filters them; only
  // files must match it.
  std::vector<FileEntry> dirs;
  for (const DirEntry& d : listed) {
    FileEntry e{d.name, d.isDirectory, d.size, d.mtime};
    if (d.isDirectory)
      dirs.push_back(std::move(e));
    else if (matchWildcard(wildcard, d.name))
      out.push_back(std::move(e));
  }
  // The root gets no "..", so its list goes straight from the files to the subdirectories.
  if (!isRoot(directory)) out.push_back(FileEntry{"..", true, 0, 0});
  for (FileEntry& e : dirs) out.push_back(std::move(e));
  return ok;
}

// ---- FileList ----

FileList::FileList(const Rect& bounds, ScrollBar* bar) : ListViewer(bounds, bar) {
  // Enter selects the focused entry, which the dialog receives as kCmListItemSelected.
  enterSelects = true;
  setColumns(2);
}

void FileList::setState(uint16_t aState, bool enable) {
  ListViewer::setState(aState, enable);
  // Entering the list puts the focused name in the Name line.
  if ((aState & kSfFocused) && enable)
    message(owner(), kEvBroadcast, kCmFileFocused, const_cast<FileEntry*>(focusedEntry()));
}

void FileList::handleEvent(Event& event) {
  // Home and End reach the ends of the whole list, not of the columns shown.
  if (event.what == kEvKeyDown && getState(kSfFocused) && !entries_.empty()) {
    const uint16_t key = event.keyDown.keyCode;
    if (key == kKeyHome || key == kKeyEnd) {
      // For End the last index is size - 1, e.g. 7 for eight entries; the non-empty check above
      // keeps it from being -1.
      focusItemNum(key == kKeyHome ? 0 : static_cast<int>(entries_.size()) - 1);
      clearEvent(event);
      return;
    }
  }
  ListViewer::handleEvent(event);
}

std::string FileList::getText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(entries_.size()) || maxLen <= 0) return {};
  const FileEntry& e = entries_[static_cast<size_t>(item)];
  // Directories show a trailing slash, e.g. "src/", and the text is cut to maxLen bytes.
  std::string s = e.isDirectory ? e.name + "/" : e.name;
  return s.substr(0, static_cast<size_t>(maxLen));
}

const FileEntry* FileList::focusedEntry() const {
  // Null when nothing valid is focused, e.g. in an empty list; receivers of kCmFileFocused treat
  // null as no entry.
  if (focused < 0 || focused >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<size_t>(focused)];
}

void FileList::focusItem(int item) {
  ListViewer::focusItem(item);
  // Every focus move is broadcast to the owner, so the pane and the Name line follow the cursor.
  message(owner(), kEvBroadcast, kCmFileFocused, const_cast<FileEntry*>(focusedEntry()));
}

void FileList::selectItem(int item) {
  // focused is set first so that focusedEntry names this item when the dialog reacts to the
  // selection.
  focused = item;
  ListViewer::selectItem(item);
}

void FileList::setEntries(std::vector<FileEntry> entries) {
  entries_ = std::move(entries);
  // A new list always starts at its first entry, scrolled to the top.
  focused = topItem = 0;
  setRange(static_cast<int>(entries_.size()));
  if (vScrollBar != nullptr) vScrollBar->setValue(0);
  // The pointer is const_cast from the list's own vector and stays valid only until the next
  // setEntries, so receivers copy what they keep.
  message(owner(), kEvBroadcast, kCmFileFocused, const_cast<FileEntry*>(focusedEntry()));
}

// ---- FileInfoPane ----

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {
  // Opts in to broadcasts so kCmFileFocused reaches handleEvent.
  eventMask |= kEvBroadcast;
}

Palette FileInfoPane::getPalette() const {
  // One entry, mapped to the dialog's kInfoPane colour.
  static constexpr char kPalette[] = {static_cast<char>(dialog_color::kInfoPane)};
  return Palette(kPalette, 1);
}

void FileInfoPane::draw() {
  uint8_t color = getColor(1) & 0xFF;
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', color, size.x);
  int room = size.x - 2;
  // Row 0 shows the directory plus wildcard in the width less one cell on each side; keepEnd keeps
  // the end of a long path.
  b.moveUtf8(1, keepEnd(location, room), color, room);
  writeLine(0, 0, size.x, 1, b);
  // Row 1 and below reuse the buffer: the name from cell 1 in up to 24 cells, the size
  // right-aligned in 10 cells at size.x - 30, and the date at size.x - 19. For the 47-wide pane
  // the dialog inserts, those are cells 17 and 28.
  b.moveChar(0, ' ', color, size.x);
  if (hasEntry) {
    b.moveUtf8(1, entry.name, color, 24);
    char sizeText[24];
    if (entry.isDirectory)
      std::snprintf(sizeText, sizeof sizeText, "%10s", "Directory");
    else
      std::snprintf(sizeText, sizeof sizeText, "%10llu",
                    static_cast<unsigned long long>(entry.size));
    b.moveStr(size.x - 30, sizeText, color);
    // A zero mtime shows no date.
    if (entry.mtime != 0) {
      std::tm tm{};
      localtime_r(&entry.mtime, &tm);
      char date[32];
      std::strftime(date, sizeof date, "%b %d, %Y  %H:%M", &tm);
      b.moveStr(size.x - 19, date, color);
    }
  }
  // With no entry only the blanked row is written, which clears the previous entry's text.
  for (int y = 1; y < size.y; ++y) writeLine(0, y, size.x, 1, b);
}

void FileInfoPane::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == kEvBroadcast && event.message.command == kCmFileFocused) {
    auto* e = static_cast<FileEntry*>(event.message.infoPtr);
    hasEntry = e != nullptr;
    // Copied, so the pane keeps showing the entry after the list's vector is replaced.
    if (e != nullptr) entry = *e;
    drawView();
  }
}

// ---- FileDialog ----

FileDialog::FileDialog(std::string_view aWildcard, std::string_view aTitle,
                       std::string_view inputLabel, uint16_t buttons, uint8_t historyId)
    : Dialog(Rect(0, 0, 49, 19), aTitle),
      directory(withTrailingSlash(currentDirectory())),
      wildcard(aWildcard.empty() ? "*.*" : aWildcard) {
  options |= kOfCentered;
  // The Name line holds up to kMaxPathLength bytes, although only 28 cells are visible; longer
  // text scrolls.
  auto line = std::make_unique<InputLine>(Rect(3, 3, 31, 4), kMaxPathLength);
  line->setText(wildcard);
  nameLine = insert(std::move(line));
  // cstrLen leaves out the tilde marks, so the label is as wide as its visible text plus its
  // margins.
  insert(std::make_unique<Label>(Rect(2, 2, 3 + cstrLen(inputLabel) + 1, 3),
                                 std::string(inputLabel), nameLine));
  insert(std::make_unique<HistoryButton>(Rect(31, 3, 34, 4), nameLine, historyId));

  auto* bar = insert(std::make_unique<ScrollBar>(Rect(33, 6, 34, 15)));
  fileList = insert(std::make_unique<FileList>(Rect(3, 6, 33, 15), bar));
  insert(std::make_unique<Label>(Rect(2, 5, 10, 6), "~F~iles", fileList));

  struct Choice {
    uint16_t option;
    const char* title;
    uint16_t command;
  };
  static constexpr Choice kChoices[] = {{kFdOpenButton, "~O~pen", kCmFileOpen},
                                        {kFdOkButton, "O~K~", kCmFileOpen},
                                        {kFdReplaceButton, "~R~eplace", kCmFileReplace},
                                        {kFdClearButton, "~C~lear", kCmFileClear}};
  // Buttons stack down the right side every three rows from row 3, in table order, and the first
  // one present is the default. For example, Open with Help gives Open at row 3, Cancel at 6 and
  // Help at 9. Open and OK both send kCmFileOpen.
  int y = 3;
  bool first = true;
  for (const Choice& c : kChoices) {
    if (!(buttons & c.option)) continue;
    insert(std::make_unique<Button>(Rect(36, y, 46, y + 2), c.title, c.command,
                                    first ? kBfDefault : kBfNormal));
    first = false;
    y += 3;
  }
  insert(std::make_unique<Button>(Rect(36, y, 46, y + 2), "Cancel", kCmCancel, kBfNormal));
  y += 3;
  if (buttons & kFdHelpButton)
    insert(std::make_unique<Button>(Rect(36, y, 46, y + 2), "Help", kCmHelp, kBfNormal));

  infoPane = insert(std::make_unique<FileInfoPane>(Rect(1, 16, 48, 18)));
  // The list is filled before the Name line is selected. It is not focused yet, so its first-entry
  // broadcast leaves the wildcard in the Name line.
  readDirectory();
  nameLine->select();
}

void FileDialog::readDirectory() {
  // A name picked from the old list must not stand for a name in the new one.
  picked_.clear();
  pickedShown_.clear();
  std::vector<FileEntry> entries;
  readFileEntries(directory, wildcard, entries);
  // The result of readFileEntries is not checked; an unreadable directory just shows its short
  // list.
  infoPane->location = directory + wildcard;
  fileList->setEntries(std::move(entries));
  infoPane->drawView();
}

void FileDialog::showPicked(std::string name) {
  nameLine->setText(name);
  nameLine->drawView();
  picked_ = std::move(name);
  // Recorded after setText, which cuts the text to the line's maximum, so fileName compares
  // against what the line really holds.
  pickedShown_ = nameLine->text();
}

std::string FileDialog::fileName() const {
  // A name picked from the list is taken as it is, whatever the line could show of it.
  const bool picked = !picked_.empty() && nameLine->text() == pickedShown_;
  // Once the user edits the line, the typed text is used instead, passed through expandTypedName.
  const std::string text = picked ? picked_ : expandTypedName(nameLine->text());
  // A leading slash or backslash, or a colon as the second byte as in "C:x", counts as absolute;
  // any other text is joined to directory.
  bool absolute =
      !text.empty() && (text[0] == '/' || text[0] == '\\' || (text.size() >= 2 && text[1] == ':'));
  return fexpand(absolute ? text : directory + text);
}

void FileDialog::enter(const FileEntry& entry) {
  // The entry's name, ".." included, is appended to the current directory and expanded. The Name
  // line is reset to the wildcard afterwards because readDirectory's broadcast can fill it with an
  // entry's name while the list has focus.
  directory = withTrailingSlash(fexpand(directory + entry.name));
  readDirectory();
  nameLine->setText(wildcard);
}

void FileDialog::getData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  // Zero-filled first, so a name that is refused leaves length 0 and no bytes.
  std::memset(p, 0, dataSize());
  std::string name = fileName();
  if (static_cast<int>(name.size()) > kMaxPathLength) return;  // never a cut-off path
  p[0] = static_cast<uint8_t>(name.size());
  std::memcpy(p + 1, name.data(), name.size());
}

void FileDialog::setData(const void* rec) {
  const auto* p = static_cast<const uint8_t*>(rec);
  // The length byte is clamped to kMaxPathLength, and an empty record leaves the Name line as it
  // was.
  size_t len = std::min<size_t>(p[0], kMaxPathLength);
  std::string text(reinterpret_cast<const char*>(p + 1), len);
  if (!text.empty()) nameLine->setText(text);
}

bool FileDialog::valid(uint16_t command) {
  // Only accepting commands are checked here; Cancel and the rest go to Dialog::valid.
  bool accepting = command == kCmFileOpen || command == kCmFileReplace || command == kCmFileClear ||
                   command == kCmOk;
  if (!accepting) return Dialog::valid(command);
  // An empty line is refused without a message.
  if (nameLine->text().empty()) return false;
  std::string path = fileName();
  // An empty result from fileName is reported as a bad drive or directory.
  if (path.empty()) {
    showError("Invalid drive or directory.");
    return false;
  }
  // A wildcard in the path makes its directory and mask the current ones. For example, typing a
  // path ending in "*.txt" lists that directory with "*.txt", and returning false keeps the dialog
  // open.
  if (hasWildcards(path)) {
    PathParts parts = fnsplit(path);
    if (!isDirectory(parts.dir)) {
      showError("Invalid drive or directory.");
      return false;
    }
    directory = withTrailingSlash(parts.dir);
    wildcard = parts.name + parts.ext;
    readDirectory();
    nameLine->setText(wildcard);
    return false;
  }
  // Naming an existing directory moves into it instead of accepting it.
  if (isDirectory(path)) {
    directory = withTrailingSlash(path);
    readDirectory();
    nameLine->setText(wildcard);
    return false;
  }
  PathParts parts = fnsplit(path);
  // A file may be new, but its directory must exist.
  if (!parts.dir.empty() && !isDirectory(parts.dir)) {
    showError("Invalid drive or directory.");
    return false;
  }
  // The length is checked last, so a name that is too long and also has a bad directory reports
  // the directory.
  if (static_cast<int>(path.size()) > kMaxPathLength) {
    showError(kNameTooLongMessage);
    return false;
  }
  return true;
}

void FileDialog::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  if (event.what == kEvCommand) {
    uint16_t c = event.message.command;
    // Open, Replace and Clear end the dialog with their own command as the result, but only while
    // it runs modally.
    if ((c == kCmFileOpen || c == kCmFileReplace || c == kCmFileClear) && (state & kSfModal)) {
      finish(c);
      clearEvent(event);
    }
  } else if (event.what == kEvBroadcast) {
    if (event.message.command == kCmListItemSelected && event.message.infoPtr == fileList) {
      const FileEntry* e = fileList->focusedEntry();
      // Cleared before acting, since reading a directory below changes the list.
      clearEvent(event);
      if (e == nullptr) return;
      if (e->isDirectory) {
        // A copy, because enter reads the directory again and replaces the vector that e points
        // into.
        FileEntry copy = *e;
        enter(copy);
      } else {
        // The file's name goes to the Name line and kCmFileOpen is posted, so selecting a file
        // goes through the same valid check as the Open button.
        showPicked(e->name);
        Event open;
        open.what = kEvCommand;
        open.message.command = kCmFileOpen;
        putEvent(open);
      }
    } else if (event.message.command == kCmFileFocused && event.message.infoPtr != nullptr &&
               fileList->getState(kSfFocused)) {
      auto* e = static_cast<FileEntry*>(event.message.infoPtr);
      showPicked(e->isDirectory ? e->name + "/" + wildcard : e->name);
    }
  }
}

}  // namespace xot
