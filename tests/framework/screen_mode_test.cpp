// Switching between 25 and 50 lines: the program follows the size the terminal takes, keeps
// the input that arrives meanwhile, gives up after half a second of silence, and sets the
// shadow width by the screen height.

#include <gtest/gtest.h>

#include <chrono>

#include "framework/core/desktop.h"
#include "framework/core/program.h"
#include "system/headless_backend.h"
#include "system/keys.h"

namespace xot {
namespace {

// A terminal that takes the request and then does nothing, or resizes only after some
// input has arrived.
class SlowTerminal : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool requestRows(int rows) override {
    ++requests;
    wanted = rows;
    return true;
  }
  bool waitInput(int timeoutMs, std::vector<InputEvent>& out) override {
    ++waits;
    if (answerAfterKey && wanted != 0 && waits == 2) {
      pushKey(kKeyF5);  // something the user typed meanwhile
    } else if (answerAfterKey && wanted != 0 && waits == 3) {
      resize(width(), wanted);
    }
    return HeadlessBackend::waitInput(timeoutMs, out);
  }
  int requests = 0;
  int wanted = 0;
  int waits = 0;
  bool answerAfterKey = false;
};

TEST(ScreenMode, NoAnswerWithinHalfASecondChangesNothing) {
  SlowTerminal terminal(80, 25);
  Program app(terminal);
  app.initViews();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(app.setScreenMode(kSmFont8x8));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(terminal.requests, 1);
  EXPECT_EQ(app.size.y, 25);
  EXPECT_EQ(Program::screenMode & kSmFont8x8, 0);
  EXPECT_EQ(View::shadowSize, (Point{2, 1}));
}

TEST(ScreenMode, TheResizeIsFollowedAndInputMeanwhileIsKept) {
  SlowTerminal terminal(80, 25);
  terminal.answerAfterKey = true;
  Program app(terminal);
  app.initViews();
  EXPECT_TRUE(app.setScreenMode(kSmFont8x8));
  EXPECT_EQ(app.size.y, 50);
  EXPECT_EQ(Program::desktop->size.y, 48);
  EXPECT_NE(Program::screenMode & kSmFont8x8, 0);
  EXPECT_EQ(View::shadowSize, (Point{1, 1}));
  Event e;
  app.getEvent(e);
  EXPECT_EQ(e.what, kEvKeyDown);
  EXPECT_EQ(e.keyDown.keyCode, kKeyF5) << "the key typed while waiting is not lost";
}

}  // namespace
}  // namespace xot
