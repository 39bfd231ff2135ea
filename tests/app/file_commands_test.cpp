// The file commands on a headless application: window numbers, files created (or not) on
// opening, the list file, Close All, the clipboard window, Zoom All and Maximize All.

#include "app/file_commands.h"

#include <algorithm>
#include <fstream>

#include "app/commands.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_fixture.h"
#include "editor/file_text_editor.h"
#include "editor/text_model.h"
#include "file_commands_fixture.h"

namespace xot {
namespace {

// Each test starts from a scratch directory made by AppFixture, and these two helpers are shared
// by the tests below.
class FileCommandsTest : public AppFixture {
 protected:
  // Starts with an empty desktop: the untitled window of the start-up is closed again.
  void startEmpty() {
    start();
    // The untitled window is unchanged, so it closes without any question. The ASSERT inside this
    // void helper only returns from the helper itself, so a calling test carries on even if a
    // window is left.
    closeAllWindows();
    ASSERT_TRUE(editors().empty());
  }
  // With windows 1, 2 and 3 opened in that order, editors() lists them as 3, 2, 1, because each
  // new window ends up in front. They come back from here as {1, 2, 3}.
  std::vector<int> numbers() const {
    std::vector<int> out;
    for (EditorWindow* w : editors()) out.push_back(w->number);
    std::reverse(out.begin(), out.end());  // in the order they were opened
    return out;
  }
};

TEST_F(FileCommandsTest, StartUpOpensTheStartFileOrAnUntitledWindow) {
  // The temporary ofstream is flushed and closed at the end of the statement, so the file is
  // complete on disk before start() reads it.
  std::ofstream("start.txt") << "hello";
  start("start.txt");
  ASSERT_EQ(editors().size(), 1u);
  EXPECT_EQ(editors()[0]->number, 1);
  EXPECT_EQ(editors()[0]->editorView->text(), "hello");
  EXPECT_TRUE(View::commandEnabled(cmdCloseAll));
}

TEST_F(FileCommandsTest, XotEolLfMakesNewFilesLfFilesButNotTheClipboard) {
  // Both passes run in one test. app.reset() at the end of each pass makes the next start() build
  // a new application, which reads the environment again.
  for (const bool lf : {true, false}) {
    SCOPED_TRACE(lf ? "XOT_EOL=lf" : "no XOT_EOL");
    if (lf) {
      ::setenv("XOT_EOL", "lf", 1);
    } else {
      ::unsetenv("XOT_EOL");
    }
    // Three line ends in one file (a bare LF, a bare CR and a CRLF), each of which must survive as
    // written.
    std::ofstream("mixed.txt") << "a\nb\rc\r\n";
    start();
    const LineEnd wanted = lf ? LineEnd::lf : LineEnd::crlf;
    ASSERT_EQ(editors().size(), 1u);
    EXPECT_EQ(editors()[0]->editorView->lineEnd, wanted);  // the untitled window
    EditorWindow* fresh = openEditor("fresh.txt", true, false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->editorView->lineEnd, wanted);
    ASSERT_NE(clipboardEditor, nullptr);
    EXPECT_EQ(clipboardEditor->lineEnd, LineEnd::crlf);
    // A mixed file's text goes through the clipboard and comes back byte for byte.
    EditorWindow* mixed = openEditor("mixed.txt", true, false);
    ASSERT_NE(mixed, nullptr);
    FileTextEditor& ed = *mixed->editorView;
    // The whole text is selected. The first paste replaces the selection with the same text, and
    // the second inserts at the caret after it. The text is doubled, not tripled.
    ed.setSelection(0, ed.textLength, false);
    ASSERT_TRUE(ed.copyToClipboard());
    ed.pasteFromClipboard();
    ed.pasteFromClipboard();
    EXPECT_EQ(ed.text(), "a\nb\rc\r\na\nb\rc\r\n");
    app.reset();
  }
  ::unsetenv("XOT_EOL");
}

TEST_F(FileCommandsTest, XotCodepage437KeepsNewFilesInCodePage437ButNotTheClipboard) {
  for (const bool cp437 : {true, false}) {
    SCOPED_TRACE(cp437 ? "XOT_CODEPAGE=437" : "no XOT_CODEPAGE");
    if (cp437) {
      ::setenv("XOT_CODEPAGE", "437", 1);
    } else {
      ::unsetenv("XOT_CODEPAGE");
    }
    // The string is written as raw bytes, and the file is opened later in each pass.
    std::ofstream("dos.txt") << "caf\x82\x01\x7f\xff";
    start();
    const Charset wanted = cp437 ? Charset::cp437 : Charset::utf8;
    EditorWindow* fresh = openEditor("fresh.txt", true, false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->editorView->charset, wanted);
    ASSERT_NE(clipboardEditor, nullptr);
    EXPECT_EQ(clipboardEditor->charset, Charset::utf8);
    // A code page 437 file's text goes through the clipboard and comes back byte for byte.
    EditorWindow* dos = openEditor("dos.txt", true, false);
    ASSERT_NE(dos, nullptr);
    FileTextEditor& ed = *dos->editorView;
    // This file is taken as code page 437 in both passes, so its detection does not depend on
    // XOT_CODEPAGE.
    ASSERT_EQ(ed.charset, Charset::cp437);
    ed.setSelection(0, ed.textLength, false);
    ASSERT_TRUE(ed.copyToClipboard());
    // The clipboard holds the copied text converted to UTF-8, its own charset. Pasting converts it
    // back, so the file's bytes return unchanged.
    EXPECT_EQ(clipboardEditor->text(), "caf\xc3\xa9\x01\x7f\xc2\xa0");
    ed.pasteFromClipboard();
    ed.pasteFromClipboard();
    EXPECT_EQ(ed.text(),
              "caf\x82\x01\x7f\xff"
              "caf\x82\x01\x7f\xff");
    app.reset();
  }
  ::unsetenv("XOT_CODEPAGE");
}

TEST_F(FileCommandsTest, NumbersOneToNineThenNoneGivenBackAndReused) {
  startEmpty();
  // Of 11 windows, the first nine take 1 to 9 and the last two take 0. The pool is then empty.
  for (int i = 0; i < 11; ++i) ASSERT_NE(openEditor("f" + std::to_string(i), true, false), nullptr);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0}));
  EXPECT_EQ(windowNumberPool->size(), 0u);

  // Closing window 4 frees 4 (and only 4); the next window takes it.
  EditorWindow* four = editors()[7];
  ASSERT_EQ(four->number, 4);
  View::message(four, kEvCommand, kCmClose, nullptr);
  EXPECT_EQ(editors().size(), 10u);
  EXPECT_EQ(windowNumberPool->items(), std::vector<std::string>{"4"});
  // The pool held only "4", so the new window takes it and the pool is empty again.
  EXPECT_EQ(openEditor("again", true, false)->number, 4);

  // A number-less window gives nothing back.
  View::message(editors().back(), kEvCommand, kCmClose, nullptr);  // window 1
  // "again" (number 4) is now at index 0. Index 1 is f10, one of the two windows numbered 0.
  View::message(editors()[1], kEvCommand, kCmClose, nullptr);      // one without number
  // Closing the window numbered 0 added nothing, so only the "1" is in the pool.
  EXPECT_EQ(windowNumberPool->items(), std::vector<std::string>{"1"});

  closeAllWindows();
  EXPECT_TRUE(editors().empty());
  // Close All gives back every one of the nine numbers.
  EXPECT_EQ(windowNumberPool->size(), 9u);
}

