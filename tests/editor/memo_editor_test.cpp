// The memo editor: its text through the data record, Tab left to the dialog, its colours.

#include "editor/memo_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor_fixture.h"
#include "system/keys.h"

namespace xot {
namespace {

struct Memo : ::testing::Test {
  test::GlobalsGuard globals;
  // The last argument, 16, is the text capacity: dataSize is these 16 bytes plus the 2-byte
  // length, 18.
  MemoEditor memo{Rect(0, 0, 30, 5), nullptr, nullptr, nullptr, 16};

  std::vector<uint8_t> record() {
    // The record starts filled with 0xEE, not zero, so any byte getData leaves unwritten shows up
    // as a mismatch against the zero-padded record makeRecord builds.
    std::vector<uint8_t> rec(memo.dataSize(), 0xEE);
    memo.getData(rec.data());
    return rec;
  }
  // Builds the record layout the memo is expected to use: a 16-bit length in the host's byte
  // order, then the text, zero-padded to size bytes; a text longer than size is cut while the
  // length field keeps its full count.
  static std::vector<uint8_t> makeRecord(std::string_view text, size_t size) {
    std::vector<uint8_t> rec(size + 2, 0);
    const auto n = static_cast<uint16_t>(text.size());
    std::memcpy(rec.data(), &n, 2);
    std::memcpy(rec.data() + 2, text.data(), std::min(text.size(), size));
    return rec;
  }
};

TEST_F(Memo, RecordHoldsTheTextAcrossTheGapAndZeroes) {
  EXPECT_EQ(memo.dataSize(), 18u);
  memo.insertText("abcdef", false);
  memo.setSelection(3, 3, false);
  memo.insertText("XY", false);  // the gap now sits inside the text
  EXPECT_EQ(record(), makeRecord("abcXYdef", 16));
}

TEST_F(Memo, SetDataReplacesTheText) {
  memo.insertText("old", false);
  memo.setData(makeRecord("new\rtext", 16).data());
  EXPECT_EQ(memo.text(), "new\rtext");
  // A lone CR ends a line, so "new\rtext" counts two lines, and loading through setData leaves the
  // text unmodified.
  EXPECT_EQ(memo.lineCount, 2);
  EXPECT_FALSE(memo.textModified);
  EXPECT_EQ(record(), makeRecord("new\rtext", 16));
}

TEST_F(Memo, ForeignRecordLongerThanTheBufferIsCut) {
  std::vector<uint8_t> rec = makeRecord(std::string(16, 'z'), 16);
  const uint16_t n = 500;
  // The length field now claims 500 bytes while only 16 follow; setData keeps no more than the
  // memo's 16-byte capacity.
  std::memcpy(rec.data(), &n, 2);
  memo.setData(rec.data());
  EXPECT_EQ(memo.text(), std::string(16, 'z'));
}

TEST_F(Memo, TabIsLeftToTheDialog) {
  memo.setState(kSfActive | kSfSelected, true);
  Event e;
  e.what = kEvKeyDown;
  e.keyDown.keyCode = kKeyTab;
  memo.handleEvent(e);
  // Tab is left unhandled, so the event still reads kEvKeyDown for the dialog and nothing is
  // inserted; the plain key below is consumed, which clears the event to kEvNothing.
  EXPECT_EQ(e.what, kEvKeyDown);
  EXPECT_EQ(memo.textLength, 0);
  e.keyDown.keyCode = 'a';
  memo.handleEvent(e);
  EXPECT_EQ(e.what, kEvNothing);
  EXPECT_EQ(memo.text(), "a");
}

TEST_F(Memo, ColoursAreTheDialogsTextEntries) {
  EXPECT_EQ(memo.getPalette(), "\x1A\x1B");
}

}  // namespace
}  // namespace xot
