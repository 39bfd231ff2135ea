// The host file layer against a real temporary directory, with failures injected.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "system/host.h"

namespace xot {
namespace {

// Each test gets a fresh directory of its own. Every failure it injects goes through faults, which
// lives as long as the fixture does.
class HostFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the six X's in place, so the template has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/xot-host-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    dir += '/';
  }
  // Removes the whole directory, with every file a test left in it.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Writes through the host File layer under test, so a failure there shows up as a failed
  // expectation in the calling test. Returns the full path.
  std::string put(const std::string& name, const std::string& contents) {
    File f;
    EXPECT_EQ(f.open(dir + name, OpenMode::create), 0);
    EXPECT_TRUE(f.write(contents.data(), contents.size()).ok());
    EXPECT_EQ(f.close(), 0);
    return dir + name;
  }
  // Reads with a 1 MiB limit (1 << 20). If the read fails, the path is printed with the failure.
  std::string contentsOf(const std::string& path) {
    std::string out;
    EXPECT_EQ(readWholeFile(path, out, 1 << 20), 0) << path;
    return out;
  }

  // Always ends in '/', so a test can build a path as dir + name.
  std::string dir;
  FaultScope faults;
};

// "hello\r\nworld" is 5 + 2 + 5 = 12 bytes, and the CR LF is kept as written. A missing path still
// gives statFile 0 with exists false, so a file that is not there is not an error.
TEST_F(HostFileTest, WriteReadBackAndStat) {
  std::string path = put("a.txt", "hello\r\nworld");
  EXPECT_EQ(contentsOf(path), "hello\r\nworld");
  FileStat st;
  ASSERT_EQ(statFile(path, st), 0);
  EXPECT_TRUE(st.exists && st.isRegular && !st.isDirectory);
  EXPECT_EQ(st.size, 12u);
  EXPECT_EQ(st.owner, static_cast<uint32_t>(::getuid()));
  ASSERT_EQ(statFile(dir + "missing", st), 0);
  EXPECT_FALSE(st.exists);
  EXPECT_TRUE(isDirectory(dir));
  EXPECT_FALSE(isRegularFile(dir));
}

// A FIFO is refused with EINVAL for reading and for creating, which keeps open from blocking. None
// of the failed opens leaves f open.
TEST_F(HostFileTest, OpenFailures) {
  File f;
  ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0600), 0);
  EXPECT_EQ(f.open(dir + "pipe", OpenMode::read), EINVAL);  // instead of waiting for a writer
  EXPECT_EQ(f.open(dir + "pipe", OpenMode::create), EINVAL);
  EXPECT_EQ(f.open(dir + "missing", OpenMode::read), ENOENT);
  EXPECT_EQ(f.open(dir + "missing", OpenMode::update), ENOENT);
  EXPECT_EQ(f.open(dir, OpenMode::read), EISDIR);
  EXPECT_FALSE(f.isOpen());
}

// After seeking to 6, the read into an 8-byte buffer gets only the 4 bytes left and ok() stays
// true, so a short read at the end of the file is not an error. A second close gives EBADF.
TEST_F(HostFileTest, ReadStopsAtEndAndSeekSizeTruncate) {
  std::string path = put("b", "0123456789");
  File f;
  ASSERT_EQ(f.open(path, OpenMode::update), 0);
  char buf[8] = {};
  ASSERT_EQ(f.seek(6), 0);
  IoResult r = f.read(buf, sizeof buf);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(std::string(buf, r.bytes), "6789");
  ASSERT_EQ(f.truncate(3), 0);
  uint64_t size = 0;
  ASSERT_EQ(f.size(size), 0);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(f.sync(), 0);
  EXPECT_EQ(f.close(), 0);
  EXPECT_EQ(f.close(), EBADF);
}

