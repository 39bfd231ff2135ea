#pragma once
// Small helpers shared by the engine's tests: loading text, a scripted editor hook.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_hook.h"
#include "editor/file_buffer.h"
#include "editor/search.h"
#include "editor/text_model.h"

namespace xot::test {

// Loads text as a file editor does: placed at the end of the buffer, gap at position 0.
inline void loadText(TextModel& m, std::string_view text) {
  ASSERT_TRUE(m.resizeBuffer(static_cast<uint32_t>(text.size())));
  std::memcpy(m.textBuffer + m.bufferSize - text.size(), text.data(), text.size());
  m.resetText(static_cast<uint16_t>(text.size()));
}

struct HookCall {
  uint16_t code;
  uint32_t value;
};

// Records every hook call and answers from a script (cancel when it runs out).
class ScriptedHook {
 public:
  explicit ScriptedHook(std::vector<uint16_t> answers = {}) : answers_(std::move(answers)) {
    editorDialogHook = [this](uint16_t code, void* info, uint32_t value) {
      calls.push_back({code, value});
      if (code == hookFind && onFind) onFind(*static_cast<FindDialogRecord*>(info));
      if (code == hookReplace && onReplace) onReplace(*static_cast<ReplaceDialogRecord*>(info));
      if (next_ < answers_.size()) return answers_[next_++];
      return uint16_t{11};
    };
  }
  ~ScriptedHook() { editorDialogHook = defaultEditorDialog; }
  int count(uint16_t code) const {
    int n = 0;
    for (const HookCall& c : calls) n += c.code == code;
    return n;
  }

  std::vector<HookCall> calls;
  std::function<void(FindDialogRecord&)> onFind;
  std::function<void(ReplaceDialogRecord&)> onReplace;

 private:
  std::vector<uint16_t> answers_;
  size_t next_ = 0;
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
    editorDialogHook = defaultEditorDialog;
  }
};

}  // namespace xot::test
