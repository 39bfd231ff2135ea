// Saving over a file that others share or touch: a file changed on disk since it was
// loaded, a file the user may not write, files that must be written in place (other names,
// an owner or attributes a new file could not keep, a directory we may not write), and
// save as onto another existing file.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>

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

// The user and group id that runAsNobody switches to and that chown gives files away to; the
// checks compare st_uid and st_gid against it, so it must be the id the child actually gets.
constexpr uid_t kNobody = 65534;

// On a failed stat it records a non-fatal failure naming the path and still returns the
// zero-filled struct, so later inode or owner comparisons fail visibly instead of reading
// uninitialised fields.
struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// Each FileSave test gets FileEditorTest's scratch directory, globals guard and fault scope.
struct FileSave : test::FileEditorTest {};

// ---- Changed on disk ----

struct ChangeCase {
  const char* what;
  // Runs after editedFile has loaded main.txt, so the editor's record of the file no longer
  // matches what is on disk.
  std::function<void(const test::TempDir&)> change;
  bool gone;  // the file is no longer there
};

// The file grows, keeps its size with a new time, gets a new inode under the same name, or
// disappears; every case must raise the fileChanged question, and only deletion sets gone.
const ChangeCase kChanges[] = {
    {"appended to",
     [](const test::TempDir& d) { writeBytes(d / "main.txt", "old text\r\nmore\r\n"); }, false},
    {"same size, later time",
     [](const test::TempDir& d) {
       // "OLD TEXT\r\n" has the same 10 bytes as the loaded "old text\r\n", so only the timestamp
       // below can reveal the change.
       writeBytes(d / "main.txt", "OLD TEXT\r\n");
       // UTIME_OMIT leaves the access time alone; the modification time is set to fixed seconds
       // and nanoseconds, so a check must look past whole seconds.
       const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
       ASSERT_EQ(::utimensat(AT_FDCWD, (d / "main.txt").c_str(), times, 0), 0);
     },
     false},
    {"replaced by another file",
     [](const test::TempDir& d) {
       // The rename puts a different inode of the same size under main.txt, so size alone cannot
       // show the change.
       writeBytes(d / "other", "OLD TEXT\r\n");
       ASSERT_EQ(::rename((d / "other").c_str(), (d / "main.txt").c_str()), 0);
     },
     false},
    {"deleted", [](const test::TempDir& d) { std::filesystem::remove(d / "main.txt"); }, true},
};

// Every change meets every answer; ScriptedDialogs hands its answers out in order, one per
// question the editor asks.
TEST_F(FileSave, FileChangedOnDiskIsOverwrittenOnlyWhenTheUserSaysYes) {
  for (const ChangeCase& c : kChanges) {
    for (uint16_t answer : {kCmYes, kCmNo, kCmCancel}) {
      SCOPED_TRACE(std::string(c.what) + ", answer " + std::to_string(answer));
      auto ed = editedFile();
      c.change(dir);
      // Taken after the change, so a refused save is compared with what the outside writer left
      // rather than with the loaded text.
      const bool existed = test::exists(dir / "main.txt");
      const std::string outside = existed ? readBytes(dir / "main.txt") : "";
      ScriptedDialogs dialogs({answer});
      // Only Yes makes saveText return true; No and Cancel both refuse the save.
      EXPECT_EQ(ed->saveText(), answer == kCmYes);
      ASSERT_FALSE(dialogs.calls.empty());
      EXPECT_EQ(dialogs.calls[0].what, Asked::fileChanged);
      EXPECT_EQ(dialogs.calls[0].name, dir / "main.txt");
      EXPECT_EQ(dialogs.calls[0].gone, c.gone);
      // The question never alters the buffer, whatever the answer.
      EXPECT_EQ(ed->text(), "new old text\r\n");
      if (answer == kCmYes) {
        EXPECT_EQ(dialogs.calls.size(), 1u);
        EXPECT_FALSE(ed->textModified);
        EXPECT_EQ(readBytes(dir / "main.txt"), "new old text\r\n");
        // What was saved is the new reference: the next save asks nothing.
        ed->insertText("x", false);
        // A ScriptedDialogs with no answers: an empty call list proves that the first save made
        // its own result the new reference.
        ScriptedDialogs again;
        EXPECT_TRUE(ed->saveText());
        EXPECT_TRUE(again.calls.empty());
      } else {
        // A refused save keeps the text modified, the file as the other writer left it, and the
        // old backup untouched.
        EXPECT_TRUE(ed->textModified);
        EXPECT_EQ(test::exists(dir / "main.txt"), existed);
        if (existed) {
          EXPECT_EQ(readBytes(dir / "main.txt"), outside);
        }
        EXPECT_EQ(readBytes(dir / "main.BAK"), "older text\r\n");
      }
      // Cleared so the next case's editedFile writes both files afresh; removing a file that is
      // already gone only returns false.
      std::filesystem::remove(dir / "main.txt");
      std::filesystem::remove(dir / "main.BAK");
    }
  }
}

