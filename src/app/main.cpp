// xotedit: the editor on the controlling terminal.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "system/terminal_backend.h"

// Ends with status 1 and a message on standard error when input or output is not a terminal, when
// TERM names no supported kind, or when the terminal cannot be taken over; otherwise it returns 0
// after the editor finishes.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const xot::CommandLine line = xot::parseCommandLine(args, xot::hostPathKind);
  // Any action other than run ends here with the status reportCommandLine returns, before the
  // terminal is checked.
  if (line.action != xot::CommandLine::Action::run) return xot::reportCommandLine(line);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "xotedit: standard input and output must be a terminal.\n");
    return 1;
  }
  // getenv may return null, and the message below tells unset, empty and named TERM apart: with
  // TERM set to an empty string it reads "xotedit: TERM= (empty): ...".
  if (xot::terminalTypeOf(std::getenv("TERM")) == xot::TerminalType::Unsupported) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr,
                 "xotedit: %s%s%s: the editor needs an xterm-compatible terminal (or the Linux "
                 "console); set TERM to name it.\n",
                 term != nullptr ? "TERM=" : "TERM is not set", term != nullptr ? term : "",
                 term != nullptr && *term == '\0' ? " (empty)" : "");
    return 1;
  }
  std::unique_ptr<xot::TerminalBackend> terminal = xot::TerminalBackend::create();
  if (!terminal) {
    std::fprintf(stderr, "xotedit: cannot take over the terminal.\n");
    return 1;
  }
  {
    // The inner block destroys app before the backend is reset, since app is built on a reference
    // to *terminal.
    xot::EditorApplication app(*terminal, line.parameters);
    app.run();
  }
  terminal.reset();  // gives the terminal back before the process ends
  return 0;
}
