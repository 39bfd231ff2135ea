#pragma once
// Helpers for the file editor's tests: a scratch directory and whole-file reads and writes
// beside the product's own file layer.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_dialogs.h"
#include "editor/file_text_editor.h"
#include "editor_fixture.h"
#include "system/host_fault.h"

namespace xot::test {

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/xot-files-XXXXXX";
    path_ = ::mkdtemp(pattern);
    path_ += '/';
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + std::string(name); }
  // The names in the directory, to see that nothing was left behind.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      out.insert(e.path().filename().string());
    }
    return out;
  }

 private:
  std::string path_;
};

inline void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A scratch directory, clean engine globals and no faults left behind, with file editors.
struct FileEditorTest : ::testing::Test {
  TempDir dir;
  GlobalsGuard globals;
  FaultScope faults;

  static std::unique_ptr<FileTextEditor> open(std::string_view name) {
    return std::make_unique<FileTextEditor>(Rect(0, 0, 60, 10), nullptr, nullptr, nullptr, name);
  }
  // main.txt with an older backup beside it, opened and edited.
  std::unique_ptr<FileTextEditor> editedFile() {
    writeBytes(dir / "main.txt", "old text\r\n");
    writeBytes(dir / "main.BAK", "older text\r\n");
    auto ed = open(dir / "main.txt");
    EXPECT_TRUE(ed->valid(kCmValid));
    ed->insertText("new ", false);
    return ed;
  }
};

// Bytes a text editor must keep exactly: NUL, the upper half, mixed line ends, no final
// line break.
inline std::string awkwardBytes() {
  std::string s = "first\r\nsecond\nthird";
  s += '\0';
  for (int c = 128; c < 256; ++c) s += static_cast<char>(c);
  s += "\r\n\nlast";
  return s;
}

}  // namespace xot::test
