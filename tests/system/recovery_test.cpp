/*
 * Exercises how recovery files are created, found and written. Each test points HOME at a fresh
 * temporary home directory beside a work directory, so names that fall back to the home directory
 * land where the test can check them. createRecoveryFile returns an open descriptor that is
 * written through writeRecoveryBytes, recoveryFilesOf lists the files that exist for a path, and
 * enableRecovery registers the writer that writeRecoveryFiles calls.
 */
#include "system/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace xot {
namespace {

namespace fs = std::filesystem;

class RecoveryTest : public testing::Test {
 protected:
  // enableRecovery(nullptr) removes any writer an earlier test left registered.
  void SetUp() override {
    char pattern[] = "/tmp/xot-recovery-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    home = root + "/home";
    dir = root + "/dir";
    fs::create_directory(home);
    fs::create_directory(dir);
    const char* old = std::getenv("HOME");
    oldHome = old != nullptr ? old : "";
    ::setenv("HOME", home.c_str(), 1);
    enableRecovery(nullptr);
  }
  void TearDown() override {
    ::setenv("HOME", oldHome.c_str(), 1);
    fs::remove_all(root);
  }
  // Creates a recovery file for path and writes text to it; returns the file's name.
  std::string recover(const std::string& path, const std::string& text) {
    const int fd = createRecoveryFile(path.c_str());
    EXPECT_GE(fd, 0) << path;
    if (fd < 0) return "";
    EXPECT_TRUE(writeRecoveryBytes(fd, text.data(), text.size()));
    // The file's name is read back from the descriptor through Linux's /proc/self/fd link, since
    // only the descriptor is returned.
    const std::string name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
    struct stat st {};
    ::fstat(fd, &st);
    // Only owner read and write are allowed; the first test sets umask 0, so these bits come from
    // the creation itself.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
    ::close(fd);
    return name;
  }
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string root, home, dir, oldHome;
};

TEST_F(RecoveryTest, NamesBesideTheFileOrInTheHomeDirectoryNeverCollide) {
  const std::string file = dir + "/notes.txt";
  // Plants a foreign file at suffix -2 and a dangling symlink at -3.
  std::ofstream(dir + "/notes.txt.xot-recovery-2") << "someone else's";
  ::symlink((root + "/victim").c_str(), (dir + "/notes.txt.xot-recovery-3").c_str());
  const mode_t oldMask = ::umask(0);
  EXPECT_EQ(recover(file, "one"), file + ".xot-recovery");
  // The first call takes the bare suffix; the second finds -2 and -3 taken and moves on to -4.
  EXPECT_EQ(recover(file, "two"), file + ".xot-recovery-4") << "existing names and links skipped";
  ::umask(oldMask);
  EXPECT_EQ(read(file + ".xot-recovery"), "one");
  EXPECT_EQ(read(file + ".xot-recovery-4"), "two");
  EXPECT_EQ(read(dir + "/notes.txt.xot-recovery-2"), "someone else's");
  // Creating through the link would have made victim appear.
  EXPECT_FALSE(fs::exists(root + "/victim")) << "the planted link was not followed";

  // An empty path goes to the home directory as "untitled", numbered the same way, so the second
  // file gets -2.
  EXPECT_EQ(recover("", "untitled one"), home + "/untitled.xot-recovery");
  EXPECT_EQ(recover("", "untitled two"), home + "/untitled.xot-recovery-2");
  EXPECT_EQ(read(home + "/untitled.xot-recovery-2"), "untitled two");

  // A directory that takes no new file: the home directory holds it under the file's name.
  EXPECT_EQ(recover(root + "/missing/dir/a.c", "x"), home + "/a.c.xot-recovery");
}

TEST_F(RecoveryTest, FilesOfAFileAreFoundNewestFirst) {
  const std::string file = dir + "/a.txt";
  // Names that must not match: a non-digit suffix, an empty suffix, another file whose name ends
  // the same way, and the file itself; a symlink with a valid name follows.
  for (const char* name : {"a.txt.xot-recovery", "a.txt.xot-recovery-2", "a.txt.xot-recovery-x",
                           "a.txt.xot-recovery-", "ba.txt.xot-recovery", "a.txt"}) {
    std::ofstream(dir + "/" + name) << name;
  }
  ::symlink("a.txt", (dir + "/a.txt.xot-recovery-3").c_str());
  // UTIME_OMIT leaves the access time; the modification time becomes 1000000000 seconds, older
  // than the just-written -2, which is therefore listed first.
  const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, (dir + "/a.txt.xot-recovery").c_str(), times, 0);
  const std::vector<RecoveryFile> found = recoveryFilesOf(file);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, dir + "/a.txt.xot-recovery-2");
  EXPECT_EQ(found[1].name, dir + "/a.txt.xot-recovery");
  EXPECT_EQ(found[1].modified, 1000000000);
  // A path with no recovery files gives an empty list.
  EXPECT_TRUE(recoveryFilesOf(dir + "/b.txt").empty());
}

TEST_F(RecoveryTest, TheWriterRunsOnce) {
  // The lambda has no captures, so the counter is static to be reachable; it is reset because a
  // static keeps its value across repeated runs.
  static int runs = 0;
  runs = 0;
  enableRecovery([] { ++runs; });
  // The second call must not run the writer again.
  writeRecoveryFiles();
  writeRecoveryFiles();
  EXPECT_EQ(runs, 1);
  // Unregisters the counting writer so later tests do not call it.
  enableRecovery(nullptr);
}

}  // namespace
}  // namespace xot
