// The editor view drawn off-screen and driven by keys, mouse, pastes and commands.

#include <gtest/gtest.h>

#include "editor/position_indicator.h"
#include "editor/text_editor.h"
#include "editor_fixture.h"
#include "framework/controls/scroll_bar.h"
#include "framework/test_screen.h"
#include "system/input.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::Asked;

// These are the attributes the editor draws normal and selected text in under EditorRoot's
// palette; colours() maps each cell back to them.
constexpr uint8_t kNormal = 0x1E;
constexpr uint8_t kSelected = 0x71;

// A root whose palette gives the editor's two colours distinct attributes.
class EditorRoot : public test::TestRoot {
 public:
  EditorRoot(int w, int h) : TestRoot(w, h) {}
  // The last two entries equal kNormal and kSelected, so the two kinds of cell come out different.
  Palette getPalette() const override { return "\x01\x02\x03\x04\x05\x1E\x71"; }
};

// Each test starts from a 20 by 5 root, and GlobalsGuard resets the engine's globals before and
// after it.
struct EditorView : ::testing::Test {
  EditorRoot root{20, 5};
  TextEditor* editor = nullptr;
  test::GlobalsGuard globals;

  // Builds a w by h editor with no scroll bars and no indicator. The text goes in through
  // insertText; afterwards the cursor is put back at 0 and the view at the top, so every test
  // starts at the text start however long the text is.
  void open(std::string_view text, int w = 20, int h = 5, uint16_t size = 4096) {
    root.screen.resize(w, h);
    root.changeBounds(Rect(0, 0, w, h));
    editor = root.insert(
        std::make_unique<TextEditor>(Rect(0, 0, w, h), nullptr, nullptr, nullptr, size));
    editor->select();
    editor->setState(kSfActive, true);  // as its window's activation would
    editor->insertText(text, false);
    editor->setSelection(0, 0, false);
    editor->scrollView(0, 0);
    root.redraw();
  }
  // Events go to the root rather than straight to the editor. keys sends each character's byte as
  // a key code with no shift.
  void send(Event e) { root.handleEvent(e); }
  void key(uint16_t code, uint8_t shift = 0) { send(test::keyEvent(code, shift)); }
  void keys(std::string_view s) {
    for (char c : s) key(static_cast<uint8_t>(c));
  }
  std::string row(int y) { return root.row(y); }
  // 'n' normal, 's' selected, one per cell.
  std::string colours(int y) {
    // Any attribute other than the two gives '?', so a wrong colour shows up in the compared
    // string.
    std::string s;
    for (int x = 0; x < root.screen.width(); ++x) {
      uint8_t a = root.attr(x, y);
      s += a == kNormal ? 'n' : a == kSelected ? 's' : '?';
    }
    return s;
  }
};

struct DrawCase {
  const char* name;
  const char* text;
  uint16_t selStart, selEnd;
  const char* row0;
  const char* colours0;
};

// Tabs stop at multiples of 8: after five letters a tab fills 3 cells, after eight it fills a full
// 8. A selection that takes a line break colours the rest of the row, one that stops before it
// does not, and a lone LF is drawn as its own byte.
TEST_F(EditorView, RowsShowTabsSelectionsAndLineBreaks) {
  const DrawCase cases[] = {
      {"tab at column 5", "abcde\tx", 0, 0, "abcde   x           ", "nnnnnnnnnnnnnnnnnnnn"},
      {"tab at column 8", "abcdefgh\tx", 0, 0, "abcdefgh        x   ", "nnnnnnnnnnnnnnnnnnnn"},
      {"selected break fills", "ab\r\ncd", 1, 4, "ab                  ", "nsssssssssssssssssss"},
      {"selection before the break", "ab\r\ncd", 1, 2, "ab                  ",
       "nsnnnnnnnnnnnnnnnnnn"},
      {"selection to the text end", "abc", 1, 3, "abc                 ", "nssnnnnnnnnnnnnnnnnn"},
      {"lone LF is a glyph", "a\nb", 0, 0, "a\nb                 ", "nnnnnnnnnnnnnnnnnnnn"},
      {"selected tab", "a\tb", 1, 2, "a       b           ", "nsssssssnnnnnnnnnnnn"},
  };
  for (const DrawCase& c : cases) {
    open(c.text);
    editor->setSelection(c.selStart, c.selEnd, false);
    root.redraw();
    EXPECT_EQ(row(0), c.row0) << c.name;
    EXPECT_EQ(colours(0), c.colours0) << c.name;
    // Each case destroys its editor, because the next open inserts a new one into the same root.
    View::destroy(editor);
  }
}

