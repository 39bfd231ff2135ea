/*
 * Tests the help source compiler: source text with @topic directives, lines starting with > that
 * stay unwrapped, and {shown words:context} references is compiled by compileHelpSource or
 * compileHelpSources. The resulting bytes are read back through the fixture's readerOn to check
 * lines and reference places at a chosen wrap width. Failing input must leave result.bytes empty
 * and report its problems with file and line, while warnings still produce bytes. Each test
 * compiles its own source, so no state passes between tests.
 */
#include "help/help_source.h"

#include <gtest/gtest.h>

#include "help_fixture.h"

namespace xot {
namespace {

using Lines = std::vector<std::string>;

// Puts a newline after each diagnostic's text, so a failing assertion prints every message and a
// whole message can be matched by its trailing newline.
std::string allMessages(const HelpSourceResult& r) {
  std::string out;
  for (const HelpDiagnostic& d : r.diagnostics) out += d.text() + "\n";
  return out;
}

TEST(HelpSource, CompilesTopicsParagraphsAndReferences) {
  // One @topic names three contexts, so they share one topic. A '#' starts a comment both on its
  // own line and after a directive. The wrapped source lines join into one paragraph with a blank
  // between them, and the \r\n line end is taken as a line end.
  const char* source =
      "# sample\n"
      "@topic 0 1051 1052\n"
      ">  Reference\n"
      "\n"
      "The editor keeps\n"
      "every file in a {window:1004}.\r\n"
      ">  {Files:1004}\n"
      "@topic 1004  # the File menu\n"
      "Files are opened with F3.\n";
  const HelpSourceResult result = compileHelpSource(source);
  ASSERT_TRUE(result.ok()) << allMessages(result);
  EXPECT_FALSE(result.hasWarnings()) << allMessages(result);
  auto reader = test::readerOn(result.bytes);
  ASSERT_TRUE(reader->ok());
  // Each of the three contexts must give the same lines, since they name the same topic.
  for (uint16_t context : {0, 1051, 1052}) {
    auto topic = reader->topicFor(context);
    topic->setWrapWidth(20);
    EXPECT_EQ(test::linesOf(*topic), (Lines{"  Reference", "", "The editor keeps ",
                                            "every file in a ", "window.", "  Files"}));
    ASSERT_EQ(topic->crossRefCount(), 2);
    const HelpRefPlace window = topic->crossRefAt(1);
    EXPECT_EQ(window.line, 5);
    EXPECT_EQ(window.column, 0);
    EXPECT_EQ(window.length, 6);
    EXPECT_EQ(window.target, 1004);
    EXPECT_EQ(topic->crossRefAt(2).line, 6);
    EXPECT_EQ(topic->crossRefAt(2).column, 2);
  }
  auto files = reader->topicFor(1004);
  files->setWrapWidth(70);
  EXPECT_EQ(test::linesOf(*files), (Lines{"Files are opened with F3."}));
}

TEST(HelpSource, UnicodeBecomesCodePage437AndEscapesGiveLiteralText) {
  // The byte order mark is skipped. A backslash escapes only the first character of a line, so
  // later backslashes stay as written. Doubled braces give one literal brace, and a tab in an
  // unwrapped line pads to the next multiple of 8 columns.
  const char* source =
      "\xEF\xBB\xBF@topic 0\n"                                            // after a byte order mark
      ">\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9 \xE2\x98\xBA\n"  // ┌─┐ café ☺
      "\\#include {{x}} and \\\\ stay\n"
      "\n"
      "\\@topic \\> text\n"
      ">a\tb\n";
  const HelpSourceResult result = compileHelpSource(source);
  ASSERT_TRUE(result.ok()) << allMessages(result);
  auto topic = test::readerOn(result.bytes)->topicFor(0);
  topic->setWrapWidth(70);
  // "a" is followed by seven blanks, so "b" starts at column 8.
  EXPECT_EQ(test::linesOf(*topic), (Lines{"\xDA\xC4\xBF caf\x82 \x01", "#include {x} and \\\\ stay",
                                          "", "@topic \\> text", "a       b"}));
  EXPECT_EQ(topic->crossRefCount(), 0);
}

// A reference of several words in a wrapped paragraph stays on one line, so all of it
// is coloured and clickable.
TEST(HelpSource, ReferenceWordsAreKeptTogether) {
  // At width 12, "see the Open" would fit on the first line, but the reference is kept whole. The
  // blank between its words comes back as another byte, and the length of 11 covers both words.
  const HelpSourceResult result = compileHelpSource("@topic 0\nsee the {Open dialog:0} for more\n");
  ASSERT_TRUE(result.ok()) << allMessages(result);
  auto topic = test::readerOn(result.bytes)->topicFor(0);
  topic->setWrapWidth(12);
  EXPECT_EQ(test::linesOf(*topic), (Lines{"see the ",
                                          "Open\xFF"
                                          "dialog ",
                                          "for more"}));
  const HelpRefPlace ref = topic->crossRefAt(1);
  EXPECT_EQ(ref.line, 2);
  EXPECT_EQ(ref.column, 0);
  EXPECT_EQ(ref.length, 11);
}

TEST(HelpSource, SeveralSourcesMakeOneFileAndDefaultsGiveWay) {
  // @default gives the text for contexts that no @topic claims. vantor.txt claims 1051, so only
  // 1052 falls back to "Not installed.". The reference to 1051 in editor.txt resolves to a topic
  // from the other file.
  const std::vector<HelpSourceFile> sources = {
      {"editor.txt", "@topic 0\nSee {Vantor:1051}.\n@default 1051 1052\nNot installed.\n"},
      {"vantor.txt", "@topic 1051\nVantor's reference; back to the {editor:0}.\n"},
  };
  const HelpSourceResult result = compileHelpSources(sources);
  ASSERT_TRUE(result.ok()) << allMessages(result);
  auto reader = test::readerOn(result.bytes);
  auto lineOf = [&](uint16_t context) {
    auto topic = reader->topicFor(context);
    topic->setWrapWidth(70);
    return topic->lineAt(1);
  };
  EXPECT_EQ(lineOf(1051), "Vantor's reference; back to the editor.");
  EXPECT_EQ(lineOf(1052), "Not installed.");
  EXPECT_EQ(lineOf(0), "See Vantor.");
}

TEST(HelpSource, TrapsAreErrorsWithFileAndLine) {
  // One column more than the widest unwrapped line allowed, which the messages give as 78.
  const std::string wide(kHelpMaxLineWidth + 1, 'x');
  // Ten tabs count 80 columns because each pads to the next multiple of 8. A reference in an
  // unwrapped line is measured by its shown words, not by its markup.
  const struct {
    std::string source;
    std::string message;
  } cases[] = {
      {"@topic 0\nx\ntext\n@topic 0\ny\n",
       "f.txt:4: error: context 0 has a topic already, at f.txt:line 1"},
      {"@topic 0 7 7\nx\n", "f.txt:1: error: context 7 has a topic already, at f.txt:line 1"},
      {"@topic 0\nsee {there:9}\n",
       "f.txt:2: error: cross-reference to context 9, which has no topic"},
      {"@topic 0\n>" + wide + "\n",
       "f.txt:2: error: unwrapped line of 79 columns; the help window shows 78 at most"},
      {"@topic 0\n>\t\t\t\t\t\t\t\t\t\tx\n",
       "f.txt:2: error: unwrapped line of 81 columns; the help window shows 78 at most"},
      {"@topic 0\n>{" + wide + ":0}\n",
       "f.txt:2: error: unwrapped line of 79 columns; the help window shows 78 at most"},
      {"@topic 0\n\xE6\x97\xA5\n", "f.txt:2: error: character U+65E5 has no code page 437 form"},
      {"@topic 0\n\xE2\x99\xAA\n",
       "f.txt:2: error: character U+266A is the glyph of a line-end byte"},
      {"@topic 0\nab\xC3\n", "f.txt:2: error: bytes that are not UTF-8 at column 3"},
      {"@topic 0\na\xC0\xA0\n", "f.txt:2: error: bytes that are not UTF-8 at column 2"},
      {"@topic 0\na\x1b[31m\n", "f.txt:2: error: control character U+001B in the text"},
      {"text\n@topic 0\nx\n", "f.txt:1: error: text before the first @topic"},
      {"@topic\n", "f.txt:1: error: @topic needs at least one help context"},
      {"@topic 70000\n", "f.txt:1: error: bad help context '70000'"},
      {"@topic 5x\n", "f.txt:1: error: bad help context '5x'"},
      {"@topics 0\n",
       "f.txt:1: error: unknown directive '@topics' (a text line starting with @ is written \\@)"},
      {"@topic 0\nsee {this\n",
       "f.txt:2: error: '{' without '}' (a cross-reference stays on one source line)"},
      {"@topic 0\nsee this}\n",
       "f.txt:2: error: '}' without '{' (a literal brace is written '}}')"},
      {"@topic 0\nsee {a{b:0}\n", "f.txt:2: error: '{' inside a cross-reference"},
      {"@topic 0\n\nsee {this}\n",
       "f.txt:3: error: a cross-reference needs a context: {shown words:number}"},
      {"@topic 0\nsee {:0}\n", "f.txt:2: error: a cross-reference shows 1 to 255 characters"},
      {"@topic 0\n\\\n", "f.txt:2: error: nothing after '\\'"},
  };
  for (const auto& c : cases) {
    // Each case is compiled alone as f.txt, so every line number in its message counts from that
    // case's first line.
    const HelpSourceResult result = compileHelpSources({{"f.txt", c.source}});
    EXPECT_FALSE(result.ok()) << c.source;
    EXPECT_TRUE(result.bytes.empty()) << c.source;
    // The message is matched together with its newline, so it cannot pass as the prefix of a
    // longer message.
    EXPECT_NE(allMessages(result).find(c.message + "\n"), std::string::npos) << c.source << "\n"
                                                                             << allMessages(result);
  }
}

TEST(HelpSource, EveryErrorIsReportedNotOnlyTheFirst) {
  const HelpSourceResult result =
      compileHelpSources({{"f.txt", "@topic 0\nsee {a:5}\nsee {b:6}\nx}\n"}});
  EXPECT_EQ(allMessages(result),
            "f.txt:4: error: '}' without '{' (a literal brace is written '}}')\n"
            "f.txt:2: error: cross-reference to context 5, which has no topic\n"
            "f.txt:3: error: cross-reference to context 6, which has no topic\n");
}

TEST(HelpSource, WarningsStillWriteTheFile) {
  // A missing context 0 is reported without a file or line. A topic followed at once by another
  // @topic is reported at its own line. Both cases still give ok() and bytes.
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"@topic 1\nx\n", "warning: no topic for context 0 (the help of the editor window)"},
      {"@topic 0\n@topic 1\nx\n", "f.txt:1: warning: topic without text"},
  };
  for (const auto& c : cases) {
    const HelpSourceResult result = compileHelpSources({{"f.txt", c.source}});
    EXPECT_TRUE(result.ok()) << c.source;
    EXPECT_FALSE(result.bytes.empty());
    EXPECT_EQ(allMessages(result), std::string(c.message) + "\n");
  }
}

TEST(HelpSource, TopicTooLongForReferencesIsRefused) {
  std::string source = "@topic 0\n";
  for (int i = 0; i < 400; ++i) source += std::string(99, 'x') + "\n";
  const HelpSourceResult result = compileHelpSources({{"f.txt", source}});
  EXPECT_EQ(allMessages(result),
            "f.txt:329: error: topic longer than 32767 characters (cross-references reach only "
            "that far)\n");
}

}  // namespace
}  // namespace xot