// Each injected failure shows up as the errno of exactly the call it was aimed at.
TEST_F(HostFileTest, InjectedFailuresReachTheCaller) {
  std::string path = put("c", "abc");
  // Each case names the operation to fail, the errno to inject and a call that must return that
  // errno. Calls that need an open file open their own File first, and that open is not the one
  // being failed. The copyFile case is aimed at FileOp::link, and the test shows that copyFile
  // still returns the injected ENOSPC.
  struct Case {
    FileOp op;
    int err;
    std::function<int()> call;
  };
  File f;
  const Case cases[] = {
      {FileOp::open, EACCES, [&] { return f.open(path, OpenMode::read); }},
      {FileOp::create, EROFS, [&] { return f.open(dir + "new", OpenMode::create); }},
      {FileOp::read, EIO,
       [&] {
         File g;
         g.open(path, OpenMode::read);
         char b[3];
         return g.read(b, 3).error;
       }},
      {FileOp::write, ENOSPC,
       [&] {
         File g;
         g.open(dir + "w", OpenMode::create);
         return g.write("x", 1).error;
       }},
      {FileOp::fsync, EIO,
       [&] {
         File g;
         g.open(path, OpenMode::read);
         return g.sync();
       }},
      {FileOp::close, EIO,
       [&] {
         File g;
         g.open(path, OpenMode::read);
         return g.close();
       }},
      {FileOp::remove, EPERM, [&] { return removeFile(path); }},
      {FileOp::rename, EXDEV, [&] { return renameFile(path, dir + "d"); }},
      {FileOp::link, EMLINK, [&] { return linkFile(path, dir + "l"); }},
      {FileOp::link, ENOSPC, [&] { return copyFile(path, dir + "copy"); }},
      {FileOp::stat, EACCES,
       [&] {
         FileStat st;
         return statFile(path, st);
       }},
      {FileOp::listDir, EACCES,
       [&] {
         std::vector<DirEntry> entries;
         return listDirectory(dir, entries);
       }},
      {FileOp::makeTemp, EROFS,
       [&] {
         std::string p;
         File g;
         return makeTempFile(dir, "t", p, g);
       }},
      {FileOp::chdir, EACCES, [&] { return changeDirectory(dir); }},
      {FileOp::access, EROFS, [&] { return checkWritable(path); }},
      {FileOp::chown, EPERM,
       [&] {
         File g;
         g.open(path, OpenMode::update);
         return g.setOwner(0, 0);
       }},
      {FileOp::chmod, EPERM,
       [&] {
         File g;
         g.open(path, OpenMode::update);
         return g.setMode(0644);
       }},
      {FileOp::allocate, ENOSPC,
       [&] {
         File g;
         g.open(path, OpenMode::update);
         return g.reserve(3);
       }},
  };
  // The faults are reset for each case before the first matching call is set to fail. Without
  // that, counts left over from earlier cases would move the failure onto a different call.
  for (const Case& c : cases) {
    faults->reset();
    faults->failNth(c.op, 1, c.err);
    EXPECT_EQ(c.call(), c.err) << static_cast<int>(c.op);
  }
  // Resetting first keeps the open and read inside contentsOf from hitting a leftover fault.
  faults->reset();
  EXPECT_EQ(contentsOf(path), "abc");  // none of the failed calls touched it
}

TEST_F(HostFileTest, NthFailureCountsOnlyMatchingPaths) {
  std::string a = put("a", "1");
  std::string b = put("b", "2");
  // Only calls whose path matches "/b" count toward the second failure. The opens run a, b (1st
  // match, succeeds), a, b (2nd match, EACCES), b (3rd match, succeeds). calls() still counts all
  // five opens.
  faults->failNth(FileOp::open, 2, EACCES, "/b");
  File f;
  EXPECT_EQ(f.open(a, OpenMode::read), 0);
  EXPECT_EQ(f.open(b, OpenMode::read), 0);  // first matching call
  EXPECT_EQ(f.open(a, OpenMode::read), 0);
  EXPECT_EQ(f.open(b, OpenMode::read), EACCES);  // second matching call
  EXPECT_EQ(f.open(b, OpenMode::read), 0);       // only that one
  EXPECT_EQ(faults->calls(FileOp::open), 5);

  // From here on every open fails with EMFILE, whatever its path.
  faults->failEvery(FileOp::open, EMFILE);
  EXPECT_EQ(f.open(a, OpenMode::read), EMFILE);
  EXPECT_EQ(f.open(b, OpenMode::read), EMFILE);
}