TEST_F(EditorView, LinesLongerThanTheColumnLimitShowOnlyTheirFirst256Columns) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('a' + i % 26);
  open(line + "\r\nz");
  editor->scrollView(1000, 0);
  root.redraw();
  // The 1000-column request stops at 256 - 20 = 236, so row 0 shows columns 236 to 255 and the
  // short z line shows nothing.
  EXPECT_EQ(editor->scrollColumn, 256 - 20);
  EXPECT_EQ(row(0), line.substr(236, 20));
  EXPECT_EQ(row(1), std::string(20, ' '));
}

// Past column 256 the view follows the cursor, so that what is typed there is seen.
TEST_F(EditorView, ACursorBeyondColumn256IsKeptInViewWithWhatIsTypedThere) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('a' + i % 26);
  // The test runs once with CR LF and once with LF line ends, each time with a fresh editor and a
  // horizontal bar beneath it.
  for (const LineEnd lineEnd : {LineEnd::crlf, LineEnd::lf}) {
    SCOPED_TRACE(lineEnd == LineEnd::lf ? "LF" : "CR LF");
    auto* hbar = root.insert(std::make_unique<ScrollBar>(Rect(0, 5, 20, 6)));
    open("");
    editor->horizontalBar = hbar;
    editor->lineEnd = lineEnd;
    editor->insertText(line + (lineEnd == LineEnd::lf ? "\nz" : "\r\nz"), false);
    editor->setSelection(0, 0, false);
    editor->scrollView(0, 0);

    // End puts the cursor in column 300, and the view scrolls to 300 - 20 + 1 = 281 so that the
    // cursor sits in the last cell. The bar's range and value follow. After XY the column is 302
    // and the view starts at 283, with the cursor still in cell 19.
    key(kKeyEnd);
    EXPECT_EQ(editor->cursorColumn, 300);
    EXPECT_EQ(editor->scrollColumn, 281);
    EXPECT_EQ(editor->cursor, Point(19, 0));
    EXPECT_EQ(row(0), line.substr(281) + " ");
    EXPECT_EQ(hbar->maxVal, 281);
    EXPECT_EQ(hbar->value, 281);
    keys("XY");
    EXPECT_EQ(editor->cursor, Point(19, 0));
    EXPECT_EQ(row(0), line.substr(283) + "XY ");
    EXPECT_EQ(row(1), std::string(20, ' '));  // the z line is shorter

    // A click to the left keeps the view where it is, text and bar alike.
    root.queue.push_back(test::mouseEvent(kEvMouseUp, 2, 0));
    // The release is queued before the press is sent, so it is already waiting when the press is
    // handled. Cell 2 plus the scroll of 283 gives column 285.
    send(test::mouseEvent(kEvMouseDown, 2, 0));
    EXPECT_EQ(editor->cursorColumn, 285);
    EXPECT_EQ(editor->scrollColumn, 283);
    EXPECT_EQ(row(0), line.substr(283) + "XY ");
    EXPECT_EQ(hbar->value, 283);

    // Back within the first 256 columns, the view scrolls no further than they reach.
    key(kKeyHome);
    // Home brings the view back to 0 and the bar's range back to 236.
    EXPECT_EQ(editor->scrollColumn, 0);
    EXPECT_EQ(hbar->maxVal, 256 - 20);
    editor->scrollView(1000, 0);
    EXPECT_EQ(editor->scrollColumn, 256 - 20);
    View::destroy(editor);
    View::destroy(hbar);
  }
}

