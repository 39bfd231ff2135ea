// The file editor: loading, saving with a backup, and what survives each failure.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "editor/buffer_pool.h"
#include "editor/file_text_editor.h"
#include "editor/search.h"
#include "file_fixture.h"
#include "system/host_fault.h"

namespace xot {
namespace {

using test::Asked;

using test::readBytes;
using test::ScriptedDialogs;
using test::writeBytes;

struct FileEditor : test::FileEditorTest {
  // What the user must still have after a failed save of editedFile().
  void expectNothingLost(FileTextEditor& ed) {
    // Both failure tests expect editedFile() to be an editor on main.txt whose text is "new old
    // text\r\n", with the disk still holding "old text\r\n" and main.BAK holding "older text\r\n".
    // The edit must stay in memory and stay flagged as modified, so the user can retry the save.
    EXPECT_EQ(ed.text(), "new old text\r\n");
    EXPECT_TRUE(ed.textModified);
    // A failed save leaves the original file untouched, and it does not rotate the existing
    // backup.
    EXPECT_EQ(readBytes(dir / "main.txt"), "old text\r\n");
    EXPECT_EQ(readBytes(dir / "main.BAK"), "older text\r\n");
    // Exactly these two names remain, so no temporary file from the failed attempt may be left in
    // the directory.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"main.BAK", "main.txt"}));
  }
};

// The awkward bytes must survive loading and saving unchanged, so nothing is normalised on the way
// in or out.
TEST_F(FileEditor, UnmodifiedFileSavesByteForByte) {
  const std::string bytes = test::awkwardBytes();
  writeBytes(dir / "a.c", bytes);
  auto ed = open(dir / "a.c");
  ASSERT_TRUE(ed->valid(kCmValid));
  EXPECT_EQ(ed->text(), bytes);
  EXPECT_EQ(ed->filePath, dir / "a.c");
  EXPECT_TRUE(ed->saveText());
  EXPECT_EQ(readBytes(dir / "a.c"), bytes);
  // A backup is written even though the text was never modified, and it holds the same bytes.
  EXPECT_EQ(readBytes(dir / "a.BAK"), bytes);
}

TEST_F(FileEditor, RelativeNameIsExpandedToTheFullPath) {
  writeBytes(dir / "rel.txt", "x");
  // With a null buffer and size 0, getcwd allocates the string itself, and the free below releases
  // it.
  char* old = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  auto ed = open("rel.txt");
  // The working directory is restored before filePath is checked, so the editor must already have
  // stored an absolute path while the relative one still resolved.
  ASSERT_EQ(::chdir(old), 0);
  ::free(old);
  EXPECT_TRUE(ed->valid(kCmValid));
  EXPECT_EQ(ed->filePath, dir / "rel.txt");
}

TEST_F(FileEditor, SizeLimitIsTheBufferLimit) {
  struct Case {
    size_t size;
    bool loads;
  };
  // The cases are the empty file, a file of exactly 65520 bytes, which loads, and one more byte,
  // which is refused.
  for (Case c : {Case{0, true}, Case{65520, true}, Case{65521, false}}) {
    SCOPED_TRACE(c.size);
    writeBytes(dir / "big.txt", std::string(c.size, 'x'));
    ScriptedDialogs dialogs;
    auto ed = open(dir / "big.txt");
    EXPECT_EQ(ed->valid(kCmValid), c.loads);
    // A refused file leaves textLength at 0 rather than partly loaded.
    EXPECT_EQ(ed->textLength, c.loads ? c.size : 0);
    if (c.loads) {
      EXPECT_TRUE(dialogs.calls.empty());
    } else {
      // Not an out-of-memory report: the file is named and the message gives the limit.
      ASSERT_EQ(dialogs.calls.size(), 1u);
      EXPECT_EQ(dialogs.calls[0].what, Asked::fileTooLarge);
      EXPECT_EQ(dialogs.calls[0].name, dir / "big.txt");
    }
  }
}

TEST_F(FileEditor, BufferThatCannotGrowIsStillOutOfMemory) {
  writeBytes(dir / "mid.txt", std::string(30000, 'x'));
  // The guard shrinks the pool to 8192 bytes above its current use and restores the old capacity
  // in its destructor, even when an expectation fails.
  struct SmallPool {
    size_t old = bufferPool().capacity();
    SmallPool() { bufferPool().setCapacity(bufferPool().used() + 8192); }
    ~SmallPool() { bufferPool().setCapacity(old); }
  } pool;
  ScriptedDialogs dialogs;
  auto ed = open(dir / "mid.txt");
  // The 30000 bytes are under the 65520 size limit, so the refusal comes from the pool and is
  // reported as noMemory, not fileTooLarge.
  EXPECT_FALSE(ed->valid(kCmValid));
  EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::noMemory});
}

