#pragma once
// Small helpers shared by the engine's tests: loading text, scripted editor dialogs.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_dialogs.h"
#include "editor/file_buffer.h"
#include "editor/search.h"
#include "editor/text_model.h"
#include "framework/core/event.h"

namespace xot::test {

// Loads text as a file editor does: placed at the end of the buffer, gap at position 0.
inline void loadText(TextModel& m, std::string_view text) {
  ASSERT_TRUE(m.resizeBuffer(static_cast<uint32_t>(text.size())));
  std::memcpy(m.textBuffer + m.bufferSize - text.size(), text.data(), text.size());
  m.resetText(static_cast<uint16_t>(text.size()));
}

// What an editor asked or reported, for the fakes that record it.
enum class Asked {
  noMemory,
  readError,
  writeError,
  createError,
  fileTooLarge,
  readOnly,
  writeDamaged,
  nameTooLong,
  notFound,
  notInCodePage,
  saveChanges,
  saveUntitled,
  saveAs,
  fileChanged,
  overwrite,
  find,
  replace,
  replacePrompt,
};

// Installed while it lives: records every question with the file name it names and
// answers from a script (cancel when it runs out); saveAs writes saveAsName (when set)
// into the name, find and replace pass their records to onFind and onReplace.
class ScriptedDialogs : public EditorDialogs {
 public:
  struct Call {
    Call(Asked w, std::string n = {}, bool g = false, Point c = {})
        : what(w), name(std::move(n)), gone(g), cursor(c) {}
    Asked what;
    std::string name;
    bool gone;     // fileChanged
    Point cursor;  // replacePrompt
  };

  explicit ScriptedDialogs(std::vector<uint16_t> answers = {}) : answers_(std::move(answers)) {
    previous_ = setEditorDialogHook(this);
  }
  ~ScriptedDialogs() override { setEditorDialogHook(previous_); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  std::vector<Asked> asked() const {
    std::vector<Asked> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }
  int count(Asked what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what;
    return n;
  }

  uint16_t noMemory() override { return answer({Asked::noMemory}); }
  uint16_t readError(const std::string& name) override { return answer({Asked::readError, name}); }
  uint16_t writeError(const std::string& name) override {
    return answer({Asked::writeError, name});
  }
  uint16_t createError(const std::string& name) override {
    return answer({Asked::createError, name});
  }
  uint16_t fileTooLarge(const std::string& name) override {
    return answer({Asked::fileTooLarge, name});
  }
  uint16_t readOnly(const std::string& name) override { return answer({Asked::readOnly, name}); }
  uint16_t writeDamaged(const std::string& name) override {
    return answer({Asked::writeDamaged, name});
  }
  uint16_t nameTooLong(const std::string& name) override {
    return answer({Asked::nameTooLong, name});
  }
  uint16_t notFound() override { return answer({Asked::notFound}); }
  uint16_t notInCodePage() override { return answer({Asked::notInCodePage}); }
  uint16_t saveChanges(const std::string& name) override {
    return answer({Asked::saveChanges, name});
  }
  uint16_t saveUntitled() override { return answer({Asked::saveUntitled}); }
  uint16_t saveAs(std::string& name) override {
    if (!saveAsName.empty()) name = saveAsName;
    return answer({Asked::saveAs, name});
  }
  uint16_t fileChanged(const std::string& name, bool gone) override {
    return answer({Asked::fileChanged, name, gone});
  }
  uint16_t overwrite(const std::string& name) override { return answer({Asked::overwrite, name}); }
  uint16_t find(FindDialogRecord& record) override {
    if (onFind) onFind(record);
    return answer({Asked::find});
  }
  uint16_t replace(ReplaceDialogRecord& record) override {
    if (onReplace) onReplace(record);
    return answer({Asked::replace});
  }
  uint16_t replacePrompt(Point cursor) override {
    return answer({Asked::replacePrompt, {}, false, cursor});
  }

  std::vector<Call> calls;
  std::string saveAsName;
  std::function<void(FindDialogRecord&)> onFind;
  std::function<void(ReplaceDialogRecord&)> onReplace;

 private:
  uint16_t answer(Call call) {
    calls.push_back(std::move(call));
    return next_ < answers_.size() ? answers_[next_++] : kCmCancel;
  }

  std::vector<uint16_t> answers_;
  size_t next_ = 0;
  EditorDialogs* previous_ = nullptr;
};

// Resets the engine's globals around a test.
struct GlobalsGuard {
  GlobalsGuard() { reset(); }
  ~GlobalsGuard() { reset(); }
  static void reset() {
    findText.clear();
    replaceText.clear();
    editorOptions = optPromptReplace | optBackupFiles;
    clipboardEditor = nullptr;
    setEditorDialogHook(nullptr);
  }
};

}  // namespace xot::test