// Without the first save updating the editor's reference, the second save would take the editor's
// own write for someone else's change.
TEST_F(FileSave, OwnSavesAndAnUntouchedFileAskNothing) {
  auto ed = editedFile();
  ScriptedDialogs dialogs;
  EXPECT_TRUE(ed->saveText());
  ed->insertText("more ", false);
  EXPECT_TRUE(ed->saveText());
  EXPECT_TRUE(dialogs.calls.empty());
  // "more " goes in at the cursor left after "new ", giving "new more old text\r\n".
  EXPECT_EQ(readBytes(dir / "main.txt"), "new more old text\r\n");
}

// ---- Files the user may not write ----

TEST_F(FileSave, ReadOnlyFileIsRefusedAndTheTextStaysModified) {
  auto ed = editedFile();
  // Access checks on main.txt fail with EACCES, so the editor must refuse with readOnly before it
  // writes or moves anything.
  faults->failEvery(FileOp::access, EACCES, "main.txt");
  ScriptedDialogs dialogs;
  EXPECT_FALSE(ed->saveText());
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].what, Asked::readOnly);
  EXPECT_EQ(dialogs.calls[0].name, dir / "main.txt");
  EXPECT_TRUE(ed->textModified);
  EXPECT_EQ(readBytes(dir / "main.txt"), "old text\r\n");
  EXPECT_EQ(readBytes(dir / "main.BAK"), "older text\r\n");
  // Neither a temporary file nor a fresh backup may be left after the refusal.
  EXPECT_EQ(dir.names(), (std::set<std::string>{"main.BAK", "main.txt"}));
}

// Runs body in a child that has dropped to the user nobody, where the kernel decides what
// may be written; returns the child's exit code (0 when every check held).
int runAsNobody(const std::function<int()>& body) {
  // Only the forked child drops privileges; the parent stays root to inspect and remove the files
  // afterwards.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Supplementary groups and the gid are dropped before the uid, since once the uid is no longer
    // root setgid is no longer permitted; exit code 100 marks a failed drop and cannot clash with
    // the body's flags 1, 2 and 4.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(100);
    }
    ::_exit(body());
  }
  int status = 0;
  // 101 covers a failed fork, a failed wait and a child that ended by a signal instead of exiting.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 101;
  return WEXITSTATUS(status);
}

