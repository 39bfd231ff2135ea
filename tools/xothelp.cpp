// xothelp: compiles help sources into one help file.
//   xothelp [--strict] -o OUTPUT SOURCE...
//   xothelp --help        (prints the source format)

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "help/help_source.h"

namespace {

// Printed both for --help and after each usage error; usage errors exit with status 2, while read,
// compile and write failures exit with 1.
constexpr const char* kUsage = "usage: xothelp [--strict] -o OUTPUT SOURCE...\n";

void printHelp() {
  std::printf("%s", kUsage);
  std::printf(
      "\nCompiles the help sources, in the order given, into one help file (XOTHELP.HLP).\n"
      "Every error and warning is shown as FILE:LINE: error: ...; after any error no\n"
      "file is written and the exit status is 1.\n\n"
      "  -o OUTPUT   the help file to write (replaced only once it is complete)\n"
      "  --strict    treat warnings as errors\n"
      "  --help      show this text\n\n");
  std::printf("%s", xot::kHelpSourceFormat);
}

// Returns false if the temporary file cannot be fully written or cannot be renamed onto path, and
// removes the temporary in both cases.
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target first, so a failed write leaves any old file as it was.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failed write may only show up here; checking the
    // stream after close catches that.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  // The target path is touched only here, after the whole file exists beside it.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  bool strict = false;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      printHelp();
      return 0;
    }
    if (arg == "--strict") {
      strict = true;
    } else if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "xothelp: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    } else {
      inputs.push_back(arg);
    }
  }
  if (output.empty() || inputs.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  std::vector<xot::HelpSourceFile> sources;
  for (const std::string& name : inputs) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "xothelp: cannot read %s: %s\n", name.c_str(), std::strerror(errno));
      return 1;
    }
    // Reads the whole file unchanged; binary mode keeps line endings as they are.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching end of file is expected here, so only bad() marks a real read error.
    if (in.bad()) {
      std::fprintf(stderr, "xothelp: cannot read %s\n", name.c_str());
      return 1;
    }
    sources.push_back({name, std::move(text)});
  }
  const xot::HelpSourceResult result = xot::compileHelpSources(sources);
  for (const xot::HelpDiagnostic& d : result.diagnostics) {
    std::fprintf(stderr, "%s\n", d.text().c_str());
  }
  // With --strict, a compile that has only warnings still exits 1 and writes nothing.
  if (!result.ok() || (strict && result.hasWarnings())) return 1;
  if (!writeWhole(output, result.bytes)) {
    std::fprintf(stderr, "xothelp: cannot write %s: %s\n", output.c_str(), std::strerror(errno));
    return 1;
  }
  return 0;
}
