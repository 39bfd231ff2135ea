/*
 * Tests the file dialog and the change directory dialog against a real temporary directory tree.
 * readFileEntries and directoryTree are checked directly. The dialogs are run modally through
 * TestRoot::execView on queued key and mouse events, and the chosen name is then read from
 * getData's record. SetUp points HOME at the tree, so names starting with "~" land inside it, and
 * routes message boxes to the root so error boxes take their keys from the same queue.
 */
#include "framework/dialogs/file_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/controls/input_line.h"
#include "framework/dialogs/chdir_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/test_screen.h"
#include "system/host_path.h"
#include "system/keys.h"

namespace xot {
namespace {

namespace fs = std::filesystem;
using test::keyEvent;
using test::mouseEvent;

// A scratch directory:  a.txt (5 bytes), b.cpp, c.TXT, sub/inner.txt, sub/deeper/, zdir/.
class TempTree {
 public:
  TempTree() {
    // mkdtemp replaces the XXXXXX in place and creates a new directory. The trailing "/" lets
    // names be appended directly and keeps tree.dir + name comparable to the dialog's chosen
    // paths.
    std::string tmpl = (fs::temp_directory_path() / "xotfd-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    dir += "/";
    write("a.txt", "hello");
    write("b.cpp", "");
    write("c.TXT", "x");
    fs::create_directories(dir + "sub/deeper");
    fs::create_directories(dir + "zdir");
    write("sub/inner.txt", "inner");
  }
  ~TempTree() { fs::remove_all(dir); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir + name) << text;
  }
  std::string dir;
};

// Marks directories with a trailing "/" so one vector shows both the order and the kinds of the
// entries.
std::vector<std::string> names(const std::vector<FileEntry>& entries) {
  std::vector<std::string> out;
  for (const FileEntry& e : entries) out.push_back(e.isDirectory ? e.name + "/" : e.name);
  return out;
}

// Each byte becomes one key event, so a string is typed character by character.
std::vector<Event> typed(const std::string& text) {
  std::vector<Event> out;
  for (char c : text) out.push_back(keyEvent(static_cast<uint8_t>(c)));
  return out;
}

std::vector<Event> typedThenEnter(const std::string& text) {
  std::vector<Event> out = typed(text);
  out.push_back(keyEvent(kKeyEnter));
  return out;
}

class FileDialogTest : public ::testing::Test {
 protected:
  // Enables every command, sends message boxes to the root, and saves HOME before pointing it at
  // the tree. TearDown puts HOME back.
  void SetUp() override {
    CommandSet all;
    all.enableAll();
    View::setCommands(all);
    setMessageBoxHost(&root);
    if (const char* home = std::getenv("HOME")) savedHome = home;
    ::setenv("HOME", tree.dir.c_str(), 1);
  }
  void TearDown() override {
    setMessageBoxHost(nullptr);
    ::setenv("HOME", savedHome.c_str(), 1);
  }
  std::string savedHome;

  std::unique_ptr<FileDialog> makeDialog(const std::string& wildcard) {
    auto d = std::make_unique<FileDialog>(wildcard, "Open a file", "~N~ame",
                                          kFdOpenButton | kFdHelpButton, 100);
    // The directory is set first, and readDirectory then fills the list from it.
    d->directory = tree.dir;
    d->readDirectory();
    return d;
  }
  // Runs the dialog on the queued events; returns its end command and the chosen name.
  uint16_t run(FileDialog* d, std::vector<Event> events, std::string& name) {
    root.exhausted = false;
    root.queue.assign(events.begin(), events.end());
    uint16_t result = root.execView(d);
    std::array<uint8_t, kMaxPathLength + 1> rec{};
    d->getData(rec.data());
    // The record is a length byte followed by that many name bytes.
    name.assign(reinterpret_cast<const char*>(rec.data() + 1), rec[0]);
    return result;
  }

