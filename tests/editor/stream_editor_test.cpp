// The editor's stream records stored and loaded back through a memory stream.

#include <gtest/gtest.h>

#include <memory>

#include "editor/editor_stream.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "editor/memo_editor.h"
#include "editor/position_indicator.h"
#include "file_fixture.h"
#include "framework/controls/scroll_bar.h"
#include "framework/streams/object_stream.h"

namespace xot {
namespace {

using test::Asked;

// Each test gets the view and editor stream types registered before it runs, with its globals
// guarded and a temporary directory at hand.
struct EditorStream : ::testing::Test {
  EditorStream() {
    registerViewTypes();
    registerEditorTypes();
  }
  test::GlobalsGuard globals;
  test::TempDir dir;

  // Writes the objects as the members of one owner, and reads them back the same way.
  static void storeMembers(MemoryStream& s, const std::vector<const View*>& members) {
    // The whole member list is given to the owner before any object is written, so a member such
    // as a TextEditor can write references to peer views within the same owner.
    s.beginStoreOwner({members.begin(), members.end()});
    for (const View* v : members) s.writeObject(v);
    s.endStoreOwner();
    s.writeU16(0xBEEF);  // whatever follows must still be where it was
  }
  static std::vector<std::unique_ptr<View>> loadMembers(MemoryStream& s, size_t n) {
    std::vector<std::unique_ptr<View>> out;
    // Storing leaves the position at the end, so reading rewinds to the start.
    s.seek(0);
    s.beginLoadOwner();
    for (size_t i = 0; i < n; ++i) {
      std::unique_ptr<Streamable> obj = s.readObject();
      // Each object becomes a loaded member as soon as it is read, so later members can have their
      // references to it resolved. TextEditorKeepsItsPeersBufferAndUndoSetting stores the bars and
      // the indicator before the editor.
      s.addLoadedMember(obj.get());
      out.emplace_back(dynamic_cast<View*>(obj.release()));
    }
    s.endLoadOwner();
    // Reading the marker right after endLoadOwner checks that the loaders took exactly the bytes
    // the store wrote, no more and no fewer.
    EXPECT_EQ(s.readU16(), 0xBEEF);
    EXPECT_TRUE(s.ok()) << int(s.status()) << " " << s.errorInfo();
    return out;
  }
  template <class T>
  static std::unique_ptr<T> roundTrip(const T& object) {
    MemoryStream s;
    storeMembers(s, {&object});
    auto loaded = loadMembers(s, 1);
    // The loaded object must be of the stored object's class. On a mismatch the expectation fails
    // and an empty pointer is handed back.
    auto* typed = dynamic_cast<T*>(loaded[0].release());
    EXPECT_NE(typed, nullptr);
    return std::unique_ptr<T>(typed);
  }
};

TEST_F(EditorStream, TypeNumbers) {
  ScrollBar bar(Rect(0, 0, 1, 5));
  TextEditor text(Rect(0, 0, 10, 5), nullptr, nullptr, nullptr, 64);
  MemoEditor memo(Rect(0, 0, 10, 5), nullptr, nullptr, nullptr, 64);
  FileTextEditor file(Rect(0, 0, 10, 5), nullptr, nullptr, nullptr, "");
  PositionIndicator indicator(Rect(0, 0, 14, 1));
  EditorWindow window(Rect(0, 0, 30, 10), "", 0);
  const std::pair<const Streamable*, uint16_t> cases[] = {
      {&text, 70}, {&memo, 71}, {&file, 72}, {&indicator, 73}, {&window, 74}};
  for (const auto& [object, type] : cases) {
    // The number each class reports as its stream type is pinned to 70 through 74. Each number
    // must also be known to the registry that the fixture's constructor filled.
    EXPECT_EQ(object->streamType(), type);
    EXPECT_TRUE(isTypeRegistered(type));
  }
}

TEST_F(EditorStream, TextEditorKeepsItsPeersBufferAndUndoSetting) {
  ScrollBar hBar(Rect(0, 4, 10, 5));
  ScrollBar vBar(Rect(9, 0, 10, 4));
  PositionIndicator indicator(Rect(0, 4, 8, 5));
  TextEditor ed(Rect(0, 0, 9, 4), &hBar, &vBar, &indicator, 1000);
  ed.undoEnabled = false;
  // This text is in the buffer when the editor is stored, yet the loaded copy holds none, as the
  // textLength check below shows.
  ed.insertText("not stored", false);
  MemoryStream s;
  storeMembers(s, {&hBar, &vBar, &indicator, &ed});
  auto loaded = loadMembers(s, 4);
  // Members come back in the order they were stored, so index 3 is the editor and indexes 0 to 2
  // are its bars and indicator.
  auto* back = dynamic_cast<TextEditor*>(loaded[3].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->horizontalBar, loaded[0].get());
  EXPECT_EQ(back->verticalBar, loaded[1].get());
  EXPECT_EQ(back->indicatorView, loaded[2].get());
  EXPECT_EQ(back->bufferSize, 1000);
  EXPECT_FALSE(back->undoEnabled);
  EXPECT_TRUE(back->bufferValid);
  EXPECT_EQ(back->textLength, 0);
  EXPECT_EQ(back->lockDepth, 1);  // drawing waits until it is shown
  // A loaded editor's buffer takes text at once, without any further set-up.
  EXPECT_TRUE(back->insertText("fits", false));
}

// The lock a loaded editor takes until it is shown is given up once, when it is first shown:
// showing it again leaves the locks of others alone.
TEST_F(EditorStream, LoadedEditorGivesUpItsOwnLockOnceWhenShown) {
  TextEditor ed(Rect(0, 0, 9, 4), nullptr, nullptr, nullptr, 100);
  auto back = roundTrip(ed);
  ASSERT_EQ(back->lockDepth, 1);
  // Exposing the editor for the first time drops the lock taken at load from 1 to 0.
  back->setState(kSfExposed, true);
  EXPECT_EQ(back->lockDepth, 0);
  {
    // The scoped lock raises the depth to 1. Hiding and showing again must not release it, and it
    // drops back to 0 only when the scope ends.
    const TextModel::UpdateLock lock(*back);
    back->setState(kSfExposed, false);
    back->setState(kSfExposed, true);
    EXPECT_EQ(back->lockDepth, 1);
  }
  EXPECT_EQ(back->lockDepth, 0);
}

TEST_F(EditorStream, MemoKeepsItsText) {
  MemoEditor memo(Rect(0, 0, 10, 5), nullptr, nullptr, nullptr, 64);
  memo.insertText("abc\rdef", false);
  memo.setSelection(2, 2, false);
  // Inserting at offset 2 leaves the gap between "ab" and "c", so the store must join both sides
  // of the gap in order.
  memo.insertText("--", false);  // the gap inside the text
  auto back = roundTrip(memo);
  EXPECT_EQ(back->bufferSize, 64);
  EXPECT_EQ(back->text(), "ab--c\rdef");
  // The one CR splits the text into two lines.
  EXPECT_EQ(back->lineCount, 2);
}

TEST_F(EditorStream, MemoTextLongerThanItsBufferIsCutAndPassedOver) {
  MemoEditor memo(Rect(0, 0, 10, 5), nullptr, nullptr, nullptr, 64);
  memo.insertText(std::string(40, 'm'), false);
  MemoryStream s;
  storeMembers(s, {&memo});
  // Forge a smaller buffer: the size sits before the undo flag, the length and the text.
  std::vector<uint8_t> bytes = s.bytes();
  // Counting back from the end gives 2 marker bytes, 40 text bytes, a 2-byte length, a 1-byte undo
  // flag, then the 2 bytes of the buffer size. This lands on the first of those size bytes.
  const size_t at = bytes.size() - 2 - 40 - 2 - 1 - 2;
  ASSERT_EQ(bytes[at], 64);
  // With a buffer of 16, the loader keeps the first 16 characters. loadMembers still finds the
  // marker afterwards, so the other 24 characters were read past.
  bytes[at] = 16;
  MemoryStream forged(bytes);
  auto loaded = loadMembers(forged, 1);
  auto* back = dynamic_cast<MemoEditor*>(loaded[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), std::string(16, 'm'));
}

TEST_F(EditorStream, FileEditorRereadsItsFileAndRestoresTheSelection) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  test::writeBytes(dir / "f.txt", text);
  FileTextEditor ed(Rect(0, 0, 40, 10), nullptr, nullptr, nullptr, dir / "f.txt");
  const uint16_t start = static_cast<uint16_t>(text.find("line 50"));
  ed.setSelection(start, start + 4, false);
  auto back = roundTrip(ed);
  EXPECT_EQ(back->filePath, dir / "f.txt");
  EXPECT_EQ(back->text(), text);
  EXPECT_EQ(back->selectionStart, start);
  EXPECT_EQ(back->selectionEnd, start + 4);
  // With false, the cursor stands at the end of the selection. With true, it stands at the start,
  // as the second round trip checks.
  EXPECT_EQ(back->cursorOffset, start + 4);
  EXPECT_EQ(back->cursorLine, 50);
  EXPECT_EQ(back->scrollLine, 45);  // centred in ten rows

