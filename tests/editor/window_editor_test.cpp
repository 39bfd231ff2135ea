// The editor window: its parts in the frame, its title, closing and its size limits.

#include <gtest/gtest.h>

#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "editor/position_indicator.h"
#include "file_fixture.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/desktop.h"
#include "framework/test_screen.h"

namespace xot {
namespace {

using test::Asked;

using test::ScriptedDialogs;

// The desktop spans screen rows 1 to 23 of the 80x25 root, so a window opened at desktop row 0 has
// its top frame on screen row 1. The TempDir holds the files that the tests read and write.
struct EditorWindowTest : ::testing::Test {
  test::TestRoot root{80, 25};
  Desktop* desktop = root.insert(std::make_unique<Desktop>(Rect(0, 1, 80, 24)));
  test::TempDir dir;
  test::GlobalsGuard globals;

  // Inserts an EditorWindow into the desktop and returns the pointer the desktop hands back. An
  // empty name gives the untitled window that the Title test checks. By default the window covers
  // the left 40x12 of the desktop, and it becomes the active window, which the visibility checks
  // depend on.
  EditorWindow* open(std::string_view name, Rect r = Rect(0, 0, 40, 12)) {
    return desktop->insert(std::make_unique<EditorWindow>(r, name, 1));
  }
  // Tells whether w is still one of the desktop's children. After close(), this separates a window
  // that was removed from one that was only hidden or kept.
  bool onDesktop(View* w) const {
    return desktop->firstThat([w](View* v) { return v == w; }) != nullptr;
  }
};

// The 40x12 window minus a one-cell frame gives the editor's Rect(1, 1, 39, 11). The horizontal
// bar runs along the bottom frame row from column 18 to 37, the vertical bar fills the right frame
// column from row 1 to 10, and the indicator takes columns 2 to 15 of the bottom row. The window,
// not the editor, owns all three.
TEST_F(EditorWindowTest, BarsAndIndicatorSitInTheFrameAndShowWhileActive) {
  EditorWindow* w = open("");
  FileTextEditor* ed = w->editorView;
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(w->options & kOfTileable);
  EXPECT_EQ(ed->getBounds(), Rect(1, 1, 39, 11));
  ASSERT_NE(ed->horizontalBar, nullptr);
  ASSERT_NE(ed->verticalBar, nullptr);
  ASSERT_NE(ed->indicatorView, nullptr);
  EXPECT_EQ(ed->horizontalBar->getBounds(), Rect(18, 11, 38, 12));
  EXPECT_EQ(ed->verticalBar->getBounds(), Rect(39, 1, 40, 11));
  EXPECT_EQ(ed->indicatorView->getBounds(), Rect(2, 11, 16, 12));
  View* parts[] = {ed->horizontalBar, ed->verticalBar, ed->indicatorView};
  for (View* v : parts) {
    EXPECT_TRUE(v->getState(kSfVisible));  // the window is active
    EXPECT_EQ(v->owner(), w);
  }
  // The new window sits on the right half and takes the focus, so the first window's bars and
  // indicator must be hidden.
  open("", Rect(40, 0, 80, 12));  // another window takes the focus
  for (View* v : parts) {
    EXPECT_FALSE(v->getState(kSfVisible));
  }
}

TEST_F(EditorWindowTest, IndicatorShowsPositionAndModifiedMarkInTheFrame) {
  EditorWindow* w = open("");
  root.redraw();
  // Desktop row 0 is screen row 1: the bottom frame row is screen row 12.
  EXPECT_EQ(root.text(12, 2, 14), "═════ 1:1 ════");
  w->editorView->insertText("ab\rc", false);
  EXPECT_EQ(root.text(12, 2, 14), "☼════ 2:2 ════");
}

// getTitle is given a width of 80, which is enough for the whole path. When clipboardEditor points
// at the window's editor, its title becomes "Clipboard" instead of the file name.
TEST_F(EditorWindowTest, Title) {
  test::writeBytes(dir / "a.txt", "x");
  EditorWindow* untitled = open("");
  EditorWindow* named = open(dir / "a.txt");
  EXPECT_EQ(untitled->getTitle(80), "Untitled");
  EXPECT_EQ(named->getTitle(80), dir / "a.txt");
  clipboardEditor = named->editorView;
  EXPECT_EQ(named->getTitle(80), "Clipboard");
}

TEST_F(EditorWindowTest, SaveAsRetitlesTheFrame) {
  EditorWindow* w = open("");
  w->editorView->insertText("x", false);
  root.redraw();
  EXPECT_NE(root.text(1, 0, 40).find("Untitled"), std::string::npos);
  // The script answers the Save As file dialog with kCmFileOpen, and saveAsName supplies the path
  // it chooses. The command is consumed, the frame is redrawn with the new name, and the text is
  // written to that file.
  ScriptedDialogs dialogs({kCmFileOpen});
  dialogs.saveAsName = dir / "t.txt";
  Event e;
  e.what = kEvCommand;
  e.message.command = kCmSaveAs;
  w->handleEvent(e);
  EXPECT_EQ(e.what, kEvNothing);
  // A long path keeps its end, the file's name, when it does not fit.
  EXPECT_NE(root.row(1).find("t.txt "), std::string::npos) << root.row(1);
  EXPECT_EQ(test::readBytes(dir / "t.txt"), "x");
}

TEST_F(EditorWindowTest, RetitleBroadcastIsConsumed) {
  EditorWindow* w = open("");
  Event e;
  e.what = kEvBroadcast;
  e.message.command = retitleWindow;
  w->handleEvent(e);
  EXPECT_EQ(e.what, kEvNothing);
}

// Closing the clipboard's window keeps it on the desktop, only hidden, and its text stays.
TEST_F(EditorWindowTest, ClipboardWindowOnlyHides) {
  EditorWindow* w = open("");
  clipboardEditor = w->editorView;
  w->editorView->insertText("kept", false);
  w->close();
  ASSERT_TRUE(onDesktop(w));
  EXPECT_FALSE(w->getState(kSfVisible));
  EXPECT_EQ(w->editorView->text(), "kept");
}

// A modified untitled editor asks saveUntitled exactly once. Cancel keeps the window, and No
// closes it without saving.
TEST_F(EditorWindowTest, CloseAsksAModifiedEditor) {
  struct Case {
    uint16_t answer;
    bool closes;
  };
  for (Case c : {Case{kCmCancel, false}, Case{kCmNo, true}}) {
    SCOPED_TRACE(c.answer);
    EditorWindow* w = open("");
    w->editorView->insertText("x", false);
    ScriptedDialogs dialogs({c.answer});
    w->close();
    EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::saveUntitled});
    EXPECT_EQ(onDesktop(w), !c.closes);
  }
}