// A view wider than 256 columns shows blanks beyond them, but never hides the cursor.
TEST_F(EditorView, AViewWiderThan256ColumnsShowsTheCursorBeyondThem) {
  std::string line;
  for (int i = 0; i < 400; ++i) line += static_cast<char>('a' + i % 26);
  // In a 300 by 3 view, the first row shows the 256 columns followed by 44 blanks.
  open(line + "\r\nz", 300, 3);
  EXPECT_EQ(row(0), line.substr(0, 256) + std::string(44, ' '));
  editor->setSelection(280, 280, false);
  editor->bringCursorIntoView(false);
  root.redraw();
  // Column 280 already lies within the 300 cells, so the view stays put and the row shows the text
  // up to the cursor, 281 letters, then 19 blanks.
  EXPECT_EQ(editor->scrollColumn, 0);
  EXPECT_EQ(editor->cursor, Point(280, 0));
  EXPECT_EQ(row(0), line.substr(0, 281) + std::string(19, ' '));
  key(kKeyEnd);
  keys("XY");
  // After End and XY the column is 402, so the view scrolls to 402 - 300 + 1 = 103 and the cursor
  // sits in cell 299.
  EXPECT_EQ(editor->scrollColumn, 402 - 300 + 1);
  EXPECT_EQ(editor->cursor, Point(299, 0));
  EXPECT_EQ(row(0), line.substr(103) + "XY ");
  EXPECT_EQ(row(1), std::string(300, ' '));
}

TEST_F(EditorView, RowsBelowTheTextAreBlank) {
  open("one\r\ntwo");
  EXPECT_EQ(row(0), "one                 ");
  EXPECT_EQ(row(1), "two                 ");
  EXPECT_EQ(row(2), std::string(20, ' '));
  // Empty rows are drawn in the normal colour as well.
  EXPECT_EQ(colours(4), std::string(20, 'n'));
}

TEST_F(EditorView, TypingRedrawsAndScrollsToFollowTheCursor) {
  open("");
  keys("hello");
  key(kKeyEnter);
  keys("world");
  EXPECT_EQ(row(0), "hello               ");
  EXPECT_EQ(row(1), "world               ");
  for (int i = 0; i < 6; ++i) key(kKeyEnter);
  EXPECT_EQ(editor->cursorLine, 7);
  EXPECT_EQ(editor->scrollLine, 3);
  EXPECT_EQ(row(4), std::string(20, ' '));
  EXPECT_EQ(editor->cursor, Point(0, 4));
}

struct KeyCase {
  const char* name;
  const char* text;
  // The empty selection before the keys; the last three fields give the selection and cursor after
  // them.
  uint16_t cursor;
  std::vector<std::pair<uint16_t, uint8_t>> keys;  // key code, shift state
  const char* result;
  uint16_t selStart, selEnd, finalCursor;
};

