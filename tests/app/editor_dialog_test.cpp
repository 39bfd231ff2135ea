// The editor's questions answered by the application: the message texts and answers of
// every report and question, the Find and Search And Replace dialogs, the save-as file dialog and
// the placement of the replace question.

#include "app/editor_dialog.h"

#include <cstring>

#include "editor/editor_dialogs.h"
#include "editor/search.h"
#include "file_commands_fixture.h"

namespace xot {
namespace {

// The constructor starts the application. Each dialog then runs against backend, whose scripted
// keys end it and whose recorded screens are read back.
class EditorDialogTest : public AppFixture {
 protected:
  EditorDialogTest() { start(); }
  EditorDialog dialogs;
  // Rows top..bottom-1, columns left..right-1 of the first screen seen while waiting.
  std::vector<std::string> area(int left, int top, int right, int bottom) const {
    // Only screen 0 is read, the first one recorded while the dialog waited.
    std::vector<std::string> rows = backend.rows(0);
    std::vector<std::string> out;
    // rows.at throws for a row past the end of the dump instead of reading out of range.
    for (int y = top; y < bottom; ++y) out.push_back(utf8Columns(rows.at(y), left, right));
    return out;
  }
  // Columns of a dump row, whose cells are UTF-8 glyphs.
  static std::string utf8Columns(const std::string& row, int left, int right) {
    std::string out;
    int col = 0;
    for (size_t i = 0; i < row.size();) {
      // A UTF-8 lead byte gives the glyph's length: 0xF0 and up four bytes, 0xE0 three, 0xC0 two,
      // else one; each glyph counts as one column.
      size_t len = 1;
      const auto c = static_cast<unsigned char>(row[i]);
      if (c >= 0xF0)
        len = 4;
      else if (c >= 0xE0)
        len = 3;
      else if (c >= 0xC0)
        len = 2;
      if (col >= left && col < right) out += row.substr(i, len);
      i += len;
      ++col;
    }
    return out;
  }
  // The words inside a message box whose top-left corner is at (x, y), in reading order.
  std::string boxText(int x, int y) const {
    std::string words;
    // The text area is 3 columns in and 2 rows down, 35 columns by 4 rows; blank rows are skipped
    // and the rest are trimmed and joined by spaces, so wrapped text reads as one line.
    for (const std::string& row : area(x + 3, y + 2, x + 38, y + 6)) {
      size_t a = row.find_first_not_of(' ');
      if (a == std::string::npos) continue;
      if (!words.empty()) words += ' ';
      words += row.substr(a, row.find_last_not_of(' ') - a + 1);
    }
    return words;
  }
};

TEST_F(EditorDialogTest, MessageTextsTitlesButtonsAndAnswers) {
  using Ask = uint16_t (*)(EditorDialogs&, const std::string&);
  struct Case {
    const char* what;
    Ask ask;
    const char* title;
    const char* text;
    const char* buttons;
    uint16_t key;
    uint16_t answer;
  } cases[] = {
      {"noMemory", [](EditorDialogs& d, const std::string&) { return d.noMemory(); }, "Error",
       "Not enough memory for this operation.", "OK", kKeyEnter, kCmOk},
      {"readError", [](EditorDialogs& d, const std::string& n) { return d.readError(n); }, "Error",
       "Error reading file /d/A.TXT.", "OK", kKeyEsc, kCmCancel},
      {"writeError", [](EditorDialogs& d, const std::string& n) { return d.writeError(n); },
       "Error", "Error writing file /d/A.TXT.", "OK", kKeyEnter, kCmOk},
      {"createError", [](EditorDialogs& d, const std::string& n) { return d.createError(n); },
       "Error", "Error creating file /d/A.TXT.", "OK", kKeyEnter, kCmOk},
      {"saveChanges yes", [](EditorDialogs& d, const std::string& n) { return d.saveChanges(n); },
       "Information", "/d/A.TXT has been modified. Save?", "Yes No Cancel", kKeyEnter, kCmYes},
      {"saveChanges no", [](EditorDialogs& d, const std::string& n) { return d.saveChanges(n); },
       "Information", "/d/A.TXT has been modified. Save?", "Yes No Cancel", 'n', kCmNo},
      {"saveUntitled", [](EditorDialogs& d, const std::string&) { return d.saveUntitled(); },
       "Information", "Save untitled file?", "Yes No Cancel", kKeyEsc, kCmCancel},
      {"notFound", [](EditorDialogs& d, const std::string&) { return d.notFound(); }, "Error",
       "Search string not found.", "OK", kKeyEnter, kCmOk},
      {"fileTooLarge", [](EditorDialogs& d, const std::string& n) { return d.fileTooLarge(n); },
       "Error", "File /d/A.TXT is too large to edit: the limit is 65,520 bytes.", "OK", kKeyEnter,
       kCmOk},
      {"fileChanged",
       [](EditorDialogs& d, const std::string& n) { return d.fileChanged(n, false); },
       "Information", "/d/A.TXT has been changed on disk. Overwrite?", "Yes No Cancel", 'n', kCmNo},
      {"fileChanged, gone",
       [](EditorDialogs& d, const std::string& n) { return d.fileChanged(n, true); }, "Information",
       "/d/A.TXT has been deleted from disk. Save?", "Yes No Cancel", 'y', kCmYes},
      {"readOnly", [](EditorDialogs& d, const std::string& n) { return d.readOnly(n); }, "Error",
       "File /d/A.TXT is read-only and was not saved.", "OK", kKeyEnter, kCmOk},
      {"overwrite", [](EditorDialogs& d, const std::string& n) { return d.overwrite(n); },
       "Information", "/d/A.TXT already exists. Overwrite?", "Yes No Cancel", kKeyEsc, kCmCancel},
      {"writeDamaged", [](EditorDialogs& d, const std::string& n) { return d.writeDamaged(n); },
       "Error", "Error writing file /d/A.TXT. The file may be incomplete.", "OK", kKeyEnter, kCmOk},
      {"notInCodePage", [](EditorDialogs& d, const std::string&) { return d.notInCodePage(); },
       "Error", "This file is in code page 437, which has no such character.", "OK", kKeyEnter,
       kCmOk},
  };
  // Each case scripts one key, checks the command it returns, then reads the box from the first
  // screen shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend.screens.clear();
    backend.answers = {{c.key}};
    EXPECT_EQ(c.ask(dialogs, "/d/A.TXT"), c.answer);
    ASSERT_FALSE(backend.screens.empty());
    // 40 by 9 in the middle of the 80 by 23 desktop, which starts on screen row 1.
    const int x = 20, y = 1 + 7;
    EXPECT_EQ(boxText(x, y), c.text);
    // The title sits on the box's top border row, with a space on each side.
    std::string title = area(x, y, x + 40, y + 1)[0];
    EXPECT_NE(title.find(std::string(" ") + c.title + " "), std::string::npos) << title;
    std::string buttons;
    // Buttons are collected in the fixed order Yes, No, OK, Cancel from the row six below the top,
    // whatever their order on screen.
    for (const char* b : {"Yes", "No", "OK", "Cancel"})
      if (area(x, y + 6, x + 40, y + 7)[0].find(b) != std::string::npos)
        buttons += std::string(buttons.empty() ? "" : " ") + b;
    EXPECT_EQ(buttons, c.buttons);
  }
}

TEST_F(EditorDialogTest, FindDialogLayout) {
  FindDialogRecord rec{};
  storeSearchString(rec.searchFor, "needle");
  rec.flags = optWholeWords;
  // The layout is read from the screen drawn before the dialog returned Cancel.
  EXPECT_EQ(dialogs.find(rec), kCmCancel);
  // 38 by 12, centred on the desktop.
  const std::vector<std::string> expected = {
      "╔═[■]════════ Find Text ═════════════╗", "║                                    ║",
      "║  Text To Find                      ║", "║   needle                      ▐↓▌  ║",
      "║                                    ║", "║   [ ] Case sensitive               ║",
      "║   [X] Whole words only             ║", "║                                    ║",
      "║                                    ║", "║                OK    ▄   Cancel  ▄ ║",
      "║              ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀ ║", "╚════════════════════════════════════╝",
  };
  // (80 - 38) / 2 = 21 columns in; (23 - 12) / 2 = 5 rows down the desktop, which is screen row 6.
  EXPECT_EQ(area(21, 6, 59, 18), expected);
}

TEST_F(EditorDialogTest, ReplaceDialogLayout) {
  ReplaceDialogRecord rec{};
  storeSearchString(rec.searchFor, "old");
  storeSearchString(rec.replaceWith, "new");
  rec.flags = optCaseSensitive | optPromptReplace;
  EXPECT_EQ(dialogs.replace(rec), kCmCancel);
  const std::vector<std::string> expected = {
      "╔═[■]══ Search And Replace Text ═══════╗", "║                                      ║",
      "║  Text To Find                        ║", "║   old                           ▐↓▌  ║",
      "║                                      ║", "║  New Text                            ║",
      "║   new                           ▐↓▌  ║", "║                                      ║",
      "║   [X] Case sensitive                 ║", "║   [ ] Whole words only               ║",
      "║   [X] Prompt on replace              ║", "║   [ ] Replace all                    ║",
      "║                                      ║", "║                   OK    ▄  Cancel  ▄ ║",
      "║                 ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀ ║", "╚══════════════════════════════════════╝",
  };
  // For the 40 by 16 box: (80 - 40) / 2 = 20, and 1 + (23 - 16) / 2 = 4.
  EXPECT_EQ(area(20, 4, 60, 20), expected);
}

TEST_F(EditorDialogTest, FindAndReplaceRecordsWrittenBackUnlessCancelled) {
  // Enter keeps the record; typing replaces the text; Tab then Space turns case sensitivity on;
  // Escape leaves text and flags as they were, even though x was typed.
  struct Case {
    std::vector<uint16_t> keys;
    uint16_t answer;
    const char* text;
    uint16_t flags;
  } cases[] = {
      {{kKeyEnter}, kCmOk, "needle", optWholeWords},
      {{'x', kKeyEnter}, kCmOk, "x", optWholeWords},
      {{'x', kKeyTab, ' ', kKeyEnter}, kCmOk, "x", optWholeWords | optCaseSensitive},
      {{'x', kKeyEsc}, kCmCancel, "needle", optWholeWords},
  };
  for (const Case& c : cases) {
    FindDialogRecord find{};
    storeSearchString(find.searchFor, "needle");
    find.flags = optWholeWords;
    backend.answers = {c.keys};
    EXPECT_EQ(dialogs.find(find), c.answer);
    EXPECT_EQ(loadSearchString(find.searchFor), c.text);
    // uint16_t{} copies the flags out, so the comparison never binds a reference to a packed
    // field.
    EXPECT_EQ(uint16_t{find.flags}, c.flags);  // a copy: the record is packed
  }
  // The replace dialog: second line, then the boxes (prompt is the third).
  ReplaceDialogRecord rep{};
  storeSearchString(rep.searchFor, "a");
  storeSearchString(rep.replaceWith, "b");
  // Tab then c replaces b; Tab, Down, Down and Space reach and check the third box, prompt on
  // replace, while case sensitivity stays off.
  backend.answers = {{kKeyTab, 'c', kKeyTab, kKeyDown, kKeyDown, ' ', kKeyEnter}};
  EXPECT_EQ(dialogs.replace(rep), kCmOk);
  EXPECT_EQ(loadSearchString(rep.searchFor), "a");
  EXPECT_EQ(loadSearchString(rep.replaceWith), "c");
  EXPECT_EQ(uint16_t{rep.flags}, optPromptReplace);
}

TEST_F(EditorDialogTest, SaveAsDialogReturnsAFullPathUnlessCancelled) {
  std::string name = "new.txt";
  backend.answers = {{kKeyEsc}};
  EXPECT_EQ(dialogs.saveAs(name), kCmCancel);
  // Cancelling leaves the name as it was passed in.
  EXPECT_EQ(name, "new.txt");
  EXPECT_NE(backend.screens.at(0).find(" Save file as "), std::string::npos);

  backend.answers = {{kKeyEnter}};
  EXPECT_EQ(dialogs.saveAs(name), kCmFileOpen);
  // Enter accepts the name shown, and it comes back joined to the current directory.
  EXPECT_EQ(name, (std::filesystem::current_path() / "new.txt").string());
}

TEST_F(EditorDialogTest, ReplacePromptKeepsClearOfTheOccurrence) {
  // With the menu bar on row 0 the top box's bottom edge maps to screen row 9; a match on
  // rows up to 10 puts the box near the bottom (two rows above the desktop's bottom edge).
  struct Case {
    int row;
    Rect rect;  // desktop coordinates
  } cases[] = {
      {0, Rect(20, 14, 60, 21)}, {3, Rect(20, 14, 60, 21)}, {10, Rect(20, 14, 60, 21)},
      {11, Rect(20, 1, 60, 8)},  {15, Rect(20, 1, 60, 8)},  {-1, Rect(20, 14, 60, 21)},
  };
  // Row -1 gets the lower place, the same as the top rows.
  for (const Case& c : cases) {
    EXPECT_EQ(replacePromptRect(Point{5, c.row}), c.rect) << c.row;
    backend.screens.clear();
    backend.answers = {{'y'}};
    EXPECT_EQ(dialogs.replacePrompt(Point{5, c.row}), kCmYes) << c.row;
    ASSERT_FALSE(backend.screens.empty());
    // Shown where placed: the title on the box's top row, the text inside.
    const int top = 1 + c.rect.a.y;
    EXPECT_NE(area(20, top, 60, top + 1)[0].find(" Information "), std::string::npos) << c.row;
    EXPECT_EQ(
        area(20, top + 2, 60, top + 3)[0].find("Replace This Occurence?") != std::string::npos,
        true)
        << c.row;
  }
}

}  // namespace
}  // namespace xot