TEST_F(FileEditor, AFileOfNothingButLineBreaksOpensWithAllItsLines) {
  struct Case {
    char lineBreak;
    LineEnd lineEnd;
  };
  for (const Case c : {Case{'\r', LineEnd::crlf}, Case{'\n', LineEnd::lf}}) {
    SCOPED_TRACE(c.lineBreak == '\n' ? "LF" : "CR");
    // The file has 65520 breaks and 65521 lines, because the text after the last break counts as
    // an empty final line.
    writeBytes(dir / "lines.txt", std::string(65520, c.lineBreak));
    ScriptedDialogs dialogs;
    auto ed = open(dir / "lines.txt");
    ASSERT_TRUE(ed->valid(kCmValid));
    EXPECT_TRUE(dialogs.calls.empty());
    // A file of bare '\r' bytes is still expected to be taken as crlf.
    EXPECT_EQ(ed->lineEnd, c.lineEnd);
    EXPECT_EQ(ed->lineCount, 65521);
    ed->executeCommand(moveTextEnd, 0);
    ed->bringCursorIntoView(false);
    EXPECT_EQ(ed->cursorLine, 65520);
    // The last line sits at the bottom of the view. For example, a view 20 lines high gives
    // scrollLine 65521 - 20 = 65501.
    EXPECT_EQ(ed->scrollLine, 65521 - ed->viewHeight());
    ed->executeCommand(movePageUp, 0);
    // Page up moves by one line less than the view height, keeping one line of overlap on screen.
    EXPECT_EQ(ed->cursorLine, 65520 - (ed->viewHeight() - 1));
    ed->executeCommand(deleteLine, 0);
    EXPECT_EQ(ed->lineCount, 65520);
    ASSERT_TRUE(ed->saveText());
    // Deleting a line removes one break, so 65520 lines save as 65519 breaks. In the CR case they
    // are written back as bare '\r' bytes, not CRLF pairs.
    EXPECT_EQ(readBytes(dir / "lines.txt"), std::string(65519, c.lineBreak));
  }
}

TEST_F(FileEditor, WhatCannotBeReadOpensNothing) {
  writeBytes(dir / "ok.txt", "some text");
  std::filesystem::create_directory(dir / "sub");
  struct Case {
    const char* what;
    std::string path;
    FileOp op;  // FileOp::count: no fault
  };
  // FileOp::count marks the cases whose failure comes from the path itself rather than from an
  // injected fault.
  const Case cases[] = {
      {"missing", dir / "none.txt", FileOp::count}, {"directory", dir / "sub", FileOp::count},
      {"device", "/dev/zero", FileOp::count},       {"open fails", dir / "ok.txt", FileOp::open},
      {"read fails", dir / "ok.txt", FileOp::read}, {"size fails", dir / "ok.txt", FileOp::stat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultScope scope;
    if (c.op != FileOp::count) scope->failEvery(c.op, EIO);
    ScriptedDialogs dialogs;
    auto ed = open(c.path);
    // Every way of failing ends the same way: an invalid, empty editor and exactly one readError
    // naming the path as given.
    EXPECT_FALSE(ed->valid(kCmValid));
    EXPECT_EQ(ed->textLength, 0);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].what, Asked::readError);
    EXPECT_EQ(dialogs.calls[0].name, c.path);
  }
}

TEST_F(FileEditor, SavingKeepsThePreviousVersionAsBackup) {
  writeBytes(dir / "main.txt", "one");
  auto ed = open(dir / "main.txt");
  ed->insertText("two ", false);
  ASSERT_TRUE(ed->saveText());
  // A successful save clears the modified flag.
  EXPECT_FALSE(ed->textModified);
  EXPECT_EQ(readBytes(dir / "main.txt"), "two one");
  EXPECT_EQ(readBytes(dir / "main.BAK"), "one");
  ed->insertText("three ", false);
  ASSERT_TRUE(ed->saveText());
  // The second save backs up the first save's result, not the original "one", so the backup always
  // holds the version just replaced.
  EXPECT_EQ(readBytes(dir / "main.BAK"), "two one");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"main.BAK", "main.txt"}));
}

