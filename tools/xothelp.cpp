// xothelp: compiles a help source (see help/help_source.h) into a help file.
//   xothelp SOURCE OUTPUT

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "help/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xothelp SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "xothelp: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const xot::HelpSourceResult result = xot::compileHelpSource(source);
  if (!result.ok()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], result.error.c_str());
    return 1;
  }
  // Written beside the target first, so a failed write leaves any old file as it was.
  const std::string temp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.bytes.data()),
              static_cast<std::streamsize>(result.bytes.size()));
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      std::fprintf(stderr, "xothelp: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "xothelp: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
