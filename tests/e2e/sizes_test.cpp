// The editor in terminals of other sizes: new and opened windows take the desktop's size,
// and a menu, a dialog, the Open dialog and the About box can each be used, down to 40x12;
// a dialog that is open while the terminal shrinks stays usable.
#include <gtest/gtest.h>

#include <string>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

bool windowFillsDesktop(const Terminal& t) {
  const std::string bottomRight = t.cell(t.cols() - 1, t.rows() - 2).text;
  return cornerAt(t, 0, 1) && (bottomRight == "\u255d" || bottomRight == "\u2518");
}

bool statusKeysShown(const Terminal& t) {
  const std::string row = t.rowText(t.rows() - 1);
  return row.find("F1") != std::string::npos && row.find("F10") != std::string::npos;
}

struct Size {
  int cols, rows;
};

class Sizes : public ::testing::TestWithParam<Size> {};

TEST_P(Sizes, NewOpenADialogAMenuAndTheAboutBoxAreUsable) {
  Options o = startWithFile("hello.txt", "hello world\r\n");
  o.cols = GetParam().cols;
  o.rows = GetParam().rows;
  Terminal t(o);
  // The start file's window fills the desktop: its corners are on the screen.
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("hello world") && windowFillsDesktop(s) && statusKeysShown(s);
  })) << t.dump();

  // A menu taller than the screen: End reaches its last item.
  t.key("Alt-W");
  ASSERT_TRUE(t.waitForText("Tile All")) << t.dump();
  t.key("End");
  EXPECT_TRUE(t.waitForText("Toggle Video Mode")) << t.dump();
  t.key("Esc");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Toggle Video Mode");
  })) << t.dump();

  // A dialog: Find, typed into, accepted with Enter.
  t.key("Alt-S");
  ASSERT_TRUE(t.waitForText("Repeat Find/Search")) << t.dump();
  t.key("f");
  ASSERT_TRUE(t.waitForText("Text To Find")) << t.dump();
  EXPECT_TRUE(t.screenContains("OK")) << t.dump();
  t.send("zz");
  t.key("Enter");
  ASSERT_TRUE(t.waitForText("Search string not found")) << t.dump();
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Search string not found") && s.screenContains("hello world");
  })) << t.dump();

  // New: an empty window over the whole desktop.
  t.key("Alt-F");
  ASSERT_TRUE(t.waitForText("Change Directory")) << t.dump();
  t.key("n");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("hello world") && windowFillsDesktop(s);
  })) << t.dump();

  // Open: the name typed and Enter; the file's window fills the desktop.
  t.writeFile("other.txt", "other text\r\n");
  t.key("F3");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("other.txt") && s.screenContains("Open");
  })) << t.dump();
  t.send("other.txt");
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("other text") && windowFillsDesktop(s);
  })) << t.dump();

  // The About box: its text and its OK button show; Enter closes it.
  t.key("Alt-H");
  ASSERT_TRUE(t.waitForText("About")) << t.dump();
  t.key("Enter");
  ASSERT_TRUE(t.waitForText("Xotarium Software")) << t.dump();
  EXPECT_TRUE(t.screenContains("OK")) << t.dump();
  t.key("Enter");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    return !s.screenContains("Xotarium Software");
  })) << t.dump();

  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, Sizes,
                         ::testing::Values(Size{120, 40}, Size{80, 25}, Size{60, 20}, Size{40, 12}),
                         [](const auto& test) {
                           return std::to_string(test.param.cols) + "x" +
                                  std::to_string(test.param.rows);
                         });

TEST(Resize, ADialogOpenWhileTheTerminalShrinksStaysWhole) {
  Options o = startWithFile("hello.txt", "hello world\r\n");
  o.cols = 120;
  o.rows = 40;
  Terminal t(o);
  ASSERT_TRUE(t.waitForText("hello world")) << t.dump();
  t.key("Alt-S");
  ASSERT_TRUE(t.waitForText("Repeat Find/Search")) << t.dump();
  t.key("f");
  ASSERT_TRUE(t.waitForText("Text To Find")) << t.dump();
  t.resize(60, 15);
  // Title, name line, buttons and the window behind all on the smaller screen.
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) {
    return s.screenContains("Find Text") && s.screenContains("Text To Find") &&
           s.screenContains("OK") && s.screenContains("Cancel") && windowFillsDesktop(s);
  })) << t.dump();
  t.send("hello");
  t.key("Enter");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("Text To Find"); }))
      << t.dump();
  t.key("Alt-X");
  EXPECT_TRUE(t.waitExit().exited) << t.dump();
}

}  // namespace
}  // namespace xot::e2e