TEST_F(HostFileTest, DiskFullWritesWhatFitsThenFails) {
  // Leaves room for 5 bytes: "abc" takes 3, "defg" writes only 2 and reports ENOSPC with bytes 2,
  // and "h" gets no room at all. The file ends up as "abcde".
  faults->setDiskFull(5);
  File f;
  ASSERT_EQ(f.open(dir + "full", OpenMode::create), 0);
  EXPECT_TRUE(f.write("abc", 3).ok());
  IoResult r = f.write("defg", 4);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(r.bytes, 2u);
  EXPECT_EQ(f.write("h", 1).error, ENOSPC);
  f.close();
  faults->reset();
  EXPECT_EQ(contentsOf(dir + "full"), "abcde");
}

// renameFile replaces an existing target. copyFile carries the 0640 mode over to the copy. Copying
// onto c, which is a hard link to b, or onto b itself gives EINVAL, and b keeps its contents.
TEST_F(HostFileTest, RenameLinkCopyRemove) {
  std::string a = put("a", "one");
  std::string b = put("b", "two");
  ASSERT_EQ(renameFile(a, b), 0);  // replaces the target
  EXPECT_FALSE(isRegularFile(a));
  EXPECT_EQ(contentsOf(b), "one");
  EXPECT_EQ(linkFile(b, dir + "c"), 0);
  EXPECT_EQ(linkFile(b, dir + "c"), EEXIST);
  ASSERT_EQ(::chmod(b.c_str(), 0640), 0);
  EXPECT_EQ(copyFile(b, dir + "d"), 0);
  EXPECT_EQ(contentsOf(dir + "d"), "one");
  FileStat st;
  statFile(dir + "d", st);
  EXPECT_EQ(st.mode, 0640u);
  EXPECT_EQ(copyFile(b, dir + "c"), EINVAL);  // the same file under another name
  EXPECT_EQ(copyFile(b, b), EINVAL);
  EXPECT_EQ(removeFile(dir + "c"), 0);
  EXPECT_EQ(removeFile(dir + "c"), ENOENT);
  EXPECT_EQ(contentsOf(b), "one");
}

TEST_F(HostFileTest, ListDirectoryAndTempFiles) {
  put("b.txt", "12");
  std::filesystem::create_directory(dir + "sub");
  std::string tmp;
  File t;
  // The temp file's name starts with the given prefix inside dir, and the file is opened in t
  // ready to write.
  ASSERT_EQ(makeTempFile(dir, "save-", tmp, t), 0);
  EXPECT_EQ(tmp.rfind(dir + "save-", 0), 0u);
  EXPECT_TRUE(t.write("x", 1).ok());
  std::vector<DirEntry> entries;
  ASSERT_EQ(listDirectory(dir, entries), 0);
  // Three entries come back in name order: "b.txt" sorts before "save-…", which sorts before
  // "sub". No . or .. entries are listed.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "b.txt");
  EXPECT_FALSE(entries[0].isDirectory);
  EXPECT_EQ(entries[0].size, 2u);
  EXPECT_EQ(entries[1].name, tmp.substr(dir.size()));
  EXPECT_EQ(entries[2].name, "sub");
  EXPECT_TRUE(entries[2].isDirectory);
  EXPECT_EQ(listDirectory(dir + "nope", entries), ENOENT);
}

TEST_F(HostFileTest, ReadWholeFileRefusesOversize) {
  std::string path = put("big", std::string(100, 'x'));
  std::string out;
  // The limit is inclusive: a 100-byte file fails with a limit of 99 and reads with a limit of
  // 100.
  EXPECT_EQ(readWholeFile(path, out, 99), EFBIG);
  EXPECT_EQ(readWholeFile(path, out, 100), 0);
  EXPECT_EQ(out.size(), 100u);
}