  TempTree tree;
  test::TestRoot root{80, 25};
};

TEST_F(FileDialogTest, ListHoldsMatchingFilesThenParentThenDirectories) {
  const struct {
    const char* wildcard;
    std::vector<std::string> names;
  } cases[] = {
      {"*.*", {"a.txt", "b.cpp", "c.TXT", "../", "sub/", "zdir/"}},
      {"*.txt", {"a.txt", "c.TXT", "../", "sub/", "zdir/"}},
      {"?.cpp", {"b.cpp", "../", "sub/", "zdir/"}},
      {"none", {"../", "sub/", "zdir/"}},
  };
  for (const auto& c : cases) {
    std::vector<FileEntry> entries;
    // Order: matching files sorted by name, then "..", then the subdirectories. Matching ignores
    // case, so "*.txt" also takes c.TXT. "?" matches one character. A pattern that matches nothing
    // leaves only "..", and "/" has no "..".
    EXPECT_TRUE(readFileEntries(tree.dir, c.wildcard, entries));
    EXPECT_EQ(names(entries), c.names) << c.wildcard;
  }
  std::vector<FileEntry> top;
  readFileEntries("/", "*.*", top);
  for (const FileEntry& e : top) EXPECT_NE(e.name, "..");
  std::vector<FileEntry> missing;
  // A missing directory returns false and still lists "..", so the user can go back up.
  EXPECT_FALSE(readFileEntries(tree.dir + "nothere/", "*.*", missing));
  EXPECT_EQ(names(missing), std::vector<std::string>{"../"});
}

TEST_F(FileDialogTest, AcceptsNamesAndWalksDirectories) {
  const struct {
    const char* name;
    std::vector<std::vector<Event>> steps;  // concatenated
    uint16_t result;
    std::string chosen;  // relative to the tree
  } cases[] = {
      {"typed name", {typed("b.cpp"), {keyEvent(kKeyEnter)}}, kCmFileOpen, "b.cpp"},
      {"new name", {typed("new.txt"), {keyEvent(kKeyEnter)}}, kCmFileOpen, "new.txt"},
      {"into a directory by name",
       {typed("sub"), {keyEvent(kKeyEnter)}, typed("inner.txt"), {keyEvent(kKeyEnter)}},
       kCmFileOpen,
       "sub/inner.txt"},
      {"relative path", {typed("sub/../a.txt"), {keyEvent(kKeyEnter)}}, kCmFileOpen, "a.txt"},
      // The fixture's home directory is the tree.
      {"home directory",
       {typed("~/sub/inner.txt"), {keyEvent(kKeyEnter)}},
       kCmFileOpen,
       "sub/inner.txt"},
      {"new wildcard, then escape",
       {typed("*.cpp"), {keyEvent(kKeyEnter), keyEvent(kKeyEsc)}},
       kCmCancel,
       ""},
      {"list: down twice, enter",
       {{keyEvent(altLetterCode('f')), keyEvent(kKeyDown), keyEvent(kKeyEnter)}},
       kCmFileOpen,
       "b.cpp"},
      // Entering the list puts the focused name in Name; Enter opens it.
      {"list: tab, enter", {{keyEvent(kKeyTab), keyEvent(kKeyEnter)}}, kCmFileOpen, "a.txt"},
      // End reaches the last entry, a directory; Enter walks into it.
      {"list: tab, end, enter, then a name",
       {{keyEvent(kKeyTab), keyEvent(kKeyEnd), keyEvent(kKeyEnter), keyEvent(altLetterCode('n'))},
        typed("x.txt"),
        {keyEvent(kKeyEnter)}},
       kCmFileOpen,
       "zdir/x.txt"},
      {"list: double click a directory then a file",
       {{mouseEvent(kEvMouseDown, 0, 0), mouseEvent(kEvMouseDown, 0, 0)}},
       kCmFileOpen,
       "sub/inner.txt"},
      {"bad directory: error box, then cancel",
       {typed("nodir/x.txt"), {keyEvent(kKeyEnter), keyEvent(kKeyEnter), keyEvent(kKeyEsc)}},
       kCmCancel,
       ""},
  };
  for (const auto& c : cases) {
    // Each case uses a new dialog on "*.*". Its list starts a.txt, b.cpp, c.TXT, ../, sub/, zdir/,
    // which sets where Down, End and Tab land in the list cases.
    FileDialog* d = root.insert(makeDialog("*.*"));
    std::vector<Event> events;
    for (const auto& s : c.steps) events.insert(events.end(), s.begin(), s.end());
    // Mouse positions depend on where the list sits, so this case's events are built here as two
    // double clicks: one on sub/ (index 4) and then, once inside sub, one on inner.txt (index 0).
    if (std::string(c.name).starts_with("list: double")) {
      // Row of "sub/" (fourth entry) and, after entering it, of "inner.txt" (first).
      Point sub = d->fileList->makeGlobal(Point{2, 4});
      Point inner = d->fileList->makeGlobal(Point{2, 0});
      events = {mouseEvent(kEvMouseDown, sub.x, sub.y, 1, kMeDoubleClick),
                mouseEvent(kEvMouseDown, inner.x, inner.y, 1, kMeDoubleClick)};
    }
    std::string chosen;
    EXPECT_EQ(run(d, events, chosen), c.result) << c.name;
    EXPECT_FALSE(root.exhausted) << c.name;
    // An empty queue means the dialog consumed every scripted event, including the ones that
    // closed any error box.
    EXPECT_TRUE(root.queue.empty()) << c.name;
    if (c.result == kCmFileOpen) {
      EXPECT_EQ(chosen, tree.dir + c.chosen) << c.name;
    }
    View::destroy(d);
  }
}

TEST_F(FileDialogTest, TwoColumnsWithDotFilesLastAndLeftRightHomeEnd) {
  // The "many" directory holds 12 files f00 to f11, the file .hidden, and the directories d and
  // .cfg.
  const std::string dir = tree.dir + "many/";
  fs::create_directories(dir + "d");
  fs::create_directories(dir + ".cfg");
  for (int i = 0; i < 12; ++i)
    std::ofstream(dir + "f" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  std::ofstream(dir + ".hidden");
  auto made = makeDialog("*.*");
  made->directory = dir;
  made->readDirectory();
  FileDialog* d = root.insert(std::move(made));
  // Nine rows a column: f00 to f08, then f09 to f11, .hidden, .., d/ and .cfg/.
  ASSERT_EQ(names(d->fileList->entries()),
            (std::vector<std::string>{"f00", "f01", "f02", "f03", "f04", "f05", "f06", "f07", "f08",
                                      "f09", "f10", "f11", ".hidden", "../", "d/", ".cfg/"}));
  root.redraw();
  const Point at = d->fileList->makeGlobal(Point{0, 0});
  const std::string firstRow = root.row(at.y).substr(at.x, 30);
  // With nine rows a column, the second column starts at f09, after the separator at cell 14.
  EXPECT_EQ(firstRow, " f00          \xB3 f09           ") << firstRow;  // a line between
  // Right and Left move 9 entries, one column. From f10 (index 10), Right would pass the end and
  // stops at the last entry, .cfg/. For a directory, the Name line shows it followed by the
  // wildcard. From index 15, Left gives index 6, f06. Left in the first column does not move, and
  // PgDn goes to the end.
  const struct {
    uint16_t key;
    std::string name;  // what the Name line reads after it
  } steps[] = {
      {altLetterCode('f'), "f00"}, {kKeyRight, "f09"}, {kKeyDown, "f10"},
      {kKeyRight, ".cfg/*.*"},     {kKeyLeft, "f06"},  {kKeyEnd, ".cfg/*.*"},
      {kKeyHome, "f00"},           {kKeyLeft, "f00"},  {kKeyPgDn, ".cfg/*.*"},
  };
  for (const auto& s : steps) {
    Event e = keyEvent(s.key);
    root.handleEvent(e);
    EXPECT_EQ(d->nameLine->text(), s.name) << std::hex << s.key;
  }
  View::destroy(d);
}

TEST_F(FileDialogTest, ANamePickedFromTheListIsChosenByItsExactBytes) {
  // Names that are not UTF-8 (written by another system) and names that are.
  const std::string dir = tree.dir + "odd/";
  fs::create_directories(dir);
  // "~" picked from the list is that file, not the home directory.
  const std::vector<std::string> odd = {"bad\xff\xfe.txt", "caf\xc3\xa9.txt", "x\x1b[2J.txt", "~"};
  for (const std::string& name : odd) std::ofstream(dir + name) << "x";
  // For each name, Tab focuses the list, Down runs to its index, and Enter opens it. The chosen
  // path must match the name's bytes exactly.
  for (size_t i = 0; i < odd.size(); ++i) {
    auto made = makeDialog("*.*");
    made->directory = dir;
    made->readDirectory();
    FileDialog* d = root.insert(std::move(made));
    const auto& entries = d->fileList->entries();
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const FileEntry& e) { return e.name == odd[i]; });
    ASSERT_NE(at, entries.end());
    std::vector<Event> events = {keyEvent(kKeyTab)};
    for (auto n = at - entries.begin(); n > 0; --n) events.push_back(keyEvent(kKeyDown));
    events.push_back(keyEvent(kKeyEnter));
    std::string chosen;
    EXPECT_EQ(run(d, events, chosen), kCmFileOpen);
    EXPECT_EQ(chosen, dir + odd[i]);
    View::destroy(d);
  }
}

TEST_F(FileDialogTest, ADirectoryNameTooLongForTheNameLineIsStillEnteredWhole) {
  // The line holds 255 bytes: the name, "/" and the wildcard do not fit.
  const std::string name(252, 'd');
  fs::create_directories(tree.dir + name);
  FileDialog* d = root.insert(makeDialog("*.*"));
  const auto& entries = d->fileList->entries();
  const auto at = std::find_if(entries.begin(), entries.end(),
                               [&](const FileEntry& e) { return e.name == name; });
  ASSERT_NE(at, entries.end());
  std::vector<Event> events = {keyEvent(kKeyTab)};
  for (auto n = at - entries.begin(); n > 0; --n) events.push_back(keyEvent(kKeyDown));
  // The Open button takes what the Name line holds.
  events.push_back(keyEvent(altLetterCode('o')));
  events.push_back(keyEvent(kKeyEsc));
  std::string chosen;
  // Open with the directory focused enters it, even though its full name cannot fit in the Name
  // line, and Esc then cancels. The directory still holds the whole name.
  EXPECT_EQ(run(d, events, chosen), kCmCancel);
  EXPECT_FALSE(root.exhausted);
  EXPECT_EQ(d->directory, tree.dir + name + "/");
  EXPECT_EQ(d->wildcard, "*.*");
  View::destroy(d);
}

TEST_F(FileDialogTest, WildcardChangesTheList) {
  FileDialog* d = root.insert(makeDialog("*.*"));
  std::string chosen;
  auto events = typed("*.cpp");
  events.push_back(keyEvent(kKeyEnter));
  // The run's result is not checked. What counts is that the typed wildcard was kept, the list was
  // filtered by it, and the Name line shows it.
  run(d, events, chosen);
  EXPECT_EQ(d->wildcard, "*.cpp");
  EXPECT_EQ(names(d->fileList->entries()),
            (std::vector<std::string>{"b.cpp", "../", "sub/", "zdir/"}));
  EXPECT_EQ(d->nameLine->text(), "*.cpp");
  View::destroy(d);
}

TEST_F(FileDialogTest, InfoPaneShowsTheFocusedFile) {
  FileDialog* d = root.insert(makeDialog("*.txt"));
  root.redraw();
  // Row 0 of the info pane names the location and wildcard. Row 1 shows the focused file, a.txt,
  // with its size of 5 right-aligned.
  Point pane = d->infoPane->makeGlobal(Point{0, 0});
  std::string location = root.row(pane.y).substr(pane.x, 47);
  EXPECT_NE(location.find("*.txt"), std::string::npos);
  std::string line = root.row(pane.y + 1).substr(pane.x, 47);
  EXPECT_EQ(line.substr(1, 5), "a.txt");
  EXPECT_NE(line.find("         5"), std::string::npos);
  View::destroy(d);
}

TEST_F(FileDialogTest, LongPathsAreTakenWholeUpToTheLimitAndRefusedBeyondIt) {
  // A directory that leaves room for a name of exactly the limit.
  const std::string deep = tree.dir + std::string(150, 'd') + "/";
  fs::create_directories(deep);
  // room is the longest name that still keeps deep + name within kMaxPathLength. A name of room
  // bytes is accepted whole. One byte more is refused with an error box, which Enter closes before
  // Esc cancels.
  const size_t room = static_cast<size_t>(kMaxPathLength) - deep.size();
  ASSERT_GT(room, 80u);
  for (size_t length : {room, room + 1}) {
    SCOPED_TRACE(length);
    // Length - 4 n's plus ".txt" make a name of exactly length bytes.
    const std::string name = std::string(length - 4, 'n') + ".txt";
    auto made = makeDialog("*.*");
    made->directory = deep;
    made->readDirectory();
    FileDialog* d = root.insert(std::move(made));
    std::string chosen;
    auto events = typed(name);
    events.push_back(keyEvent(kKeyEnter));
    if (length > room) {
      events.push_back(keyEvent(kKeyEnter));  // closes the error box
      events.push_back(keyEvent(kKeyEsc));
    }
    const uint16_t result = run(d, events, chosen);
    EXPECT_FALSE(root.exhausted);
    if (length <= room) {
      EXPECT_EQ(result, kCmFileOpen);
      EXPECT_EQ(chosen, deep + name);
    } else {
      EXPECT_EQ(result, kCmCancel);
      EXPECT_EQ(chosen, "");
    }
    View::destroy(d);
  }
}

TEST(DirectoryTree, AncestorsThenSubdirectories) {
  TempTree tree;
  int current = -1;
  std::vector<DirLine> lines = directoryTree(tree.dir, current);
  // "/" and one line per level of the temporary directory, then "sub" and "zdir".
  int depth = static_cast<int>(std::count(tree.dir.begin() + 1, tree.dir.end(), '/'));
  ASSERT_EQ(static_cast<int>(lines.size()), depth + 1 + 2);
  EXPECT_EQ(current, depth);
  EXPECT_EQ(lines[0].text, "/");
  EXPECT_EQ(lines[static_cast<size_t>(current)].path, tree.dir);
  std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
  EXPECT_EQ(lines[static_cast<size_t>(depth + 1)].text, indent + "sub");
  EXPECT_EQ(lines[static_cast<size_t>(depth + 1)].path, tree.dir + "sub/");
  EXPECT_EQ(lines[static_cast<size_t>(depth + 2)].text, indent + "zdir");
}

TEST_F(FileDialogTest, ChangeDirectoryDialogChangesTheCurrentDirectory) {
  std::string before = currentDirectory();
  ASSERT_EQ(changeDirectory(tree.dir), 0);
  const struct {
    const char* name;
    std::vector<Event> events;
    uint16_t result;
    std::string cwd;  // relative to the tree
  } cases[] = {
      {"typed name, OK", {keyEvent(kKeyEnd)}, kCmOk, "sub/"},
      // The fixture's home directory is the tree.
      {"home, OK", typedThenEnter("~/zdir"), kCmOk, "zdir/"},
      {"tree: double click zdir, OK", {}, kCmOk, "zdir/"},
      // As a user types it: Tab into the tree, Down to sub, Enter changes to it, OK.
      {"tree keys: Tab, Down, Enter, OK",
       {keyEvent(kKeyTab), keyEvent(kKeyDown), keyEvent(kKeyEnter), keyEvent(altLetterCode('k'))},
       kCmOk,
       "sub/"},
      // Enter in the tree never closes the dialog: Esc still cancels after it.
      {"tree keys: Tab, Down, Enter, Esc",
       {keyEvent(kKeyTab), keyEvent(kKeyDown), keyEvent(kKeyEnter), keyEvent(kKeyEsc)},
       kCmCancel,
       ""},
      {"revert, OK", {keyEvent(altLetterCode('r'))}, kCmOk, ""},
      {"cancel", {keyEvent(kKeyEsc)}, kCmCancel, ""},
      {"bad name: error box, cancel", {}, kCmCancel, ""},
  };
  // Each case starts in tree.dir and checks the current directory after the run against tree.dir
  // plus the expected relative path. An empty path means the directory did not change.
  for (const auto& c : cases) {
    ASSERT_EQ(changeDirectory(tree.dir), 0);
    auto* d = root.insert(std::make_unique<ChDirDialog>(kCdHelpButton, 101));
    std::vector<Event> events = c.events;
    std::string name = c.name;
    // Cases whose events depend on the dialog are built here. The tree case double-clicks the last
    // line, zdir, and subtracts topItem to turn its index into a visible row. The revert case
    // types sub, shows it with Alt+C, and then Alt+R goes back to the starting directory. The bad
    // name case closes the error box with Enter and then cancels.
    if (name == "typed name, OK") {
      for (Event e : typed("sub/")) events.push_back(e);
      events.push_back(keyEvent(kKeyEnter));
    } else if (name.starts_with("tree:")) {
      const auto& lines = d->dirList->lines();
      int row = static_cast<int>(lines.size()) - 1 - d->dirList->topItem;
      Point p = d->dirList->makeGlobal(Point{3, row});
      events = {mouseEvent(kEvMouseDown, p.x, p.y, 1, kMeDoubleClick),
                keyEvent(altLetterCode('k'))};
    } else if (name.starts_with("revert")) {
      events = typed("sub");
      events.push_back(keyEvent(altLetterCode('c')));  // Chdir shows sub's tree
      events.push_back(keyEvent(altLetterCode('r')));  // Revert goes back
      events.push_back(keyEvent(kKeyEnter));
    } else if (name.starts_with("bad")) {
      events = typed("nowhere");
      events.push_back(keyEvent(kKeyEnter));
      events.push_back(keyEvent(kKeyEnter));
      events.push_back(keyEvent(kKeyEsc));
    }
    root.exhausted = false;
    root.queue.assign(events.begin(), events.end());
    EXPECT_EQ(root.execView(d), c.result) << c.name;
    EXPECT_FALSE(root.exhausted) << c.name;
    EXPECT_EQ(currentDirectory(), tree.dir + c.cwd) << c.name;
    View::destroy(d);
  }
  // Puts back the process's working directory, which every other test in the process shares.
  changeDirectory(before);
}

TEST_F(FileDialogTest, ChangeDirectoryKeepsADirectoryLongerThanItsLineWhole) {
  const std::string before = currentDirectory();
  std::string deep = tree.dir;
  for (char c : {'x', 'y', 'z'}) deep += std::string(100, c) + "/";
  fs::create_directories(deep + "sub");
  // The path is more than 255 bytes, longer than the dialog's line. Both OK at once and moving
  // down the tree must still change to the whole path.
  ASSERT_GT(deep.size(), 255u);
  const struct {
    const char* name;
    std::vector<Event> events;
    std::string cwd;
  } cases[] = {
      {"OK at once", {keyEvent(kKeyEnter)}, deep},
      {"tree: Down, Enter, OK",
       {keyEvent(kKeyTab), keyEvent(kKeyDown), keyEvent(kKeyEnter), keyEvent(altLetterCode('k'))},
       deep + "sub/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(changeDirectory(deep), 0);
    auto* d = root.insert(std::make_unique<ChDirDialog>(kCdHelpButton, 101));
    root.exhausted = false;
    root.queue.assign(c.events.begin(), c.events.end());
    EXPECT_EQ(root.execView(d), kCmOk);
    EXPECT_FALSE(root.exhausted);
    EXPECT_EQ(currentDirectory(), c.cwd);
    View::destroy(d);
  }
  changeDirectory(before);
}

}  // namespace
}  // namespace xot