TEST_F(FileSave, AnUnprivilegedUserIsRefusedAFileAndWritesInPlaceInADirectoryNotTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  // Root's directory, open to all: nobody may read and list it but not add files to it.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  // Root owns root.txt with mode 0644, so nobody can read it but the kernel refuses any write.
  writeBytes(dir / "root.txt", "root's text\n");
  ASSERT_EQ(::chmod((dir / "root.txt").c_str(), 0644), 0);
  writeBytes(dir / "mine.txt", "nobody's text\n");
  // Nobody owns mine.txt and may rewrite it, but cannot create a temporary file or backup in
  // root's 0755 directory.
  ASSERT_EQ(::chown((dir / "mine.txt").c_str(), kNobody, kNobody), 0);
  // The inode is kept to prove mine.txt was rewritten in place and not replaced.
  const ino_t inode = statOf(dir / "mine.txt").st_ino;

  // The lambda runs only in the child, where fork has copied dir and the fixture, so the
  // references stay usable.
  const int result = runAsNobody([&] {
    int failed = 0;
    {
      ScriptedDialogs dialogs;
      auto ed = open(dir / "root.txt");
      ed->insertText("x", false);
      // Flag 1: saving root's file must fail after asking readOnly and nothing else; flag 2: the
      // text stays modified; flag 4: nobody's own file saves without a question.
      if (ed->saveText() || dialogs.asked() != std::vector<Asked>{Asked::readOnly}) failed |= 1;
      if (!ed->textModified) failed |= 2;
    }
    {
      ScriptedDialogs dialogs;
      auto ed = open(dir / "mine.txt");
      ed->insertText("edited ", false);
      if (!ed->saveText() || !dialogs.calls.empty()) failed |= 4;
    }
    return failed;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readBytes(dir / "root.txt"), "root's text\n");
  EXPECT_EQ(readBytes(dir / "mine.txt"), "edited nobody's text\n");
  // The same inode and owner confirm the in-place route was taken.
  EXPECT_EQ(statOf(dir / "mine.txt").st_ino, inode);
  EXPECT_EQ(statOf(dir / "mine.txt").st_uid, kNobody);
  // No backup: the directory had no room for one.
  EXPECT_EQ(dir.names(), (std::set<std::string>{"mine.txt", "root.txt"}));
}

// ---- Writing in place ----

struct InPlaceCase {
  const char* what;
  std::function<void(FileSave&)> arrange;
  bool backup;  // the old text reaches main.BAK
};

TEST_F(FileSave, WhatANewFileCouldNotKeepIsWrittenInPlace) {
  // Each case closes the route of writing a new file and renaming it over main.txt; the save must
  // still succeed silently and keep the inode.
  const InPlaceCase cases[] = {
      {"another name for the file",
       [](FileSave& t) {
         // With a hard link, replacing main.txt would leave other.txt holding the old text;
         // writing in place updates both names.
         ASSERT_EQ(::link((t.dir / "main.txt").c_str(), (t.dir / "other.txt").c_str()), 0);
       },
       true},
      {"a directory that takes no new file",
       [](FileSave& t) { t.faults->failEvery(FileOp::makeTemp, EACCES); }, false},
      {"an owner we cannot give",
       [](FileSave& t) {
         // The file now belongs to nobody while chown is made to fail, so a new file could not
         // take over that owner.
         ASSERT_EQ(::chown((t.dir / "main.txt").c_str(), kNobody, kNobody), 0);
         t.faults->failEvery(FileOp::chown, EPERM);
       },
       true},
      {"mode bits we cannot give", [](FileSave& t) { t.faults->failEvery(FileOp::chmod, EPERM); },
       true},
      {"attributes we cannot copy",
       [](FileSave& t) { t.faults->failEvery(FileOp::xattr, ENOTSUP); }, true},
  };
  for (const InPlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto ed = editedFile();
    const ino_t inode = statOf(dir / "main.txt").st_ino;
    // A FaultScope of its own for this iteration, created before the case injects its faults and
    // destroyed when the iteration ends.
    FaultScope scope;
    c.arrange(*this);
    ScriptedDialogs dialogs;
    EXPECT_TRUE(ed->saveText());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_FALSE(ed->textModified);
    EXPECT_EQ(readBytes(dir / "main.txt"), "new old text\r\n");
    EXPECT_EQ(statOf(dir / "main.txt").st_ino, inode);
    // The previous disk text reaches main.BAK except where no new file could be made.
    EXPECT_EQ(readBytes(dir / "main.BAK"), c.backup ? "old text\r\n" : "older text\r\n");
    // Only the hard-link case creates other.txt; it must carry the new text and is then removed so
    // the listing holds exactly two names.
    if (test::exists(dir / "other.txt")) {
      EXPECT_EQ(readBytes(dir / "other.txt"), "new old text\r\n");
      std::filesystem::remove(dir / "other.txt");
    }
    EXPECT_EQ(dir.names(), (std::set<std::string>{"main.BAK", "main.txt"}));
  }
}

// The file holds 17 bytes; deleting the first 11 ("a long old ") leaves 6 bytes, so an in-place
// write must cut the file or the old tail would follow "text\r\n".
TEST_F(FileSave, InPlaceWriteCutsALongerOldFile) {
  writeBytes(dir / "main.txt", "a long old text\r\n");
  // The hard link forces the in-place route; other.txt is then read to see the result.
  ASSERT_EQ(::link((dir / "main.txt").c_str(), (dir / "other.txt").c_str()), 0);
  auto ed = open(dir / "main.txt");
  ed->setSelection(0, 11, false);
  // Inserting empty text over the selection deletes it.
  ed->insertText("", false);
  EXPECT_TRUE(ed->saveText());
  EXPECT_EQ(readBytes(dir / "other.txt"), "text\r\n");
}

// As root the editor can give ownership away, so the new file takes the name and must carry owner,
// group, set-id bits and the extended attribute.
TEST_F(FileSave, ReplacementKeepsOwnerSetIdBitsAndAttributes) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  auto ed = editedFile();
  const std::string path = dir / "main.txt";
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  // 06750 is setuid and setgid on top of rwxr-x---.
  ASSERT_EQ(::chmod(path.c_str(), 06750), 0);
  // The attribute is checked only where the filesystem accepts user attributes.
  const bool xattrs = ::setxattr(path.c_str(), "user.origin", "web", 3, 0) == 0;
  const ino_t inode = statOf(path).st_ino;
  ASSERT_TRUE(ed->saveText());
  const struct stat st = statOf(path);
  EXPECT_NE(st.st_ino, inode);  // a new file took the name
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  // Masking with 07777 keeps the permission and set-id bits and drops the file type.
  EXPECT_EQ(st.st_mode & 07777, 06750u);
  if (xattrs) {
    char value[8] = {};
    // getxattr returns the 3 value bytes without a terminator; the zero-filled buffer supplies it
    // for EXPECT_STREQ.
    EXPECT_EQ(::getxattr(path.c_str(), "user.origin", value, sizeof value), 3);
    EXPECT_STREQ(value, "web");
  }
}

