/*
 * Tests HelpTopic layout, cross-reference placement and the stored form, on topics built with
 * HelpTopicBuilder through the fixture's topicOf. A topic holds a chain of paragraphs, each
 * wrapped or unwrapped. setWrapWidth sets the layout, and lineCount and lineAt read its lines,
 * counted from 1. Cross-references are offsets into the topic's text, counted from 1 across all
 * paragraphs, and crossRefAt turns one into a line and column at the current width. store and load
 * write and read paragraphs and references, and load leaves the stream failed on counts the bytes
 * cannot hold.
 */
#include "help/help_topic.h"

#include <gtest/gtest.h>

#include "help/help_file.h"
#include "help_fixture.h"

namespace xot {
namespace {

using test::linesOf;
using test::topicOf;
using Lines = std::vector<std::string>;

// One paragraph laid out at one width, with the lines expected in order.
struct LayoutCase {
  const char* name;
  std::string text;
  bool wrap;
  int width;
  Lines lines;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, LinesAtWidth) {
  const LayoutCase& c = GetParam();
  auto topic = topicOf({{c.text, c.wrap}});
  topic->setWrapWidth(c.width);
  EXPECT_EQ(linesOf(*topic), c.lines);
  // Asking for the line after the last one gives an empty string.
  EXPECT_EQ(topic->lineAt(topic->lineCount() + 1), "");
}

// A blank stays at the end of the line it ends, and a blank just past the width still joins that
// line ("abcde " at width 5). A word with no blank is cut at the width. A leading blank is no
// break point. A line feed counts as a blank and stays in the text. A carriage return ends a line
// in both kinds of paragraph. Widths of zero or less still place one character per line, so the
// layout ends. Unwrapped text is split after 256 characters.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, LayoutTest,
    ::testing::Values(
        LayoutCase{"BreakKeepsBlank", "aaa bbb ccc", true, 5, {"aaa ", "bbb ", "ccc"}},
        LayoutCase{"ExactFit", "abcde", true, 5, {"abcde"}},
        LayoutCase{"BlankJustPastWidthJoins", "abcde fgh", true, 5, {"abcde ", "fgh"}},
        LayoutCase{"NoBlankCutsAtWidth", "abcdefghij", true, 4, {"abcd", "efgh", "ij"}},
        LayoutCase{"LeadingBlankIsNoBreak", " abcdef", true, 4, {" abc", "def"}},
        LayoutCase{"LineFeedIsBlank", "ab\ncd ef", true, 3, {"ab\n", "cd ", "ef"}},
        LayoutCase{"UnwrappedBreaksAtCr", "ab\rcd", false, 5, {"ab", "cd"}},
        LayoutCase{"UnwrappedIgnoresWidth", "abcdefgh ij", false, 3, {"abcdefgh ij"}},
        LayoutCase{"WrappedBreaksAtCrToo", "ab\rcd", true, 10, {"ab", "cd"}},
        LayoutCase{"CrAtWidthShownWithBlank", "abcd\r ef", true, 5, {"abcd\r ", "ef"}},
        LayoutCase{"EmptyParagraphNoLine", "", false, 5, {}},
        LayoutCase{"LoneCrOneEmptyLine", "\r", false, 5, {""}},
        LayoutCase{"ZeroWidthStillEnds", "abc", true, 0, {"a", "b", "c"}},
        LayoutCase{"NegativeWidthStillEnds", "ab", true, -3, {"a", "b"}},
        LayoutCase{"OverlongUnwrappedLineSplit",
                   std::string(300, 'x'),
                   false,
                   70,
                   {std::string(256, 'x'), std::string(44, 'x')}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HelpTopicLayout, ParagraphsFollowEachOtherAndRewrapAtNewWidth) {
  // The empty wrapped paragraph adds no line. The empty line comes from the leading \r of the last
  // paragraph. At width 20, "five six seven eight" fills exactly 20 columns and keeps its trailing
  // blank as a 21st character.
  auto topic = topicOf({{"Title\r", false},
                        {"one two three four five six seven eight nine ten", true},
                        {"", true},
                        {"\r- item\r", false}});
  topic->setWrapWidth(20);
  EXPECT_EQ(linesOf(*topic), (Lines{"Title", "one two three four ", "five six seven eight ",
                                    "nine ten", "", "- item"}));
  // After a new width, every wrapped paragraph is laid out again while the unwrapped lines stay as
  // they were.
  topic->setWrapWidth(12);
  EXPECT_EQ(linesOf(*topic), (Lines{"Title", "one two ", "three four ", "five six ", "seven eight ",
                                    "nine ten", "", "- item"}));
}

TEST(HelpTopicLayout, LinesFetchedInAnyOrderAgree) {
  auto topic = topicOf({{"aaa bbb ccc ddd eee fff", true}, {"x\ry\rz", false}});
  topic->setWrapWidth(4);
  const Lines forward = linesOf(*topic);
  Lines backward(forward.size());
  // Reading from the last line backwards must give the same lines, so lineAt does not depend on
  // the line read before it.
  for (int i = topic->lineCount(); i >= 1; --i) backward[i - 1] = topic->lineAt(i);
  EXPECT_EQ(backward, forward);
  EXPECT_EQ(topic->lineAt(0), "");
  EXPECT_EQ(topic->lineAt(-5), "");
}

struct RefCase {
  const char* name;
  std::vector<std::pair<std::string, bool>> paragraphs;
  int width;
  int16_t offset;
  int line;
  int column;
};

class CrossRefPlaceTest : public ::testing::TestWithParam<RefCase> {};

TEST_P(CrossRefPlaceTest, LocatedOnLineAndColumn) {
  const RefCase& c = GetParam();
  HelpTopicBuilder b;
  for (const auto& [text, wrap] : c.paragraphs) b.paragraph(text, wrap);
  auto topic = b.build();
  topic->setCrossRefs({{42, c.offset, 3}});
  topic->setWrapWidth(c.width);
  const HelpRefPlace place = topic->crossRefAt(1);
  EXPECT_EQ(place.line, c.line);
  EXPECT_EQ(place.column, c.column);
  EXPECT_EQ(place.length, 3);
  EXPECT_EQ(place.target, 42);
}

INSTANTIATE_TEST_SUITE_P(
    Topics, CrossRefPlaceTest,
    ::testing::Values(
        RefCase{"SecondWrappedLine", {{"aaa bbb ccc", true}}, 5, 5, 2, 0},
        RefCase{"FirstCharacter", {{"aaa bbb ccc", true}}, 5, 1, 1, 0},
        RefCase{"WiderLayout", {{"aaa bbb ccc", true}}, 40, 9, 1, 8},
        RefCase{"AfterCrLine", {{"ab\rcdef", false}}, 40, 5, 2, 1},
        RefCase{"EmptyParagraphAhead", {{"ab\r", false}, {"", true}, {"cd xy", true}}, 40, 6, 2, 2},
        RefCase{"ZeroOffsetNowhere", {{"abc", true}}, 40, 0, 0, -1},
        RefCase{"NegativeOffsetNowhere", {{"abc", true}}, 40, -4, 0, -5},
        RefCase{"PastTheTextOnLastLine", {{"ab\rcd", false}}, 40, 30, 2, 26}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(HelpTopicRefs, MarkupBuildsOffsetsOverAllParagraphs) {
  auto topic = topicOf({{"See {Files:5}.\r", false}, {"and {Keys:9}", true}});
  ASSERT_EQ(topic->crossRefCount(), 2);
  EXPECT_EQ(topic->crossRefs()[0], (HelpCrossRef{5, 5, 5}));
  EXPECT_EQ(topic->crossRefs()[1], (HelpCrossRef{9, 11 + 5, 4}));
  topic->setWrapWidth(40);
  EXPECT_EQ(linesOf(*topic), (Lines{"See Files.", "and Keys"}));
  EXPECT_EQ(topic->crossRefAt(2).line, 2);
  EXPECT_EQ(topic->crossRefAt(2).column, 4);
  EXPECT_EQ(topic->crossRefAt(3).line, 0);
}

TEST(HelpTopicRefs, BuilderReadsTheMarkupAsTheCompilerDoes) {
  // Doubled braces are literal ones; the offsets count the text as shown.
  auto topic = topicOf({{"{{a}} {b c:7}", true}});
  ASSERT_EQ(topic->crossRefCount(), 1);
  EXPECT_EQ(topic->crossRefs()[0], (HelpCrossRef{7, 5, 3}));
  topic->setWrapWidth(40);
  EXPECT_EQ(linesOf(*topic), (Lines{"{a} b c"}));
}

TEST(HelpTopicStream, StoredTopicLoadsBackTheSame) {
  auto topic = topicOf({{"plain\rlines\r", false}, {"", true}, {"wrapped {ref:7} text", true}});
  // The second reference puts each field at the top of its range, so the round trip covers the
  // widest values.
  topic->setCrossRefs({{7, 22, 3}, {65535, 32767, 255}});
  MemoryStream out;
  topic->store(out);
  MemoryStream in(out.bytes());
  HelpTopic loaded;
  loaded.load(in);
  ASSERT_TRUE(in.ok());
  // Loading must use up the whole record and stop exactly at its end.
  EXPECT_EQ(in.remaining(), 0u);
  const HelpParagraph* a = topic->paragraphs();
  const HelpParagraph* b = loaded.paragraphs();
  for (; a != nullptr && b != nullptr; a = a->next.get(), b = b->next.get()) {
    EXPECT_EQ(a->text, b->text);
    EXPECT_EQ(a->wrap, b->wrap);
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(loaded.crossRefs(), topic->crossRefs());
  // The wrap width is not part of the stored form, so a loaded topic has no layout until
  // setWrapWidth is called.
  EXPECT_EQ(loaded.wrapWidth(), 0);
}

TEST(HelpTopicStream, EmptyRecordIsTopicWithoutLines) {
  // A record holding only zero counts loads as a topic with no lines and no references.
  MemoryStream in(std::vector<uint8_t>{0, 0, 0, 0});
  HelpTopic topic;
  topic.load(in);
  ASSERT_TRUE(in.ok());
  topic.setWrapWidth(70);
  EXPECT_EQ(topic.lineCount(), 0);
  EXPECT_EQ(topic.crossRefCount(), 0);
}

TEST(HelpTopicStream, NegativeCountsMeanNone) {
  // Counts that are negative are taken as none and leave the stream good.
  MemoryStream in(std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x80});
  HelpTopic topic;
  topic.load(in);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(topic.paragraphs(), nullptr);
  EXPECT_EQ(topic.crossRefCount(), 0);
}

TEST(HelpTopicStream, CountsBeyondTheRecordAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Each record claims more than its remaining bytes hold, or ends inside a count, and load must
  // then leave the stream failed.
  const Case cases[] = {
      {"ParagraphLongerThanFile", {1, 0, 0xFF, 0xFF, 1, 'a', 'b'}},
      {"ManyParagraphsFewBytes", {0xFF, 0x7F, 1, 0, 0, 'a'}},
      {"ReferenceTableTooLong", {0, 0, 0xFF, 0x7F, 1, 2, 3, 4, 5}},
      {"CutInsideCount", {1}},
  };
  for (const Case& c : cases) {
    MemoryStream in(c.bytes);
    HelpTopic topic;
    topic.load(in);
    EXPECT_FALSE(in.ok()) << c.name;
  }
}

TEST(HelpTopicNoHelp, OneUnwrappedParagraphStartingWithCr) {
  auto topic = HelpFileReader::noHelpTopic();
  const HelpParagraph* p = topic->paragraphs();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->next, nullptr);
  // The topic for a context without help is one unwrapped paragraph of 36 characters: a \r, which
  // gives the empty first line, then the 35-character message.
  EXPECT_EQ(p->size(), 36);
  EXPECT_EQ(p->wrap, 0);
  EXPECT_EQ(p->text[0], '\r');
  EXPECT_EQ(topic->crossRefCount(), 0);
  topic->setWrapWidth(70);
  EXPECT_EQ(linesOf(*topic), (Lines{"", " No help available in this context."}));
}

}  // namespace
}  // namespace xot
