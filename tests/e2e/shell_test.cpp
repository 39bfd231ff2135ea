// File > DOS Shell as the user meets it: the message on a line of its own, the command
// processor's prompt below it, and a clear message when there is no command processor.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

// The command processor is COMSPEC's, else SHELL's. While it runs the terminal is the
// user's (main screen, the modes from before); afterwards the editor draws it all again.
TEST(Shell, TheMessageEndsItsLineAndTheEditorComesBack) {
  const std::vector<std::pair<std::string, std::string>> environments[] = {
      {{"COMSPEC", "./prompt.sh"}, {"SHELL", "/no/such/shell"}},
      {{"SHELL", "./prompt.sh"}},
      {{"COMSPEC", ""}, {"SHELL", "./prompt.sh"}},
  };
  for (const auto& env : environments) {
    SCOPED_TRACE(env.front().first + "=" + env.front().second);
    Options o = startWithFile("a.txt", "text of a\r\n");
    o.files.push_back({"prompt.sh", "#!/bin/sh\nprintf 'PROMPT>'\nread answer\n"});
    o.env = env;
    Terminal shell(o);
    ASSERT_EQ(::chmod((shell.workDir() + "/prompt.sh").c_str(), 0755), 0);
    ASSERT_TRUE(startedUp(shell) && shell.waitForText("text of a")) << shell.dump();
    ASSERT_TRUE(menuPick(shell, "Alt-F", "DOS Shell", "d")) << shell.dump();
    ASSERT_TRUE(shell.waitForText("PROMPT>")) << shell.dump();
    const auto [messageRow, messageColumn] = shell.find("Type EXIT to return to Xotarium Editor.");
    const auto [promptRow, promptColumn] = shell.find("PROMPT>");
    EXPECT_GE(messageRow, 0) << shell.dump();
    EXPECT_EQ(promptRow, messageRow + 1) << shell.dump();
    EXPECT_EQ(promptColumn, 0) << shell.dump();
    EXPECT_FALSE(shell.alternateScreen());
    EXPECT_FALSE(shell.mouseTracking());
    std::string difference;
    EXPECT_TRUE(shell.termiosRestored(&difference)) << difference;
    shell.send("\r");
    EXPECT_TRUE(startedUp(shell)) << shell.dump();
    EXPECT_TRUE(shell.waitForText("text of a")) << shell.dump();
    EXPECT_FALSE(shell.screenContains("PROMPT>")) << shell.dump();
    EXPECT_TRUE(shell.alternateScreen());
  }
}

TEST(Shell, AMissingCommandProcessorIsReported) {
  Options o = quietStart();
  o.env = {{"COMSPEC", "no-such-shell"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(menuPick(t, "Alt-F", "DOS Shell", "d")) << t.dump();
  ASSERT_TRUE(t.waitForText("Cannot start the command")) << t.dump();
  EXPECT_TRUE(t.screenContains("no-such-shell")) << t.dump();
  // The screen was never given away for it.
  EXPECT_EQ(t.received().find("\x1b[?1049l"), std::string::npos);
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Cannot start") && menuBarShown(s) && fullStatusLine(s);
  })) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
