#pragma once
// The one place where editors ask the user something or report a problem, with the Find
// and Search And Replace dialogs it shows and the file dialog for saving.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/editor_dialogs.h"
#include "framework/core/geometry.h"

namespace xot {

class Dialog;

constexpr uint8_t kFindHistory = 10;
constexpr uint8_t kReplaceHistory = 11;
constexpr uint8_t kOpenHistory = 100;
constexpr uint8_t kFileNameHistory = 101;  // save-as names and directories

constexpr std::string_view kNoMemoryText = "Not enough memory for this operation.";
constexpr std::string_view kReadErrorText = "Error reading file %s.";
constexpr std::string_view kWriteErrorText = "Error writing file %s.";
constexpr std::string_view kCreateErrorText = "Error creating file %s.";
constexpr std::string_view kSaveChangesText = "%s has been modified. Save?";
constexpr std::string_view kSaveUntitledText = "Save untitled file?";
constexpr std::string_view kNotFoundText = "Search string not found.";
constexpr std::string_view kReplacePromptText = "Replace This Occurence?";
constexpr std::string_view kFileTooLargeText =
    "File %s is too large to edit: the limit is 65,520 bytes.";
constexpr std::string_view kFileChangedText = "%s has been changed on disk. Overwrite?";
constexpr std::string_view kFileGoneText = "%s has been deleted from disk. Save?";
constexpr std::string_view kReadOnlyText = "File %s is read-only and was not saved.";
constexpr std::string_view kOverwriteText = "%s already exists. Overwrite?";
constexpr std::string_view kNameTooLongText = "File name %s is too long: the limit is 255 bytes.";
constexpr std::string_view kWriteDamagedText = "Error writing file %s. The file may be incomplete.";
constexpr std::string_view kNotInCodePageText =
    "This file is in code page 437, which has no such character.";

// The editors' questions and reports as the application shows them: message boxes, the
// Find and Search And Replace dialogs and the file dialog for saving.
class EditorDialog : public EditorDialogs {
 public:
  uint16_t noMemory() override;
  uint16_t readError(const std::string& name) override;
  uint16_t writeError(const std::string& name) override;
  uint16_t createError(const std::string& name) override;
  uint16_t fileTooLarge(const std::string& name) override;
  uint16_t readOnly(const std::string& name) override;
  uint16_t writeDamaged(const std::string& name) override;
  uint16_t nameTooLong(const std::string& name) override;
  uint16_t notFound() override;
  uint16_t notInCodePage() override;
  uint16_t saveChanges(const std::string& name) override;
  uint16_t saveUntitled() override;
  uint16_t saveAs(std::string& name) override;
  uint16_t fileChanged(const std::string& name, bool gone) override;
  uint16_t overwrite(const std::string& name) override;
  uint16_t find(FindDialogRecord& record) override;
  uint16_t replace(ReplaceDialogRecord& record) override;
  uint16_t replacePrompt(Point cursor) override;
};

// Makes the application's dialogs the ones editors use.
void installEditorDialog();

// The Find and Search And Replace dialogs, centred, focus on the first input line.
std::unique_ptr<Dialog> createFindDialog();
std::unique_ptr<Dialog> createReplaceDialog();

// Where the replace question goes (desktop coordinates) for an occurrence whose cursor is
// at the screen point cursor: near the top of the desktop, unless that would cover the
// occurrence, then near the bottom.
Rect replacePromptRect(Point cursor);

// The Open dialog on wildcard; on acceptance name becomes the chosen full path. Returns the
// dialog's closing command.
uint16_t executeOpenDialog(std::string_view wildcard, std::string& name);

}  // namespace xot