TEST_F(EditorView, KeysFollowTheThreeTables) {
  const uint8_t sh = kShiftLeft;
  // Traced examples: 0x0B then 'b' starts a block that plain arrows extend. In the "ctrl-k k then
  // ctrl-k c" row the shift-selected a is copied at the text end after End, giving aba with the
  // cursor at 3. After 0x11, a second key with no meaning there, such as Left, is used up doing
  // nothing, and only the next Left moves.
  const KeyCase cases[] = {
      {"shift extends", "abcd", 1, {{kKeyRight, sh}, {kKeyRight, sh}}, "abcd", 1, 3, 3},
      {"arrow without shift empties",
       "abcd",
       1,
       {{kKeyRight, sh}, {kKeyRight, 0}},
       "abcd",
       3,
       3,
       3},
      {"shift left extends backwards",
       "abcd",
       3,
       {{kKeyLeft, sh}, {kKeyLeft, sh}},
       "abcd",
       1,
       3,
       1},
      {"block mode extends without shift",
       "abcd",
       0,
       {{0x0B, 0}, {'b', 0}, {kKeyRight, 0}, {kKeyRight, 0}},
       "abcd",
       0,
       2,
       2},
      {"typing replaces the block",
       "abcd",
       0,
       {{0x0B, 0}, {0x02, 0}, {kKeyRight, 0}, {'x', 0}, {kKeyRight, 0}},
       "xbcd",
       2,
       2,
       2},
      {"ctrl-q x types x", "ab", 0, {{0x11, 0}, {'x', 0}}, "xab", 1, 1, 1},
      {"ctrl-q left does nothing", "ab", 1, {{0x11, 0}, {kKeyLeft, 0}}, "ab", 1, 1, 1},
      {"and the next left moves",
       "ab",
       1,
       {{0x11, 0}, {kKeyLeft, 0}, {kKeyLeft, 0}},
       "ab",
       0,
       0,
       0},
      {"ctrl-q d to line end", "ab\r\ncd", 0, {{0x11, 0}, {'d', 0}}, "ab\r\ncd", 2, 2, 2},
      {"ctrl-q ctrl-c text end", "ab\r\ncd", 0, {{0x11, 0}, {0x03, 0}}, "ab\r\ncd", 6, 6, 6},
      {"ctrl-q y deletes to line end", "abc\r\nd", 1, {{0x11, 0}, {'Y', 0}}, "a\r\nd", 1, 1, 1},
      {"backspace", "abc", 2, {{kKeyBack, 0}}, "ac", 1, 1, 1},
      {"ctrl-h", "abc", 2, {{0x0008, 0}}, "ac", 1, 1, 1},
      // Ctrl-H, Ctrl-Q and Ctrl-K as the terminal's decoder delivers them.
      {"ctrl-h key", "abc", 2, {{0x2308, kShiftCtrl}}, "ac", 1, 1, 1},
      {"ctrl-q ctrl-h deletes to line start",
       "ab\r\ncde",
       5,
       {{0x1011, kShiftCtrl}, {0x2308, kShiftCtrl}},
       "ab\r\nde",
       4,
       4,
       4},
      {"ctrl-k ctrl-h clears the selection",
       "ab",
       0,
       {{kKeyRight, sh}, {0x250B, kShiftCtrl}, {0x2308, kShiftCtrl}},
       "ab",
       1,
       1,
       1},
      {"ctrl-home to text start", "ab\r\ncd", 5, {{kKeyCtrlHome, kShiftCtrl}}, "ab\r\ncd", 0, 0, 0},
      {"ctrl-end to text end", "ab\r\ncd", 1, {{kKeyCtrlEnd, kShiftCtrl}}, "ab\r\ncd", 6, 6, 6},
      {"enter", "ab", 1, {{kKeyEnter, 0}}, "a\r\nb", 3, 3, 3},
      {"ctrl-m", "ab", 1, {{0x000D, 0}}, "a\r\nb", 3, 3, 3},
      {"ctrl-backspace types 127",
       "ab",
       1,
       {{kKeyCtrlBack, 0}},
       "a\x7f"
       "b",
       2,
       2,
       2},
      {"tab types a tab", "ab", 1, {{kKeyTab, 0}}, "a\tb", 2, 2, 2},
      {"shift keypad 8 moves up", "ab\r\ncd", 5, {{0x4838, sh}}, "ab\r\ncd", 1, 5, 1},
      {"shift grey minus types nothing", "ab", 1, {{0x4A2D, sh}}, "ab", 1, 1, 1},
      {"ctrl-b is not typed", "ab", 1, {{0x0002, 0}}, "ab", 1, 1, 1},
      {"ctrl-y deletes the line", "ab\r\ncd", 5, {{0x19, 0}}, "ab\r\n", 4, 4, 4},
      {"ctrl-k k then ctrl-k c",
       "ab",
       0,
       {{kKeyRight, sh}, {0x0B, 0}, {'k', 0}, {kKeyEnd, 0}, {0x0B, 0}, {'C', 0}},
       "aba",
       3,
       3,
       3},
      {"ctrl-k h clears the selection",
       "ab",
       0,
       {{kKeyRight, sh}, {0x0B, 0}, {'h', 0}},
       "ab",
       1,
       1,
       1},
      {"ctrl-u undoes", "ab", 0, {{'x', 0}, {0x15, 0}}, "ab", 0, 0, 0},
      {"up on the first line", "abc\r\nd", 2, {{kKeyUp, 0}}, "abc\r\nd", 0, 0, 0},
      {"down on the last line", "a\r\nbcd", 4, {{kKeyDown, 0}}, "a\r\nbcd", 6, 6, 6},
      {"ctrl-right word", "foo bar", 0, {{kKeyCtrlRight, 0}}, "foo bar", 4, 4, 4},
      {"ins toggles overwrite", "ab", 0, {{kKeyIns, 0}, {'x', 0}}, "xb", 1, 1, 1},
  };
  for (const KeyCase& c : cases) {
    // Every case gets reset globals and a fresh clipboard with undo off, for the cases that copy.
    // clipboardEditor is cleared at the end because clip dies with the iteration.
    test::GlobalsGuard::reset();
    FileBufferModel clip;
    clip.undoEnabled = false;
    clipboardEditor = &clip;
    open(c.text);
    editor->setSelection(c.cursor, c.cursor, false);
    for (auto [code, shift] : c.keys) key(code, shift);
    EXPECT_EQ(editor->text(), c.result) << c.name;
    EXPECT_EQ(editor->selectionStart, c.selStart) << c.name;
    EXPECT_EQ(editor->selectionEnd, c.selEnd) << c.name;
    EXPECT_EQ(editor->cursorOffset, c.finalCursor) << c.name;
    // No prefix may be left waiting after any script.
    EXPECT_EQ(editor->prefixState, 0) << c.name;
    View::destroy(editor);
    clipboardEditor = nullptr;
  }
}

