/*
 * Turns the program's arguments into a CommandLine that either runs the editor with
 * StartupParameters or ends it with help, version or an error. parseCommandLine first scans for
 * options, then picks the file-list form or the classic positional form and checks name lengths
 * against kMaxPathLength. Whether a name exists is asked of the PathProbe passed in; hostPathKind
 * is that probe on the host's files. reportCommandLine prints what a non-run action asks for and
 * gives the exit code.
 */
#include "app/command_line.h"

#include <cstdio>

#include "app/commands.h"
#include "system/host_file.h"
#include "system/host_path.h"

namespace xot {

namespace {

constexpr std::string_view kEndOfOptions = "--";

// Only arguments longer than two bytes count, so a lone "--" stays the end-of-options marker and a
// single-dash argument such as "-x" is taken as a name.
bool isOption(std::string_view arg) {
  return arg.size() > 2 && arg.substr(0, 2) == "--";
}

// A name as it may be printed on a terminal: control bytes shown as '?'.
std::string printable(std::string_view name) {
  std::string s(name);
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes below 0x20 and 0x7F become '?', while bytes from 0x80 up are kept, so UTF-8 names
    // print unchanged; "a\tb" prints as "a?b".
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return s;
}

std::string tooLong(std::string_view what, size_t limit, std::string_view name) {
  return std::string(what) + " is longer than " + std::to_string(limit) +
         " bytes: " + printable(name);
}

CommandLine failure(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::fail;
  line.error = std::move(error);
  return line;
}

// The form Linux users type: every parameter a file, the default home, no About box.
StartupParameters fileListForm(std::vector<std::string> files) {
  // Starting from the no-argument defaults gives the same home directory and "*.*" mask as a bare
  // start; the "Y" switch makes showAbout() false.
  StartupParameters p = parseStartupParameters({});
  p.given = true;
  p.aboutSwitch = "Y";
  p.files = std::move(files);
  return p;
}

}  // namespace

StartupParameters parseStartupParameters(const std::vector<std::string>& args) {
  StartupParameters p;
  if (args.empty()) {
    p.homeDirectory = kDefaultHomeDirectory;
    p.openMask = "*.*";
    p.aboutSwitch = "N";
    return p;
  }
  // Missing positions read as empty, so {"D:\SRC\"} alone gives an empty open mask rather than
  // "*.*", since only the literal NUL becomes the wildcard.
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
  p.given = true;
  p.homeDirectory = arg(0);
  p.openMask = arg(1);
  p.startFile = arg(2);
  p.listFile = arg(3);
  // Only the first byte is kept: "Yes" becomes "Y" and skips the About box, while "yes" becomes
  // "y" and does not, because showAbout compares with "Y".
  p.aboutSwitch = arg(4).substr(0, 1);
  if (p.openMask == "NUL") p.openMask = "*.*";
  if (p.startFile == "NUL") p.startFile.clear();
  return p;
}

PathKind hostPathKind(const std::string& name) {
  FileStat st;
  if (statFile(name, st) != 0 || !st.exists) return PathKind::missing;
  return st.isDirectory ? PathKind::directory : PathKind::other;
}

CommandLine parseCommandLine(const std::vector<std::string>& args, const PathProbe& probe) {
  std::vector<std::string> params;
  bool filesOnly = false;
  std::string unknown;
  for (const std::string& arg : args) {
    if (!filesOnly && arg == kEndOfOptions) {
      filesOnly = true;
      continue;
    }
    // These return at once, even after an unknown option was seen, so {"--bogus", "--help"} prints
    // the usage instead of failing.
    if (!filesOnly && arg == "--help") return {CommandLine::Action::help, {}, {}};
    if (!filesOnly && arg == "--version") return {CommandLine::Action::version, {}, {}};
    // Only the first unknown option is kept for the message; it is still pushed to params, but
    // failure is returned before params are used.
    if (!filesOnly && isOption(arg) && unknown.empty()) unknown = arg;
    params.push_back(arg);
  }
  if (!unknown.empty()) return failure("unknown option " + printable(unknown));

  // Every name is used whole or refused.
  const size_t limit = kMaxPathLength;
  // The file-list form applies after "--", when the first name is an existing non-directory, or
  // when a single name is neither an existing directory nor ends in a separator. Example: a
  // missing {"notes.txt"} is opened as a file, while {"a.txt", "b.txt"} with a.txt missing takes
  // the classic form with "a.txt" as home.
  const bool filesForm = filesOnly || (!params.empty() && probe(params[0]) == PathKind::other) ||
                         (params.size() == 1 && !endsInSeparator(params[0]) &&
                          probe(params[0]) != PathKind::directory);
  if (filesForm) {
    for (const std::string& name : params)
      if (name.size() > limit) return failure(tooLong("a file name", limit, name));
    CommandLine line;
    line.parameters = fileListForm(params);
    return line;
  }
  // The home directory leaves room for the names of the files it holds.
  const size_t homeLimit = limit - kDesktopFileBaseName.size();
  if (!params.empty() && params[0].size() > homeLimit)
    return failure(tooLong("the home directory", homeLimit, params[0]));
  // Only positions 1 to 3 hold names; position 4 is cut to one byte and later ones are ignored by
  // parseStartupParameters, so neither is checked.
  for (size_t i = 1; i < params.size() && i < 4; ++i)
    if (params[i].size() > limit) return failure(tooLong("a name", limit, params[i]));
  CommandLine line;
  line.parameters = parseStartupParameters(params);
  return line;
}

std::string usageText() {
  return R"(Usage: xotedit FILE...
       xotedit [HOME-DIR [OPEN-WILDCARD [START-FILE [LIST-FILE [Y]]]]]
       xotedit --help | --version

The first form opens every FILE in a window of its own (a FILE that does not exist is
created empty) and skips the About box. It applies when the first parameter is an
existing file that is not a directory, when there is one parameter that is not an
existing directory and does not end in '/', '\' or ':', and to every parameter after "--".
Names are used whole: one longer than 255 bytes is refused (exit code 2).

The second form is the editor's classic one:
  HOME-DIR       directory holding XOTHELP.HLP and XOTEDIT.DSK, written with a trailing
                 '\' or '/' (without parameters: C:\XOT\)
  OPEN-WILDCARD  wildcard and first name of the Open dialog; NUL means *.*
  START-FILE     file to open at start-up; NUL means none (an empty untitled window)
  LIST-FILE      text file naming one file to open per line
  Y              skips the About box (upper case only)

Options:
  --help         print this text and exit
  --version      print the version and exit

Environment:
  HOME           drive C: when XOT_DRIVE_C is not set (C:\XOT\ is ~/XOT/), and what ~
                 stands for at the start of a name typed in a dialog
  XOT_DRIVE_X    the directory that drive letter X stands for (XOT_DRIVE_D=/srv/src)
  NO_COLOR       when set and not empty, the monochrome palette is used
  COMSPEC, SHELL the command processor of File > DOS Shell (else /bin/sh)
  TERM           any xterm-compatible terminal, or linux for the Linux console; unset,
                 empty or dumb: the editor does not start
  XOT_OSC52      0 stops Cut and Copy from using the terminal's clipboard
  XOT_EOL        lf makes new and empty files end their lines with LF (else CR LF)
  XOT_CODEPAGE   437 keeps new and pure-ASCII files in code page 437 (else UTF-8)
)";
}

std::string versionText() {
  return "XOT Editor (Real Mode) 1.11\n";
}

int reportCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::help:
    case CommandLine::Action::version: {
      const std::string text =
          line.action == CommandLine::Action::help ? usageText() : versionText();
      std::fwrite(text.data(), 1, text.size(), stdout);
      // A failed flush gives exit code 1 even though the text was handed to stdout.
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    case CommandLine::Action::fail:
      std::fprintf(stderr, "xotedit: %s\nTry 'xotedit --help' for more information.\n",
                   line.error.c_str());
      return kExitUsage;
    case CommandLine::Action::run:
      break;
  }
  return 0;
}

}  // namespace xot
