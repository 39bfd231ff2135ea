// Edits, undo, the deletion commands, typing modes and the terminal paste.

#include <gtest/gtest.h>

#include "editor/text_model.h"
#include "editor_fixture.h"
#include "framework/core/event.h"

namespace xot {
namespace {

using test::Asked;

using test::loadText;

// Runs a small script of steps on a model: characters type themselves; '<' backspace, '>'
// delete, 'u' undo, '{' cursor left, '}' cursor right, 'N' new line.
void play(TextModel& m, std::string_view keys) {
  // Each script character is one separate call on the model, so a script such as "12><<<u" is
  // seven edits in a row, with no cursor move between them unless '{' or '}' is used.
  for (char k : keys) {
    switch (k) {
      case '<':
        m.executeCommand(deleteCharBefore, 0);
        break;
      case '>':
        m.executeCommand(deleteCharAt, 0);
        break;
      case 'u':
        m.executeCommand(kCmUndo, 0);
        break;
      case '{':
        m.executeCommand(moveCharLeft, 0);
        break;
      case '}':
        m.executeCommand(moveCharRight, 0);
        break;
      case 'N':
        m.executeCommand(insertLineBreak, 0);
        break;
      default:
        // Any other character is typed, digits and '\t' included; the cast through uint8_t keeps a
        // byte above 127 from turning negative.
        m.typeCharacter(static_cast<uint8_t>(k));
        break;
    }
  }
}

// The cursor is checked apart from the selection because after an undo it sits at one end of the
// restored selection.
struct UndoCase {
  const char* name;
  const char* text;
  uint16_t selStart, selEnd;  // before the keys, cursor at selEnd
  const char* keys;
  const char* result;
  uint16_t resultSelStart, resultSelEnd, resultCursor;
};

// Worked through the abcdef rows: with the cursor at 3, "12" gives abc12def, '>' takes the d, and
// three backspaces take 2, 1 and c, leaving abef with the cursor at 2. Undo then removes what was
// typed and puts cd back, selected from 2 to 4 with the cursor at 4. In the xy row the '{' move
// ends the record, so the undo changes no text.
TEST(Undo, RestoresTheRecordSinceTheCursorLastMoved) {
  const UndoCase cases[] = {
      {"typing then backspacing", "xy", 1, 1, "abc<<u", "xy", 1, 1, 1},
      {"abcdef example", "abcdef", 3, 3, "12><<<u", "abcdef", 2, 4, 4},
      {"before the undo", "abcdef", 3, 3, "12><<<", "abef", 2, 2, 2},
      {"second undo does nothing", "abcdef", 3, 3, "12><<<uu", "abcdef", 2, 4, 4},
      {"cursor move ends the record", "abc", 3, 3, "xy{u", "abcxy", 4, 4, 4},
      {"typing over a selected word", "one two", 4, 7, "Xu", "one two", 4, 7, 7},
      {"deleting a selection after the cursor", "hello", 1, 4, "u", "hello", 1, 4, 4},
      {"line break with indent", "  ab", 4, 4, "Nu", "  ab", 4, 4, 4},
      {"nothing to undo", "abc", 0, 0, "u", "abc", 0, 0, 0},
  };
  for (const UndoCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    m.autoIndentOn = true;
    m.setSelection(c.selStart, c.selEnd, false);
    // Only this case erases its selection before the script, after setting it again with the third
    // argument true, so its script is the undo alone.
    if (std::string_view(c.name) == "deleting a selection after the cursor") {
      m.setSelection(c.selStart, c.selEnd, true);
      m.eraseSelection();
    }
    play(m, c.keys);
    EXPECT_EQ(m.text(), c.result) << c.name;
    EXPECT_EQ(m.selectionStart, c.resultSelStart) << c.name;
    EXPECT_EQ(m.selectionEnd, c.resultSelEnd) << c.name;
    EXPECT_EQ(m.cursorOffset, c.resultCursor) << c.name;
  }
}

TEST(Undo, AfterUndoTheRecordIsEmptyAndTheTextStaysModified) {
  FileBufferModel m;
  loadText(m, "abc");
  play(m, "x");
  EXPECT_TRUE(m.textModified);
  play(m, "u");
  EXPECT_EQ(m.undoDeletedCount, 0);
  EXPECT_EQ(m.undoInsertedCount, 0);
  EXPECT_TRUE(m.textModified);
}

// Undo reads the deleted text back from the gap; the buffer must not shrink under it even
// when much more was typed than deleted.
TEST(Undo, SurvivesABufferThatWouldShrink) {
  FileBufferModel m;
  loadText(m, "0123456789");
  m.setSelection(5, 5, false);
  play(m, ">>");  // deletes 5 and 6
  // Eight characters are left and the two deleted ones are kept for undo; adding 9000 more gives a
  // 12288-byte buffer. The undo then removes the q's and puts 5 and 6 back, selected from 5 to 7.
  std::string big(9000, 'q');
  m.insertText(big, false);
  EXPECT_EQ(m.bufferSize, 12288);
  play(m, "u");
  EXPECT_EQ(m.text(), "0123456789");
  EXPECT_EQ(m.selectionStart, 5);
  EXPECT_EQ(m.selectionEnd, 7);
}

struct CommandCase {
  const char* name;
  const char* text;
  uint16_t selStart, selEnd;
  uint16_t command;
  const char* result;
  uint16_t cursor;
};

// At 4 in "ab\r\ncd" one backspace removes the whole CR LF and leaves the cursor at 2. At 5,
// inside bar, deleteWordAfter removes "ar " up to the next word. With the selection 0..1 it works
// from the cursor at 1 and removes "oo ".
TEST(DeleteCommands, RemoveTheirRanges) {
  const CommandCase cases[] = {
      {"backspace", "abc", 2, 2, deleteCharBefore, "ac", 1},
      {"backspace over CR LF", "ab\r\ncd", 4, 4, deleteCharBefore, "abcd", 2},
      {"backspace at start", "abc", 0, 0, deleteCharBefore, "abc", 0},
      {"backspace takes the selection", "abcd", 1, 3, deleteCharBefore, "ad", 1},
      {"delete", "abc", 1, 1, deleteCharAt, "ac", 1},
      {"delete a line break", "ab\r\ncd", 2, 2, deleteCharAt, "abcd", 2},
      {"delete at the end", "abc", 3, 3, deleteCharAt, "abc", 3},
      {"delete takes the selection", "abcd", 1, 3, deleteCharAt, "ad", 1},
      {"word", "foo bar baz", 4, 4, deleteWordAfter, "foo baz", 4},
      {"word from inside", "foo bar baz", 5, 5, deleteWordAfter, "foo bbaz", 5},
      {"word ignores the selection", "foo bar baz", 0, 1, deleteWordAfter, "fbar baz", 1},
      {"to line start", "ab\r\ncdef", 6, 6, deleteToLineStart, "ab\r\nef", 4},
      {"to line end", "ab\r\ncdef\r\nx", 5, 5, deleteToLineEnd, "ab\r\nc\r\nx", 5},
      {"line", "ab\r\ncd\r\nef", 5, 5, deleteLine, "ab\r\nef", 4},
      {"last line without break", "ab\r\ncd", 5, 5, deleteLine, "ab\r\n", 4},
      {"only line", "abc", 1, 1, deleteLine, "", 0},
  };
  for (const CommandCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    m.setSelection(c.selStart, c.selEnd, false);
    m.executeCommand(c.command, 0);
    const std::string text = m.text();
    EXPECT_EQ(text, c.result) << c.name;
    EXPECT_EQ(m.cursorOffset, c.cursor) << c.name;
    // The count must follow every deletion: one more than the CR bytes left, so "only line" ends
    // with one empty line.
    EXPECT_EQ(m.lineCount, 1 + std::count(text.begin(), text.end(), '\r')) << c.name;
  }
}

TEST(DeleteCommands, JoinTheUndoRecordOfTheTypingBefore) {
  FileBufferModel m;
  loadText(m, "ab\r\ncd\r\nef");
  m.setSelection(5, 5, false);
  play(m, "XY");
  // The cursor is still at 5 after typing XY, so deleting the line cXYd with its break joins the
  // same record, and one undo restores the line and removes the typing.
  m.executeCommand(deleteLine, 0);
  EXPECT_EQ(m.text(), "ab\r\nef");
  play(m, "u");
  EXPECT_EQ(m.text(), "ab\r\ncd\r\nef");
}

struct TypeCase {
  const char* name;
  const char* text;
  uint16_t selStart, selEnd;
  bool overwrite;
  const char* keys;
  const char* result;
};

// Overwrite replaces the byte at the cursor, but at a CR LF, a lone CR or the text end it inserts
// instead. The last row shows that the overwritten a and b are kept, so undo brings them back.
TEST(Typing, OverwriteNeverEatsALineBreak) {
  const TypeCase cases[] = {
      {"overwrite a letter", "ab\r\nc", 0, 0, true, "x", "xb\r\nc"},
      {"at the line end inserts", "ab\r\nc", 2, 2, true, "y", "aby\r\nc"},
      {"at the text end inserts", "ab", 2, 2, true, "yz", "abyz"},
      {"over a lone CR inserts", "ab\rc", 2, 2, true, "y", "aby\rc"},
      {"selection is replaced", "abcd", 1, 3, true, "x", "axd"},
      {"insert mode", "ab", 0, 0, false, "x", "xab"},
      {"tab is typed", "ab", 1, 1, false, "\t", "a\tb"},
      {"overwrite then undo", "abc", 0, 0, true, "xyu", "abc"},
  };
  for (const TypeCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    m.setSelection(c.selStart, c.selEnd, false);
    m.overwriteMode = c.overwrite;
    play(m, c.keys);
    EXPECT_EQ(m.text(), c.result) << c.name;
  }
}

// Only the blanks and tabs before the cursor are copied: at 1 in "  \tx" the new line gets one
// blank in front of the rest, " \tx". With 3..5 selected in "  abcd", bc goes, then the break,
// then "  " before the d.
TEST(Typing, AutoIndentCopiesTheIndentationBeforeTheCursor) {
  const TypeCase cases[] = {
      {"blanks and tab", "  \tx", 3, 3, false, "N", "  \t\r\n  \tx"},
      {"inside the blanks", "  \tx", 1, 1, false, "N", " \r\n  \tx"},
      {"after text", "  ab", 3, 3, false, "N", "  a\r\n  b"},
      {"no indentation", "ab", 1, 1, false, "N", "a\r\nb"},
      {"replacing a selection", "  abcd", 3, 5, false, "N", "  a\r\n  d"},
  };
  for (const TypeCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    m.autoIndentOn = true;
    m.setSelection(c.selStart, c.selEnd, false);
    play(m, c.keys);
    EXPECT_EQ(m.text(), c.result) << c.name;
  }
  // With autoIndentOn left off, the same break copies nothing.
  FileBufferModel off;
  loadText(off, "  ab");
  off.setSelection(3, 3, false);
  play(off, "N");
  EXPECT_EQ(off.text(), "  a\r\nb");
}

TEST(Updates, OneLineEditsRedrawOneLineAndLockedChangesApplyOnce) {
  // Records each update still pending when applyUpdate runs, before the base class applies it, so
  // the test sees what each edit asked to redraw.
  struct Counting : FileBufferModel {
    void applyUpdate() override {
      if (pendingUpdate) applied.push_back(pendingUpdate);
      FileBufferModel::applyUpdate();
    }
    std::vector<uint8_t> applied;
  } m;
  loadText(m, "abc\r\ndef");
  m.applied.clear();
  m.insertText("x", false);
  m.insertText("\r\n", false);
  ASSERT_EQ(m.applied.size(), 2u);
  EXPECT_EQ(m.applied[0], refreshLine);
  EXPECT_EQ(m.applied[1] & refreshView, refreshView);
  m.applied.clear();
  // While locked, the two typed characters apply nothing; unlocking applies their gathered update
  // once.
  m.lockUpdates();
  m.typeCharacter('a');
  m.typeCharacter('b');
  EXPECT_TRUE(m.applied.empty());
  m.unlockUpdates();
  EXPECT_EQ(m.applied.size(), 1u);
  // A deletion within a line redraws that line only, though it selects its range inside.
  const uint16_t kWithinLine[] = {deleteCharBefore, deleteCharAt, deleteToLineEnd,
                                  deleteToLineStart};
  // Each command runs on a fresh text with the cursor at 2 inside the first line, so none reaches
  // the line break.
  for (uint16_t command : kWithinLine) {
    loadText(m, "ab cd\r\nxyz");
    m.setSelection(2, 2, false);
    m.applied.clear();
    m.executeCommand(command, 0);
    ASSERT_EQ(m.applied.size(), 1u) << command;
    EXPECT_EQ(m.applied[0] & refreshView, 0) << command;
  }
}

TEST(Paste, IsOneEditWithCrLfLineEndsAndNoIndent) {
  FileBufferModel m;
  loadText(m, "  ab");
  m.autoIndentOn = true;
  m.setSelection(2, 3, false);  // the a
  // Each of \n, \r\n and \r becomes CR LF, so the pasted text is 12 bytes replacing the a at 2..3.
  // The cursor ends at 2 + 12 = 14 and the text has 5 lines. The y line gets no copied indent
  // although autoIndentOn is set, and one undoLastEdit restores both the text and the selected a.
  EXPECT_TRUE(m.pasteText("x\ny\r\nz\rw\n"));
  EXPECT_EQ(m.text(), "  x\r\ny\r\nz\r\nw\r\nb");
  EXPECT_EQ(m.lineCount, 5);
  EXPECT_FALSE(m.selectionExists());
  EXPECT_EQ(m.cursorOffset, 14);
  m.undoLastEdit();
  EXPECT_EQ(m.text(), "  ab");
  EXPECT_EQ(m.selectionStart, 2);
  EXPECT_EQ(m.selectionEnd, 3);
}

TEST(Paste, TooLargeForTheBufferIsRefusedWholeAndReported) {
  test::ScriptedDialogs dialogs;
  FileBufferModel m;
  loadText(m, "abc");
  m.setSelection(1, 2, false);
  EXPECT_FALSE(m.pasteText(std::string(40000, '\n')));  // 80,000 bytes once made CR LF
  EXPECT_EQ(m.text(), "abc");
  EXPECT_EQ(dialogs.count(Asked::noMemory), 1);
  EXPECT_EQ(m.selectionStart, m.cursorOffset);
  EXPECT_EQ(m.selectionEnd, m.cursorOffset);
}

TEST(Limits, AnEditBeyondTheLargestBufferIsRefusedAndKeepsEverything) {
  test::ScriptedDialogs dialogs;
  FileBufferModel m;
  // 65518 bytes plus the typed x and y fill the buffer at 65520, so the z is refused with one
  // report. The undo that follows brings the text back to 65518, which shows the record still held
  // x and y through the refusal.
  loadText(m, std::string(65518, 'a'));
  m.setSelection(10, 10, false);
  play(m, "xy");
  EXPECT_EQ(m.textLength, 65520);
  EXPECT_EQ(m.bufferSize, 65520);
  play(m, "z");
  EXPECT_EQ(dialogs.count(Asked::noMemory), 1);
  EXPECT_EQ(m.textLength, 65520);
  play(m, "<u");  // a deletion can be undone even in a full buffer
  EXPECT_EQ(m.textLength, 65518);
  EXPECT_EQ(m.text(), std::string(65518, 'a'));
}

// The cursor at the end of a selection stays at one end of it when an edit is refused.
TEST(Limits, ARefusedEditEmptiesTheSelectionAtTheCursor) {
  test::ScriptedDialogs dialogs;
  FixedBufferModel m(8);
  loadText(m, "abcdef");
  m.setSelection(1, 3, false);
  EXPECT_FALSE(m.insertText("wxyz", false));  // needs 6 - 2 + 2 kept for undo + 4 = 10
  EXPECT_EQ(m.text(), "abcdef");
  EXPECT_EQ(m.cursorOffset, 3);
  EXPECT_EQ(m.selectionStart, 3);
  EXPECT_EQ(m.selectionEnd, 3);
}

TEST(Limits, EveryLineBreakABufferHoldsIsCounted) {
  test::ScriptedDialogs dialogs;
  FileBufferModel m;
  loadText(m, std::string(40000, '\r'));
  EXPECT_EQ(m.lineCount, 40001);
  m.setSelection(40000, 40000, false);
  EXPECT_TRUE(m.insertText(std::string(25520, '\r'), false));
  EXPECT_EQ(m.lineCount, 65521);
  EXPECT_EQ(m.cursorLine, 65520);
  EXPECT_FALSE(m.insertText("\r", false));  // the buffer is full, not the line count
  EXPECT_EQ(dialogs.count(Asked::noMemory), 1);
  m.setSelection(1, 65519, false);
  m.eraseSelection();
  EXPECT_EQ(m.lineCount, 3);
  EXPECT_EQ(m.cursorLine, 1);
}

TEST(Clipboard, EditsAreNeitherModifiedNorRecorded) {
  // GlobalsGuard clears clipboardEditor when the test ends, so it never points at clip once clip
  // is gone.
  test::GlobalsGuard globals;
  FileBufferModel clip;
  clip.undoEnabled = false;
  clipboardEditor = &clip;
  clip.insertText("abc", false);
  EXPECT_FALSE(clip.textModified);
  EXPECT_EQ(clip.undoInsertedCount, 0);
}

}  // namespace
}  // namespace xot

namespace xot {
namespace {

TEST(Commands, APageIsAtLeastOneLineInTheLowestView) {
  for (int height : {0, 1}) {
    FileBufferModel m;
    test::loadText(m, "a\r\nb\r\nc");
    m.headlessSize = {80, height};
    m.setSelection(6, 6, false);
    m.executeCommand(movePageUp, 0);
    EXPECT_EQ(m.cursorLine, 1) << height;
    m.executeCommand(movePageDown, 0);
    EXPECT_EQ(m.cursorLine, 2) << height;
  }
}

TEST(Commands, AnOversizedInsertionIsRefusedAndReported) {
  test::ScriptedDialogs dialogs;
  FileBufferModel m;
  test::loadText(m, "abc");
  m.setSelection(0, 2, false);
  // 70000 bytes exceed the 65520-byte buffer outright: the insertion is refused and reported once,
  // the text is unchanged, and the 0..2 selection is emptied.
  EXPECT_FALSE(m.insertText(std::string(70000, 'x'), false));
  EXPECT_EQ(dialogs.count(Asked::noMemory), 1);
  EXPECT_EQ(m.text(), "abc");
  EXPECT_FALSE(m.selectionExists());
}

}  // namespace
}  // namespace xot
