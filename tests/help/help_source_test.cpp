#include "help/help_source.h"

#include <gtest/gtest.h>

#include "help_fixture.h"

namespace xot {
namespace {

using Lines = std::vector<std::string>;

TEST(HelpSource, CompilesTopicsParagraphsAndReferences) {
  const char* source =
      "# sample\n"
      "@topic 1051 1052\n"
      ">  Reference\n"
      "\n"
      "The editor keeps\n"
      "every file in a {window:1031}.\r\n"
      ">  {Files:1004}\n"
      "@topic 1004\n"
      "Files are opened with F3.\n";
  const HelpSourceResult result = compileHelpSource(source);
  ASSERT_TRUE(result.ok()) << result.error;
  auto reader = test::readerOn(result.bytes);
  ASSERT_TRUE(reader->ok());
  for (uint16_t context : {1051, 1052}) {
    auto topic = reader->topicFor(context);
    topic->setWrapWidth(20);
    EXPECT_EQ(test::linesOf(*topic), (Lines{"  Reference", "", "The editor keeps ",
                                            "every file in a ", "window.", "  Files"}));
    ASSERT_EQ(topic->crossRefCount(), 2);
    const HelpRefPlace window = topic->crossRefAt(1);
    EXPECT_EQ(window.line, 5);
    EXPECT_EQ(window.column, 0);
    EXPECT_EQ(window.length, 6);
    EXPECT_EQ(window.target, 1031);
    EXPECT_EQ(topic->crossRefAt(2).line, 6);
    EXPECT_EQ(topic->crossRefAt(2).column, 2);
  }
  auto files = reader->topicFor(1004);
  files->setWrapWidth(70);
  EXPECT_EQ(test::linesOf(*files), (Lines{"Files are opened with F3."}));
}

TEST(HelpSource, ErrorsNameTheLine) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"text\n", "line 1: text before the first @topic"},
      {"@topic\n", "line 1: @topic needs at least one help context"},
      {"@topic 70000\n", "line 1: bad help context '70000'"},
      {"@topic 5x\n", "line 1: bad help context '5x'"},
      {"@topic 1\nsee {this\n", "line 2: '{' without '}'"},
      {"@topic 1\nsee this}\n", "line 2: '}' without '{'"},
      {"@topic 1\n\nsee {this}\n", "line 3: a reference needs a context: {text:number}"},
      {"@topic 1\nsee {:4}\n", "line 2: a reference shows 1 to 255 characters"},
  };
  for (const auto& c : cases) {
    const HelpSourceResult result = compileHelpSource(c.source);
    EXPECT_EQ(result.error, c.error) << c.source;
    EXPECT_TRUE(result.bytes.empty());
  }
}

TEST(HelpSource, TopicTooLongForReferencesIsRefused) {
  std::string source = "@topic 1\n";
  for (int i = 0; i < 400; ++i) source += std::string(99, 'x') + "\n";
  const HelpSourceResult result = compileHelpSource(source);
  EXPECT_EQ(result.error.substr(result.error.find(':')), ": topic longer than 32767 characters");
}

}  // namespace
}  // namespace xot