// Failures before any byte is written leave the file and the missing backup alone; failures after
// writing began leave a partial file, with the old text kept in main.BAK.
TEST_F(FileSave, FailedInPlaceWriteIsReportedAndLosesNothing) {
  struct Case {
    const char* what;
    std::function<void(FaultScope&)> inject;
    Asked asked;
    bool fileUnchanged;
  };
  const Case cases[] = {
      {"no room for the new text", [](FaultScope& f) { f->failEvery(FileOp::allocate, ENOSPC); },
       Asked::writeError, true},
      {"first write fails", [](FaultScope& f) { f->failNth(FileOp::write, 1, EIO, "main.txt"); },
       Asked::writeError, true},
      {"second write fails", [](FaultScope& f) { f->failNth(FileOp::write, 2, EIO, "main.txt"); },
       Asked::writeDamaged, false},
      {"flush fails", [](FaultScope& f) { f->failEvery(FileOp::fsync, EIO); }, Asked::writeDamaged,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(dir / "main.txt", "old\r\n");
    // The hard link forces writing in place.
    ASSERT_EQ(::link((dir / "main.txt").c_str(), (dir / "other.txt").c_str()), 0);
    auto ed = open(dir / "main.txt");
    // Offset 2 splits "old\r\n" into "ol" and "d\r\n", so the insert makes "ol-grown-d\r\n": 12
    // bytes where the file has 5.
    ed->setSelection(2, 2, false);  // the text is written in two pieces, around the gap
    ed->insertText("-grown-", false);
    const std::string text = "ol-grown-d\r\n";
    ASSERT_EQ(ed->text(), text);
    FaultScope scope;
    // Injected into the iteration's own scope, which reset clears before the retry.
    c.inject(scope);
    ScriptedDialogs dialogs;
    EXPECT_FALSE(ed->saveText());
    // Exactly one question, naming the failure kind the case expects.
    EXPECT_EQ(dialogs.asked(), std::vector<Asked>{c.asked});
    EXPECT_TRUE(ed->textModified);
    EXPECT_EQ(ed->text(), text);
    const std::string onDisk = readBytes(dir / "main.txt");
    if (c.fileUnchanged) {
      EXPECT_EQ(onDisk, "old\r\n");
      EXPECT_FALSE(test::exists(dir / "main.BAK"));
    } else {
      // Part of the new text: never shorter than it, so a retry cannot run out of room,
      // and the old text kept under the backup name.
      EXPECT_GE(onDisk.size(), text.size());
      EXPECT_EQ(readBytes(dir / "main.BAK"), "old\r\n");
    }
    // The retry writes the whole text without asking about the half-written file.
    scope->reset();
    ScriptedDialogs retry;
    EXPECT_TRUE(ed->saveText());
    EXPECT_TRUE(retry.calls.empty());
    // Read through the other name, proving the retry also wrote in place.
    EXPECT_EQ(readBytes(dir / "other.txt"), text);
    // Empties the directory, backup included, so the next case begins with no main.BAK.
    for (const std::string& name : dir.names()) std::filesystem::remove(dir / name);
  }
}

// ---- Save as onto another file ----

TEST_F(FileSave, SaveAsOntoAnotherExistingFileAsksFirst) {
  // Each answer to the overwrite question is tried against fresh copies of other.txt and
  // other.BAK.
  for (uint16_t answer : {kCmYes, kCmNo, kCmCancel}) {
    SCOPED_TRACE(answer);
    writeBytes(dir / "other.txt", "other text\r\n");
    writeBytes(dir / "other.BAK", "other backup\r\n");
    auto ed = editedFile();
    // kCmFileOpen accepts the save-as dialog with saveAsName; the second answer goes to the
    // overwrite question.
    ScriptedDialogs dialogs({kCmFileOpen, answer});
    dialogs.saveAsName = dir / "other.txt";
    EXPECT_EQ(ed->saveTextAs(), answer == kCmYes);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].what, Asked::overwrite);
    EXPECT_EQ(dialogs.calls[1].name, dir / "other.txt");
    if (answer == kCmYes) {
      EXPECT_EQ(ed->filePath, dir / "other.txt");
      EXPECT_EQ(readBytes(dir / "other.txt"), "new old text\r\n");
      // On Yes, other.txt's previous text becomes other.BAK, replacing the backup that was there.
      EXPECT_EQ(readBytes(dir / "other.BAK"), "other text\r\n");
      EXPECT_FALSE(ed->textModified);
    } else {
      // On No or Cancel the editor keeps its old name and its unsaved changes.
      EXPECT_EQ(ed->filePath, dir / "main.txt");
      EXPECT_EQ(readBytes(dir / "other.txt"), "other text\r\n");
      EXPECT_EQ(readBytes(dir / "other.BAK"), "other backup\r\n");
      EXPECT_TRUE(ed->textModified);
    }
    // Save as never writes the editor's original file, whatever the answer.
    EXPECT_EQ(readBytes(dir / "main.txt"), "old text\r\n");
  }
}

