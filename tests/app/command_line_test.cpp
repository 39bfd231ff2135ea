// The command line: the classic positional form, the form Linux users type, the options,
// and names that are too long, decided against a table of names that exist.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

#include "app/commands.h"
#include "framework/dialogs/file_dialog.h"

namespace xot {
namespace {

TEST(StartupParameters, ClassicFormTable) {
  const std::string long80(80, 'a');
  struct Case {
    std::vector<std::string> args;
    bool given;
    std::string home, mask, start, list, about;
    bool showAbout;
  } cases[] = {
      {{}, false, "C:\\XOT\\", "*.*", "", "", "N", true},
      {{"D:\\HOME\\"}, true, "D:\\HOME\\", "", "", "", "", true},
      {{"H\\", "NUL", "NUL", "LIST.TXT", "Y"}, true, "H\\", "*.*", "", "LIST.TXT", "Y", false},
      {{"H\\", "nul", "Nul", "", "y"}, true, "H\\", "nul", "Nul", "", "y", true},
      {{"H\\", "*.C", "A.C", "", "YES"}, true, "H\\", "*.C", "A.C", "", "Y", false},
      {{"H\\", "*.C", "A.C", "", "N"}, true, "H\\", "*.C", "A.C", "", "N", true},
      {{"", "", "", "", ""}, true, "", "", "", "", "", true},
      // Names are kept whole (parseCommandLine refuses those that are too long).
      {{long80, long80, long80, long80, "Yx"}, true, long80, long80, long80, long80, "Y", false},
      {{"H\\", "NULL", " NUL", "", "", "extra"}, true, "H\\", "NULL", " NUL", "", "", true},
  };
  for (const Case& c : cases) {
    StartupParameters p = parseStartupParameters(c.args);
    std::string what = c.args.empty() ? "(none)" : c.args[0] + " ...";
    EXPECT_EQ(p.given, c.given) << what;
    EXPECT_EQ(p.homeDirectory, c.home) << what;
    EXPECT_EQ(p.openMask, c.mask) << what;
    EXPECT_EQ(p.startFile, c.start) << what;
    EXPECT_EQ(p.listFile, c.list) << what;
    EXPECT_EQ(p.aboutSwitch, c.about) << what;
    EXPECT_EQ(p.showAbout(), c.showAbout) << what;
    EXPECT_TRUE(p.files.empty()) << what;
  }
}

// What exists: notes.txt and dev (a device, neither file nor directory) are "other",
// src and XOT are directories; everything else is missing.
PathKind probe(const std::string& name) {
  static const std::map<std::string, PathKind> kExisting = {
      {"notes.txt", PathKind::other},     {"/dev/null", PathKind::other},
      {"src", PathKind::directory},       {"XOT", PathKind::directory},
      {"C:\\XOT\\", PathKind::directory},
  };
  auto it = kExisting.find(name);
  return it == kExisting.end() ? PathKind::missing : it->second;
}

using Action = CommandLine::Action;
using Args = std::vector<std::string>;

TEST(CommandLine, ChoosesTheFormAndTheFilesToOpen) {
  struct Case {
    Args args;
    bool filesForm;
    Args files;  // the files form: what is opened, in order
  } cases[] = {
      {{}, false, {}},
      // The first parameter is an existing file: every parameter is a file.
      {{"notes.txt"}, true, {"notes.txt"}},
      {{"notes.txt", "new.c", "NUL"}, true, {"notes.txt", "new.c", "NUL"}},
      {{"/dev/null", "x"}, true, {"/dev/null", "x"}},
      // One parameter that is no directory and does not end like one: a file, new or not.
      {{"new.txt"}, true, {"new.txt"}},
      {{"dir/new.txt"}, true, {"dir/new.txt"}},
      // Written as a directory, or one: the home directory of the classic form.
      {{"C:\\XOT\\"}, false, {}},
      {{"home/"}, false, {}},
      {{"D:"}, false, {}},
      {{"src"}, false, {}},
      {{"XOT"}, false, {}},
      // Two or more parameters whose first is not an existing file: the classic form.
      {{"new.txt", "NUL"}, false, {}},
      {{"./", "NUL", "notes.txt", "NUL", "Y"}, false, {}},
      // After "--" every parameter is a file, even one that looks like an option.
      {{"--", "--odd-name", "src"}, true, {"--odd-name", "src"}},
      {{"--"}, true, {}},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE("arguments: " + what);
    const CommandLine line = parseCommandLine(c.args, probe);
    ASSERT_EQ(line.action, Action::run) << line.error;
    const StartupParameters& p = line.parameters;
    EXPECT_EQ(p.files, c.files);
    if (c.filesForm) {
      EXPECT_TRUE(p.given);
      EXPECT_EQ(p.homeDirectory, kDefaultHomeDirectory);
      EXPECT_EQ(p.openMask, "*.*");
      EXPECT_FALSE(p.showAbout());
      EXPECT_EQ(p.startFile, "");
      EXPECT_EQ(p.listFile, "");
    } else {
      const StartupParameters classic = parseStartupParameters(c.args);
      EXPECT_EQ(p.homeDirectory, classic.homeDirectory);
      EXPECT_EQ(p.startFile, classic.startFile);
      EXPECT_EQ(p.aboutSwitch, classic.aboutSwitch);
    }
  }
}

TEST(CommandLine, OptionsAndRefusals) {
  const std::string longest(kMaxPathLength, 'n');
  const std::string tooLong(kMaxPathLength + 1, 'n');
  const std::string homeLongest(kMaxPathLength - kDesktopFileBaseName.size() - 1, 'h');
  struct Case {
    Args args;
    Action action;
    std::string errorHas;
  } cases[] = {
      {{"--help"}, Action::help, ""},
      {{"--version"}, Action::version, ""},
      {{"notes.txt", "--help"}, Action::help, ""},
      {{"--bogus", "--version"}, Action::version, ""},
      {{"--bogus"}, Action::fail, "unknown option --bogus"},
      {{"notes.txt", "--bogus=1"}, Action::fail, "unknown option --bogus=1"},
      {{"--\x1b[2J"}, Action::fail, "unknown option --?[2J"},  // no control byte printed
      {{"--", "--help"}, Action::run, ""},
      // A single dash is no option: "-" and "-x" are names.
      {{"-x"}, Action::run, ""},
      // Names are used whole or refused, never cut.
      {{longest}, Action::run, ""},
      {{tooLong}, Action::fail, "a file name is longer than"},
      {{"notes.txt", tooLong}, Action::fail, "a file name is longer than"},
      {{homeLongest + "/", "NUL", longest, longest, "Y"}, Action::run, ""},
      {{homeLongest + "h/", "NUL"}, Action::fail, "the home directory is longer than"},
      {{"./", tooLong}, Action::fail, "a name is longer than"},
      {{"./", "NUL", tooLong}, Action::fail, "a name is longer than"},
      {{"./", "NUL", "NUL", tooLong}, Action::fail, "a name is longer than"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a.substr(0, 20) + " ";
    SCOPED_TRACE("arguments: " + what);
    const CommandLine line = parseCommandLine(c.args, probe);
    EXPECT_EQ(line.action, c.action) << line.error;
    if (!c.errorHas.empty()) {
      EXPECT_NE(line.error.find(c.errorHas), std::string::npos) << line.error;
    }
  }
}

}  // namespace
}  // namespace xot
