/*
 * Gives editors their message boxes and dialogs through one EditorDialog object that
 * installEditorDialog registers as the hook. Most reports and questions put the end of the file's
 * name into their text's %s with withName, then show it either as an error box with OK or as an
 * information box with Yes, No and Cancel. Find and Search And Replace build their dialog with the
 * record it edits and run it modally through the application. File names reach the file dialog as
 * a length byte followed by the name's bytes.
 */
#include "app/editor_dialog.h"

#include <cstring>

#include "editor/editor_dialogs.h"
#include "editor/search.h"
#include "framework/controls/button.h"
#include "framework/controls/cluster.h"
#include "framework/controls/history_view.h"
#include "framework/controls/input_line.h"
#include "framework/controls/label.h"
#include "framework/core/desktop.h"
#include "framework/core/program.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/support/format.h"

namespace xot {

namespace {

// Size of the replace question box in columns and rows; replacePromptRect centres it across the
// desktop.
constexpr int kPromptWidth = 40;
constexpr int kPromptHeight = 7;

// A message box has four rows of 35 characters: a long path is shown by its end, where the
// file's name is.
constexpr int kShownNameLength = 60;
// kNameTooLongText spells out 255, so changing the path limit stops the build until that text is
// changed too.
static_assert(kMaxPathLength == 255, "kNameTooLongText names the limit");

// Only the first %s is replaced, and a text without one comes back unchanged; a 70-character path
// is shown as keepEnd's cut to 60 characters.
std::string withName(std::string_view text, const std::string& name) {
  std::string out(text);
  const size_t at = out.find("%s");
  if (at == std::string::npos) return out;
  return out.replace(at, 2, keepEnd(name, kShownNameLength));
}

// The label sits on the row above the input line and is linked to it, and the history button takes
// the three columns right of the line; both use historyId, so entries stay apart per kind of line.
InputLine* addSearchLine(Dialog& d, int y, int right, std::string_view label, int labelRight,
                         uint8_t historyId) {
  auto* line = d.insert(
      std::make_unique<InputLine>(Rect(3, y, right, y + 1), static_cast<int>(kMaxSearchText)));
  d.insert(std::make_unique<Label>(Rect(2, y - 1, labelRight, y), std::string(label), line));
  d.insert(std::make_unique<HistoryButton>(Rect(right, y, right + 3, y + 1), line, historyId));
  return line;
}

// Both buttons are 10 columns by 2 rows on row y; OK is the default button, so Enter closes the
// dialog with kCmOk.
void addOkCancel(Dialog& d, int okX, int cancelX, int y) {
  d.insert(std::make_unique<Button>(Rect(okX, y, okX + 10, y + 2), "O~K~", kCmOk, kBfDefault));
  d.insert(std::make_unique<Button>(Rect(cancelX, y, cancelX + 10, y + 2), "Cancel", kCmCancel,
                                    kBfNormal));
}

// Without an application nothing is shown and kCmCancel comes back, so callers treat it as a
// cancelled dialog and leave their record alone.
template <class Typed, class Record>
uint16_t execute(Typed d, Record& data) {
  if (Program::application == nullptr) return kCmCancel;
  return Program::application->executeDialog(std::move(d), data);
}

// The dialogs with the records they edit.
DialogFor<FindDialogRecord> findDialog() {
  return {createFindDialog()};
}
DialogFor<ReplaceDialogRecord> replaceDialog() {
  return {createReplaceDialog()};
}
using FileNameRecord = uint8_t[kMaxPathLength + 1];
DialogFor<FileNameRecord> fileDialog(std::string_view wildcard, std::string_view title,
                                     uint16_t options, uint8_t historyId) {
  return {std::make_unique<FileDialog>(wildcard, title, "~N~ame", options, historyId)};
}

// Runs the standard file dialog modally on name; on acceptance name becomes the chosen full
// path. A name too long for the record is not shown at all rather than cut.
uint16_t executeFileDialog(std::string_view wildcard, std::string_view title, uint16_t options,
                           uint8_t historyId, std::string& name) {
  // Zeroed, so a name longer than kMaxPathLength starts the dialog with an empty field and a
  // length byte of 0.
  FileNameRecord rec = {};
  if (name.size() <= static_cast<size_t>(kMaxPathLength)) {
    rec[0] = static_cast<uint8_t>(name.size());
    std::memcpy(rec + 1, name.data(), name.size());
  }
  const uint16_t result = execute(fileDialog(wildcard, title, options, historyId), rec);
  // Any closing command but Cancel takes the chosen name: a length byte of 12 copies the 12 bytes
  // that follow it.
  if (result != kCmCancel) name.assign(reinterpret_cast<const char*>(rec + 1), rec[0]);
  return result;
}

}  // namespace

std::unique_ptr<Dialog> createFindDialog() {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 38, 12), "Find Text");
  d->options |= kOfCentered;
  addSearchLine(*d, 3, 32, "~T~ext To Find", 15, kFindHistory);
  d->insert(std::make_unique<CheckBoxes>(
      Rect(3, 5, 35, 7), std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}));
  addOkCancel(*d, 14, 26, 9);
  d->selectNext(Group::Direction::Forward);
  return d;
}