// The wheel over the text is the window's: its vertical bar (the horizontal one with
// Shift) moves three steps, the text follows and the cursor stays where it was.
TEST_F(EditorWindowTest, TheWheelOverTheTextScrollsItAndLeavesTheCursor) {
  EditorWindow* w = open("");
  FileTextEditor* ed = w->editorView;
  std::string text;
  // Builds 40 lines of 66 or 67 characters each. That is taller and wider than the 38x10 text
  // area, so both directions can scroll.
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + std::string(60, '.') + "\r";
  ed->insertText(text, false);
  ed->moveCursor(0, 0);  // the top
  ed->scrollView(0, 0);
  const uint16_t cursor = ed->cursorOffset;
  struct Case {
    uint8_t flags;
    uint8_t shift;
    int column, line;
  };
  const Case steps[] = {
      {kMeWheelDown, 0, 0, 3},        {kMeWheelDown, 0, 0, 6},
      {kMeWheelUp, 0, 0, 3},          {kMeWheelDown, kShiftLeft, 3, 3},
      {kMeWheelUp, kShiftLeft, 0, 3}, {kMeWheelUp, 0, 0, 0},
      {kMeWheelUp, 0, 0, 0},  // no further than the top
      {kMeWheelDown, 0, 0, 3},
  };
  for (const Case& c : steps) {
    // Screen cell (10, 5) lies inside the editor's text area, because the window's top frame is
    // screen row 1.
    Event wheel = test::mouseEvent(kEvMouseWheel, 10, 5, 0, c.flags);
    wheel.mouse.shiftState = c.shift;
    root.handleEvent(wheel);
    EXPECT_EQ(wheel.what, kEvNothing);
    EXPECT_EQ(ed->scrollColumn, c.column);
    EXPECT_EQ(ed->scrollLine, c.line);
    EXPECT_EQ(ed->cursorOffset, cursor);
  }
  root.redraw();
  EXPECT_EQ(root.text(2, 1, 7), "line 3.");
}

TEST_F(EditorWindowTest, NoNarrowerThan23Columns) {
  EditorWindow* w = open("");
  Point min, max;
  // The minimum width comes from sizeLimits. Locating the window at width 10 is then raised to
  // that minimum of 23.
  w->sizeLimits(min, max);
  EXPECT_EQ(min.x, kMinEditorWindowWidth);
  w->locate(Rect(0, 0, 10, 12));
  EXPECT_EQ(w->size.x, 23);
}

}  // namespace
}  // namespace xot