TEST_F(FileCommandsTest, ClosingTheLastWindowDisablesTheEditingCommands) {
  const uint16_t editing[] = {kCmSave, kCmSaveAs, kCmFind, kCmReplace, kCmSearchAgain};
  startEmpty();
  openEditor("a", true, false);
  openEditor("b", true, false);
  for (uint16_t c : editing) EXPECT_TRUE(View::commandEnabled(c)) << c;
  // Closing one of two leaves the other editor's commands on; closing the last turns them off.
  View::message(editors()[0], kEvCommand, kCmClose, nullptr);
  for (uint16_t c : editing) EXPECT_TRUE(View::commandEnabled(c)) << c;
  View::message(editors()[0], kEvCommand, kCmClose, nullptr);
  ASSERT_TRUE(editors().empty());
  for (uint16_t c : editing) EXPECT_FALSE(View::commandEnabled(c)) << c;
}

TEST_F(FileCommandsTest, OpeningAMissingNameCreatesAnEmptyFileNewCreatesNone) {
  startEmpty();
  std::ofstream("kept.txt") << "old text";
  // A directory also appears in filesOnDisk(), so the before/after comparison would also catch a
  // directory being made.
  std::filesystem::create_directory("sub");
  const std::vector<std::string> before = filesOnDisk();

  newEditor();
  ASSERT_EQ(editors().size(), 1u);
  EXPECT_EQ(editors()[0]->getTitle(80), "Untitled");
  EXPECT_EQ(filesOnDisk(), before);

  // With a name that does not exist, opening creates a zero-length regular file and makes the new
  // window current.
  EditorWindow* w = openEditor("new.txt", true, false);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file("new.txt"));
  EXPECT_EQ(std::filesystem::file_size("new.txt"), 0u);
  EXPECT_EQ(w->editorView->text(), "");
  EXPECT_EQ(Program::desktop->current(), w);

  // An existing file is loaded, not emptied.
  w = openEditor("kept.txt", false, false);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->state & kSfVisible);
  EXPECT_EQ(w->editorView->text(), "old text");
}

