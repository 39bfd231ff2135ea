// UTF-8 files from disk: found by their bytes, saved byte for byte, and edited by whole
// characters; files that are not UTF-8 stay code page 437 files.

#include <gtest/gtest.h>

#include <string>

#include "file_fixture.h"

namespace xot {
namespace {

using test::readBytes;
using test::writeBytes;

struct Utf8File : test::FileEditorTest {
  // Tests here may change the global newTextCharset, so the destructor puts it back to UTF-8 for
  // the tests that follow.
  ~Utf8File() override { newTextCharset = Charset::utf8; }
};

TEST_F(Utf8File, EveryFileSavesByteForByteAndKeepsItsCharacterSet) {
  std::string upper;
  // Each byte from 128 to 255 appears once, and a file of these bytes must stay code page 437.
  for (int c = 128; c < 256; ++c) upper += static_cast<char>(c);
  struct Case {
    const char* name;
    std::string bytes;
    Charset charset;
  };
  // Invalid or cut-off sequences make a file code page 437. Pure ASCII and empty files take UTF-8,
  // the newTextCharset in force here.
  const Case cases[] = {
      {"2-byte characters", "caf\xc3\xa9 na\xc3\xafve\r\n", Charset::utf8},
      {"3-byte characters", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n", Charset::utf8},
      {"4-byte characters", "\xf0\x9f\x98\x80 \xf0\x90\x8d\x88\r\n", Charset::utf8},
      {"combining marks", "e\xcc\x81\xcc\xa3 o\xcc\x88\n", Charset::utf8},
      {"invalid UTF-8", "caf\x82 \xc3", Charset::cp437},
      {"a cut-off sequence", "abc\xe6\x97", Charset::cp437},
      {"bytes 128-255", upper, Charset::cp437},
      {"pure ASCII", "plain\r\n", Charset::utf8},
      {"empty", "", Charset::utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(dir / "f.txt", c.bytes);
    auto ed = open(dir / "f.txt");
    ASSERT_TRUE(ed->valid(kCmValid));
    EXPECT_EQ(ed->charset, c.charset);
    // Walking over every character changes nothing.
    for (int i = 0; i < 300 && ed->cursorOffset < ed->textLength; ++i)
      ed->executeCommand(moveCharRight, 0);
    // The loop stops after 300 steps or at the end. Reaching textLength shows that every step
    // moved over a whole character and never stuck.
    EXPECT_EQ(ed->cursorOffset, ed->textLength);
    // Moving the cursor alone must not mark the text as changed.
    EXPECT_FALSE(ed->textModified);
    ASSERT_TRUE(ed->saveText());
    // Saving must give back the original bytes, invalid ones included.
    EXPECT_EQ(readBytes(dir / "f.txt"), c.bytes);
  }
}

TEST_F(Utf8File, CodePage437SettingKeepsNewAndAsciiFilesInCodePage437) {
  // With code page 437 as the setting, ASCII files and new files take it. Bytes that are valid
  // UTF-8 with characters beyond ASCII still make a UTF-8 file.
  newTextCharset = Charset::cp437;
  writeBytes(dir / "a.txt", "ascii");
  writeBytes(dir / "u.txt", "caf\xc3\xa9");
  EXPECT_EQ(open(dir / "a.txt")->charset, Charset::cp437);
  EXPECT_EQ(open(dir / "u.txt")->charset, Charset::utf8) << "real UTF-8 stays UTF-8";
  EXPECT_EQ(open(dir / "new.txt")->charset, Charset::cp437);
}

TEST_F(Utf8File, EditsGoInAsUtf8AndAreSavedAsSuch) {
  writeBytes(dir / "f.txt", "x\xe6\x97\xa5y\n");
  auto ed = open(dir / "f.txt");
  ed->executeCommand(moveCharRight, 0);
  ed->executeCommand(moveCharRight, 0);
  // After the two steps the cursor stands past x and the three-byte character, so one backspace
  // removes all three of its bytes.
  ed->executeCommand(deleteCharBefore, 0);  // the whole wide character
  // Each typed character goes into the buffer as its UTF-8 bytes, ahead of the y.
  for (char32_t c : {U'a', U'\u00E9', U'\u65E5', U'b'}) ed->typeCharacter(c);
  ASSERT_TRUE(ed->saveText());
  EXPECT_EQ(readBytes(dir / "f.txt"),
            "xa\xc3\xa9\xe6\x97\xa5"
            "by\n");
}

}  // namespace
}  // namespace xot