// Drive letters and backslashes reach the right host file.
TEST_F(HostFileTest, DrivePathsOpenHostFiles) {
  put("d.txt", "drive");
  // Drive Q is mapped to dir with its trailing slash removed. "Q:\d.txt" and the lower-case
  // "q:d.txt" with no separator both reach the file. The unset drive R gives ENOENT.
  std::string hostDir = dir.substr(0, dir.size() - 1);
  ::setenv("XOT_DRIVE_Q", hostDir.c_str(), 1);
  ::unsetenv("XOT_DRIVE_R");
  std::string out;
  EXPECT_EQ(readWholeFile("Q:\\d.txt", out, 100), 0);
  EXPECT_EQ(out, "drive");
  EXPECT_EQ(readWholeFile("q:d.txt", out, 100), 0);
  EXPECT_EQ(readWholeFile("R:\\d.txt", out, 100), ENOENT);
  ::unsetenv("XOT_DRIVE_Q");
}

TEST_F(HostFileTest, SearchAlongDirectoryList) {
  std::filesystem::create_directories(dir + "one");
  std::filesystem::create_directories(dir + "two/HELP.HLP");  // a directory does not count
  std::filesystem::create_directories(dir + "three");
  put("three/HELP.HLP", "");
  put("one/OTHER", "");
  // The list holds an empty entry (";;") and a trailing backslash, and both are tolerated. "two"
  // holds a directory named HELP.HLP, which is skipped, so the file in "three" is the one found.
  std::string list = dir + "one;" + dir + "two;;" + dir + "three\\";
  EXPECT_EQ(fsearch("HELP.HLP", list), dir + "three/HELP.HLP");
  EXPECT_EQ(fsearch("OTHER", list), dir + "one/OTHER");
  EXPECT_EQ(fsearch("NONE", list), "");
  EXPECT_EQ(fsearch("", list), "");
  // A name with a directory part is looked up only as given.
  EXPECT_EQ(fsearch(dir + "one/OTHER", ""), dir + "one/OTHER");
  // "one/OTHER" has a directory part, so it is tried only relative to the current directory, where
  // it does not exist.
  EXPECT_EQ(fsearch("one/OTHER", list), "");

  // This changes the whole process's current directory, so it is put back at the end.
  std::string old = currentDirectory();
  ASSERT_EQ(changeDirectory(dir + "one"), 0);
  EXPECT_EQ(currentDirectory(), dir + "one/");
  EXPECT_EQ(fsearch("OTHER", dir + "three"), dir + "one/OTHER");  // current directory first
  // The backslashes are turned into slashes and ".." is resolved against the current directory,
  // dir + "one/".
  EXPECT_EQ(fexpand("..\\three\\HELP.HLP"), dir + "three/HELP.HLP");
  ASSERT_EQ(changeDirectory(old), 0);
}

// Each case fails one step on the temp-file route: making the temp file, the second write, running
// out of room after 4 bytes ("new " fits, "text" does not), syncing, closing or renaming. Every
// time, the old text stays and the temp file is gone. The final save, with an empty piece in the
// middle, keeps mode 0640.
TEST_F(HostFileTest, ReplaceContentsKeepsOldFileOnEveryFailure) {
  std::string path = put("keep.txt", "old text");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  struct Case {
    const char* what;
    std::function<void()> inject;
    int err;
  } cases[] = {
      {"temp file", [&] { faults->failNth(FileOp::makeTemp, 1, EROFS); }, EROFS},
      {"write", [&] { faults->failNth(FileOp::write, 2, EIO); }, EIO},
      {"disk full", [&] { faults->setDiskFull(4); }, ENOSPC},
      {"fsync", [&] { faults->failNth(FileOp::fsync, 1, EIO); }, EIO},
      {"close", [&] { faults->failNth(FileOp::close, 1, EIO); }, EIO},
      {"rename", [&] { faults->failNth(FileOp::rename, 1, EXDEV); }, EXDEV},
  };
  for (const Case& c : cases) {
    faults->reset();
    c.inject();
    EXPECT_EQ(replaceFileContents(path, {"new ", "text"}), c.err) << c.what;
    faults->reset();
    EXPECT_EQ(contentsOf(path), "old text") << c.what;
    std::vector<DirEntry> entries;
    listDirectory(dir, entries);
    EXPECT_EQ(entries.size(), 1u) << c.what;  // no temporary file left behind
  }
  ASSERT_EQ(replaceFileContents(path, {"new ", "", "text"}), 0);
  EXPECT_EQ(contentsOf(path), "new text");
  FileStat st;
  statFile(path, st);
  EXPECT_EQ(st.mode, 0640u);
}