TEST_F(FileCommandsTest, AWindowWhoseFileCannotBeReadIsDroppedAndItsNumberReturned) {
  startEmpty();
  std::filesystem::create_directory("adir");
  test::ScriptedDialogs dialogs;
  // A directory cannot be loaded as text. The read error is asked once, no window remains, and the
  // pool is back to nine numbers.
  EXPECT_EQ(openEditor("adir", true, false), nullptr);
  EXPECT_EQ(dialogs.count(test::Asked::readError), 1);
  EXPECT_TRUE(editors().empty());
  EXPECT_EQ(windowNumberPool->size(), 9u);
  EXPECT_TRUE(std::filesystem::is_directory("adir"));
}

TEST_F(FileCommandsTest, ListFileSkipsEmptyLinesAndRefusesNamesTooLongWithAMessage) {
  // A name whose full path is past the limit, in a directory where any cut of it could be
  // created: refused whole, nothing made.
  const std::string sub(100, 's');
  std::filesystem::create_directories(sub);
  const std::string longName = sub + "/" + std::string(200, 'b');
  // The relative path alone is 301 bytes. With the scratch directory in front, it is past
  // kMaxPathLength.
  ASSERT_GT((dir / longName).string().size(), static_cast<size_t>(kMaxPathLength));
  // The list mixes an LF, an empty line, a CRLF after the long name and no final line end. Only
  // one.txt and two.txt are opened.
  std::ofstream("list.txt") << "one.txt\n\n" << longName << "\r\ntwo.txt";
  start("NUL", "list.txt");
  std::vector<EditorWindow*> ws = editors();
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2}));
  for (const char* name : {"one.txt", "two.txt"})
    EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
  // The subdirectory stays empty, so no shortened form of the long name was created.
  EXPECT_TRUE(std::filesystem::is_empty(sub));
  // Exactly one modal wait happened: the message box about the long name, which the fixture
  // answers with Esc.
  ASSERT_EQ(backend.screens.size(), 1u);
  EXPECT_NE(backend.screens[0].find("long: the limit is 255 bytes."), std::string::npos)
      << backend.screens[0];
  // Cascaded at the end: the front window is moved in by one.
  EXPECT_EQ(ws[0]->origin, (Point{1, 1}));
  EXPECT_EQ(ws[1]->origin, (Point{0, 0}));
  // After the list is loaded, the desktop is left unlocked.
  EXPECT_FALSE(Program::desktop->locked());
}

TEST_F(FileCommandsTest, CloseAllRefusedByACancelClosesNothing) {
  // Cancel keeps all three windows. No closes all three and drops b's change. Only b is changed,
  // so exactly one saveChanges question is asked in each case.
  struct Case {
    uint16_t answer;
    size_t left;
  } cases[] = {{kCmCancel, 3}, {kCmNo, 0}};
  for (const Case& c : cases) {
    start();
    closeAllWindows();
    for (const char* name : {"a", "b", "c"}) openEditor(name, true, false);
    // editors()[1] is the middle window, "b".
    editors()[1]->editorView->insertText("changed", false);
    test::ScriptedDialogs dialogs({c.answer});
    closeAllWindows();
    EXPECT_EQ(dialogs.asked(), std::vector<test::Asked>{test::Asked::saveChanges}) << c.answer;
    EXPECT_EQ(editors().size(), c.left) << c.answer;
    ASSERT_NE(clipboardWindow, nullptr);
    // Close All leaves the clipboard window in the desktop in both cases.
    EXPECT_NE(Program::desktop->indexOf(clipboardWindow), 0);
    app.reset();
  }
}

TEST_F(FileCommandsTest, NewWindowsAndTheClipboardTakeTheDesktopsRealSize) {
  struct Case {
    int cols, rows;
    Rect editor, clipboard;
  };
  // The editor fills the desktop, which is the screen's rows less two (25 gives 23, 12 gives 10).
  // The clipboard shares its bottom edge, with its top at rows 13, 21, 10 and 4.
  const Case cases[] = {
      {80, 25, Rect(0, 0, 80, 23), Rect(0, 13, 80, 23)},
      {120, 40, Rect(0, 0, 120, 38), Rect(0, 21, 120, 38)},
      {60, 20, Rect(0, 0, 60, 18), Rect(0, 10, 60, 18)},
      {40, 12, Rect(0, 0, 40, 10), Rect(0, 4, 40, 10)},
  };
  for (const Case& c : cases) {
    // The resize comes before start(), so the application is built at the new size.
    backend.resize(c.cols, c.rows);
    start();
    ASSERT_EQ(editors().size(), 1u);
    EXPECT_EQ(editors()[0]->getBounds(), c.editor) << c.cols << "x" << c.rows;
    // An empty name gives a new window with the same bounds as the start-up one.
    EXPECT_EQ(openEditor("", true, false)->getBounds(), c.editor) << c.cols << "x" << c.rows;
    EXPECT_EQ(clipboardWindow->getBounds(), c.clipboard) << c.cols << "x" << c.rows;
    closeAllWindows();
    app.reset();
  }
}

