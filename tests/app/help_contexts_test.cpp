// Every help context that the program attaches to something has a topic in the shipped help:
// the contexts are read from the program itself (its menu tree, its hints, and what each
// menu command puts in front of the user), not from a list kept here.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/commands.h"
#include "file_commands_fixture.h"
#include "framework/core/event.h"
#include "framework/core/program.h"
#include "help/help_file.h"
#include "help/help_fixture.h"
#include "help/shipped_help.h"

namespace xot {
namespace {

using Found = std::map<uint16_t, std::string>;  // context -> where it was met

void walkMenu(const Menu& menu, const std::string& path, Found& found,
              std::vector<std::pair<uint16_t, std::string>>& commands) {
  for (const MenuItem& item : menu) {
    if (item.isSeparator()) continue;
    const std::string name = path + plainText(item.text);
    found.emplace(item.helpCtx, "menu " + name);
    if (item.isSubmenu()) {
      walkMenu(item.items, name + " > ", found, commands);
    } else {
      commands.emplace_back(item.command, name);
    }
  }
}

class HelpContextsTest : public AppFixture {};

TEST_F(HelpContextsTest, EveryContextTheProgramAttachesHasATopic) {
  Found found;
  std::vector<std::pair<uint16_t, std::string>> commands;
  walkMenu(menuTree(), "", found, commands);
  // Contexts the status line has a hint for.
  for (unsigned c = 0; c <= UINT16_MAX; ++c)
    if (!hintFor(static_cast<uint16_t>(c)).empty()) found.emplace(c, "hint");

  // What each menu command shows: the help context F1 would use while its dialog waits for
  // input, and while the window it opened is in front.
  std::string during;
  backend.onWait = [&] { found.emplace(app->getHelpCtx(), during + " (waiting)"); };
  for (const auto& [command, name] : commands) {
    if (command == kCmQuit || command == cmdDosShell) continue;  // they leave the screen
    SCOPED_TRACE(name);
    start();  // one untitled editor window, focused
    found.emplace(app->getHelpCtx(), "an editor window");
    during = name;
    Event e;
    e.what = kEvCommand;
    e.message.command = command;
    app->handleEvent(e);
    found.emplace(app->getHelpCtx(), name + " (after)");
    app.reset();
  }
  backend.onWait = nullptr;
  // Sure signs that the walk reached the dialogs and windows, not only the menu tree.
  for (uint16_t shown : {ctxChangeDirectoryDialog, ctxMouseDialog, ctxColorsDialog, ctxCalculator,
                         ctxVantorReference, kHcNoContext})
    EXPECT_TRUE(found.contains(shown)) << shown;

  auto reader = test::readerOn(test::compileShippedHelp().bytes);
  ASSERT_TRUE(reader->ok());
  const HelpTopicIndex& index = *reader->index();
  auto hasTopic = [&](uint16_t context) {
    const uint16_t slot = index.slotFor(context);
    return slot < index.usedCount && index.contexts[slot] == context;
  };
  for (const auto& [context, where] : found) {
    EXPECT_TRUE(hasTopic(context)) << "no topic for context " << context << " (" << where << ")";
    auto topic = reader->topicFor(context);
    for (int r = 1; r <= topic->crossRefCount(); ++r) {
      const uint16_t target = topic->crossRefAt(r).target;
      EXPECT_TRUE(hasTopic(target)) << "topic " << context << " leads to " << target;
    }
  }
}

}  // namespace
}  // namespace xot