TEST_F(HostFileTest, ReplaceContentsCreatesAndFollowsLinks) {
  // A path that does not exist yet is simply created.
  ASSERT_EQ(replaceFileContents(dir + "fresh", {"abc"}), 0);
  EXPECT_EQ(contentsOf(dir + "fresh"), "abc");
  std::string real = put("real", "1");
  ASSERT_EQ(::symlink(real.c_str(), (dir + "link").c_str()), 0);
  // Saving through a symlink writes the target's contents and leaves the link itself a symlink.
  ASSERT_EQ(replaceFileContents(dir + "link", {"2"}), 0);
  EXPECT_EQ(contentsOf(real), "2");
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "link"));
  EXPECT_EQ(replaceFileContents(dir, {"x"}), EISDIR);
}

TEST_F(HostFileTest, ReplaceContentsRefusesAFileTheUserMayNotWrite) {
  std::string path = put("ro.txt", "old text");
  EXPECT_EQ(checkWritable(path), 0);
  // Only access checks on paths matching "ro.txt" fail, so the save is refused with EACCES. The
  // old text stays, and only the one file is in the directory.
  faults->failEvery(FileOp::access, EACCES, "ro.txt");
  EXPECT_EQ(checkWritable(path), EACCES);
  EXPECT_EQ(replaceFileContents(path, {"new"}), EACCES);
  faults->reset();
  EXPECT_EQ(contentsOf(path), "old text");
  std::vector<DirEntry> entries;
  listDirectory(dir, entries);
  EXPECT_EQ(entries.size(), 1u);
}

