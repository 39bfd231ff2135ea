// The accessory, reference-help and option commands on a headless application: accessory
// windows with their help contexts, reference help at the focused window's topic or the
// reference one, Toggle Video Mode with the shadow width, and the colours dialog's groups.

#include "app/option_commands.h"

#include <fstream>

#include "accessories/calendar.h"
#include "app/commands.h"
#include "app/file_commands.h"
#include "file_commands_fixture.h"
#include "framework/core/program.h"
#include "help/help_file_writer.h"
#include "help/help_window.h"

namespace xot {
namespace {

// Each test gets a scratch directory from AppFixture, and these helpers start with an empty
// desktop, write a help file and read the screen.
class OptionCommandsTest : public AppFixture {
 protected:
  // Unlike the file commands helper, this one asserts nothing about what is left.
  void startEmpty() {
    start();
    closeAllWindows();
  }
  void writeHelp() {
    // Four topics, each a single paragraph holding a unique string, so a screen dump shows which
    // topic a help window opened at.
    HelpFileWriter writer;
    for (auto [ctx, text] : {std::pair<uint16_t, const char*>{ctxVantorReference, "Vantor topic"},
                             {ctxPellucorReference, "Pellucor topic"},
                             {ctxCombinedReference, "Combined topic"},
                             {ctxCalendar, "Calendar topic"}}) {
      HelpTopicBuilder topic;
      topic.paragraph(text, true);
      writer.addTopic(ctx, topic.build());
    }
    const std::vector<uint8_t> bytes = writer.bytes();
    // The file is written in binary mode so the writer's bytes reach the disk unaltered.
    std::ofstream(dir / "XOTHELP.HLP", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<HelpWindow*> helpWindows() const {
    std::vector<HelpWindow*> out;
    for (int i = 0; View* v = Program::desktop->at(i); ++i)
      if (auto* h = dynamic_cast<HelpWindow*>(v)) out.push_back(h);
    return out;
  }
  // Redrawing and presenting first makes the dump show the current views, not the screen from the
  // last modal wait.
  std::string screen() {
    app->redrawAll();
    app->present();
    return backend.dump();
  }
};

TEST_F(OptionCommandsTest, AccessoriesOpenAsManyWindowsWithTheirHelpContexts) {
  startEmpty();
  const struct {
    Window* (*open)();
    uint16_t ctx;
    const char* title;
  } cases[] = {{openAsciiChart, ctxAsciiChart, "ASCII Chart"},
               {openCalculator, ctxCalculator, "Calculator"},
               {openCalendar, ctxCalendar, "Calendar"}};
  for (const auto& c : cases) {
    // Opening the same accessory twice gives two separate windows. The second is focused, and the
    // application's help context follows it.
    Window* first = c.open();
    Window* second = c.open();
    ASSERT_NE(first, nullptr) << c.title;
    ASSERT_NE(second, nullptr) << c.title;
    EXPECT_NE(first, second);
    EXPECT_EQ(first->helpCtx, c.ctx) << c.title;
    EXPECT_EQ(Program::desktop->current(), second) << c.title << ": the new one is focused";
    EXPECT_EQ(Program::application->getHelpCtx(), c.ctx) << c.title;
    EXPECT_NE(screen().find(c.title), std::string::npos) << c.title;
  }
}

// Reference help opens at the reference topic, or at the focused window's topic when it has
// one. (A short test name: the scratch directory's path must fit the name-length limit.)
TEST_F(OptionCommandsTest, ReferenceHelpTopics) {
  writeHelp();
  startEmpty();
  showReferenceHelp(ctxVantorReference);
  showReferenceHelp(ctxPellucorReference);
  // Each call opens its own window. The later one, Pellucor, is the one visible on screen.
  ASSERT_EQ(helpWindows().size(), 2u) << "two commands give two windows";
  // Once a help window has opened, the desktop's help context is back to kHcNoContext. Compare the
  // test below, where no window opens.
  EXPECT_EQ(Program::desktop->helpCtx, kHcNoContext);
  std::string s = screen();
  EXPECT_NE(s.find("Pellucor topic"), std::string::npos) << s;

  // The focused calendar has its own topic, so the combined reference command opens at "Calendar
  // topic" instead of its own.
  openCalendar();
  showReferenceHelp(ctxCombinedReference);
  ASSERT_EQ(helpWindows().size(), 3u);
  s = screen();
  EXPECT_NE(s.find("Calendar topic"), std::string::npos) << s;
  EXPECT_EQ(s.find("Combined topic"), std::string::npos) << s;
  EXPECT_FALSE(referenceHelpActive);
}

TEST_F(OptionCommandsTest, ReferenceHelpWithoutAHelpFileSaysSo) {
  startEmpty();
  showReferenceHelp(ctxCombinedReference);
  EXPECT_TRUE(helpWindows().empty());
  ASSERT_FALSE(backend.screens.empty());
  EXPECT_NE(backend.screens.back().find("Could not open help file."), std::string::npos);
  // No help window opened, so the desktop keeps the requested context.
  EXPECT_EQ(Program::desktop->helpCtx, ctxCombinedReference) << "kept until a window opens";
  EXPECT_FALSE(referenceHelpActive);
}

TEST_F(OptionCommandsTest, ToggleVideoModeFollowsTheTerminalAndSetsTheShadowWidth) {
  startEmpty();
  EXPECT_EQ(View::shadowSize, (Point{2, 1}));
  toggleVideoMode();
  // 50 rows give a desktop of 48, two fewer, as with 25 and 23.
  EXPECT_EQ(app->size.y, 50);
  EXPECT_EQ(Program::desktop->size.y, 48);
  EXPECT_EQ(View::shadowSize, (Point{1, 1}));
  toggleVideoMode();
  EXPECT_EQ(app->size.y, 25);
  EXPECT_EQ(View::shadowSize, (Point{2, 1})) << "twice: back to 25 lines and 2 columns";

  // A terminal that refuses: a message, and nothing changes.
  backend.setRowsSupported(false);
  toggleVideoMode();
  EXPECT_EQ(app->size.y, 25);
  ASSERT_FALSE(backend.screens.empty());
  EXPECT_NE(backend.screens.back().find("did not change to 50"), std::string::npos);

  // Any resize moves the shadow width with the height.
  backend.resize(80, 40);
  // The step handles the resize, and at 40 rows the shadow is already one column wide.
  app->step();
  EXPECT_EQ(View::shadowSize, (Point{1, 1}));
  backend.resize(80, 25);
  app->step();
  EXPECT_EQ(View::shadowSize, (Point{2, 1}));
}

TEST_F(OptionCommandsTest, TheColourGroupsNameTheirPaletteEntries) {
  // colorGroups() is read without starting an application.
  const ColorGroupList groups = colorGroups();
  std::vector<std::string> names;
  for (const ColorGroup& g : groups) names.push_back(g.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ascii Table", "Calculator", "Calendar", "Desktop",
                                             "Dialog Boxes", "Editor", "Menus"}));
  const struct {
    size_t group;
    size_t item;
    const char* name;
    uint8_t entry;
  } cases[] = {
      {0, 0, "Frame passive", 24},     {0, 5, "Normal text", 29}, {1, 0, "Frame/background", 33},
      {1, 28, "Information pane", 61}, {2, 6, "Current day", 22}, {3, 0, "Color", 1},
      {4, 17, "Input normal", 50},     {5, 5, "Normal text", 13}, {6, 5, "Shortcut selected", 7}};
  for (const auto& c : cases) {
    // The item index is checked first, so a shorter group fails here instead of reading past its
    // end.
    ASSERT_LT(c.item, groups[c.group].items.size()) << c.name;
    EXPECT_EQ(groups[c.group].items[c.item].name, c.name);
    EXPECT_EQ(groups[c.group].items[c.item].entry, c.entry) << c.name;
  }
  // Item 28 of Calculator and item 6 of Calendar, checked above, are the last items of these two
  // groups.
  EXPECT_EQ(groups[1].items.size(), 29u);
  EXPECT_EQ(groups[2].items.size(), 7u);
}

}  // namespace
}  // namespace xot
