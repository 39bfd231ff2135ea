// TERM as the user sets it: terminals that cannot show the editor are refused with a
// message, and the Linux console gets nothing it would print as text.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

TEST(Term, DumbOrMissingTerminalsAreRefused) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(std::string("TERM=") + term);
    Options o = quietStart();
    o.env = {{"TERM", term}};
    Terminal t(o);
    EXPECT_TRUE(t.waitForText("xterm-compatible terminal")) << t.dump();
    const ExitStatus s = t.waitExit();
    EXPECT_TRUE(s.exited);
    EXPECT_EQ(s.code, 1);
    EXPECT_FALSE(t.alternateScreen());
  }
}

TEST(Term, TheLinuxConsoleGetsOnlyWhatItKnows) {
  Options o = quietStart();
  o.env = {{"TERM", "linux"}};
  Terminal t(o);
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.rowText(0).find("File  Edit  Search") != std::string::npos &&
           s.screenContains("F10 Menu");
  })) << t.dump();
  t.key("Alt-X");
  const ExitStatus s = t.waitExit();
  EXPECT_TRUE(s.exited && s.code == 0) << t.dump();
  const std::string& sent = t.received();
  for (const char* unknown : {"\x1b[?1006h", "\x1b[?2004h", "\x1b[?1049h", "\x1b[?1036", "\x1b[1 q",
                              "\x1b[3 q", "\x1b[0 q", "\x1b]52;"}) {
    EXPECT_EQ(sent.find(unknown), std::string::npos) << testing::PrintToString(unknown);
  }
  // Single frame lines in place of double ones.
  EXPECT_EQ(sent.find("\u2550"), std::string::npos);
  EXPECT_NE(sent.find("\u2500"), std::string::npos);
}

}  // namespace
}  // namespace xot::e2e