TEST_F(EditorView, CtrlQFFoldsCaseAndControlToTheFindCommand) {
  // Upper- and lower-case F and two codes whose low byte is 0x06 must each reach the find dialog
  // after the 0x11 prefix.
  const uint16_t seconds[] = {'F', 'f', 0x06, 0x2106};
  for (uint16_t second : seconds) {
    test::ScriptedDialogs dialogs;
    open("abc");
    key(0x11);
    EXPECT_EQ(editor->prefixState, 1);
    key(second);
    // No answers are scripted, so the dialog cancels and the text stays as it was.
    EXPECT_EQ(dialogs.count(Asked::find), 1) << second;
    EXPECT_EQ(editor->text(), "abc");
    View::destroy(editor);
  }
}

TEST_F(EditorView, UnhandledKeysAndCommandsAreLeftForTheOwner) {
  open("ab");
  Event ctrlB = test::keyEvent(0x0002);
  editor->handleEvent(ctrlB);
  // Keys and commands the editor does not handle keep their event type for the owner. Its own
  // command is cleared to kEvNothing and carried out, which moves the cursor to the end, 2.
  EXPECT_EQ(ctrlB.what, kEvKeyDown);
  Event f5 = test::keyEvent(kKeyF5);
  editor->handleEvent(f5);
  EXPECT_EQ(f5.what, kEvKeyDown);
  Event other = test::commandEvent(kCmTile);
  editor->handleEvent(other);
  EXPECT_EQ(other.what, kEvCommand);
  Event mine = test::commandEvent(moveTextEnd);
  editor->handleEvent(mine);
  EXPECT_EQ(mine.what, kEvNothing);
  EXPECT_EQ(editor->cursorOffset, 2);
}