std::unique_ptr<Dialog> createReplaceDialog() {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 16), "Search And Replace Text");
  d->options |= kOfCentered;
  addSearchLine(*d, 3, 34, "~T~ext To Find", 15, kFindHistory);
  addSearchLine(*d, 6, 34, "~N~ew Text", 12, kReplaceHistory);
  d->insert(std::make_unique<CheckBoxes>(
      Rect(3, 8, 37, 12), std::vector<std::string>{"~C~ase sensitive", "~W~hole words only",
                                                   "~P~rompt on replace", "~R~eplace all"}));
  addOkCancel(*d, 17, 28, 13);
  d->selectNext(Group::Direction::Forward);
  return d;
}

Rect replacePromptRect(Point cursor) {
  Desktop* desktop = Program::desktop;
  // With no desktop the classic 80 by 23 size is assumed, and the box's corner is used as it is.
  const Point size = desktop != nullptr ? desktop->size : Point{80, 23};
  Rect r(0, 1, kPromptWidth, 1 + kPromptHeight);
  r.move((size.x - kPromptWidth) / 2, 0);
  Point corner = desktop != nullptr ? desktop->makeGlobal(r.b) : r.b;
  // On an 80 by 23 desktop the box starts at columns 20 to 60 and rows 1 to 8. A cursor no more
  // than one row below the box's global bottom moves it down by 23 - 8 - 2 = 13, to rows 14 to 21.
  if (cursor.y <= corner.y + 1) r.move(0, size.y - r.b.y - 2);
  return r;
}

uint16_t executeOpenDialog(std::string_view wildcard, std::string& name) {
  return executeFileDialog(wildcard, "Open a file", kFdOpenButton, kOpenHistory, name);
}

namespace {

uint16_t errorBox(std::string_view text) {
  return messageBox(text, kMfError | kMfOKButton);
}
// Returns the command of the button pressed, which callers compare with the Yes, No and Cancel
// commands.
uint16_t question(std::string_view text) {
  return messageBox(text, kMfInformation | kMfYesNoCancel);
}

}  // namespace

uint16_t EditorDialog::noMemory() {
  return errorBox(kNoMemoryText);
}
uint16_t EditorDialog::readError(const std::string& name) {
  return errorBox(withName(kReadErrorText, name));
}
uint16_t EditorDialog::writeError(const std::string& name) {
  return errorBox(withName(kWriteErrorText, name));
}
uint16_t EditorDialog::createError(const std::string& name) {
  return errorBox(withName(kCreateErrorText, name));
}
uint16_t EditorDialog::fileTooLarge(const std::string& name) {
  return errorBox(withName(kFileTooLargeText, name));
}
uint16_t EditorDialog::readOnly(const std::string& name) {
  return errorBox(withName(kReadOnlyText, name));
}
uint16_t EditorDialog::writeDamaged(const std::string& name) {
  return errorBox(withName(kWriteDamagedText, name));
}
uint16_t EditorDialog::nameTooLong(const std::string& name) {
  return errorBox(withName(kNameTooLongText, name));
}
uint16_t EditorDialog::notFound() {
  return errorBox(kNotFoundText);
}
uint16_t EditorDialog::notInCodePage() {
  return errorBox(kNotInCodePageText);
}
uint16_t EditorDialog::saveChanges(const std::string& name) {
  return question(withName(kSaveChangesText, name));
}
uint16_t EditorDialog::saveUntitled() {
  return question(kSaveUntitledText);
}
// Shares kFileNameHistory with the Change Directory dialog, so directories and save-as names share
// one list.
uint16_t EditorDialog::saveAs(std::string& name) {
  return executeFileDialog("*.*", "Save file as", kFdOkButton, kFileNameHistory, name);
}
// gone picks the deleted-from-disk text, which asks whether to save rather than whether to
// overwrite.
uint16_t EditorDialog::fileChanged(const std::string& name, bool gone) {
  return question(withName(gone ? kFileGoneText : kFileChangedText, name));
}
uint16_t EditorDialog::overwrite(const std::string& name) {
  return question(withName(kOverwriteText, name));
}
uint16_t EditorDialog::find(FindDialogRecord& record) {
  return execute(findDialog(), record);
}
uint16_t EditorDialog::replace(ReplaceDialogRecord& record) {
  return execute(replaceDialog(), record);
}
uint16_t EditorDialog::replacePrompt(Point cursor) {
  return messageBoxRect(replacePromptRect(cursor), kReplacePromptText,
                        kMfInformation | kMfYesNoCancel);
}

// A static object lives until the program ends, so the pointer that the hook keeps stays valid.
void installEditorDialog() {
  static EditorDialog editorDialog;
  setEditorDialogHook(&editorDialog);
}

}  // namespace xot
