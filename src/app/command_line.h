#pragma once
// The command line: the classic positional form
//   xotedit [home-dir [open-wildcard [start-file [list-file [Y]]]]]
// the form Linux users type (xotedit FILE...), and the options --help and --version.
// Parsing is pure: whether a name exists is asked of a probe, so every case can be tested
// without files.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xot {

struct StartupParameters {
  bool given = false;  // at least one parameter was on the command line
  std::string homeDirectory;
  std::string openMask;
  std::string startFile;
  std::string listFile;
  std::string aboutSwitch;
  // The files of the form `xotedit FILE...`, in order; when not empty they are opened
  // instead of the list file or the start file.
  std::vector<std::string> files;
  bool showAbout() const { return aboutSwitch != "Y"; }
};

// Reads the classic positional parameters (without the program name); extra ones are
// ignored. Names are kept whole: parseCommandLine refuses those that are too long.
StartupParameters parseStartupParameters(const std::vector<std::string>& args);

enum class PathKind { missing, directory, other };
using PathProbe = std::function<PathKind(const std::string&)>;
// The probe on the host's file system.
PathKind hostPathKind(const std::string& name);

struct CommandLine {
  enum class Action { run, help, version, fail };
  Action action = Action::run;
  StartupParameters parameters;  // for run
  std::string error;             // for fail: one line saying what is wrong
};

// Exit codes of the ways the command line ends the program before the editor starts.
constexpr int kExitUsage = 2;

// args without the program name. `--help` and `--version` win over everything else; any
// other parameter starting with "--" fails, unless a lone "--" came before it (the
// parameters after "--" are all files). A name longer than kMaxPathLength fails.
CommandLine parseCommandLine(const std::vector<std::string>& args, const PathProbe& probe);

// What --help and --version print, each ending in a line end.
std::string usageText();
std::string versionText();

// Prints what a command line that does not run the editor asks for (usage or version on
// standard output, the error on standard error) and returns the exit code.
int reportCommandLine(const CommandLine& line);

}  // namespace xot