TEST_F(EditorView, PageKeysStopAtTheTextStart) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line" + std::to_string(i) + "\r\n";
  open(text);                                         // height 5: a page is 4 lines
  editor->setSelection(6 * 7 + 3, 6 * 7 + 3, false);  // line 6, column 3
  key(kKeyPgUp);
  EXPECT_EQ(editor->cursorLine, 2);
  EXPECT_EQ(editor->cursorColumn, 3);
  key(kKeyPgUp);  // only two lines above: start of the text
  EXPECT_EQ(editor->cursorOffset, 0);
  editor->setSelection(4 * 7 + 3, 4 * 7 + 3, false);
  key(kKeyPgUp);  // lands exactly on the first line: keeps the column
  EXPECT_EQ(editor->cursorOffset, 3);
}

// In a UTF-8 text a click and a drag land between whole characters: a click on either half
// of a wide character puts the cursor before it, and the screen shows the characters.
TEST_F(EditorView, MouseSelectionInAUtf8TextNeverSplitsACharacter) {
  open(
      "a\xe6\x97\xa5\xc3\xa9"
      "e\xcc\x81z");
  // The charset is taken from the inserted text.
  ASSERT_EQ(editor->charset, Charset::utf8);
  EXPECT_EQ(root.text(0, 0, 7),
            "a\xe6\x97\xa5\xc3\xa9"
            "e\xcc\x81z ");
  // Pressed in cell 2, dragged to cell 4 and released there: the selection starts before the wide
  // character, at offset 1.
  root.queue.push_back(test::mouseEvent(kEvMouseMove, 4, 0, 1, kMeMouseMoved));
  root.queue.push_back(test::mouseEvent(kEvMouseUp, 4, 0));
  send(test::mouseEvent(kEvMouseDown, 2, 0));  // the right half of the wide character
  EXPECT_EQ(editor->selectionStart, 1);
  EXPECT_EQ(editor->selectionEnd, 6) << "up to the e with its mark, not into it";
  root.queue.push_back(test::mouseEvent(kEvMouseUp, 5, 0));
  // Offsets count bytes and columns count cells, so the click in cell 5 lands at offset 9 but
  // column 5.
  send(test::mouseEvent(kEvMouseDown, 5, 0));
  EXPECT_EQ(editor->cursorOffset, 9);
  EXPECT_EQ(editor->cursorColumn, 5);
}

TEST_F(EditorView, MouseClicksDoubleClicksAndDrags) {
  // The lines start at 0 (ab), 4 (longer line), 17 (x) and 20 (last).
  open("ab\r\nlonger line\r\nx\r\nlast");
  // A click beyond a short line's end puts the cursor at its end.
  root.queue.push_back(test::mouseEvent(kEvMouseUp, 10, 0));
  send(test::mouseEvent(kEvMouseDown, 10, 0));
  EXPECT_EQ(editor->cursorOffset, 2);
  // A double click selects the whole line with its break.
  root.queue.push_back(test::mouseEvent(kEvMouseUp, 3, 1));
  send(test::mouseEvent(kEvMouseDown, 3, 1, 1, kMeDoubleClick));
  EXPECT_EQ(editor->selectionStart, 4);
  EXPECT_EQ(editor->selectionEnd, 17);
  EXPECT_EQ(editor->cursorOffset, 17);
  // Dragging down after a double click extends by whole lines.
  root.queue.push_back(test::mouseEvent(kEvMouseMove, 0, 2, 1, kMeMouseMoved));
  // Dragging down to row 2 adds the x line with its break, up to 20.
  root.queue.push_back(test::mouseEvent(kEvMouseUp, 0, 2));
  send(test::mouseEvent(kEvMouseDown, 3, 1, 1, kMeDoubleClick));
  EXPECT_EQ(editor->selectionStart, 4);
  EXPECT_EQ(editor->selectionEnd, 20);
  // A click below the last line lands on its end.
  root.queue.push_back(test::mouseEvent(kEvMouseUp, 1, 4));
  // Rows 0 to 3 hold the four lines, so row 4 lies below the text.
  send(test::mouseEvent(kEvMouseDown, 1, 4));
  EXPECT_EQ(editor->cursorOffset, editor->textLength);
}