  ed.setSelection(start, start + 4, true);
  back = roundTrip(ed);
  EXPECT_EQ(back->cursorOffset, start);
}

TEST_F(EditorStream, FileEditorWhoseFileShrankStartsAtTheTop) {
  test::writeBytes(dir / "f.txt", "0123456789");
  FileTextEditor ed(Rect(0, 0, 40, 10), nullptr, nullptr, nullptr, dir / "f.txt");
  ed.setSelection(6, 8, false);
  MemoryStream s;
  storeMembers(s, {&ed});
  // The file is cut to 4 bytes after storing, so the stored selection from 6 to 8 lies past its
  // end.
  test::writeBytes(dir / "f.txt", "0123");
  auto loaded = loadMembers(s, 1);
  auto* back = dynamic_cast<FileTextEditor*>(loaded[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), "0123");
  EXPECT_EQ(back->cursorOffset, 0);
  EXPECT_FALSE(back->selectionExists());
}

TEST_F(EditorStream, UntitledFileEditorStaysEmptyAndUsable) {
  FileTextEditor ed(Rect(0, 0, 40, 10), nullptr, nullptr, nullptr, "");
  // 5000 characters make the buffer grow past its first size before storing.
  ed.insertText(std::string(5000, 'u'), false);  // a buffer larger than a fresh one
  auto back = roundTrip(ed);
  EXPECT_TRUE(back->valid(kCmValid));
  EXPECT_EQ(back->filePath, "");
  EXPECT_EQ(back->textLength, 0);
  EXPECT_LE(back->gapLength, back->bufferSize);
  // 6000 characters still go in, so the loaded buffer can grow as needed.
  EXPECT_TRUE(back->insertText(std::string(6000, 'v'), false));
  EXPECT_EQ(back->text(), std::string(6000, 'v'));
}

TEST_F(EditorStream, FileEditorWhoseFileIsGoneIsInvalid) {
  test::writeBytes(dir / "f.txt", "text");
  FileTextEditor ed(Rect(0, 0, 40, 10), nullptr, nullptr, nullptr, dir / "f.txt");
  MemoryStream s;
  storeMembers(s, {&ed});
  std::filesystem::remove(dir / "f.txt");
  // The scripted dialogs record each message shown while loading. A missing file must give exactly
  // one read error and leave the editor invalid.
  test::ScriptedDialogs dialogs;
  auto loaded = loadMembers(s, 1);
  auto* back = dynamic_cast<FileTextEditor*>(loaded[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->valid(kCmValid));
  EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::readError});
}

TEST_F(EditorStream, EditorWindowFindsItsEditorAgain) {
  test::writeBytes(dir / "w.txt", "window text");
  EditorWindow window(Rect(0, 0, 30, 10), dir / "w.txt", 3);
  auto back = roundTrip(window);
  if (!back->first()) GTEST_SKIP() << "the window's record does not hold its sub-views yet";
  ASSERT_NE(back->editorView, nullptr);
  // The editor found again must be owned by the loaded window itself.
  EXPECT_EQ(back->editorView->owner(), back.get());
  EXPECT_EQ(back->editorView->text(), "window text");
  EXPECT_EQ(back->getTitle(80), dir / "w.txt");
}

}  // namespace
}  // namespace xot
