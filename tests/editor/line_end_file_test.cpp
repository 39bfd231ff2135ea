// Files and their line ends: every file comes back byte for byte, LF files stay LF files,
// and new or empty files take the line ends XOT_EOL asks for.

#include <gtest/gtest.h>

#include <string>

#include "file_fixture.h"

namespace xot {
namespace {

using test::Asked;

using test::readBytes;
using test::writeBytes;

// Tests here set the global newTextLineEnd; the destructor puts back CR LF so later tests start
// from it.
struct LineEndFile : test::FileEditorTest {
  ~LineEndFile() override { newTextLineEnd = LineEnd::crlf; }
};

TEST_F(LineEndFile, EveryFileSavesByteForByteWhenNothingWasEdited) {
  std::string upper;
  for (int c = 128; c < 256; ++c) upper += static_cast<char>(c);
  struct Case {
    const char* name;
    std::string bytes;
    LineEnd lineEnd;
    int16_t lines;
  };
  // Empty text still has one line, and an unended last line still counts, so "one\ntwo" has two.
  const Case cases[] = {
      {"LF", "one\ntwo\n", LineEnd::lf, 3},
      {"CR LF", "one\r\ntwo\r\n", LineEnd::crlf, 3},
      {"CR", "one\rtwo\r", LineEnd::crlf, 3},
      {"mixed", "one\r\ntwo\nthree\rfour", LineEnd::crlf, 3},
      {"LF without a final line end", "one\ntwo", LineEnd::lf, 2},
      {"no line end at all", "one", LineEnd::crlf, 1},
      {"NUL bytes in an LF file", std::string("a\0b\n\0\n", 6), LineEnd::lf, 3},
      {"bytes 128-255 in an LF file", upper + "\n" + upper, LineEnd::lf, 2},
      {"awkward CR LF bytes", test::awkwardBytes(), LineEnd::crlf, 3},
      {"empty", "", LineEnd::crlf, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(dir / "f.txt", c.bytes);
    auto ed = open(dir / "f.txt");
    ASSERT_TRUE(ed->valid(kCmValid));
    EXPECT_EQ(ed->lineEnd, c.lineEnd);
    EXPECT_EQ(ed->lineCount, c.lines);
    // Walking through every line changes nothing either.
    for (int i = 0; i < ed->lineCount; ++i) ed->executeCommand(moveLineDown, 0);
    EXPECT_EQ(ed->cursorOffset, ed->textLength);
    EXPECT_FALSE(ed->textModified);
    ASSERT_TRUE(ed->saveText());
    EXPECT_EQ(readBytes(dir / "f.txt"), c.bytes);
  }
}

TEST_F(LineEndFile, AnEditedLfFileIsSavedWithLfOnly) {
  writeBytes(dir / "s.sh", "#!/bin/sh\n  echo one\n");
  auto ed = open(dir / "s.sh");
  ASSERT_EQ(ed->lineEnd, LineEnd::lf);
  // With auto-indent on, the break after "  echo one" copies its two leading spaces.
  ed->autoIndentOn = true;
  ed->executeCommand(moveLineDown, 0);
  ed->executeCommand(moveLineEnd, 0);
  ed->breakLine();
  for (char c : std::string("echo two")) ed->typeCharacter(static_cast<uint8_t>(c));
  // The paste's CR LF breaks become LF, so the file gets "\n  echo three\n" and keeps the original
  // final LF after it.
  ed->pasteText("\r\n  echo three\r\n");
  EXPECT_EQ(ed->cursorLine, 4);
  EXPECT_EQ(ed->cursorColumn, 0);
  ASSERT_TRUE(ed->saveText());
  EXPECT_EQ(readBytes(dir / "s.sh"), "#!/bin/sh\n  echo one\n  echo two\n  echo three\n\n");
}

// Both limits are counted in file bytes, so each LF line end costs one byte.
TEST_F(LineEndFile, TheSizeLimitCountsTheBytesOnDisk) {
  // 65,000 bytes in 5,000 lines: each line costs its LF only.
  std::string bytes;
  while (bytes.size() < 65000) bytes += "twelve chars\n";
  // "twelve chars\n" is 13 bytes, so exactly 5,000 lines fit in 65,000 bytes and a 5,001st empty
  // line follows.
  bytes.resize(65000);
  writeBytes(dir / "big.txt", bytes);
  test::ScriptedDialogs dialogs;
  auto ed = open(dir / "big.txt");
  ASSERT_TRUE(ed->valid(kCmValid));
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_EQ(ed->lineEnd, LineEnd::lf);
  EXPECT_EQ(ed->lineCount, 5001);
  ed->executeCommand(moveTextEnd, 0);
  EXPECT_EQ(ed->cursorLine, 5000);
  // Up to the limit and not beyond: 520 more bytes fit, the next one does not.
  ed->insertText(std::string(519, 'x') + "\n", false);
  EXPECT_EQ(ed->textLength, 65520);
  ed->executeCommand(kCmUndo, 0);
  EXPECT_EQ(ed->textLength, 65000);
  ed->setSelection(0, 0, false);
  // 521 bytes would reach 65,521: the insert is refused with a single noMemory question and the
  // text keeps its length.
  EXPECT_FALSE(ed->insertText(std::string(521, '\n'), false));
  EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::noMemory});
  EXPECT_EQ(ed->textLength, 65000);
}

TEST_F(LineEndFile, NewAndEmptyFilesTakeTheLineEndsOfNewTexts) {
  writeBytes(dir / "empty.txt", "");
  writeBytes(dir / "one.txt", "no line end");
  for (LineEnd wanted : {LineEnd::crlf, LineEnd::lf}) {
    SCOPED_TRACE(wanted == LineEnd::lf ? "XOT_EOL=lf" : "default");
    // Setting the global stands in for what XOT_EOL chooses.
    newTextLineEnd = wanted;
    const std::string breakText = wanted == LineEnd::lf ? "\n" : "\r\n";
    // An empty name opens an untitled text.
    auto untitled = open("");
    EXPECT_EQ(untitled->lineEnd, wanted);
    auto empty = open(dir / "empty.txt");
    EXPECT_EQ(empty->lineEnd, wanted);
    empty->typeCharacter('a');
    empty->breakLine();
    // Both the LF and the CR LF in the paste become the wanted break.
    empty->pasteText("b\nc\r\n");
    ASSERT_TRUE(empty->saveText());
    EXPECT_EQ(readBytes(dir / "empty.txt"), "a" + breakText + "b" + breakText + "c" + breakText);
    // Emptied again so the next pass opens an empty file.
    writeBytes(dir / "empty.txt", "");
    // A file with text but no line end keeps the described rules whatever XOT_EOL says.
    auto one = open(dir / "one.txt");
    EXPECT_EQ(one->lineEnd, LineEnd::crlf);
  }
}

}  // namespace
}  // namespace xot