TEST_F(EditorView, DraggingAboveTheViewScrollsUpOneLinePerRepeat) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "l" + std::to_string(i % 10) + "\r\n";
  open(text, 20, 4);
  editor->scrollView(0, 6);
  root.queue.push_back(test::mouseEvent(kEvMouseAuto, 0, -1));
  root.queue.push_back(test::mouseEvent(kEvMouseAuto, 0, -1));
  root.queue.push_back(test::mouseEvent(kEvMouseUp, 0, -1));
  send(test::mouseEvent(kEvMouseDown, 1, 2));  // line 8
  EXPECT_EQ(editor->scrollLine, 4);
  EXPECT_EQ(editor->cursorLine, 4);
  EXPECT_EQ(editor->selectionStart, 4 * 4);  // the column is clamped to the view: 0
  EXPECT_EQ(editor->selectionEnd, 8 * 4 + 1);
  EXPECT_EQ(row(0), "l4                  ");
}

TEST_F(EditorView, PasteEventsAreOneUndoableEdit) {
  open("ab");
  editor->setSelection(1, 1, false);
  editor->autoIndentOn = true;
  Event paste;
  paste.what = kEvPaste;
  paste.text = "x\ny";
  // The paste goes through the root like a key. Its LF becomes CR LF, and one 0x15 key takes the
  // whole paste back.
  root.handleEvent(paste);
  EXPECT_EQ(paste.what, kEvNothing);
  EXPECT_EQ(editor->text(), "ax\r\nyb");
  EXPECT_EQ(row(1), "yb                  ");
  key(0x15);
  EXPECT_EQ(editor->text(), "ab");
}

TEST_F(EditorView, CommandsAreEnabledOnlyWhileActive) {
  test::GlobalsGuard::reset();
  FileBufferModel clip;
  clip.undoEnabled = false;
  clipboardEditor = &clip;
  open("abc");
  key(kKeyRight, kShiftLeft);
  // With the shift-selected a, cut, copy and clear are on; paste is off because the clipboard is
  // empty, and undo is off because nothing has been edited.
  EXPECT_TRUE(View::commandEnabled(kCmCut));
  EXPECT_TRUE(View::commandEnabled(kCmCopy));
  EXPECT_FALSE(View::commandEnabled(kCmPaste));
  EXPECT_TRUE(View::commandEnabled(kCmClear));
  EXPECT_FALSE(View::commandEnabled(kCmUndo));
  key(0x0400);  // Ctrl-Ins copies
  EXPECT_TRUE(View::commandEnabled(kCmPaste));
  // Typing replaces the selection, so undo becomes enabled and cut, with no selection left, does
  // not.
  keys("x");
  EXPECT_TRUE(View::commandEnabled(kCmUndo));
  EXPECT_FALSE(View::commandEnabled(kCmCut));
  // Once the editor is inactive, every editing and search command is disabled; activating it again
  // brings find back.
  editor->setState(kSfActive, false);
  for (uint16_t c :
       {kCmCut, kCmCopy, kCmPaste, kCmClear, kCmUndo, kCmFind, kCmReplace, kCmSearchAgain}) {
    EXPECT_FALSE(View::commandEnabled(c)) << c;
  }
  editor->setState(kSfActive, true);
  EXPECT_TRUE(View::commandEnabled(kCmFind));
  View::destroy(editor);
  clipboardEditor = nullptr;
}

