// xotedit: the editor on the controlling terminal.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "system/terminal_backend.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const xot::CommandLine line = xot::parseCommandLine(args, xot::hostPathKind);
  if (line.action != xot::CommandLine::Action::run) return xot::reportCommandLine(line);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "xotedit: standard input and output must be a terminal.\n");
    return 1;
  }
  std::unique_ptr<xot::TerminalBackend> terminal = xot::TerminalBackend::create();
  if (!terminal) {
    std::fprintf(stderr, "xotedit: cannot take over the terminal.\n");
    return 1;
  }
  {
    xot::EditorApplication app(*terminal, line.parameters);
    app.run();
  }
  terminal.reset();  // gives the terminal back before the process ends
  return 0;
}
