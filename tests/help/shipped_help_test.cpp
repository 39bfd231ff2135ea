// The help that ships: it compiles without a warning, every topic fits the help window of an
// 80-column terminal, and every topic leads back to the contents.

#include "shipped_help.h"

#include <gtest/gtest.h>

#include "help/help_file.h"
#include "help_fixture.h"

namespace xot {
namespace {

constexpr int kTextWidthAt80Columns = 70;  // the help window's text area on 80 columns

TEST(ShippedHelp, CompilesWithoutAWarning) {
  const std::vector<HelpSourceFile> sources = test::shippedHelpSources();
  ASSERT_FALSE(sources.empty());
  const HelpSourceResult result = compileHelpSources(sources);
  std::string messages;
  for (const HelpDiagnostic& d : result.diagnostics) messages += d.text() + "\n";
  EXPECT_EQ(messages, "");
  EXPECT_FALSE(result.bytes.empty());
}

TEST(ShippedHelp, EveryTopicFitsTheWindowAndLeadsToTheContents) {
  auto reader = test::readerOn(test::compileShippedHelp().bytes);
  ASSERT_TRUE(reader->ok());
  const HelpTopicIndex& index = *reader->index();
  ASSERT_GT(index.usedCount, 50);
  for (int slot = 0; slot < index.usedCount; ++slot) {
    const uint16_t context = index.contexts[slot];
    SCOPED_TRACE(context);
    auto topic = reader->topicFor(context);
    topic->setWrapWidth(kTextWidthAt80Columns);
    ASSERT_GT(topic->lineCount(), 2);
    for (int line = 1; line <= topic->lineCount(); ++line) {
      // A wrapped line keeps the blank it broke at, just past the width: not shown.
      std::string text = topic->lineAt(line);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      EXPECT_LE(text.size(), size_t{kTextWidthAt80Columns}) << text;
    }
    bool toContents = context == test::kShippedContents;
    for (int r = 1; r <= topic->crossRefCount(); ++r) {
      const HelpRefPlace ref = topic->crossRefAt(r);
      // Every reference lands on a topic of its own context, not the next one's.
      const uint16_t slotOfTarget = index.slotFor(ref.target);
      EXPECT_TRUE(slotOfTarget < index.usedCount && index.contexts[slotOfTarget] == ref.target)
          << "reference to " << ref.target;
      // And it is shown whole on one line, where it can be clicked.
      EXPECT_LE(ref.column + ref.length, kTextWidthAt80Columns) << "reference to " << ref.target;
      toContents = toContents || ref.target == test::kShippedContents;
    }
    EXPECT_TRUE(toContents) << "no way to the contents";
  }
}

}  // namespace
}  // namespace xot
