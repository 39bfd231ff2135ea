#pragma once
// The help source: the plain-text form that help files are compiled from (UTF-8 text,
// turned into the code page 437 of the help file). kHelpSourceFormat below is the full
// description that `xothelp --help` prints.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xot {

// The widest unwrapped line: the help text view scrolls to column 78 and no further.
constexpr int kHelpMaxLineWidth = 78;

extern const char* const kHelpSourceFormat;

struct HelpSourceFile {
  std::string name;  // shown in messages
  std::string text;
};

struct HelpDiagnostic {
  std::string file;  // empty for the whole set of sources
  int line = 0;      // from 1; 0 for the whole file or set
  bool error = true;
  std::string message;
  // "file:line: error: message" (parts that are not known are left out).
  std::string text() const;
};

struct HelpSourceResult {
  std::vector<uint8_t> bytes;  // the help file, when there was no error
  std::vector<HelpDiagnostic> diagnostics;
  bool ok() const;
  bool hasWarnings() const;
};

// Compiles the sources, in order, into one help file. Every error and warning is
// reported; any error leaves bytes empty.
HelpSourceResult compileHelpSources(const std::vector<HelpSourceFile>& sources);
// One source with no name.
HelpSourceResult compileHelpSource(std::string_view source);

}  // namespace xot
