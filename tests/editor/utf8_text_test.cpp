// UTF-8 texts in the engine: character steps, columns, deletion, mouse positions, drawing at
// the edges, typing and pasting in either character set, and search.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "system/unicode.h"

namespace xot {
namespace {

using test::Asked;

// a | e acute | wide | 4-byte wide | e + combining acute | b, then a line break and x.
const std::string kText =
    "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"
    "e\xcc\x81"
    "b\r\nx";
const std::vector<uint16_t> kStarts = {0, 1, 3, 6, 10, 13, 14, 16};
const std::vector<int> kColumns = {0, 1, 2, 4, 6, 7, 8};

struct Utf8Text : testing::Test {
  Utf8Text() { m.charset = Charset::utf8; }
  void load(std::string_view text) { test::loadText(m, text); }
  test::GlobalsGuard guard;
  FixedBufferModel m{400};
};

TEST(Charsets, FoundByTheBytes) {
  struct Case {
    const char* bytes;
    Charset newTexts, expected;
  };
  const Case cases[] = {
      {"", Charset::utf8, Charset::utf8},
      {"ascii", Charset::utf8, Charset::utf8},
      {"ascii", Charset::cp437, Charset::cp437},
      {"caf\xc3\xa9", Charset::cp437, Charset::utf8},
      {"caf\x82", Charset::utf8, Charset::cp437},
      {"\xed\xa0\x80", Charset::utf8, Charset::cp437},  // an encoded surrogate
  };
  for (const Case& c : cases) {
    newTextCharset = c.newTexts;
    EXPECT_EQ(detectCharset(c.bytes), c.expected) << c.bytes;
  }
  newTextCharset = Charset::utf8;
}

TEST_F(Utf8Text, CursorStepsCoverWholeCharactersAndColumnsCountCells) {
  load(kText);
  for (size_t i = 0; i + 1 < kStarts.size(); ++i) {
    EXPECT_EQ(m.nextCharOffset(kStarts[i]), kStarts[i + 1]) << i;
    EXPECT_EQ(m.prevCharOffset(kStarts[i + 1]), kStarts[i]) << i;
  }
  for (size_t i = 0; i < kColumns.size(); ++i) {
    EXPECT_EQ(m.columnOf(0, kStarts[i]), kColumns[i]) << i;
    EXPECT_EQ(m.offsetAtColumn(0, kColumns[i]), kStarts[i]) << i;
  }
  // A column inside a wide character gives the character itself (a click on its right half).
  EXPECT_EQ(m.offsetAtColumn(0, 3), 3);
  EXPECT_EQ(m.offsetAtColumn(0, 5), 6);
  // Down keeps the cell column.
  m.lineEnd = LineEnd::lf;
  test::loadText(m, "ab\xe6\x97\xa5z\n\xe6\x97\xa5\xe6\x97\xa5");
  m.moveCursor(5, 0);  // column 4, before z
  m.executeCommand(moveLineDown, 0);
  EXPECT_EQ(m.cursorOffset, 13);
  EXPECT_EQ(m.cursorColumn, 4);
  // Word steps take letters beyond ASCII as word characters.
  test::loadText(m, "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac end");
  EXPECT_EQ(m.nextWordStart(0), 6);
  EXPECT_EQ(m.nextWordStart(6), 13);
  EXPECT_EQ(m.prevWordStart(13), 6);
}

TEST_F(Utf8Text, DeletionRemovesWholeCharacters) {
  struct Case {
    const char* name;
    uint16_t cursor;
    uint16_t command;
    std::string result;
  };
  const Case cases[] = {
      {"backspace over a wide character", 6, deleteCharBefore,
       "a\xc3\xa9\xf0\x9f\x98\x80"
       "e\xcc\x81"
       "b\r\nx"},
      {"delete a 4-byte character", 6, deleteCharAt,
       "a\xc3\xa9\xe6\x97\xa5"
       "e\xcc\x81"
       "b\r\nx"},
      {"delete a letter with its mark", 10, deleteCharAt,
       "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"
       "b\r\nx"},
      {"backspace over a letter with its mark", 13, deleteCharBefore,
       "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"
       "b\r\nx"},
      {"Ctrl-T over letters and a wide one, up to the next word", 0, deleteWordAfter,
       "e\xcc\x81"
       "b\r\nx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(kText);
    m.moveCursor(c.cursor, 0);
    m.executeCommand(c.command, 0);
    EXPECT_EQ(m.text(), c.result);
    EXPECT_TRUE(isValidUtf8(m.text()));
  }
}

TEST_F(Utf8Text, WideCharactersAtTheEdgesOfTheViewShowAsBlanks) {
  load("abcd\xe6\x97\xa5z");
  Cell cells[kColumnLimit];
  m.buildRow(cells, 0, 5, 0x0107);
  EXPECT_EQ(cells[3].ch, U'd');
  EXPECT_EQ(cells[4].ch, U' ') << "cut by the right edge";
  m.buildRow(cells, 0, 4, 0x0107, 5);  // the view scrolled to column 5
  EXPECT_EQ(cells[0].ch, U' ') << "the second half of a character cut by the left edge";
  EXPECT_EQ(cells[1].ch, U'z');
  m.buildRow(cells, 0, 6, 0x0107);
  EXPECT_EQ(cells[4].ch, U'\u65E5');
  EXPECT_EQ(cells[5].ch, kWideTail);
  // At column 255, the last of the 256 shown columns, a wide character has no room.
  load(std::string(255, 'a') + "\xe6\x97\xa5");
  m.buildRow(cells, 0, kColumnLimit, 0x0107);
  EXPECT_EQ(cells[254].ch, U'a');
  EXPECT_EQ(cells[255].ch, U' ');
  EXPECT_EQ(m.columnOf(0, m.textLength), 257);
  // A mark stays with its letter; one at a line start stands on a blank.
  m.lineEnd = LineEnd::lf;
  test::loadText(m, "e\xcc\x81\n\xcc\x81");
  m.buildRow(cells, 0, 2, 0x0107);
  EXPECT_EQ(cells[0].ch, U'e');
  EXPECT_EQ(cells[0].marks[0], u'\u0301');
  EXPECT_EQ(cells[1].ch, U' ');
  m.buildRow(cells, 4, 2, 0x0107);
  EXPECT_EQ(cells[0].ch, U' ');
  EXPECT_EQ(cells[0].marks[0], u'\u0301');
}

TEST_F(Utf8Text, TypingAndPastingInEitherCharacterSet) {
  test::ScriptedDialogs dialogs;
  load("");
  for (char32_t c : {U'a', U'\u00E9', U'\u65E5', U'b'}) m.typeCharacter(c);
  EXPECT_EQ(m.text(),
            "a\xc3\xa9\xe6\x97\xa5"
            "b");
  EXPECT_EQ(m.cursorColumn, 5);
  // A paste of mixed scripts, its line ends made the text's own.
  m.pasteText(
      "Gr\xc3\xbc\xc3\x9f"
      "e\n\xd0\x9f\xd1\x80\xd0\xb8 \xe6\x97\xa5\xe6\x9c\xac\r\n");
  EXPECT_EQ(m.text(),
            "a\xc3\xa9\xe6\x97\xa5"
            "bGr\xc3\xbc\xc3\x9f"
            "e\r\n"
            "\xd0\x9f\xd1\x80\xd0\xb8 \xe6\x97\xa5\xe6\x9c\xac\r\n");
  EXPECT_EQ(dialogs.count(Asked::notInCodePage), 0);

  // A code page 437 text takes what code page 437 has, and refuses the rest with a message.
  m.charset = Charset::cp437;
  load("x");
  m.moveCursor(1, 0);
  m.typeCharacter(U'\u00E9');
  m.typeCharacter(U'\u2554');
  EXPECT_EQ(m.text(), "x\x82\xc9");
  m.typeCharacter(U'\u65E5');
  EXPECT_EQ(dialogs.count(Asked::notInCodePage), 1);
  EXPECT_FALSE(m.pasteText("ok \xe6\x97\xa5"));
  EXPECT_EQ(dialogs.count(Asked::notInCodePage), 2);
  EXPECT_EQ(m.text(), "x\x82\xc9") << "nothing of a refused paste goes in";
  EXPECT_TRUE(m.pasteText("\xc3\xa9t\xc3\xa9"));
  EXPECT_EQ(m.text(), "x\x82\xc9\x82t\x82");
}

TEST_F(Utf8Text, ClipboardCarriesCharactersBetweenCharacterSets) {
  test::ScriptedDialogs dialogs;
  FixedBufferModel clip(400);
  clip.charset = Charset::utf8;
  clip.undoEnabled = false;
  test::loadText(clip, "");
  clipboardEditor = &clip;
  m.charset = Charset::cp437;
  load("caf\x82");
  m.setSelection(0, 4, false);
  ASSERT_TRUE(m.copyToClipboard());
  EXPECT_EQ(clip.text(), "caf\xc3\xa9");
  FixedBufferModel u(400);
  u.charset = Charset::utf8;
  test::loadText(u, "");
  u.pasteFromClipboard();
  EXPECT_EQ(u.text(), "caf\xc3\xa9");
  test::loadText(u, "\xe6\x97\xa5");
  u.setSelection(0, 3, false);
  ASSERT_TRUE(u.copyToClipboard());
  m.setSelection(4, 4, false);
  m.pasteFromClipboard();
  EXPECT_EQ(m.text(), "caf\x82");
  EXPECT_EQ(dialogs.count(Asked::notInCodePage), 1);
  clipboardEditor = nullptr;
}

TEST_F(Utf8Text, SearchFindsUtf8WordsAndFoldsAsciiLetters) {
  test::ScriptedDialogs dialogs;
  load(
      "Stra\xc3\x9f"
      "e, STRASSE, \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e and CAF\xc3\xa9");
  findText = "\xe6\x97\xa5\xe6\x9c\xac";
  editorOptions = 0;
  m.runSearchReplace();
  EXPECT_EQ(m.selectionStart, 18);
  EXPECT_EQ(m.selectionEnd, 24);
  findText = "caf\xc3\xa9";  // ASCII letters fold, the rest match as themselves
  m.runSearchReplace();
  EXPECT_EQ(m.selectionStart, 32);
  findText =
      "stra\xc3\x9f"
      "e";
  m.moveCursor(0, 0);
  m.runSearchReplace();
  EXPECT_EQ(m.selectionStart, 0);
  // Whole words: a letter beyond ASCII is part of a word.
  load("\xc3\xa9t\xc3\xa9 t\xc3\xa9 t");
  findText = "t";
  editorOptions = optWholeWords;
  m.runSearchReplace();
  EXPECT_EQ(m.selectionStart, 10);
  // In a code page 437 text the typed word is looked for in its code page 437 bytes.
  m.charset = Charset::cp437;
  load("caf\x82");
  findText = "CAF\xc3\xa9";
  editorOptions = 0;
  m.runSearchReplace();
  EXPECT_EQ(m.selectionEnd, 4);
  m.moveCursor(0, 0);
  findText = "\xe6\x97\xa5";
  m.runSearchReplace();
  EXPECT_EQ(dialogs.count(Asked::notFound), 1);
}

}  // namespace
}  // namespace xot