TEST_F(EditorView, OverwriteModeShowsABlockCursor) {
  open("ab");
  EXPECT_FALSE(editor->getState(kSfCursorIns));
  // Ins toggles overwriteMode and the block cursor state together; the 0x16 key clears the state
  // again.
  key(kKeyIns);
  EXPECT_TRUE(editor->overwriteMode);
  EXPECT_TRUE(editor->getState(kSfCursorIns));
  key(0x16);
  EXPECT_FALSE(editor->getState(kSfCursorIns));
}

TEST_F(EditorView, ScrollBarsFollowTheViewAndMoveItWithoutTheCursor) {
  // A 22 by 6 root: the editor takes columns 0 to 19 and rows 0 to 4, the vertical bar column 21,
  // and the horizontal bar and the indicator share row 5.
  root.screen.resize(22, 6);
  root.changeBounds(Rect(0, 0, 22, 6));
  auto* vbar = root.insert(std::make_unique<ScrollBar>(Rect(21, 0, 22, 5)));
  auto* hbar = root.insert(std::make_unique<ScrollBar>(Rect(0, 5, 21, 6)));
  auto* indicator = root.insert(std::make_unique<PositionIndicator>(Rect(0, 5, 10, 6)));
  editor =
      root.insert(std::make_unique<TextEditor>(Rect(0, 0, 20, 5), hbar, vbar, indicator, 4096));
  editor->select();
  editor->setState(kSfActive, true);
  std::string text;
  for (int i = 0; i < 30; ++i) text += "row" + std::to_string(i) + "\r\n";
  editor->insertText(text, false);
  EXPECT_EQ(vbar->maxVal, 31 - 5);
  EXPECT_EQ(vbar->value, editor->scrollLine);
  EXPECT_EQ(hbar->maxVal, 256 - 20);
  EXPECT_EQ(hbar->pgStep, 10);
  EXPECT_EQ(indicator->position, Point(0, 30));
  EXPECT_TRUE(indicator->showModified);

  editor->setSelection(0, 0, false);
  editor->scrollView(0, 0);
  vbar->setValue(12);  // as a click on the bar would
  EXPECT_EQ(editor->scrollLine, 12);
  EXPECT_EQ(editor->cursorOffset, 0);
  root.redraw();
  EXPECT_EQ(root.row(0).substr(0, 5), "row12");
  key(kKeyDown);
  EXPECT_EQ(editor->cursorLine, 1);
  EXPECT_EQ(editor->scrollLine, 0);  // centred on line 1, as it was out of view

  editor->setState(kSfActive, false);
  // Losing the active state hides both bars and the indicator; regaining it shows them again.
  EXPECT_FALSE(vbar->getState(kSfVisible));
  EXPECT_FALSE(hbar->getState(kSfVisible));
  EXPECT_FALSE(indicator->getState(kSfVisible));
  editor->setState(kSfActive, true);
  EXPECT_TRUE(vbar->getState(kSfVisible));
}

TEST(PositionIndicatorView, ShowsLineAndColumnWithTheColonInColumnSeven) {
  struct Case {
    Point position;
    bool modified;
    const char* row;
  };
  // The position holds column then line, counted from 0, so (11, 122) shows 123:12. Both rows put
  // the colon in cell 7 counting from 0, and the modified case changes the first cell.
  const Case cases[] = {
      {{0, 0}, false, "\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD\xCD"},
      {{11, 122}, true, "\x0F\xCD\xCD 123:12 \xCD\xCD\xCD"},
  };
  for (const Case& c : cases) {
    test::TestRoot root(14, 1);
    auto* indicator = root.insert(std::make_unique<PositionIndicator>(Rect(0, 0, 14, 1)));
    indicator->showPosition(c.position, c.modified);
    root.redraw();
    EXPECT_EQ(root.row(0), c.row);
  }
}

}  // namespace
}  // namespace xot
