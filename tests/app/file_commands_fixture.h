#pragma once
// An application on a headless screen in a scratch directory, for the file commands and the
// editor's questions. Whenever something modal waits for input with none queued, the screen
// is recorded and the next scripted keys are fed (Esc once the script is used up).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/numbered_window.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_window.h"
#include "framework/core/desktop.h"
#include "system/headless_backend.h"
#include "system/host.h"
#include "system/keys.h"

namespace xot {

class AnsweringBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool waitInput(int timeoutMs, std::vector<InputEvent>& out) override {
    if (timeoutMs != 0 && !hasInput()) {
      screens.push_back(dump());
      if (onWait) onWait();
      if (++waits > kMaxWaits) {
        ADD_FAILURE() << "a modal view does not end";
        std::exit(2);
      }
      std::vector<uint16_t> keys = {kKeyEsc};
      if (!answers.empty()) {
        keys = answers.front();
        answers.pop_front();
      }
      for (uint16_t k : keys) pushKey(k);
    }
    return HeadlessBackend::waitInput(timeoutMs, out);
  }
  // The screens seen while waiting, one line per row.
  std::vector<std::string> rows(size_t screen) const {
    std::vector<std::string> out;
    const std::string& d = screens.at(screen);
    size_t pos = 0;
    while (pos < d.size()) {
      size_t end = d.find('\n', pos);
      if (end == std::string::npos) end = d.size();
      out.push_back(d.substr(pos, end - pos));
      pos = end + 1;
    }
    return out;
  }

  std::deque<std::vector<uint16_t>> answers;
  // Called whenever something modal waits for input, before the next keys are fed.
  std::function<void()> onWait;
  std::vector<std::string> screens;
  int waits = 0;
  static constexpr int kMaxWaits = 50;
};

class AppFixture : public ::testing::Test {
 protected:
  AppFixture() {
    dir = std::filesystem::temp_directory_path() /
          ("xot_files_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    if (const char* drive = std::getenv("XOT_DRIVE_C")) oldDrive = drive;
    setenv("XOT_DRIVE_C", dir.c_str(), 1);
  }
  ~AppFixture() override {
    setEditorDialogHook(nullptr);  // tests install dialogs that live in their own scope
    app.reset();
    std::filesystem::current_path(oldDir);
    if (oldDrive) {
      setenv("XOT_DRIVE_C", oldDrive->c_str(), 1);
    } else {
      unsetenv("XOT_DRIVE_C");
    }
    std::filesystem::remove_all(dir);
  }
  // Home is the scratch directory; no About box.
  void start(const std::string& start = "NUL", const std::string& list = "") {
    app = std::make_unique<EditorApplication>(
        backend, std::vector<std::string>{dir.string() + "/", "NUL", start, list, "Y"});
  }
  // The desktop's numbered editor windows, front to back.
  std::vector<EditorWindow*> editors() const {
    std::vector<EditorWindow*> out;
    for (int i = 0; View* v = Program::desktop->at(i); ++i) {
      if (auto* w = dynamic_cast<NumberedEditWindow*>(v)) out.push_back(w);
    }
    return out;
  }
  std::vector<std::string> filesOnDisk() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::filesystem::path dir;
  std::filesystem::path oldDir;
  std::optional<std::string> oldDrive;
  AnsweringBackend backend{80, 25};
  std::unique_ptr<EditorApplication> app;
};

}  // namespace xot
