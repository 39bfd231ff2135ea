// The editor's questions answered by the application: the message texts and answers of
// every code, the Find and Search And Replace dialogs, the save-as file dialog and the
// placement of the replace question.

#include "app/editor_dialog.h"

#include <cstring>

#include "editor/editor_hook.h"
#include "editor/search.h"
#include "file_commands_fixture.h"

namespace xot {
namespace {

class EditorDialogTest : public AppFixture {
 protected:
  EditorDialogTest() { start(); }
  // Rows top..bottom-1, columns left..right-1 of the first screen seen while waiting.
  std::vector<std::string> area(int left, int top, int right, int bottom) const {
    std::vector<std::string> rows = backend.rows(0);
    std::vector<std::string> out;
    for (int y = top; y < bottom; ++y) out.push_back(utf8Columns(rows.at(y), left, right));
    return out;
  }
  // Columns of a dump row, whose cells are UTF-8 glyphs.
  static std::string utf8Columns(const std::string& row, int left, int right) {
    std::string out;
    int col = 0;
    for (size_t i = 0; i < row.size();) {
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
  struct Case {
    uint16_t code;
    const char* title;
    const char* text;
    const char* buttons;
    uint16_t key;
    uint16_t answer;
    uint32_t value = 0;
  } cases[] = {
      {hookNoMemory, "Error", "Not enough memory for this operation.", "OK", kKeyEnter, kCmOk},
      {hookReadError, "Error", "Error reading file /d/A.TXT.", "OK", kKeyEsc, kCmCancel},
      {hookWriteError, "Error", "Error writing file /d/A.TXT.", "OK", kKeyEnter, kCmOk},
      {hookCreateError, "Error", "Error creating file /d/A.TXT.", "OK", kKeyEnter, kCmOk},
      {hookSaveChanges, "Information", "/d/A.TXT has been modified. Save?", "Yes No Cancel",
       kKeyEnter, kCmYes},
      {hookSaveChanges, "Information", "/d/A.TXT has been modified. Save?", "Yes No Cancel", 'n',
       kCmNo},
      {hookSaveUntitled, "Information", "Save untitled file?", "Yes No Cancel", kKeyEsc, kCmCancel},
      {hookNotFound, "Error", "Search string not found.", "OK", kKeyEnter, kCmOk},
      {hookFileTooLarge, "Error", "File /d/A.TXT is too large to edit: the limit is 65,520 bytes.",
       "OK", kKeyEnter, kCmOk},
      {hookFileChanged, "Information", "/d/A.TXT has been changed on disk. Overwrite?",
       "Yes No Cancel", 'n', kCmNo},
      {hookFileChanged, "Information", "/d/A.TXT has been deleted from disk. Save?",
       "Yes No Cancel", 'y', kCmYes, 1},
      {hookReadOnly, "Error", "File /d/A.TXT is read-only and was not saved.", "OK", kKeyEnter,
       kCmOk},
      {hookOverwrite, "Information", "/d/A.TXT already exists. Overwrite?", "Yes No Cancel",
       kKeyEsc, kCmCancel},
      {hookWriteDamaged, "Error", "Error writing file /d/A.TXT. The file may be incomplete.", "OK",
       kKeyEnter, kCmOk},
      {hookNotInCodePage, "Error", "This file is in code page 437, which has no such character.",
       "OK", kKeyEnter, kCmOk},
  };
  for (const Case& c : cases) {
    std::string name = "/d/A.TXT";
    backend.screens.clear();
    backend.answers = {{c.key}};
    EXPECT_EQ(editorDialog(c.code, &name, c.value), c.answer) << c.code;
    ASSERT_FALSE(backend.screens.empty()) << c.code;
    // 40 by 9 in the middle of the 80 by 23 desktop, which starts on screen row 1.
    const int x = 20, y = 1 + 7;
    EXPECT_EQ(boxText(x, y), c.text) << c.code;
    std::string title = area(x, y, x + 40, y + 1)[0];
    EXPECT_NE(title.find(std::string(" ") + c.title + " "), std::string::npos) << title;
    std::string buttons;
    for (const char* b : {"Yes", "No", "OK", "Cancel"})
      if (area(x, y + 6, x + 40, y + 7)[0].find(b) != std::string::npos)
        buttons += std::string(buttons.empty() ? "" : " ") + b;
    EXPECT_EQ(buttons, c.buttons) << c.code;
  }
}

TEST_F(EditorDialogTest, CodesOutsideTheTableShowNothing) {
  for (uint16_t code : {uint16_t{hookNotInCodePage + 1}, uint16_t{0x7FFF}, uint16_t{0xFFFF}}) {
    backend.screens.clear();
    EXPECT_EQ(editorDialog(code, nullptr, 0), kCmCancel);
    EXPECT_TRUE(backend.screens.empty()) << code;
  }
}

TEST_F(EditorDialogTest, FindDialogLayout) {
  FindDialogRecord rec{};
  storeSearchString(rec.searchFor, "needle");
  rec.flags = optWholeWords;
  EXPECT_EQ(editorDialog(hookFind, &rec, 0), kCmCancel);
  // 38 by 12, centred on the desktop.
  const std::vector<std::string> expected = {
      "╔═[■]════════ Find Text ═════════════╗", "║                                    ║",
      "║  Text To Find                      ║", "║   needle                      ▐↓▌  ║",
      "║                                    ║", "║   [ ] Case sensitive               ║",
      "║   [X] Whole words only             ║", "║                                    ║",
      "║                                    ║", "║                OK    ▄   Cancel  ▄ ║",
      "║              ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀ ║", "╚════════════════════════════════════╝",
  };
  EXPECT_EQ(area(21, 6, 59, 18), expected);
}

TEST_F(EditorDialogTest, ReplaceDialogLayout) {
  ReplaceDialogRecord rec{};
  storeSearchString(rec.searchFor, "old");
  storeSearchString(rec.replaceWith, "new");
  rec.flags = optCaseSensitive | optPromptReplace;
  EXPECT_EQ(editorDialog(hookReplace, &rec, 0), kCmCancel);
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
  EXPECT_EQ(area(20, 4, 60, 20), expected);
}

TEST_F(EditorDialogTest, FindAndReplaceRecordsWrittenBackUnlessCancelled) {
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
    EXPECT_EQ(editorDialog(hookFind, &find, 0), c.answer);
    EXPECT_EQ(loadSearchString(find.searchFor), c.text);
    EXPECT_EQ(uint16_t{find.flags}, c.flags);  // a copy: the record is packed
  }
  // The replace dialog: second line, then the boxes (prompt is the third).
  ReplaceDialogRecord rep{};
  storeSearchString(rep.searchFor, "a");
  storeSearchString(rep.replaceWith, "b");
  backend.answers = {{kKeyTab, 'c', kKeyTab, kKeyDown, kKeyDown, ' ', kKeyEnter}};
  EXPECT_EQ(editorDialog(hookReplace, &rep, 0), kCmOk);
  EXPECT_EQ(loadSearchString(rep.searchFor), "a");
  EXPECT_EQ(loadSearchString(rep.replaceWith), "c");
  EXPECT_EQ(uint16_t{rep.flags}, optPromptReplace);
}

TEST_F(EditorDialogTest, SaveAsDialogReturnsAFullPathUnlessCancelled) {
  std::string name = "new.txt";
  backend.answers = {{kKeyEsc}};
  EXPECT_EQ(editorDialog(hookSaveAs, &name, 0), kCmCancel);
  EXPECT_EQ(name, "new.txt");
  EXPECT_NE(backend.screens.at(0).find(" Save file as "), std::string::npos);

  backend.answers = {{kKeyEnter}};
  EXPECT_EQ(editorDialog(hookSaveAs, &name, 0), kCmFileOpen);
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
  for (const Case& c : cases) {
    EXPECT_EQ(replacePromptRect(Point{5, c.row}), c.rect) << c.row;
    backend.screens.clear();
    backend.answers = {{'y'}};
    const uint32_t value = (static_cast<uint32_t>(static_cast<uint16_t>(c.row)) << 16) | 5u;
    EXPECT_EQ(editorDialog(hookReplacePrompt, nullptr, value), kCmYes) << c.row;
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