// The file's own name, a symlink to it and a name not yet on disk must each ask only the saveAs
// dialog, never the overwrite question.
TEST_F(FileSave, SaveAsOntoItsOwnFileOrANewNameAsksNothing) {
  auto ed = editedFile();
  // The relative target is resolved inside dir, so alias.txt points at main.txt.
  ASSERT_EQ(::symlink("main.txt", (dir / "alias.txt").c_str()), 0);
  for (const char* name : {"main.txt", "alias.txt", "fresh.txt"}) {
    SCOPED_TRACE(name);
    ed->insertText("x", false);
    ScriptedDialogs dialogs({kCmFileOpen});
    dialogs.saveAsName = dir / name;
    EXPECT_TRUE(ed->saveTextAs());
    EXPECT_EQ(dialogs.asked(), std::vector<Asked>{Asked::saveAs});
  }
  // After each x the text is saved as main.txt, then through alias.txt into main.txt, then as
  // fresh.txt; so main.txt holds two x's and fresh.txt three.
  EXPECT_EQ(readBytes(dir / "fresh.txt"), "new xxxold text\r\n");
  EXPECT_EQ(readBytes(dir / "main.txt"), "new xxold text\r\n");
  // The save through alias.txt wrote to main.txt and left the link a symlink.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "alias.txt"));
}

}  // namespace
}  // namespace xot
