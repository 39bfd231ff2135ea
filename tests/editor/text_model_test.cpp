// Positions, line stepping, words and columns over the gap buffer.

#include "editor/text_model.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace xot {
namespace {

using test::loadText;

// Every query is checked with the gap at each possible place, so that no scan can depend on
// where the cursor stands.
template <typename F>
void forEachGap(FileBufferModel& m, F check) {
  for (uint16_t g = 0; g <= m.textLength; ++g) {
    m.setSelection(g, g, false);
    check(g);
  }
}

struct PosCase {
  const char* text;
  const char* query;
  uint16_t arg;
  uint16_t expected;
};

uint16_t runQuery(const TextModel& m, std::string_view q, uint16_t p) {
  if (q == "lineStart") return m.lineStartOf(p);
  if (q == "lineEnd") return m.lineEndOf(p);
  if (q == "next") return m.nextCharOffset(p);
  if (q == "prev") return m.prevCharOffset(p);
  if (q == "nextLine") return m.nextLineStart(p);
  if (q == "prevLine") return m.prevLineStart(p);
  if (q == "nextWord") return m.nextWordStart(p);
  if (q == "prevWord") return m.prevWordStart(p);
  if (q == "up") return m.moveByLines(p, -1);
  if (q == "down") return m.moveByLines(p, 1);
  if (q == "stay") return m.moveByLines(p, 0);
  ADD_FAILURE() << "unknown query " << q;
  return 0;
}

TEST(TextPositions, QueriesAgreeWhereverTheGapIs) {
  const PosCase cases[] = {
      {"", "lineStart", 0, 0},
      {"", "lineEnd", 0, 0},
      {"", "next", 0, 0},
      {"", "prev", 0, 0},
      {"A\r\nB", "next", 1, 3},       // CR LF is one step
      {"A\r\nB", "prev", 3, 1},       // back over CR LF lands on the CR
      {"A\r\nB", "lineStart", 3, 3},  // the LF belongs to the break
      {"A\r\nB", "lineEnd", 0, 1},
      {"A\r\nB", "lineEnd", 3, 4},
      {"A\rB", "next", 1, 2},  // a lone CR is a whole break
      {"A\rB", "lineStart", 2, 2},
      {"A\nB", "lineStart", 2, 0},  // a lone LF is an ordinary character
      {"A\nB", "lineEnd", 0, 3},
      {"A\nB", "next", 1, 2},
      {"ab\r\ncd\r\nef", "nextLine", 1, 4},
      {"ab\r\ncd\r\nef", "nextLine", 8, 10},  // last line: end of the text
      {"ab\r\ncd\r\nef", "prevLine", 5, 4},   // mid-line: its own line start
      {"ab\r\ncd\r\nef", "prevLine", 4, 0},
      {"ab\r\ncd\r\nef", "prevLine", 1, 0},
      {"a\r", "next", 1, 2},
      {"\r\n", "prev", 2, 0},
      {"x\r\n", "prev", 1, 0},
      {"foo_bar9, baz", "nextWord", 0, 10},
      {"foo_bar9, baz", "prevWord", 13, 10},
      {"foo_bar9, baz", "prevWord", 10, 0},
      {"foo_bar9, baz", "nextWord", 10, 13},
      {"a\xE9z b", "nextWord", 0, 2},  // characters from 128 up separate words
      {"ab\r\ncd", "nextWord", 0, 4},
      {"ab\r\ncd", "prevWord", 4, 0},
      {"abcdef\r\nxy\r\nabcdef", "down", 5, 10},   // short line: its end
      {"abcdef\r\nxy\r\nabcdef", "down", 9, 13},   // keeps the column 1
      {"abcdef\r\nxy\r\nabcdef", "up", 3, 0},      // first line: start of the text
      {"abcdef\r\nxy\r\nabcdef", "down", 15, 18},  // last line: end of the text
      {"abcdef\r\nxy\r\nabcdef", "stay", 15, 15},
      {"\tx\r\n12345678x", "up", 12, 1},  // column 8 lies after the tab
      {"\tx\r\n1234x", "up", 8, 0},       // column 4 falls inside the tab
  };
  for (const PosCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    forEachGap(m, [&](uint16_t g) {
      EXPECT_EQ(runQuery(m, c.query, c.arg), c.expected)
          << c.query << "(" << c.arg << ") in \"" << c.text << "\" with the gap at " << g;
    });
  }
}

struct ColumnCase {
  const char* text;
  uint16_t to;
  int16_t column;
};

TEST(TextPositions, ColumnsExpandTabsEveryEight) {
  const ColumnCase cases[] = {
      {"\tx", 1, 8},  {"ab\tx", 3, 8}, {"abcdefgh\tx", 9, 16}, {"abcde\tx", 6, 8}, {"\t\tx", 2, 16},
      {"a\nb", 3, 3}, {"", 0, 0},
  };
  for (const ColumnCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    forEachGap(m, [&](uint16_t) { EXPECT_EQ(m.columnOf(0, c.to), c.column) << c.text; });
  }
}

struct AtColumnCase {
  const char* text;
  int column;
  uint16_t expected;
};

TEST(TextPositions, OffsetAtColumnStopsAtTabsAndLineEnds) {
  const AtColumnCase cases[] = {
      {"ab\tcd\r\nz", 0, 0},  {"ab\tcd\r\nz", 2, 2},
      {"ab\tcd\r\nz", 5, 2},  // inside the tab
      {"ab\tcd\r\nz", 8, 3},  {"ab\tcd\r\nz", 9, 4},
      {"ab\tcd\r\nz", 40, 5},  // past the end: CR
      {"abc", 99, 3},         {"", 3, 0},
  };
  for (const AtColumnCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    forEachGap(m, [&](uint16_t) {
      EXPECT_EQ(m.offsetAtColumn(0, c.column), c.expected) << c.text << " @" << c.column;
    });
  }
}

TEST(TextPositions, LineBookkeepingFollowsTheCursor) {
  FileBufferModel m;
  loadText(m, "A\r\nB\rC\nD\r\n");
  EXPECT_EQ(m.lineCount, 4);
  m.setSelection(7, 7, false);  // on the D, after the lone LF
  EXPECT_EQ(m.cursorLine, 2);
  EXPECT_EQ(m.cursorColumn, 2);
  EXPECT_EQ(m.cachedLineStart, 5);
  m.setSelection(10, 10, false);
  EXPECT_EQ(m.cursorLine, 3);
  EXPECT_EQ(m.cursorColumn, 0);
  m.setSelection(0, 0, false);
  EXPECT_EQ(m.cursorLine, 0);
}

TEST(TextPositions, VeryLongLinesSaturateTheColumnInsteadOfWrapping) {
  FileBufferModel m;
  loadText(m, std::string(40000, 'x'));
  m.setSelection(40000, 40000, false);
  EXPECT_EQ(m.cursorColumn, 0x7FFF);
  EXPECT_EQ(m.lineCount, 1);
}

struct RoundCase {
  uint32_t need;
  uint16_t size;
};

TEST(FileBuffer, SizesRoundToWholeSteps) {
  const RoundCase cases[] = {{1, 4096},      {4096, 4096}, {4097, 8192},   {61440, 61440},
                             {61441, 65520}, {0, 4096},    {65520, 65520}, {8191, 8192}};
  for (const RoundCase& c : cases) EXPECT_EQ(roundFileBufferSize(c.need), c.size) << c.need;
}

TEST(FixedBuffer, NeverGrowsBeyondItsSize) {
  FixedBufferModel m(100);
  EXPECT_TRUE(m.bufferValid);
  EXPECT_FALSE(m.resizeBuffer(101));
  EXPECT_TRUE(m.resizeBuffer(100));
  EXPECT_EQ(m.bufferSize, 100);
}

}  // namespace
}  // namespace xot
