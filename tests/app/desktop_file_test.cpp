// The desktop file: a saved desktop comes back with the same windows, order, positions,
// contents, colours, colour choices and histories; the failure messages; the numbered
// windows' numbers; help windows left out; damaged files of every kind.

#include "app/desktop_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "accessories/ascii_chart.h"
#include "accessories/calculator.h"
#include "accessories/calendar.h"
#include "app/commands.h"
#include "app/file_commands.h"
#include "app/option_commands.h"
#include "editor/file_text_editor.h"
#include "file_commands_fixture.h"
#include "framework/controls/history.h"
#include "framework/dialogs/color_dialog.h"
#include "framework/streams/object_stream.h"
#include "help/help_file_writer.h"
#include "help/help_window.h"
#include "system/host_fault.h"

namespace xot {
namespace {

// Each test begins with startEmpty, builds a desktop through the AppFixture helpers, then saves to
// and retrieves from this fixture's file. It reads the result back through windows(), find(),
// palette() and the history helpers.
class DesktopFileTest : public AppFixture {
 protected:
  // Starts the application and then wipes the windows, history and colour choices it came up with,
  // so a saved file holds only what the test itself adds.
  void startEmpty() {
    start();
    closeAllWindows();
    clearHistory();
    setColorChoicesRecord({});
  }
  // Every save and retrieval in these tests uses this one path, so each case overwrites the file
  // the previous case left.
  std::string fileName() const { return (dir / "XOTEDIT.DSK").string(); }
  // Reads the whole file as raw bytes so that tests can compare two saves byte for byte or damage
  // a copy of them.
  std::vector<uint8_t> fileBytes() const {
    std::ifstream in(fileName(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Truncates before writing, so a cut-down image never keeps the tail of the longer file written
  // before it.
  void writeBytes(const std::vector<uint8_t>& bytes) const {
    std::ofstream(fileName(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The visible windows of the desktop, front to back, as "title@x,y".
  std::vector<std::string> windows() const {
    std::vector<std::string> out;
    // The loop ends at the first index where at() returns null; index 0 is the front window.
    for (int i = 0; View* v = Program::desktop->at(i); ++i) {
      auto* w = dynamic_cast<Window*>(v);
      // Views that are not windows and hidden windows are skipped, so the list holds only what a
      // user sees on the desktop.
      if (w == nullptr || !(w->state & kSfVisible)) continue;
      out.push_back(w->getTitle(80) + "@" + std::to_string(w->origin.x) + "," +
                    std::to_string(w->origin.y));
    }
    return out;
  }
  // Returns the first view of type T from the front, or null; tests use it to reach a window's
  // contents after windows() has checked only titles and places.
  template <class T>
  T* find() const {
    for (int i = 0; View* v = Program::desktop->at(i); ++i) {
      if (auto* w = dynamic_cast<T*>(v)) return w;
    }
    return nullptr;
  }
  // The display is a subview of the calculator dialog, found by walking its children; the last
  // match wins, and the result is null when no calculator is open.
  CalcDisplay* calcDisplay() const {
    auto* calc = find<CalculatorDialog>();
    CalcDisplay* display = nullptr;
    if (calc)
      calc->forEach([&](View* p) {
        if (auto* d = dynamic_cast<CalcDisplay*>(p)) display = d;
      });
    return display;
  }
  // A reference to the live application palette, so a test can both change it and compare it with
  // what a retrieval restores.
  std::string& palette() { return currentAppPalette(); }
  // The last screen recorded, where a message box shows.
  std::string lastScreen() const { return backend.screens.empty() ? "" : backend.screens.back(); }

  // A desktop of every kind of window, saved.
  void saveEveryKind() {
    // Written with CRLF line ends, which the round trip must keep exactly as they are.
    std::ofstream("notes.txt") << "first line\r\nsecond line\r\n";
    // Each window is moved to its own place, so a retrieval that put windows at default positions
    // would fail the comparison.
    openEditor("notes.txt", true, false)->moveTo(10, 4);
    openAsciiChart()->moveTo(40, 2);
    Window* calc = openCalculator();
    calc->moveTo(50, 6);
    // Keys 1, 2, +, 3 leave 12 waiting on an addition with 3 shown; after retrieval '=' must give
    // 15, which only works if the pending operation was saved.
    for (uint8_t k : {'1', '2', '+', '3'}) calcDisplay()->calcKey(k);
    openCalendar()->moveTo(2, 12);
    // History 10, one palette byte and a nine-byte colour-choices record are all set, so every
    // part of the file after the windows holds non-default data.
    historyAdd(10, "needle");
    palette()[20] = 0x4E;  // the calendar's normal text
    setColorChoicesRecord(std::vector<uint8_t>{2, 7, 1, 2, 3, 0, 4, 5, 0});
    saveDesktop(fileName());
  }
};

TEST_F(DesktopFileTest, ASavedDesktopComesBackWhole) {
  startEmpty();
  saveEveryKind();
  // Taken right after the save and before anything changes, this is the order and the places the
  // retrieval must reproduce.
  const std::vector<std::string> saved = windows();
  ASSERT_EQ(saved.size(), 4u);
  const std::string savedPalette = palette();
  std::vector<uint8_t> bytes = fileBytes();
  // The file must start with the full signature; the damage cases below show that a different
  // signature is rejected as invalid.
  ASSERT_GE(bytes.size(), kDesktopSignature.size());
  EXPECT_EQ(std::memcmp(bytes.data(), kDesktopSignature.data(), kDesktopSignature.size()), 0);

  // Everything changed, then read back.
  closeAllWindows();
  // An open editor, an empty history, the default palette and no colour choices: retrieval must
  // replace each of them with the file's contents, not merge with them.
  openEditor("other.txt", true, false);
  clearHistory();
  palette() = std::string(defaultAppPalette(ScreenKind::Color));
  setColorChoicesRecord({});
  EXPECT_EQ(retrieveDesktop(fileName()), DesktopResult::ok);

  EXPECT_EQ(windows(), saved);
  EXPECT_EQ(palette(), savedPalette);
  EXPECT_EQ(historyStr(10, 0), "needle");
  EXPECT_EQ(colorChoicesRecord(), (std::vector<uint8_t>{2, 7, 1, 2, 3, 0, 4, 5, 0}));
  // A second save of the retrieved desktop writes the same bytes.
  saveDesktop(fileName());
  std::vector<uint8_t> again = fileBytes();
  ASSERT_EQ(again.size(), bytes.size());
  // ASSERT stops at the first byte that differs, so a failure names one offset rather than every
  // byte after it.
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(again[i], bytes[i]) << "at byte " << i;
  ASSERT_NE(calcDisplay(), nullptr);
  EXPECT_EQ(calcDisplay()->number, "3");
  calcDisplay()->calcKey('=');
  EXPECT_EQ(calcDisplay()->number, "15") << "the pending operation came back too";
  auto* editor = dynamic_cast<NumberedEditWindow*>(find<NumberedEditWindow>());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->editorView->text(), "first line\r\nsecond line\r\n");
  // The editor was the first numbered window opened, so it was saved as number 1 and comes back as
  // number 1.
  EXPECT_EQ(editor->number, 1);
}

TEST_F(DesktopFileTest, AWindowOnTheLongestNameComesBackOnTheSameFile) {
  startEmpty();
  // A path of exactly the limit, in a directory where a cut of it could be made.
  const std::string deep = (dir / std::string(120, 'd')).string();
  std::filesystem::create_directory(deep);
  // The file name fills what the directory leaves: for a directory path of length L it is
  // kMaxPathLength - L - 1 characters, the 1 being the slash.
  const std::string path = deep + "/" + std::string(kMaxPathLength - deep.size() - 1, 'n');
  ASSERT_EQ(path.size(), static_cast<size_t>(kMaxPathLength));
  std::ofstream(path) << "long named";
  ASSERT_NE(openEditor(path, true, false), nullptr);
  saveDesktop(fileName());
  closeAllWindows();
  EXPECT_EQ(retrieveDesktop(fileName()), DesktopResult::ok);
  auto* editor = find<NumberedEditWindow>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->editorView->filePath, path);
  EXPECT_EQ(editor->editorView->text(), "long named");
  // One entry in the deep directory shows that retrieving opened the same file and created no
  // second file under a shortened name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(deep), {}), 1);
}

TEST_F(DesktopFileTest, StartUpReadsTheDesktopFileOfTheCurrentDirectory) {
  startEmpty();
  openAsciiChart()->moveTo(30, 5);
  openCalendar()->moveTo(3, 2);
  palette()[0] = 0x2A;
  saveDesktop(fileName());
  const std::vector<std::string> saved = windows();
  // With the application destroyed and the palette reset, start() can only get the windows and the
  // palette byte back from the file.
  app.reset();
  palette() = std::string(defaultAppPalette(ScreenKind::Color));
  start();  // home is this directory too; the start-up's untitled window comes after
  std::vector<std::string> now = windows();
  ASSERT_FALSE(now.empty());
  // The untitled window that start-up opens is frontmost at 0,0, so it is removed before the rest
  // is compared with the saved list.
  EXPECT_EQ(now.front(), "Untitled@0,0");
  now.erase(now.begin());
  EXPECT_EQ(now, saved);
  EXPECT_EQ(palette()[0], 0x2A);
  // desktopFileName records where the file was found, which is where later saves will write.
  EXPECT_EQ(desktopFileName, "XOTEDIT.DSK") << "found in the current directory: saves go there";
}

TEST_F(DesktopFileTest, RetrievedEditorsTakeTheirNumberWhenFreeElseTheLowestFree) {
  startEmpty();
  std::ofstream("a.txt") << "a";
  openEditor("x", true, false);                                // 1
  openEditor("y", true, false);                                // 2
  openEditor("a.txt", true, false);                            // 3
  // editors() lists editor windows front to back, so index 2 is x, the oldest, and index 1 is y;
  // closing both leaves a.txt holding number 3.
  View::message(editors()[2], kEvCommand, kCmClose, nullptr);  // x: 1 is free again
  View::message(editors()[1], kEvCommand, kCmClose, nullptr);  // y: 2 is free again
  saveDesktop(fileName());                                     // a.txt as window 3

  // Three numbers are held in the second case, 1, 2 and 3 on an empty desktop, so the saved 3 is
  // taken and 4 is the lowest free number.
  struct Case {
    const char* name;
    std::vector<const char*> openFirst;
    int expected;
  } cases[] = {
      {"its number is free", {}, 3},
      {"its number is taken: the lowest free", {"p", "q", "r"}, 4},
  };
  for (const Case& c : cases) {
    closeAllWindows();
    // Retrieval closes the open windows first, so the numbers are taken meanwhile by
    // windows that the pool hands out before the retrieval reads: hold them outside.
    std::vector<int16_t> held;
    // Only how many names openFirst has matters; the names themselves are labels.
    for (size_t i = 0; i < c.openFirst.size(); ++i) held.push_back(windowNumberPool->take());
    EXPECT_EQ(retrieveDesktop(fileName()), DesktopResult::ok) << c.name;
    ASSERT_EQ(editors().size(), 1u) << c.name;
    EXPECT_EQ(editors()[0]->number, c.expected) << c.name;
    // Handing the numbers back restores the pool before the next case.
    for (int16_t n : held) windowNumberPool->giveBack(n);
  }

  // No number left: none.
  closeAllWindows();
  std::vector<int16_t> all;
  while (int16_t n = windowNumberPool->take()) all.push_back(n);
  // With the pool drained, retrieval still succeeds and the editor opens with number 0, meaning
  // none.
  EXPECT_EQ(retrieveDesktop(fileName()), DesktopResult::ok);
  ASSERT_EQ(editors().size(), 1u);
  EXPECT_EQ(editors()[0]->number, 0);
  closeAllWindows();
  for (int16_t n : all) windowNumberPool->giveBack(n);
  // After every taken number is returned, the pool holds nine.
  EXPECT_EQ(windowNumberPool->size(), 9u) << "every number went back";
}

TEST_F(DesktopFileTest, HelpWindowsAreLeftOutWithoutFailingTheSave) {
  startEmpty();
  HelpTopicBuilder topic;
  topic.paragraph("Reference text.", true);
  HelpFileWriter writer;
  writer.addTopic(ctxVantorReference, topic.build());
  auto help = std::make_unique<MemoryStream>(writer.bytes());
  // The help window is built from an in-memory help file with a single topic and inserted straight
  // into the desktop.
  ASSERT_NE(Program::desktop->insert(openHelpWindow(std::move(help), ctxVantorReference)), nullptr);
  openCalendar();
  saveDesktop(fileName());
  // No create-failure message: the help window is skipped instead of making the save fail.
  EXPECT_EQ(lastScreen().find(kDesktopCreateMessage), std::string::npos);
  closeAllWindows();
  ASSERT_EQ(retrieveDesktop(fileName()), DesktopResult::ok);
  // Only the calendar returns, at the place where it was saved.
  EXPECT_EQ(windows(), std::vector<std::string>{"Calendar@1,1"});
}

TEST_F(DesktopFileTest, AFailedSaveReportsAndKeepsTheOldFile) {
  startEmpty();
  openCalendar();
  saveDesktop(fileName());
  const std::vector<uint8_t> good = fileBytes();
  // The chart opened after the good save means any later save that succeeded would differ from
  // good.
  openAsciiChart();
  struct Case {
    const char* name;
    FileOp op;
  } cases[] = {{"the new file cannot be made", FileOp::makeTemp},
               {"a write fails", FileOp::write},
               {"the rename fails", FileOp::rename}};
  for (const Case& c : cases) {
    backend.screens.clear();
    {
      FaultScope faults;
      // Each case makes one file operation fail with ENOSPC for the whole save; leaving the scope
      // removes the fault again.
      faults->failEvery(c.op, ENOSPC);
      saveDesktop(fileName());
    }
    EXPECT_NE(lastScreen().find(kDesktopCreateMessage), std::string::npos) << c.name;
    // The old file stays intact whichever step fails, from making the temporary file to the final
    // rename.
    EXPECT_EQ(fileBytes(), good) << c.name;
    std::vector<std::string> left;
    // Only XOTEDIT.DSK may remain in the directory.
    for (const auto& e : std::filesystem::directory_iterator(dir))
      left.push_back(e.path().filename());
    EXPECT_EQ(left.size(), 1u) << c.name << ": no temporary file is left behind";
  }
}

TEST_F(DesktopFileTest, FailureMessagesAndWhatTheyLeave) {
  startEmpty();
  openCalendar();
  openAsciiChart();
  saveDesktop(fileName());
  const std::vector<uint8_t> good = fileBytes();
  const size_t sig = kDesktopSignature.size();
  // Where the parts start: the palette string follows the views' end mark.
  const std::string pal = palette();
  // The palette's bytes are searched for in the file, and the byte before them is taken as the
  // palette string's length prefix.
  auto palAt = static_cast<size_t>(std::search(good.begin(), good.end(), pal.begin(), pal.end()) -
                                   good.begin()) -
               1;
  ASSERT_EQ(good[palAt], 135);
  // 137 bytes past palAt: one length byte, 135 palette bytes, then one byte for the empty
  // colour-choices record.
  const size_t historyAt = palAt + 1 + 135 + 1;  // no colour choices

  // Copies the good file, removes erase bytes at position at and puts insert there; for example
  // with(sig, {0x39, 0x30}, 2) replaces the two bytes right after the signature.
  auto with = [&](size_t at, std::vector<uint8_t> insert, size_t erase) {
    std::vector<uint8_t> b = good;
    b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + erase));
    b.insert(b.begin() + static_cast<long>(at), insert.begin(), insert.end());
    return b;
  };
  std::vector<uint8_t> wrongEnd = good;
  // Only the last byte of the signature differs.
  wrongEnd[sig - 1] = 0x1B;
  // A length of 136, plus one more byte after the 135 original ones, gives a palette string that
  // is well formed but too long.
  std::vector<uint8_t> longPalette = with(palAt, {136}, 1);
  longPalette.insert(longPalette.begin() + static_cast<long>(palAt + 1 + 135), 0x17);
  struct Case {
    const char* name;
    std::optional<std::vector<uint8_t>> bytes;  // none: no file
    DesktopResult result;
    std::string_view message;
    // How many visible windows remain: the untouched editor when reading stops early, or the
    // windows already built before the damage.
    size_t windowsLeft;
    bool paletteRead = false;  // the damage lies after the palette
  } cases[] = {
      {"no file", std::nullopt, DesktopResult::openFailed, kDesktopOpenMessage, 1},
      {"signature ends in another byte", wrongEnd, DesktopResult::invalid, kDesktopInvalidMessage,
       1},
      {"shorter than the signature", std::vector<uint8_t>(good.begin(), good.begin() + 10),
       DesktopResult::invalid, kDesktopInvalidMessage, 1},
      {"cut inside the second window",
       std::vector<uint8_t>(good.begin(), good.begin() + palAt - 20), DesktopResult::readError,
       kDesktopReadMessage, 1},
      {"unknown registration number", with(sig, {0x39, 0x30}, 2), DesktopResult::readError,
       kDesktopReadMessage, 0},
      {"palette longer than 135", longPalette, DesktopResult::readError, kDesktopReadMessage, 2},
      {"history count beyond the block", with(historyAt, {0xFF, 0x7F}, 2), DesktopResult::readError,
       kDesktopReadMessage, 2, true},
      {"colour choices that are not a record", with(historyAt - 1, {1, 9}, 1),
       DesktopResult::readError, kDesktopReadMessage, 2, true},
  };
  for (const Case& c : cases) {
    closeAllWindows();
    // Each case starts from an editor, a history entry and a palette byte that a failure must or
    // must not disturb.
    openEditor("before.txt", true, false);
    historyAdd(3, "kept");
    palette()[0] = 0x12;
    const std::string paletteBefore = palette();
    if (c.bytes) {
      writeBytes(*c.bytes);
    } else {
      std::filesystem::remove(fileName());
    }
    backend.screens.clear();
    backend.waits = 0;
    EXPECT_EQ(retrieveDesktop(fileName()), c.result) << c.name;
    EXPECT_NE(lastScreen().find(c.message), std::string::npos) << c.name;
    EXPECT_EQ(windows().size(), c.windowsLeft) << c.name;
    // Damage found after the palette leaves the file's palette in place; earlier damage leaves the
    // palette as it was before.
    EXPECT_EQ(palette(), c.paletteRead ? pal : paletteBefore) << c.name << ": the palette";
    EXPECT_EQ(historyStr(3, 0), "kept") << c.name << ": the history is not replaced";
  }
}

TEST_F(DesktopFileTest, RefusingToCloseTheWindowsStopsTheRetrieval) {
  startEmpty();
  openCalendar();
  historyAdd(4, "saved");
  saveDesktop(fileName());
  clearHistory();
  closeAllWindows();
  // A modified editor whose save question is cancelled.
  EditorWindow* w = openEditor("changed.txt", true, false);
  w->editorView->insertText("x", false);
  // Escape answers the editor's save question, which cancels the close, so the retrieval stops
  // before it reads anything.
  backend.answers = {{kKeyEsc}};
  EXPECT_EQ(retrieveDesktop(fileName()), DesktopResult::refused);
  EXPECT_EQ(windows().size(), 1u);
  EXPECT_EQ(historyCount(4), 0) << "nothing after the windows is read either";
  // The edit survives, because the refused close neither saved nor discarded it.
  EXPECT_TRUE(w->editorView->textModified);
  // Clearing the flag lets the window be closed later without the save question.
  w->editorView->textModified = false;
}

// Every truncation and a spread of byte flips of a real desktop file end in success or in
// one of the desktop file's messages: never a crash, a hang or a half-built window.
TEST_F(DesktopFileTest, DamagedFilesEndInAMessageOrSuccess) {
  startEmpty();
  saveEveryKind();
  const std::vector<uint8_t> good = fileBytes();
  // openFailed and refused are left out because the file exists and no window here refuses to
  // close.
  const std::set<DesktopResult> allowed = {DesktopResult::ok, DesktopResult::invalid,
                                           DesktopResult::readError};
  auto run = [&](const std::vector<uint8_t>& bytes, const std::string& name) {
    closeAllWindows();
    writeBytes(bytes);
    backend.screens.clear();
    backend.waits = 0;
    const DesktopResult r = retrieveDesktop(fileName());
    EXPECT_TRUE(allowed.count(r)) << name;
    if (r == DesktopResult::readError) {
      EXPECT_NE(lastScreen().find(kDesktopReadMessage), std::string::npos) << name;
    }
    // Whatever came back can be drawn and closed.
    app->redrawAll();
    closeAllWindows();
  };
  // About 400 cut points spread over the file; a file shorter than 400 bytes is cut at every byte.
  const size_t step = std::max<size_t>(1, good.size() / 400);
  for (size_t cut = 0; cut < good.size(); cut += step)
    run(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)),
        "cut at " + std::to_string(cut));
  uint32_t seed = 12345;
  // A fixed-seed linear congruential generator makes the same damage on every run.
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 400; ++i) {
    std::vector<uint8_t> b = good;
    // Positions start after the signature, so each change tests the body rather than the signature
    // check already covered above.
    const size_t at = kDesktopSignature.size() + next() % (b.size() - kDesktopSignature.size());
    b[at] = static_cast<uint8_t>(b[at] ^ (1u << (next() % 8)));
    // Every third case overwrites the flipped byte with a random value instead of keeping a
    // single-bit change.
    if (i % 3 == 0) b[at] = static_cast<uint8_t>(next());
    run(b, "byte " + std::to_string(at) + " changed");
  }
}

}  // namespace
}  // namespace xot