// Where a new file could not take the old one's place unchanged, the old file itself is
// overwritten: its inode, and with it every name, owner and attribute, stays.
TEST_F(HostFileTest, ReplaceContentsWritesInPlaceWhatANewFileCouldNotKeep) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> arrange;
  };
  // Each case makes the temp-file route unusable: a second hard link, a directory where no temp
  // file can be made, or a failing chown, chmod or xattr copy. The save must still succeed with
  // the inode unchanged.
  const Case cases[] = {
      {"other names",
       [&](const std::string& p) { ASSERT_EQ(::link(p.c_str(), (dir + "second").c_str()), 0); }},
      {"directory not writable",
       [&](const std::string&) { faults->failEvery(FileOp::makeTemp, EACCES); }},
      {"owner", [&](const std::string&) { faults->failEvery(FileOp::chown, EPERM); }},
      {"mode", [&](const std::string&) { faults->failEvery(FileOp::chmod, EPERM); }},
      {"attributes", [&](const std::string&) { faults->failEvery(FileOp::xattr, EPERM); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faults->reset();
    // The old text (17 bytes) is longer than the new "new text" (8 bytes). The contents can match
    // afterwards only if the in-place write also shortens the file.
    std::string path = put("shared.txt", "a longer old text");
    // A group we do not have, so that the owner's part is not a no-op.
    ASSERT_EQ(::chown(path.c_str(), ::getuid(), 65534), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    c.arrange(path);
    // Starts at true, so the check afterwards shows the save set damaged back to false.
    bool damaged = true;
    EXPECT_EQ(replaceFileContents(path, {"new ", "text"}, &damaged), 0);
    EXPECT_FALSE(damaged);
    faults->reset();
    EXPECT_EQ(contentsOf(path), "new text");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Only the "other names" case made this second name. It must show the new text too, because it
    // shares the inode.
    if (std::filesystem::exists(dir + "second")) {
      EXPECT_EQ(contentsOf(dir + "second"), "new text");
      std::filesystem::remove(dir + "second");
    }
    std::vector<DirEntry> entries;
    listDirectory(dir, entries);
    EXPECT_EQ(entries.size(), 1u);  // no temporary file left behind
  }
}

TEST_F(HostFileTest, ReplaceContentsCopiesAttributesToTheNewFile) {
  std::string path = put("tagged.txt", "old");
  // The tag is set before the save, so the test can check that the replacement still carries it.
  // File systems without user attributes skip the test.
  if (::setxattr(path.c_str(), "user.tag", "blue", 4, 0) != 0) {
    GTEST_SKIP() << "no user attributes on this file system";
  }
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_EQ(replaceFileContents(path, {"new"}), 0);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // A different inode shows the save took the temp-file route, so the attribute must have been
  // copied over to the new file.
  EXPECT_NE(after.st_ino, before.st_ino);
  char value[8] = {};
  EXPECT_EQ(::getxattr(path.c_str(), "user.tag", value, sizeof value), 4);
  EXPECT_STREQ(value, "blue");
}

TEST_F(HostFileTest, FailedInPlaceWriteSaysWhetherTheFileChanged) {
  struct Case {
    const char* what;
    std::function<void()> inject;
    int err;
    bool damaged;
  };
  const Case cases[] = {
      {"no room reserved", [&] { faults->failEvery(FileOp::allocate, ENOSPC); }, ENOSPC, false},
      {"first write", [&] { faults->failNth(FileOp::write, 1, EIO); }, EIO, false},
      {"second write", [&] { faults->failNth(FileOp::write, 2, EIO); }, EIO, true},
      {"disk full part way", [&] { faults->setDiskFull(5); }, ENOSPC, true},
      {"cut", [&] { faults->failEvery(FileOp::truncate, EIO); }, EIO, true},
      {"sync", [&] { faults->failEvery(FileOp::fsync, EIO); }, EIO, true},
  };
  // The text is 30 bytes and goes in as pieces of 10 and 20. The hard link made below forces the
  // save to write in place over "old text" (8 bytes).
  const std::string text = "a new text longer than the old";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    faults->reset();
    std::string path = put("linked.txt", "old text");
    ASSERT_EQ(::link(path.c_str(), (dir + "second").c_str()), 0);
    c.inject();
    // Starting from the opposite of the expected value shows that replaceFileContents sets the
    // flag in every case.
    bool damaged = !c.damaged;
    EXPECT_EQ(replaceFileContents(path, {text.substr(0, 10), text.substr(10)}, &damaged), c.err);
    EXPECT_EQ(damaged, c.damaged);
    faults->reset();
    const std::string now = contentsOf(dir + "second");
    // If the reservation or the first write fails, the file is untouched. Any later failure leaves
    // it changed, but already at least as long as the new text.
    if (c.damaged) {
      EXPECT_GE(now.size(), text.size());  // a retry needs no more room than it has
    } else {
      EXPECT_EQ(now, "old text");
    }
    std::filesystem::remove(dir + "second");
  }
}

TEST_F(HostFileTest, TextLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb", {"a", "b"}},
      {"", {}},
      {"123456789\nxy", {"12345", "xy"}},  // long lines cut, the rest skipped
  };
  for (const Case& c : cases) {
    std::string path = put("list", c.text);
    std::vector<std::string> lines;
    // With a width of 5, "123456789" keeps "12345" and drops the rest of that line. CR, LF and CR
    // LF each end a line, a last line with no newline still counts, and an empty file gives no
    // lines.
    ASSERT_EQ(readTextLines(path, lines, 5, 100), 0);
    EXPECT_EQ(lines, c.lines) << c.text;
  }
  std::vector<std::string> lines;
  EXPECT_EQ(readTextLines(dir + "none", lines, 5, 100), ENOENT);
}

}  // namespace
}  // namespace xot