TEST_F(FileEditor, BackupsOffMakeNoBackup) {
  // Clearing the bit in the shared editorOptions turns off backups for every save that follows in
  // this test.
  editorOptions &= ~optBackupFiles;
  writeBytes(dir / "main.txt", "one");
  auto ed = open(dir / "main.txt");
  ed->insertText("two ", false);
  ASSERT_TRUE(ed->saveText());
  EXPECT_EQ(readBytes(dir / "main.txt"), "two one");
  EXPECT_EQ(dir.names(), std::set<std::string>{"main.txt"});
}

// The backup name of old.BAK is old.BAK itself, so the save only overwrites the file and makes no
// second one.
TEST_F(FileEditor, ABackupFileIsNotItsOwnBackup) {
  writeBytes(dir / "old.BAK", "one");
  auto ed = open(dir / "old.BAK");
  ed->insertText("two ", false);
  ASSERT_TRUE(ed->saveText());
  EXPECT_EQ(readBytes(dir / "old.BAK"), "two one");
  EXPECT_EQ(dir.names(), std::set<std::string>{"old.BAK"});
}

// Opening through a symlink writes through to its target, and the link remains. The backup is
// named after the link, not the target.
TEST_F(FileEditor, SavedFileKeepsItsModeAndALinkStaysALink) {
  writeBytes(dir / "run.sh", "echo hi\n");
  ASSERT_EQ(::chmod((dir / "run.sh").c_str(), 0750), 0);
  ASSERT_EQ(::symlink("run.sh", (dir / "link.sh").c_str()), 0);
  auto ed = open(dir / "link.sh");
  ed->insertText("#!/bin/sh\n", false);
  ASSERT_TRUE(ed->saveText());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.sh"));
  EXPECT_EQ(readBytes(dir / "run.sh"), "#!/bin/sh\necho hi\n");
  EXPECT_EQ(readBytes(dir / "link.BAK"), "echo hi\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir / "run.sh").c_str(), &st), 0);
  // Masking with 07777 drops the file-type bits and compares the permission, setuid, setgid and
  // sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST_F(FileEditor, FailedSaveLosesNothing) {
  struct Case {
    const char* what;
    FileOp op;  // FileOp::count: the disk fills up after 3 bytes
    Asked asked;
  };
  // Only a failure to create the temporary file is reported as createError. Every failure after
  // that point is reported as writeError.
  const Case cases[] = {
      {"cannot create", FileOp::makeTemp, Asked::createError},
      {"disk full", FileOp::count, Asked::writeError},
      {"write fails", FileOp::write, Asked::writeError},
      {"flush fails", FileOp::fsync, Asked::writeError},
      {"rename fails", FileOp::rename, Asked::writeError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ed = editedFile();
    FaultScope scope;
    if (c.op == FileOp::count) {
      // After 3 bytes have been written, every further write runs out of room.
      scope->setDiskFull(3);
    } else {
      scope->failEvery(c.op, EIO);
    }
    ScriptedDialogs dialogs;
    EXPECT_FALSE(ed->saveText());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].what, c.asked);
    EXPECT_EQ(dialogs.calls[0].name, dir / "main.txt");
    expectNothingLost(*ed);
  }
}

TEST_F(FileEditor, BackupFailuresDoNotStopTheSave) {
  struct Case {
    const char* what;
    FileOp op;
    int nth;
    const char* pathPart;
  };
  // These faults all hit backup steps only: a link that fails every time, the second temporary
  // file, and renames of paths containing "BAK".
  const Case cases[] = {
      {"no second name and no copy", FileOp::link, 0, ""},
      {"no room for the backup", FileOp::makeTemp, 2, ""},
      {"backup keeps its old name", FileOp::rename, 0, "BAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ed = editedFile();
    FaultScope scope;
    // An nth of 0 fails every call of the operation, and a nonzero nth fails only that call.
    if (c.nth) {
      scope->failNth(c.op, c.nth, EIO, c.pathPart);
    } else {
      scope->failEvery(c.op, EIO, c.pathPart);
    }
    ScriptedDialogs dialogs;
    // Backup trouble is silent. The save succeeds, nothing is asked, and the old main.BAK is left
    // as it was.
    EXPECT_TRUE(ed->saveText());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_FALSE(ed->textModified);
    EXPECT_EQ(readBytes(dir / "main.txt"), "new old text\r\n");
    EXPECT_EQ(readBytes(dir / "main.BAK"), "older text\r\n");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"main.BAK", "main.txt"}));
  }
}

TEST_F(FileEditor, BackupIsACopyWhereNoSecondNameCanBeMade) {
  auto ed = editedFile();
  // Only the first link call fails, with EXDEV. The expected backup then holds the pre-save text,
  // made by the fallback.
  faults->failNth(FileOp::link, 1, EXDEV);  // the copy is the second try
  EXPECT_TRUE(ed->saveText());
  EXPECT_EQ(readBytes(dir / "main.BAK"), "old text\r\n");
}

