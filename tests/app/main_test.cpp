// The program before it takes the terminal: options answered on standard output, command
// lines it cannot use refused with exit code 2, and no start without a terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/dialogs/file_dialog.h"

namespace {

struct Outcome {
  int code = -1;
  std::string out;  // standard output and standard error, in this order
};

// Runs the editor with arguments (already quoted for the shell), stdin from /dev/null.
Outcome run(const std::string& arguments) {
  Outcome r;
  const std::string binary = std::string(XOT_BINARY_DIR) + "/src/app/xotedit";
  const std::string command = "'" + binary + "' " + arguments + " < /dev/null 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return r;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, out)) r.out.append(buf, n);
  const int status = pclose(out);
  if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
  return r;
}

class Main : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string binary = std::string(XOT_BINARY_DIR) + "/src/app/xotedit";
    if (!std::filesystem::exists(binary)) GTEST_SKIP() << "not built: " << binary;
  }
};

TEST_F(Main, RefusesToStartWithoutATerminal) {
  const Outcome r = run("");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "xotedit: standard input and output must be a terminal.\n");
}

TEST_F(Main, HelpAndVersionNeedNoTerminalAndExitZero) {
  const Outcome help = run("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* part :
       {"Usage: xotedit FILE...", "xotedit [HOME-DIR [OPEN-WILDCARD [START-FILE [LIST-FILE [Y]]]]]",
        "--version", "Environment:", "XOT_DRIVE_X", "XOT_OSC52"}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  }
  // Options win wherever they stand.
  EXPECT_EQ(run("notes.txt --help").out, help.out);
  const Outcome version = run("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "XOT Editor (Real Mode) 1.11\n");
}

TEST_F(Main, UnusableCommandLinesExitTwoSayingWhy) {
  const std::string kTooLong(xot::kMaxPathLength + 1, 'n');
  struct Case {
    std::string arguments;
    std::string first;  // the first line of the message
  } cases[] = {
      {"--frobnicate", "xotedit: unknown option --frobnicate\n"},
      {"a.txt --x=1", "xotedit: unknown option --x=1\n"},
      {kTooLong, "xotedit: a file name is longer than " + std::to_string(xot::kMaxPathLength) +
                     " bytes: " + kTooLong + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.substr(0, 20));
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, c.first + "Try 'xotedit --help' for more information.\n");
  }
}

}  // namespace
