#pragma once
// The help that ships with the editor, compiled from the sources in help/ the way the build
// compiles them (every help/*.txt in name order).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "help/help_source.h"

namespace xot::test {

// The contents topic of the shipped help: every topic leads to it.
constexpr uint16_t kShippedContents = 1100;

inline std::vector<HelpSourceFile> shippedHelpSources() {
  std::vector<std::filesystem::path> names;
  for (const auto& e : std::filesystem::directory_iterator(XOT_SOURCE_DIR "/help"))
    if (e.path().extension() == ".txt") names.push_back(e.path());
  std::sort(names.begin(), names.end());
  std::vector<HelpSourceFile> sources;
  for (const auto& name : names) {
    std::ifstream in(name, std::ios::binary);
    sources.push_back({name.filename().string(), std::string(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>())});
  }
  return sources;
}

inline HelpSourceResult compileShippedHelp() {
  return compileHelpSources(shippedHelpSources());
}

}  // namespace xot::test