TEST_F(FileCommandsTest, ClipboardWindowIsHiddenShownAndOnlyHiddenByClose) {
  startEmpty();
  // The clipboard window exists with no editor open. It is hidden, has undo off and takes number
  // 0, so it uses none of the pool.
  ASSERT_NE(clipboardWindow, nullptr);
  EXPECT_EQ(clipboardEditor, clipboardWindow->editorView);
  EXPECT_FALSE(clipboardWindow->editorView->undoEnabled);
  EXPECT_FALSE(clipboardWindow->state & kSfVisible);
  EXPECT_EQ(clipboardWindow->getBounds(), Rect(0, 13, 80, 23));
  EXPECT_EQ(clipboardWindow->number, 0);

  openEditor("a", true, false);
  clipboardWindow->editorView->insertText("kept", false);
  // The text inserted while the window was hidden is what must still be there after Close.
  showClipboardWindow();
  EXPECT_TRUE(clipboardWindow->state & kSfVisible);
  EXPECT_EQ(Program::desktop->current(), clipboardWindow);
  EXPECT_EQ(clipboardWindow->getTitle(80), "Clipboard");

  // Close only hides the clipboard window. It stays in the desktop and keeps its text, and it can
  // be shown again.
  View::message(clipboardWindow, kEvCommand, kCmClose, nullptr);
  ASSERT_NE(Program::desktop->indexOf(clipboardWindow), 0);
  EXPECT_FALSE(clipboardWindow->state & kSfVisible);
  EXPECT_EQ(clipboardWindow->editorView->text(), "kept");
  showClipboardWindow();
  EXPECT_TRUE(clipboardWindow->state & kSfVisible);
}

TEST_F(FileCommandsTest, ZoomAllAndMaximizeAllOnThreeWindows) {
  startEmpty();
  for (const char* name : {"a", "b", "c"}) openEditor(name, true, false);
  std::vector<EditorWindow*> ws = editors();  // front to back
  const Rect full(0, 0, 80, 23);

  // Tiling gives each window its own part of the desktop. These bounds are what the second Zoom
  // All must restore.
  Program::desktop->tile(Program::desktop->getExtent());
  std::vector<Rect> tiled;
  for (EditorWindow* w : ws) tiled.push_back(w->getBounds());
  ASSERT_NE(tiled[0], full);
  zoomAllWindows();
  for (EditorWindow* w : ws) EXPECT_EQ(w->getBounds(), full);
  // The clipboard window is hidden here, yet it is enlarged and restored along with the rest.
  EXPECT_EQ(clipboardWindow->getBounds(), full);  // hidden windows toggle too
  zoomAllWindows();
  for (size_t i = 0; i < ws.size(); ++i) EXPECT_EQ(ws[i]->getBounds(), tiled[i]) << i;
  EXPECT_EQ(clipboardWindow->getBounds(), Rect(0, 13, 80, 23));

  // Cascade first: the backmost window already fills the desktop and returns to where it
  // was before; the others are enlarged.
  maximizeAllWindows();
  EXPECT_EQ(ws[0]->getBounds(), full);
  EXPECT_EQ(ws[1]->getBounds(), full);
  EXPECT_EQ(ws[2]->getBounds(), tiled[2]);
  // Zooming restores the cascade. ws[1] is one step in at (1,1) and ws[0] two steps in at (2,2),
  // both reaching the desktop's far corner. ws[2] was restored to its tiled bounds and is now
  // zoomed back to full.
  zoomAllWindows();
  EXPECT_EQ(ws[0]->getBounds(), Rect(2, 2, 80, 23));
  EXPECT_EQ(ws[1]->getBounds(), Rect(1, 1, 80, 23));
  EXPECT_EQ(ws[2]->getBounds(), full);
}

TEST_F(FileCommandsTest, ChangeDirectoryDialogHasAHelpButtonAndCancelChangesNothing) {
  startEmpty();
  std::filesystem::create_directory("sub");
  const std::filesystem::path home = std::filesystem::current_path();
  // One Esc answers the dialog. The screen recorded while it waited is checked for the Help
  // button.
  backend.answers = {{kKeyEsc}};
  changeDirectory();
  ASSERT_FALSE(backend.screens.empty());
  EXPECT_NE(backend.screens.back().find("Help"), std::string::npos);
  // Cancel leaves the working directory as it was.
  EXPECT_EQ(std::filesystem::current_path(), home);
}

}  // namespace
}  // namespace xot
