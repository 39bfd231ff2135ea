/*
 * Tests message boxes on an 80x25 test root. Each test queues input events on the root and calls
 * messageBox, which runs modally on the host set in SetUp. Each test then checks the command
 * returned, or the screen snapshot that SnapshotRoot takes when the box first asks for input.
 * TearDown clears the host so no later test finds one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dialogs/message_box.h"
#include "framework/test_screen.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::commandEvent;
using test::keyEvent;
using test::mouseEvent;

// A root that keeps the screen as it stood when the first event was asked for.
class SnapshotRoot : public test::TestRoot {
 public:
  using TestRoot::TestRoot;
  void getEvent(Event& event) override {
    // The rows are copied only while the snapshot is empty, so it holds the drawn box before any
    // input is handled; tests clear it to take a new one.
    if (snapshot.empty())
      for (int y = 0; y < screen.height(); ++y) snapshot.push_back(row(y));
    TestRoot::getEvent(event);
  }
  std::vector<std::string> snapshot;
};

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The command set is static and shared by all views, so every test starts with all commands
    // enabled.
    CommandSet all;
    all.enableAll();
    View::setCommands(all);
    setMessageBoxHost(&root);
  }
  void TearDown() override { setMessageBoxHost(nullptr); }
  SnapshotRoot root{80, 25};
};

TEST_F(MessageBoxTest, CentredFortyByNineWithTitleTextAndButtons) {
  // Esc ends the modal box once the snapshot has been taken; without it the call would run out of
  // queued input.
  root.queue.push_back(keyEvent(kKeyEsc));
  messageBox("Save untitled file?", kMfInformation | kMfYesNoCancel);
  ASSERT_EQ(root.snapshot.size(), 25u);
  // The frame spans columns 20-59 and rows 8-16; the text is centred in columns 23-57.
  EXPECT_EQ(root.snapshot[8].substr(20, 40).find(" Information "), 13u);
  EXPECT_EQ(root.snapshot[10].substr(21, 38), "          Save untitled file?         ");
  std::string buttons = root.snapshot[14].substr(20, 40);
  EXPECT_NE(buttons.find("Yes"), std::string::npos);
  EXPECT_LT(buttons.find("Yes"), buttons.find("No"));
  EXPECT_LT(buttons.find("No"), buttons.find("Cancel"));
  // The row above the frame stays blank, which shows the box starts at row 8.
  EXPECT_EQ(root.snapshot[7].substr(20, 40), std::string(40, ' '));
}

TEST_F(MessageBoxTest, TitlesByKind) {
  const struct {
    uint16_t kind;
    const char* title;
  } cases[] = {{kMfError, " Error "},
               {kMfWarning, " Warning "},
               {kMfInformation, " Information "},
               {kMfConfirmation, " Confirm "}};
  for (const auto& c : cases) {
    // Clearing the snapshot makes each kind's box be captured afresh rather than keep the first
    // one.
    root.snapshot.clear();
    root.queue.push_back(keyEvent(kKeyEsc));
    messageBox("x", c.kind | kMfOKButton);
    EXPECT_NE(root.snapshot[8].find(c.title), std::string::npos) << c.title;
  }
}

TEST_F(MessageBoxTest, ReturnsTheCommandOfTheButtonPressed) {
  const struct {
    const char* name;
    uint16_t flags;
    std::vector<Event> events;
    uint16_t result;
  } cases[] = {
      {"enter presses the first (default)", kMfYesNoCancel, {keyEvent(kKeyEnter)}, kCmYes},
      {"enter on OK", kMfOKButton, {keyEvent(kKeyEnter)}, kCmOk},
      {"escape", kMfYesNoCancel, {keyEvent(kKeyEsc)}, kCmCancel},
      {"hot letter n", kMfYesNoCancel, {keyEvent('n')}, kCmNo},
      {"alt-y", kMfYesNoCancel, {keyEvent(altLetterCode('y'))}, kCmYes},
      {"tab then space", kMfYesNoCancel, {keyEvent(kKeyTab), keyEvent(' ')}, kCmNo},
      {"close box", kMfOKButton, {commandEvent(kCmClose)}, kCmCancel},
      {"click on Cancel",
       kMfOKCancel,
       {mouseEvent(kEvMouseDown, 41, 14), mouseEvent(kEvMouseUp, 41, 14)},
       kCmCancel},
      {"click on OK",
       kMfOKCancel,
       {mouseEvent(kEvMouseDown, 31, 14), mouseEvent(kEvMouseUp, 31, 14)},
       kCmOk},
  };
  for (const auto& c : cases) {
    // Resetting exhausted lets each case check that the box ended on its own queued events, not
    // because the queue ran dry.
    root.exhausted = false;
    root.queue.assign(c.events.begin(), c.events.end());
    EXPECT_EQ(messageBox("Question?", kMfInformation | c.flags), c.result) << c.name;
    EXPECT_FALSE(root.exhausted) << c.name;
    EXPECT_EQ(root.first(), nullptr) << c.name;  // removed again
  }
}

TEST_F(MessageBoxTest, NoHostShowsNothing) {
  setMessageBoxHost(nullptr);
  // With no host the call shows nothing and returns kCmCancel.
  EXPECT_EQ(messageBox("x", kMfOKButton), kCmCancel);
}

}  // namespace
}  // namespace xot
