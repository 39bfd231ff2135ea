// LF texts: found by their bytes, one line per LF, and every line-break operation doing
// in them what it does in a CR LF text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "framework/core/event.h"
#include "system/cp437.h"

namespace xot {
namespace {

// Builds the LF twin of a CR LF text.
std::string lfOf(std::string_view crlf) {
  return convertLineBreaks(crlf, LineEnd::lf);
}

// lineEnd is set before loading because the model counts lines by it.
void loadAs(TextModel& m, LineEnd lineEnd, std::string_view text) {
  m.lineEnd = lineEnd;
  test::loadText(m, text);
}

// LF is chosen only for text with at least one LF and no CR; empty or break-free text falls back
// to CR LF, and one CR anywhere makes it CR LF.
TEST(LineEnds, AFileIsAnLfFileWhenItHasLfsAndNoCrAtAll) {
  struct Case {
    const char* bytes;
    LineEnd expected;
  };
  const Case cases[] = {
      {"", LineEnd::crlf},         {"no line end", LineEnd::crlf}, {"a\nb\n", LineEnd::lf},
      {"\n", LineEnd::lf},         {"a\r\nb\r\n", LineEnd::crlf},  {"a\rb", LineEnd::crlf},
      {"a\r\nb\n", LineEnd::crlf}, {"a\nb\r", LineEnd::crlf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detectLineEnd(c.bytes), c.expected) << c.bytes;
  }
}

TEST(LineEnds, ConvertingMakesEveryKindOfBreakTheWantedOne) {
  EXPECT_EQ(convertLineBreaks("a\r\nb\nc\rd\r\n", LineEnd::lf), "a\nb\nc\nd\n");
  EXPECT_EQ(convertLineBreaks("a\r\nb\nc\rd\n\n", LineEnd::crlf), "a\r\nb\r\nc\r\nd\r\n\r\n");
  // CR, CR LF and LF are three breaks, so three LFs come out.
  EXPECT_EQ(convertLineBreaks("\r\r\n\n", LineEnd::lf), "\n\n\n");
  // Text without a break, control characters included, passes through unchanged.
  EXPECT_EQ(convertLineBreaks("no break\t\x01", LineEnd::crlf), "no break\t\x01");
}

TEST(LineEnds, QueriesOfAnLfText) {
  struct Case {
    const char* text;
    const char* op;
    uint16_t p;
    uint16_t expected;
  };
  // In "ab\ncd" the LF at offset 2 ends line zero, so its line starts at 0; in
  // "abcdef\nxy\nabcdef" column 5 moves down to 9, the end of "xy", and column 1 moves from 8 to
  // 11.
  const Case cases[] = {
      {"ab\ncd", "lineStart", 3, 3},
      {"ab\ncd", "lineStart", 2, 0},
      {"ab\ncd", "lineEnd", 0, 2},
      {"ab\ncd", "next", 2, 3},  // one step over the LF
      {"ab\ncd", "prev", 3, 2},
      {"a\r\nb", "next", 1, 2},  // a CR in an LF text is an ordinary character
      {"a\r\nb", "lineStart", 3, 3},
      {"ab\n\ncd", "nextLine", 0, 3},
      {"ab\n\ncd", "nextLine", 3, 4},
      {"ab\n\ncd", "prevLine", 4, 3},
      {"abcdef\nxy\nabcdef", "down", 5, 9},  // short line: its end
      {"abcdef\nxy\nabcdef", "down", 8, 11},
      {"abcdef\nxy\nabcdef", "up", 3, 0},
      {"ab\ncd", "nextWord", 0, 3},
      {"ab\ncd", "prevWord", 3, 0},
  };
  // Each op name picks one query; a name not listed leaves r at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.p));
    FixedBufferModel m(100);
    loadAs(m, LineEnd::lf, c.text);
    const std::string op = c.op;
    uint16_t r = 0;
    if (op == "lineStart") r = m.lineStartOf(c.p);
    if (op == "lineEnd") r = m.lineEndOf(c.p);
    if (op == "next") r = m.nextCharOffset(c.p);
    if (op == "prev") r = m.prevCharOffset(c.p);
    if (op == "nextLine") r = m.nextLineStart(c.p);
    if (op == "prevLine") r = m.prevLineStart(c.p);
    if (op == "down") r = m.moveByLines(c.p, 1);
    if (op == "up") r = m.moveByLines(c.p, -1);
    if (op == "nextWord") r = m.nextWordStart(c.p);
    if (op == "prevWord") r = m.prevWordStart(c.p);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(LineEnds, AColumnBeyondAnLfLineIsItsEnd) {
  FixedBufferModel m(100);
  loadAs(m, LineEnd::lf, "\tx\nab");
  // The tab fills columns 0 to 7, so column 8 is the x at offset 1; column 40 lies past "\tx" and
  // gives its end at 2, and on "ab" from offset 3 it gives 5.
  EXPECT_EQ(m.offsetAtColumn(0, 8), 1);
  EXPECT_EQ(m.offsetAtColumn(0, 40), 2);
  EXPECT_EQ(m.offsetAtColumn(3, 40), 5);
}

TEST(LineEnds, LinesAreCountedByLfAndFollowedThroughTheGap) {
  FixedBufferModel m(100);
  // Three LFs give four lines, the last one empty; the CR is part of "two\r".
  loadAs(m, LineEnd::lf, "one\ntwo\r\nthree\n");
  EXPECT_EQ(m.lineCount, 4);
  m.setSelection(9, 9, false);  // the t of three
  EXPECT_EQ(m.cursorLine, 2);
  EXPECT_EQ(m.cursorColumn, 0);
  m.setSelection(7, 7, false);  // the CR: an ordinary character, shown in column 3
  EXPECT_EQ(m.cursorLine, 1);
  EXPECT_EQ(m.cursorColumn, 3);
  m.setSelection(0, 0, false);
  EXPECT_EQ(m.cursorLine, 0);
}

// ---- The same edits on a CR LF text and on its LF twin ----

enum StepKind : uint16_t { kType = 1, kPaste, kSearch };

struct Step {
  uint16_t command;  // an editor command, or kType, kPaste, kSearch with the text
  std::string text;
};

struct EditCase {
  const char* name;
  const char* crlfText;
  std::vector<Step> steps;
};

// Line and column of a position: the same in both texts when they agree.
std::pair<int, int> lineAndColumn(const TextModel& m, uint16_t p) {
  // Counting LFs before p numbers the lines alike in both texts, since each break holds exactly
  // one LF.
  const std::string t = m.text();
  const int line = static_cast<int>(std::count(t.begin(), t.begin() + p, '\n'));
  return {line, m.columnOf(m.lineStartOf(p), p)};
}

// kType types one key at a time so overwrite and auto-indent act per key; kSearch searches from
// offset 0.
void runStep(TextModel& m, const Step& s) {
  switch (s.command) {
    case kType:
      for (char c : s.text) m.typeCharacter(static_cast<uint8_t>(c));
      break;
    case kPaste:
      m.pasteText(s.text);
      break;
    case kSearch:
      m.searchText(s.text, 0);
      break;
    default:
      m.executeCommand(s.command, 0);
      break;
  }
}

// After every step both texts are compared: converted text, no CR in the LF text, line count,
// cursor, selection ends as line and column, selection direction, cached line and modified flag.
TEST(LineEnds, EditsOnAnLfTextMatchTheSameEditsOnACrLfText) {
  const EditCase cases[] = {
      {"typing and new lines",
       "ab\r\ncd",
       {{moveLineEnd, ""},
        {kType, "x"},
        {insertLineBreak, ""},
        {kType, "y"},
        {moveLineDown, ""},
        {moveLineEnd, ""},
        {insertLineBreak, ""},
        {kCmUndo, ""}}},
      {"auto-indent",
       "  \tif\r\nz",
       {{toggleAutoIndent, ""},
        {moveLineEnd, ""},
        {insertLineBreak, ""},
        {kType, "b"},
        {insertLineBreak, ""},
        {moveCharLeft, ""},
        {moveCharLeft, ""}}},
      {"line deletion and its undo",
       "one\r\ntwo\r\nthree",
       {{moveLineDown, ""},
        {deleteLine, ""},
        {deleteLine, ""},
        {kCmUndo, ""},
        {moveTextEnd, ""},
        {deleteLine, ""}}},
      {"backspace and delete join lines",
       "ab\r\ncd\r\nef",
       {{moveLineDown, ""},
        {deleteCharBefore, ""},
        {moveLineEnd, ""},
        {deleteCharAt, ""},
        {kCmUndo, ""},
        {moveTextStart, ""},
        {moveCharRight, ""},
        {moveCharRight, ""},
        {moveCharRight, ""},
        {deleteCharBefore, ""}}},
      {"word steps and word deletion across breaks",
       "ab  \r\n  cd ef\r\n\r\ngh",
       {{moveWordRight, ""},
        {deleteWordAfter, ""},
        {moveWordRight, ""},
        {moveWordRight, ""},
        {deleteWordAfter, ""},
        {moveWordLeft, ""},
        {moveWordLeft, ""}}},
      {"Ctrl-Q Y and Ctrl-Q H",
       "first\r\nsecond line\r\nthird",
       {{moveLineDown, ""},
        {moveWordRight, ""},
        {deleteToLineEnd, ""},
        {deleteToLineEnd, ""},
        {moveLineDown, ""},
        {moveCharRight, ""},
        {deleteToLineStart, ""}}},
      {"a paste's line breaks become the text's",
       "xy",
       {{moveCharRight, ""}, {kPaste, "p\r\nq\nr\rs\n"}, {kType, "t"}, {kCmUndo, ""}}},
      {"block selection, cut and paste",
       "a\r\nb\r\nc\r\nd",
       {{moveLineDown, ""},
        {beginBlockSelect, ""},
        {moveLineDown, ""},
        {moveLineDown, ""},
        {kCmCut, ""},
        {moveTextEnd, ""},
        {insertLineBreak, ""},
        {kCmPaste, ""},
        {kCmUndo, ""}}},
      {"search across lines, then typing over the match",
       "abc\r\nxcd\r\ncd",
       {{kSearch, "cd"}, {kType, "Z"}, {kSearch, "cd"}, {kSearch, "none"}, {kCmUndo, ""}}},
      {"page, line and text moves",
       "l1\r\nline 2\r\n\r\nl4\r\nthe fifth line\r\nl6",
       {{moveTextEnd, ""},
        {moveLineUp, ""},
        {moveLineUp, ""},
        {movePageUp, ""},
        {movePageDown, ""},
        {moveLineStart, ""},
        {moveCharLeft, ""},
        {moveCharRight, ""}}},
      {"overwrite never overwrites a line break",
       "ab\r\ncd",
       {{toggleOverwrite, ""},
        {moveCharRight, ""},
        {kType, "xyz"},
        {moveCharRight, ""},
        {kType, "Q"}}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::GlobalsGuard globals;
    // A CR LF clipboard makes cut and paste in the LF text go through conversion.
    FileBufferModel clip;  // a CR LF clipboard: transfers convert
    clip.undoEnabled = false;
    clipboardEditor = &clip;
    FileBufferModel crlf, lf;
    // A 20 by 3 view gives page moves a fixed page height.
    crlf.headlessSize = lf.headlessSize = {20, 3};
    loadAs(crlf, LineEnd::crlf, c.crlfText);
    loadAs(lf, LineEnd::lf, lfOf(c.crlfText));
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      runStep(crlf, c.steps[i]);
      runStep(lf, c.steps[i]);
      const std::string lfText = lf.text();
      // ASSERT stops the step loop once the texts differ, since the remaining checks assume
      // matching text.
      ASSERT_EQ(lfText, lfOf(crlf.text()));
      EXPECT_EQ(lfText.find('\r'), std::string::npos);
      EXPECT_EQ(lf.lineCount, crlf.lineCount);
      EXPECT_EQ(lf.cursorLine, crlf.cursorLine);
      EXPECT_EQ(lf.cursorColumn, crlf.cursorColumn);
      EXPECT_EQ(lineAndColumn(lf, lf.selectionStart), lineAndColumn(crlf, crlf.selectionStart));
      EXPECT_EQ(lineAndColumn(lf, lf.selectionEnd), lineAndColumn(crlf, crlf.selectionEnd));
      // Whether the cursor sits at the selection's start, that is the selection's direction.
      EXPECT_EQ(lf.cursorOffset == lf.selectionStart, crlf.cursorOffset == crlf.selectionStart);
      // The cached line number must match the LFs before the cached line start.
      EXPECT_EQ(lf.cachedLine, lineAndColumn(lf, lf.cachedLineStart).first);
      EXPECT_EQ(lf.textModified, crlf.textModified);
    }
  }
}

TEST(LineEnds, TheClipboardConvertsBetweenLfAndCrLfTexts) {
  test::GlobalsGuard globals;
  FileBufferModel clip, lf, crlf;
  clip.undoEnabled = false;
  clipboardEditor = &clip;
  loadAs(clip, LineEnd::crlf, "");
  loadAs(lf, LineEnd::lf, "one\ntwo\nthree");
  loadAs(crlf, LineEnd::crlf, "A\r\nB");

  // Offsets 0 to 8 cover "one\ntwo\n"; in the CR LF clipboard these 8 bytes become 10, all
  // selected.
  lf.setSelection(0, 8, false);  // "one\ntwo\n"
  ASSERT_TRUE(lf.copyToClipboard());
  EXPECT_EQ(clip.text(), "one\r\ntwo\r\n");
  EXPECT_EQ(clip.selectionEnd - clip.selectionStart, 10);

  crlf.setSelection(1, 1, false);
  // Pasted after "A", giving "Aone\r\ntwo\r\n\r\nB" with four lines.
  crlf.pasteFromClipboard();
  EXPECT_EQ(crlf.text(), "Aone\r\ntwo\r\n\r\nB");
  EXPECT_EQ(crlf.lineCount, 4);

  crlf.setSelection(0, 6, false);  // "Aone\r\n"
  ASSERT_TRUE(crlf.copyToClipboard());
  EXPECT_EQ(clip.text(), "Aone\r\n");
  lf.setSelection(lf.textLength, lf.textLength, false);
  // "Aone\r\n" loses its CR on the way into the LF text, which grows to four lines.
  lf.pasteFromClipboard();
  EXPECT_EQ(lf.text(), "one\ntwo\nthreeAone\n");
  EXPECT_EQ(lf.lineCount, 4);
  EXPECT_EQ(lf.cursorLine, 3);
  // Undo removes the whole paste in one step.
  lf.undoLastEdit();  // the paste is one edit
  EXPECT_EQ(lf.text(), "one\ntwo\nthree");

  // A clipboard with LF line ends takes text from an LF text as it is.
  loadAs(clip, LineEnd::lf, "");
  // Offsets 4 to 8 are "two\n", copied unchanged into the LF clipboard, and pasted into the CR LF
  // text as "two\r\n".
  lf.setSelection(4, 8, false);
  ASSERT_TRUE(lf.copyToClipboard());
  EXPECT_EQ(clip.text(), "two\n");
  crlf.setSelection(0, 0, false);
  crlf.pasteFromClipboard();
  EXPECT_EQ(crlf.text(), "two\r\nAone\r\ntwo\r\n\r\nB");
}

// In the LF text the LF ends row "ab" and is shown as blanks; in the CR LF text a bare LF is an
// ordinary character and shown as its glyph.
TEST(LineEnds, AnLfRowShowsNoGlyphWhereACrLfRowShowsTheLf) {
  FixedBufferModel lf(100), crlf(100);
  loadAs(lf, LineEnd::lf, "ab\ncd");
  loadAs(crlf, LineEnd::crlf, "ab\ncd");
  Cell cells[8];
  lf.buildRow(cells, 0, 6, 0x2010);
  std::string shown;
  // Each cell is mapped back to a CP437 byte, with '?' for characters outside it.
  for (const Cell& c : cells) shown += static_cast<char>(cp437FromUnicode(c.ch).value_or('?'));
  EXPECT_EQ(shown.substr(0, 6), "ab    ");
  lf.buildRow(cells, 3, 6, 0x2010);
  shown.clear();
  for (const Cell& c : cells) shown += static_cast<char>(cp437FromUnicode(c.ch).value_or('?'));
  EXPECT_EQ(shown.substr(0, 6), "cd    ");
  crlf.buildRow(cells, 0, 6, 0x2010);
  shown.clear();
  for (const Cell& c : cells) shown += static_cast<char>(cp437FromUnicode(c.ch).value_or('?'));
  // The length 6 keeps the LF inside the expected string.
  EXPECT_EQ(shown.substr(0, 6), std::string("ab\ncd ", 6));
}

}  // namespace
}  // namespace xot
