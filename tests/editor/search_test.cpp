// Search, replace and search again through the editor dialogs; the clipboard's rules.

#include "editor/search.h"

#include <gtest/gtest.h>

#include "editor/buffer_service.h"
#include "editor_fixture.h"

namespace xot {
namespace {

using test::Asked;

using test::loadText;

// One search: the text, the cursor it starts from, the pattern and options, and the selection
// expected afterwards.
struct FindCase {
  const char* name;
  const char* text;
  uint16_t cursor;
  const char* what;
  uint16_t options;
  bool found;
  uint16_t start, end;
};

TEST(Search, FindsForwardFromTheCursor) {
  // In "aaab" the match of "aab" is 1 to 4, after the try at 0 fails on its third byte; folding
  // covers ASCII letters only, so high bytes match only themselves. A failed search leaves the
  // empty selection at the cursor, and "only forward" finds nothing because the second "ab" starts
  // at 3, before the cursor at 4.
  const FindCase cases[] = {
      {"case exact", "aaab", 0, "aab", optCaseSensitive, true, 1, 4},
      {"no match", "acb", 0, "ab", optCaseSensitive, false, 0, 0},
      {"case differs", "Abc", 0, "abc", optCaseSensitive, false, 0, 0},
      {"folded lower", "x strasse", 0, "STRASSE", 0, true, 2, 9},
      {"folded mixed", "x Strasse", 0, "STRASSE", 0, true, 2, 9},
      {"folded pattern lower", "x STRASSE", 0, "strasse", 0, true, 2, 9},
      {"high bytes are not folded", "\xE4\xC4", 0, "\xC4", 0, true, 1, 2},
      {"high bytes match themselves only", "\xE4", 0, "\xC4", 0, false, 0, 0},
      {"bracket is no letter", "{", 0, "[", 0, false, 0, 0},
      {"whole words skip int", "int in", 0, "in", optWholeWords, true, 4, 6},
      {"whole word at the start", "in x", 0, "in", optWholeWords, true, 0, 2},
      {"whole word at the end", "x in", 0, "in", optWholeWords, true, 2, 4},
      {"whole words none", "int inside", 0, "in", optWholeWords, false, 0, 0},
      {"only forward", "ab ab", 4, "ab", 0, false, 4, 4},
      {"from the cursor", "ab ab", 1, "ab", 0, true, 3, 5},
      {"empty text finds nothing", "abc", 1, "", 0, false, 1, 1},
      {"across the line break", "a\r\nb", 0, "\r\nb", 0, true, 1, 4},
  };
  for (const FindCase& c : cases) {
    FileBufferModel m;
    loadText(m, c.text);
    m.setSelection(c.cursor, c.cursor, false);
    EXPECT_EQ(m.searchText(c.what, c.options), c.found) << c.name;
    EXPECT_EQ(m.selectionStart, c.start) << c.name;
    EXPECT_EQ(m.selectionEnd, c.end) << c.name;
    // A found match leaves the cursor at its end.
    EXPECT_EQ(m.cursorOffset, c.end) << c.name;
  }
}

TEST(Search, ScansReportNoneForShortInput) {
  const auto* bytes = reinterpret_cast<const uint8_t*>("ab");
  // A length shorter than the pattern, or an empty pattern, gives kNoOffset; the folded scan finds
  // "B" in "ab" at 1.
  EXPECT_EQ(scanExact(bytes, 0, "a"), kNoOffset);
  EXPECT_EQ(scanFolded(bytes, 1, "ab"), kNoOffset);
  EXPECT_EQ(scanExact(bytes, 2, ""), kNoOffset);
  EXPECT_EQ(scanFolded(bytes, 2, ""), kNoOffset);
  EXPECT_EQ(scanFolded(bytes, 2, "B"), 1);
}

// One run of the replace dialog: the answers for each prompt, the expected text, and how many
// not-found reports and prompts it should cause.
struct ReplaceCase {
  const char* name;
  const char* text;
  uint16_t cursor;
  const char* what;
  const char* with;
  uint16_t options;
  std::vector<uint16_t> prompts;  // answers to each prompt
  const char* result;
  int notFound;
  int promptsAsked;
};

TEST(Replace, OnceAllAndWithPrompts) {
  // "all from the cursor" skips the a before offset 1; "all containing itself" stops at six a's
  // because the search goes on after each replacement; a replace-all that finds nothing reports
  // nothing.
  const ReplaceCase cases[] = {
      {"once", "a-a-a", 0, "a", "bb", 0, {}, "bb-a-a", 0, 0},
      {"once, none there", "xyz", 0, "a", "b", 0, {}, "xyz", 1, 0},
      {"all", "a-a-a", 0, "a", "bb", optReplaceAll, {}, "bb-bb-bb", 0, 0},
      {"all from the cursor", "a-a-a", 1, "a", "b", optReplaceAll, {}, "a-b-b", 0, 0},
      {"all, none there: silent", "xyz", 0, "a", "b", optReplaceAll, {}, "xyz", 0, 0},
      {"all containing itself", "aaa", 0, "a", "aa", optReplaceAll, {}, "aaaaaa", 0, 0},
      {"all by nothing", "a-a", 0, "a", "", optReplaceAll, {}, "-", 0, 0},
      {"all, empty search text ends", "abc", 0, "", "x", optReplaceAll, {}, "abc", 0, 0},
      {"prompt yes no yes",
       "a-a-a",
       0,
       "a",
       "b",
       optReplaceAll | optPromptReplace,
       {kCmYes, kCmNo, kCmYes},
       "b-a-b",
       0,
       3},
      {"prompt cancel stops",
       "a-a-a",
       0,
       "a",
       "b",
       optReplaceAll | optPromptReplace,
       {kCmYes, kCmCancel},
       "b-a-a",
       0,
       2},
      {"prompt once no", "a-a", 0, "a", "b", optPromptReplace, {kCmNo}, "a-a", 0, 1},
      {"whole words",
       "in int in",
       0,
       "in",
       "on",
       optReplaceAll | optWholeWords,
       {},
       "on int on",
       0,
       0},
  };
  for (const ReplaceCase& c : cases) {
    test::GlobalsGuard globals;
    // The first answer, kCmOk, accepts the replace dialog; the rest go to the prompts in order.
    std::vector<uint16_t> answers = {kCmOk};
    answers.insert(answers.end(), c.prompts.begin(), c.prompts.end());
    test::ScriptedDialogs dialogs(answers);
    dialogs.onReplace = [&](ReplaceDialogRecord& r) {
      storeSearchString(r.searchFor, c.what);
      storeSearchString(r.replaceWith, c.with);
      r.flags = c.options | optBackupFiles;
    };
    FileBufferModel m;
    loadText(m, c.text);
    m.setSelection(c.cursor, c.cursor, false);
    m.askReplace();
    EXPECT_EQ(m.text(), c.result) << c.name;
    EXPECT_EQ(dialogs.count(Asked::notFound), c.notFound) << c.name;
    EXPECT_EQ(dialogs.count(Asked::replacePrompt), c.promptsAsked) << c.name;
    // The last operation is recorded as a replace, which search again repeats.
    EXPECT_TRUE(editorOptions & optDoReplace) << c.name;
  }
}

TEST(Replace, PromptGetsTheCursorsScreenPosition) {
  test::GlobalsGuard globals;
  test::ScriptedDialogs dialogs({kCmOk, kCmCancel});
  dialogs.onReplace = [](ReplaceDialogRecord& r) {
    storeSearchString(r.searchFor, "cd");
    r.flags = optPromptReplace;
  };
  FileBufferModel m;
  loadText(m, "ab\r\nxcd");
  m.askReplace();
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[1].what, Asked::replacePrompt);
  EXPECT_EQ(dialogs.calls[1].cursor, (Point{3, 1}));
}

TEST(Replace, UndoAfterReplaceAllRestoresOnlyTheLast) {
  test::GlobalsGuard globals;
  test::ScriptedDialogs dialogs({kCmOk});
  dialogs.onReplace = [](ReplaceDialogRecord& r) {
    storeSearchString(r.searchFor, "a");
    storeSearchString(r.replaceWith, "xy");
    r.flags = optReplaceAll;
  };
  FileBufferModel m;
  loadText(m, "a a a");
  m.askReplace();
  EXPECT_EQ(m.text(), "xy xy xy");
  m.undoLastEdit();
  EXPECT_EQ(m.text(), "xy xy a");
}

// A replace-all that fills the buffer: one report, then the loop ends; every replacement
// before the refused one stays made, none after it is tried.
TEST(Replace, AllEndsAtTheFirstRefusalAfterOneReport) {
  // Runs without and with prompts; the 20000 yes answers cover every possible prompt.
  for (uint16_t prompt : {uint16_t{0}, optPromptReplace}) {
    SCOPED_TRACE(prompt);
    test::GlobalsGuard globals;
    std::vector<uint16_t> answers(20001, kCmYes);
    answers[0] = kCmOk;
    test::ScriptedDialogs dialogs(answers);
    dialogs.onReplace = [&](ReplaceDialogRecord& r) {
      storeSearchString(r.searchFor, "a");
      storeSearchString(r.replaceWith, "aaaa");
      r.flags = optReplaceAll | optCaseSensitive | prompt;
    };
    std::string text;
    // 40000 bytes; each replacement adds three, so the growth divided by 3 counts them: two
    // replacements make 40006 bytes.
    for (int i = 0; i < 20000; ++i) text += "a-";
    FileBufferModel m;
    loadText(m, text);
    m.askReplace();
    EXPECT_EQ(dialogs.count(Asked::noMemory), 1);
    const std::string now = m.text();
    ASSERT_LE(now.size(), kMaxBufferSize);
    const size_t replaced = (now.size() - text.size()) / 3;
    EXPECT_GT(replaced, 0u);
    std::string expected;
    for (size_t i = 0; i < 20000; ++i) expected += i < replaced ? "aaaa-" : "a-";
    EXPECT_EQ(now, expected);
    // The refused occurrence was found, so the cursor stands after it: the undo record of
    // the replacement before it ended there, as any cursor move ends one.
    EXPECT_EQ(m.cursorOffset, replaced * 5 + 1);
    if (prompt) {
      // One prompt per made replacement and one for the refused occurrence.
      EXPECT_EQ(dialogs.count(Asked::replacePrompt), static_cast<int>(replaced) + 1);
    }
    // The undo changes nothing, the move onto the refused occurrence having ended the last record.
    m.undoLastEdit();
    EXPECT_EQ(m.text(), expected);
  }
}

TEST(Search, SearchAgainRepeatsTheLastOperation) {
  test::GlobalsGuard globals;
  test::ScriptedDialogs dialogs({kCmOk, kCmOk});
  dialogs.onFind = [](FindDialogRecord& r) { storeSearchString(r.searchFor, "b"); };
  dialogs.onReplace = [](ReplaceDialogRecord& r) {
    storeSearchString(r.searchFor, "a");
    storeSearchString(r.replaceWith, "A");
    r.flags = 0;
  };
  FileBufferModel m;
  loadText(m, "a b a b a b");
  // The replace changes the a at 0; search again repeats it at 4, leaving the cursor at 5, so the
  // find for b lands on 6 and the next search again on 10.
  m.askReplace();
  EXPECT_EQ(m.text(), "A b a b a b");
  m.runSearchReplace();
  EXPECT_EQ(m.text(), "A b A b a b");
  m.askFind();
  EXPECT_FALSE(editorOptions & optDoReplace);
  EXPECT_EQ(m.selectionStart, 6);
  m.runSearchReplace();
  EXPECT_EQ(m.selectionStart, 10);
  EXPECT_EQ(m.text(), "A b A b a b");
  m.runSearchReplace();
  EXPECT_EQ(dialogs.count(Asked::notFound), 1);
  EXPECT_EQ(m.selectionStart, 10);  // unchanged by not found
}

TEST(Search, CancelledDialogsChangeNothing) {
  test::GlobalsGuard globals;
  findText = "keep";
  // With no answers both dialogs are cancelled, so findText, the selection and the reports stay as
  // they were.
  test::ScriptedDialogs dialogs;  // answers cancel
  dialogs.onFind = [](FindDialogRecord& r) { storeSearchString(r.searchFor, "other"); };
  FileBufferModel m;
  loadText(m, "other");
  m.askFind();
  m.askReplace();
  EXPECT_EQ(findText, "keep");
  EXPECT_EQ(m.selectionStart, m.selectionEnd);
  EXPECT_EQ(dialogs.count(Asked::notFound), 0);
}

TEST(Search, DialogRecordsCarryTruncatedTexts) {
  test::GlobalsGuard globals;
  findText = std::string(100, 'x');
  FindDialogRecord r{};
  storeSearchString(r.searchFor, findText);
  // The stored string is cut to 80 bytes, its length in the first byte.
  EXPECT_EQ(r.searchFor[0], 80);
  EXPECT_EQ(loadSearchString(r.searchFor), std::string(80, 'x'));
}

// ---- Clipboard ----

struct ClipboardFixture : ::testing::Test {
  test::GlobalsGuard globals;
  FileBufferModel clip;
  FileBufferModel a;
  void SetUp() override {
    // The clipboard editor keeps no undo, and the global clipboardEditor points at it for each
    // test.
    clip.undoEnabled = false;
    clipboardEditor = &clip;
  }
};

TEST_F(ClipboardFixture, CopyReplacesTheClipboardSelection) {
  loadText(a, "one two");
  a.setSelection(0, 3, false);
  EXPECT_TRUE(a.copyToClipboard());
  a.setSelection(4, 7, false);
  // The first copy stays selected in the clipboard, so the second replaces it and "one" is gone.
  EXPECT_TRUE(a.copyToClipboard());
  EXPECT_EQ(clip.text(), "two");
  EXPECT_EQ(clip.selectionStart, 0);
  EXPECT_EQ(clip.selectionEnd, 3);
  EXPECT_FALSE(clip.textModified);
  EXPECT_EQ(a.text(), "one two");
}

TEST_F(ClipboardFixture, CopyAtTheClipboardCursorKeepsTheOldText) {
  loadText(a, "one two");
  a.setSelection(0, 3, false);
  a.copyToClipboard();
  clip.setSelection(3, 3, false);  // a click in the clipboard empties its selection
  a.setSelection(4, 7, false);
  // With an empty clipboard selection the copy goes in at its cursor, 3, keeping "one"; the paste
  // then inserts only the selected "two".
  a.copyToClipboard();
  EXPECT_EQ(clip.text(), "onetwo");
  a.setSelection(7, 7, false);
  a.pasteFromClipboard();
  EXPECT_EQ(a.text(), "one twotwo");
}

TEST_F(ClipboardFixture, CutThenUndoAndPasteTwice) {
  loadText(a, "abcdef");
  a.setSelection(1, 3, false);
  a.cutToClipboard();
  EXPECT_EQ(a.text(), "adef");
  // Undoing the cut restores the source while the clipboard keeps "bc".
  a.undoLastEdit();
  EXPECT_EQ(a.text(), "abcdef");
  EXPECT_EQ(clip.text(), "bc");
  a.setSelection(6, 6, false);
  a.pasteFromClipboard();
  a.pasteFromClipboard();
  EXPECT_EQ(a.text(), "abcdefbcbc");
  EXPECT_EQ(a.cursorOffset, 10);
  EXPECT_FALSE(a.selectionExists());
  // One undo removes both pastes, which formed a single record.
  a.undoLastEdit();
  EXPECT_EQ(a.text(), "abcdef");
}

TEST_F(ClipboardFixture, PasteReplacesTheSelectionAndCopyEndsBlockMode) {
  loadText(a, "xyz");
  a.setSelection(0, 1, true);  // cursor at the selection's start
  a.extendingSelection = true;
  a.copyToClipboard();
  EXPECT_FALSE(a.extendingSelection);
  a.setSelection(1, 3, false);
  a.pasteFromClipboard();
  // The selected "yz" gives way to the clipboard's "x".
  EXPECT_EQ(a.text(), "xx");
}

TEST_F(ClipboardFixture, NothingHappensInTheClipboardItselfOrWithoutOne) {
  loadText(clip, "abc");
  clip.setSelection(0, 2, false);
  // Cut, paste and copy inside the clipboard editor change nothing; with no clipboard, cut and
  // paste change nothing either.
  clip.cutToClipboard();
  clip.pasteFromClipboard();
  EXPECT_FALSE(clip.copyToClipboard());
  EXPECT_EQ(clip.text(), "abc");
  clipboardEditor = nullptr;
  loadText(a, "abc");
  a.setSelection(0, 1, false);
  a.cutToClipboard();
  a.pasteFromClipboard();
  EXPECT_EQ(a.text(), "abc");
}

TEST_F(ClipboardFixture, ACopyThatDoesNotFitMakesTheCutDeleteNothing) {
  test::ScriptedDialogs dialogs;
  loadText(clip, std::string(65000, 'c'));
  clip.setSelection(65000, 65000, false);
  loadText(a, std::string(1000, 'a'));
  a.setSelection(0, 1000, false);
  // Clipboard text plus the cut text would be 66000 bytes, more than a 16-bit length holds; the
  // copy is refused with one report and the cut keeps its text.
  a.cutToClipboard();
  EXPECT_EQ(a.textLength, 1000);
  EXPECT_EQ(clip.textLength, 65000);
  EXPECT_EQ(dialogs.count(Asked::noMemory), 1);
}

// The source's text is read after the clipboard's buffer grew, even when growing moved
// every other buffer of the store.
TEST_F(ClipboardFixture, CopyReadsTheSourceAfterBuffersMove) {
  // Both editors live in the inner scope, so they are destroyed, and clipboardEditor cleared,
  // while this service is still installed.
  BufferPool pool;
  PoolBufferService service(pool);
  setTextBufferService(&service);
  {
    FileBufferModel src;
    FileBufferModel board;
    board.undoEnabled = false;
    clipboardEditor = &board;
    loadText(src, std::string(5000, 's') + "TAIL");
    src.setSelection(0, 5004, false);
    // All 5004 bytes go into the clipboard's buffer, which grows in the same store as the
    // source's.
    EXPECT_TRUE(src.copyToClipboard());
    EXPECT_EQ(board.text(), src.text());
    src.setSelection(5004, 5004, false);
    src.pasteFromClipboard();
    EXPECT_EQ(src.text(), std::string(5000, 's') + "TAIL" + std::string(5000, 's') + "TAIL");
    clipboardEditor = nullptr;
  }
  setTextBufferService(nullptr);
}

}  // namespace
}  // namespace xot
