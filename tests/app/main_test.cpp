// The program refuses to start without a terminal, saying why.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(Main, RefusesToStartWithoutATerminal) {
  const std::string binary = std::string(XOT_BINARY_DIR) + "/src/app/xotedit";
  if (!std::filesystem::exists(binary)) GTEST_SKIP() << "not built: " << binary;
  // stdin and stdout are a file and a pipe here, not a terminal.
  const std::string command = "'" + binary + "' < /dev/null 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, out)) text.append(buf, n);
  int status = pclose(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(text, "xotedit: standard input and output must be a terminal.\n");
}

}  // namespace
