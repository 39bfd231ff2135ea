#pragma once
// EditorDialogs: the questions and reports through which editors reach the user, one entry
// point each. The application installs its dialogs; tests install their own.

#include <cstdint>
#include <string>

#include "framework/core/event.h"
#include "framework/core/geometry.h"

namespace xot {

struct FindDialogRecord;
struct ReplaceDialogRecord;

// Each answer is the command that closed the dialog or message (kCmOk, kCmCancel, kCmYes,
// kCmNo, or the file dialog's own). This base shows nothing and answers kCmCancel to all.
// The first eleven are the numbered requests of the classic editor hook: noMemory 0,
// readError 1, writeError 2, createError 3, saveChanges 4, saveUntitled 5, saveAs 6, find 7,
// notFound 8, replace 9, replacePrompt 10.
class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;

  // ---- Reports ----
  virtual uint16_t noMemory() { return kCmCancel; }
  virtual uint16_t readError(const std::string& /*name*/) { return kCmCancel; }
  virtual uint16_t writeError(const std::string& /*name*/) { return kCmCancel; }
  virtual uint16_t createError(const std::string& /*name*/) { return kCmCancel; }
  // A file to load is over the buffer limit.
  virtual uint16_t fileTooLarge(const std::string& /*name*/) { return kCmCancel; }
  // The user may not write the file.
  virtual uint16_t readOnly(const std::string& /*name*/) { return kCmCancel; }
  // An in-place write failed part way.
  virtual uint16_t writeDamaged(const std::string& /*name*/) { return kCmCancel; }
  // The full name is longer than kMaxPathLength.
  virtual uint16_t nameTooLong(const std::string& /*name*/) { return kCmCancel; }
  virtual uint16_t notFound() { return kCmCancel; }
  // A typed or pasted character that a code page 437 text cannot hold.
  virtual uint16_t notInCodePage() { return kCmCancel; }

  // ---- Questions ----
  virtual uint16_t saveChanges(const std::string& /*name*/) { return kCmCancel; }
  virtual uint16_t saveUntitled() { return kCmCancel; }
  // The name to save under; on acceptance name is the chosen full path.
  virtual uint16_t saveAs(std::string& /*name*/) { return kCmCancel; }
  // The file on disk is not what was loaded or saved (gone: it is no longer there);
  // kCmYes writes it.
  virtual uint16_t fileChanged(const std::string& /*name*/, bool /*gone*/) { return kCmCancel; }
  // Save as onto another existing file; kCmYes overwrites it.
  virtual uint16_t overwrite(const std::string& /*name*/) { return kCmCancel; }
  // The search options; written back unless cancelled.
  virtual uint16_t find(FindDialogRecord& /*record*/) { return kCmCancel; }
  virtual uint16_t replace(ReplaceDialogRecord& /*record*/) { return kCmCancel; }
  // Whether to replace the occurrence whose cursor is at this screen point.
  virtual uint16_t replacePrompt(Point /*cursor*/) { return kCmCancel; }
};

// The dialogs that show nothing and answer kCmCancel to everything.
EditorDialogs& defaultEditorDialog();
// The dialogs editors use: the installed ones, else defaultEditorDialog().
EditorDialogs& editorDialogHook();
// Installs dialogs (not owned; null brings back the silent ones) and returns the ones they
// replace.
EditorDialogs* setEditorDialogHook(EditorDialogs* dialogs);

}  // namespace xot
