// The frame as drawn: the lines around framed subviews joined to the border, and window
// titles placed between the icons, cut only when they do not fit, keeping their end.

#include "framework/core/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/window.h"
#include "framework/test_screen.h"

namespace xot {
namespace {

using test::TestRoot;

// A window like the ASCII chart's: a framed view of 8 rows over a framed line.
Window* chartLike(TestRoot& root) {
  auto w = std::make_unique<Window>(Rect(0, 0, 34, 12), "Chart", kWnNoNumber);
  auto lower = std::make_unique<View>(Rect(1, 10, 33, 11));
  lower->options |= kOfFramed;
  w->insert(std::move(lower));
  auto upper = std::make_unique<View>(Rect(1, 1, 33, 9));
  upper->options |= kOfFramed | kOfSelectable;
  w->insert(std::move(upper));
  return root.insert(std::move(w));
}

TEST(FrameTest, ALineJoinedToTheBorderRunsBetweenFramedSubviews) {
  TestRoot root(40, 14);
  Window* w = chartLike(root);
  root.redraw();
  const std::string between = "\xC7" + std::string(32, '\xC4') + "\xB6";  // double border
  EXPECT_EQ(root.row(9).substr(0, 34), between);
  // The rows beside the views keep the plain border.
  EXPECT_EQ(root.row(5)[0], '\xBA');
  EXPECT_EQ(root.row(10)[0], '\xBA');
  // The top and bottom borders are not crossed by the views' lines.
  EXPECT_EQ(root.row(0).find('\xD1'), std::string::npos);
  EXPECT_EQ(root.row(11).find('\xCF'), std::string::npos);

  // A passive frame joins its single border.
  w->setState(kSfActive, false);
  root.redraw();
  EXPECT_EQ(root.row(9).substr(0, 34), "\xC3" + std::string(32, '\xC4') + "\xB4");
}

TEST(FrameTest, AViewInTheMiddleIsBoxedAndItsLinesMeetTheBorder) {
  TestRoot root(40, 12);
  auto w = std::make_unique<Window>(Rect(0, 0, 20, 10), "", kWnNoNumber);
  auto v = std::make_unique<View>(Rect(5, 3, 10, 6));  // the box runs from (4, 2) to (10, 6)
  v->options |= kOfFramed;
  w->insert(std::move(v));
  auto right = std::make_unique<View>(Rect(11, 1, 19, 9));  // its left line is column 10, shared
  right->options |= kOfFramed;
  w->insert(std::move(right));
  root.insert(std::move(w));
  root.redraw();
  EXPECT_EQ(root.row(2).substr(4, 7), "\xDA\xC4\xC4\xC4\xC4\xC4\xB4");
  EXPECT_EQ(root.row(0)[10], '\xD1') << "a line meeting the top border joins it";
  EXPECT_EQ(root.row(9)[10], '\xCF') << "and the bottom one";
  EXPECT_EQ(root.row(6).substr(4, 7), "\xC0\xC4\xC4\xC4\xC4\xC4\xB4");
}

TEST(FrameTest, TitlesFitBetweenTheIconsAndKeepTheirEndWhenCut) {
  struct Case {
    const char* name;
    int width;
    uint8_t flags;
    int16_t number;
    std::string title;
    std::string shown;  // between the blanks around the title
  } cases[] = {
      {"calendar", 22, kWfMove | kWfClose, 0, "Calendar", " Calendar "},
      {"calculator", 24, kWfMove | kWfClose, 0, "Calculator", " Calculator "},
      {"fits exactly", 20, kWfClose, 0, "abcdefghijkl", " abcdefghijkl "},
      {"one too long", 20, kWfClose, 0, "abcdefghijklm", " ...efghijklm "},
      {"a path keeps its file name", 40, kWfClose | kWfZoom, 3,
       "/home/someone/projects/long/directory/notes.txt", " ...ong/directory/notes.txt "},
  };
  for (const Case& c : cases) {
    TestRoot root(80, 10);
    auto w = std::make_unique<Window>(Rect(0, 0, c.width, 6), c.title, c.number);
    w->flags = c.flags;
    root.insert(std::move(w));
    root.redraw();
    const std::string top = root.row(0).substr(0, static_cast<size_t>(c.width));
    const size_t at = top.find(c.shown);
    ASSERT_NE(at, std::string::npos) << c.name << ": " << top;
    EXPECT_GE(at, 5u) << c.name << ": clear of the close icon";
    const size_t end = at + c.shown.size();
    const size_t limit =
        (c.flags & kWfZoom) ? c.width - 7 - std::to_string(c.number).size() + 1 : c.width - 1;
    EXPECT_LE(end, limit) << c.name << ": clear of the number and the zoom icon";
  }
}

}  // namespace
}  // namespace xot