TEST_F(FileEditor, RealFullDiskLosesNothing) {
  std::filesystem::create_directory(dir / "small");
  const std::string mnt = dir / "small";
  // Mounting needs privileges, so without them the test is skipped instead of failing.
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  struct Unmount {
    std::string path;
    // Unmounting in a destructor runs even when an assertion returns early.
    ~Unmount() { ::umount(path.c_str()); }
  } unmount{mnt};
  writeBytes(mnt + "/big.txt", std::string(20000, 'a'));
  writeBytes(mnt + "/big.BAK", std::string(20000, 'b'));
  auto ed = open(mnt + "/big.txt");
  ASSERT_TRUE(ed->valid(kCmValid));
  ed->insertText(std::string(40000, 'c'), false);
  ScriptedDialogs dialogs;
  EXPECT_FALSE(ed->saveText());
  EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::writeError});
  EXPECT_TRUE(ed->textModified);
  // The 20000 loaded bytes plus the 40000 inserted give 60000. That is within the 65520 limit but
  // too large for the 64k filesystem, which already holds 40000 bytes.
  EXPECT_EQ(ed->textLength, 60000);
  EXPECT_EQ(readBytes(mnt + "/big.txt"), std::string(20000, 'a'));
  EXPECT_EQ(readBytes(mnt + "/big.BAK"), std::string(20000, 'b'));
  // Two entries mean the temporary file was removed after the failed write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mnt),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(FileEditor, SaveAsAsksForANameAndTakesIt) {
  auto ed = open("");
  EXPECT_TRUE(ed->valid(kCmValid));
  ed->insertText("hello", false);
  {
    ScriptedDialogs cancel;  // answers cancel
    cancel.saveAsName = "ignored.txt";
    EXPECT_FALSE(ed->saveText());
    // A cancelled save-as leaves the editor untitled and modified, and returns false.
    EXPECT_EQ(cancel.asked(), std::vector<Asked>{Asked::saveAs});
    EXPECT_EQ(ed->filePath, "");
    EXPECT_TRUE(ed->textModified);
  }
  ScriptedDialogs accept({kCmFileOpen});
  accept.saveAsName = dir / "sub/../new.txt";
  EXPECT_TRUE(ed->saveText());
  // The ".." is resolved in the name itself: sub is never created, as dir.names() below shows.
  EXPECT_EQ(ed->filePath, dir / "new.txt");
  EXPECT_EQ(readBytes(dir / "new.txt"), "hello");
  EXPECT_FALSE(ed->textModified);
  EXPECT_EQ(dir.names(), std::set<std::string>{"new.txt"});
}

TEST_F(FileEditor, ANameLongerThanTheLimitIsRefusedWholeNeverCut) {
  // A directory that any cut of the name would land in.
  const std::string deep = dir / std::string(200, 'd');
  std::filesystem::create_directory(deep);
  const std::string tooLong = deep + "/" + std::string(100, 'n');
  ASSERT_GT(tooLong.size(), static_cast<size_t>(kMaxPathLength));
  {
    ScriptedDialogs dialogs;
    auto ed = open(tooLong);
    EXPECT_FALSE(ed->valid(kCmValid));
    EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::nameTooLong});
    EXPECT_EQ(dialogs.calls[0].name, tooLong);
  }
  auto ed = open("");
  ed->insertText("hello", false);
  ScriptedDialogs accept({kCmFileOpen});
  accept.saveAsName = tooLong;
  EXPECT_FALSE(ed->saveText());
  // Save-as asks for the name first and then reports it too long. The editor stays untitled and
  // modified.
  EXPECT_EQ(accept.asked(), (std::vector<Asked>{Asked::saveAs, Asked::nameTooLong}));
  EXPECT_EQ(ed->filePath, "");
  EXPECT_TRUE(ed->textModified);
  // An empty deep shows that no cut-down name was written.
  EXPECT_TRUE(std::filesystem::is_empty(deep));
}

TEST_F(FileEditor, ClipboardWritesAFileButStaysUntitled) {
  auto ed = open("");
  // While the editor is the clipboard, saving writes the file but never adopts its name.
  clipboardEditor = ed.get();
  ed->insertText("clip", false);
  ScriptedDialogs dialogs({kCmFileOpen});
  dialogs.saveAsName = dir / "clip.txt";
  EXPECT_TRUE(ed->saveTextAs());
  EXPECT_EQ(readBytes(dir / "clip.txt"), "clip");
  EXPECT_EQ(ed->filePath, "");
}

TEST_F(FileEditor, CloseQuestion) {
  struct Case {
    const char* what;
    std::vector<uint16_t> answers;
    bool failSave;
    bool closes;
    bool stillModified;
    std::string onDisk;
  };
  const Case cases[] = {
      {"yes saves", {kCmYes}, false, true, false, "new old text\r\n"},
      // The text stays modified until the window goes: its close may yet be cancelled.
      {"no discards", {kCmNo}, false, true, true, "old text\r\n"},
      {"cancel keeps it open", {kCmCancel}, false, false, true, "old text\r\n"},
      {"yes whose save fails", {kCmYes}, true, false, true, "old text\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ed = editedFile();
    FaultScope scope;
    // Room for 0 bytes makes the save chosen by "yes" fail, so the window refuses to close.
    if (c.failSave) scope->setDiskFull(0);
    ScriptedDialogs dialogs(c.answers);
    EXPECT_EQ(ed->valid(kCmClose), c.closes);
    EXPECT_EQ(ed->textModified, c.stillModified);
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls[0].what, Asked::saveChanges);
    EXPECT_EQ(dialogs.calls[0].name, dir / "main.txt");
    EXPECT_EQ(readBytes(dir / "main.txt"), c.onDisk);
    // No answer changes the text in memory.
    EXPECT_EQ(ed->text(), "new old text\r\n");
  }
}

TEST_F(FileEditor, AnswerNoCountsOnlyWithinItsRoundOfCloseQuestions) {
  auto ed = editedFile();
  ScriptedDialogs dialogs({kCmNo, kCmCancel});
  // A "No" is remembered only for calls made in the same closeRound. Raising the counter starts a
  // new round.
  ++FileTextEditor::closeRound;
  EXPECT_TRUE(ed->valid(kCmQuit));
  // The same round closes the window: asked once, closing without saving.
  EXPECT_TRUE(ed->valid(kCmClose));
  EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::saveChanges});
  // Another window refused, so the close did not happen; the next round asks again.
  ++FileTextEditor::closeRound;
  EXPECT_TRUE(ed->textModified);
  // In the new round the question is asked again, and the scripted Cancel refuses the close.
  EXPECT_FALSE(ed->valid(kCmClose));
  EXPECT_EQ(dialogs.asked(), (std::vector<Asked>{Asked::saveChanges, Asked::saveChanges}));
  EXPECT_EQ(readBytes(dir / "main.txt"), "old text\r\n");
  EXPECT_EQ(ed->text(), "new old text\r\n");
}

TEST_F(FileEditor, UntitledAndUnmodifiedCloseQuestions) {
  auto ed = open("");
  ScriptedDialogs dialogs;
  // Untitled and unmodified closes without a question. Once modified, it asks saveUntitled, and
  // the default cancel answer refuses the quit.
  EXPECT_TRUE(ed->valid(kCmQuit));  // unmodified: nothing asked
  EXPECT_TRUE(dialogs.calls.empty());
  ed->insertText("x", false);
  EXPECT_FALSE(ed->valid(kCmQuit));
  EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::saveUntitled});
  // kCmValid still succeeds, so only close-style commands ask the question.
  EXPECT_TRUE(ed->valid(kCmValid));
}

TEST_F(FileEditor, SaveCommandsAreHandled) {
  auto ed = editedFile();
  ScriptedDialogs dialogs({kCmCancel});
  for (uint16_t command : {kCmSave, kCmSaveAs}) {
    Event e;
    e.what = kEvCommand;
    e.message.command = command;
    ed->handleEvent(e);
    // A handled command is cleared to kEvNothing. kCmSave writes main.txt without any dialog,
    // while kCmSaveAs asks and is cancelled.
    EXPECT_EQ(e.what, kEvNothing);
  }
  EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::saveAs});  // save as was cancelled
  EXPECT_EQ(readBytes(dir / "main.txt"), "new old text\r\n");
}

// Only the last extension of the final name is replaced. A dot in a directory name is ignored, and
// a leading-dot name gets .BAK appended.
TEST(BackupName, ReplacesTheExtension) {
  struct Case {
    const char* path;
    const char* backup;
  };
  for (Case c :
       {Case{"/src/main.txt", "/src/main.BAK"}, Case{"/src/main", "/src/main.BAK"},
        Case{"/a.b/c.tar.gz", "/a.b/c.tar.BAK"}, Case{"/src/.profile", "/src/.profile.BAK"}}) {
    EXPECT_EQ(backupFileName(c.path), c.backup);
  }
}

}  // namespace
}  // namespace xot
