// Path translation, expansion, splitting and wildcards: pure functions of their input (and
// of the environment and current directory the test sets).

#include "system/host_path.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace xot {
namespace {

class DriveEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XOT_DRIVE_D", "/mnt/data/", 1);
    ::unsetenv("XOT_DRIVE_C");
    ::unsetenv("XOT_DRIVE_E");
  }
  void TearDown() override {
    ::setenv("HOME", savedHome_.c_str(), 1);
    ::unsetenv("XOT_DRIVE_C");
    ::unsetenv("XOT_DRIVE_D");
  }

 private:
  std::string savedHome_;
};

TEST_F(DriveEnv, ToHostPath) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\XOT\\", "/home/ann/XOT/"},
      {"c:\\xot\\XOTHELP.HLP", "/home/ann/xot/XOTHELP.HLP"},
      {"C:", "/home/ann"},
      {"C:FILE", "/home/ann/FILE"},
      {"D:\\SRC\\MAIN.TXT", "/mnt/data/SRC/MAIN.TXT"},
      {"d:/a", "/mnt/data/a"},
      {"E:\\X", ""},  // unmapped drive
      {"sub\\file.txt", "sub/file.txt"},
      {"/abs/x", "/abs/x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(toHostPath(c.in), c.out) << c.in;
  ::setenv("XOT_DRIVE_C", "/opt/c", 1);
  EXPECT_EQ(toHostPath("C:\\X"), "/opt/c/X");
}

TEST_F(DriveEnv, ExpandResolvesDotsByName) {
  std::string cwd = currentDirectory();
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"/a/b/../c", "/a/c"},
      {"/a/./b//c/", "/a/b/c/"},
      {"/../..", "/"},
      {"/a/b/..", "/a"},
      {"C:\\XOT\\..\\X.TXT", "/home/ann/X.TXT"},
      {"D:", "/mnt/data"},
      {"E:\\X", ""},
      {"file.txt", cwd + "file.txt"},
      {"", cwd},
      {".", cwd.size() > 1 ? cwd.substr(0, cwd.size() - 1) : cwd},
  };
  for (const Case& c : cases) EXPECT_EQ(fexpand(c.in), c.out) << c.in;
}

TEST_F(DriveEnv, TypedNamesStartingWithATildeMeanTheHomeDirectory) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"~", "/home/ann"},
      {"~/", "/home/ann/"},
      {"~/notes.txt", "/home/ann/notes.txt"},
      {"~\\src\\a.c", "/home/ann\\src\\a.c"},
      {"~ann/x", "~ann/x"},  // another user's home is not looked up
      {"~x", "~x"},
      {"a/~/b", "a/~/b"},
      {"", ""},
      {"notes.txt", "notes.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(expandTypedName(c.in), c.out) << c.in;
  ::setenv("HOME", "/", 1);
  EXPECT_EQ(expandTypedName("~/x"), "/x");
  // With no HOME the password database names the home directory.
  ::unsetenv("HOME");
  EXPECT_EQ(expandTypedName("~/x").front(), '/');
}

// The password file is read directly; it must name the same home as the C library's
// password database does for this user.
TEST(PasswordFileHome, AgreesWithThePasswordDatabase) {
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(passwordFileHome(), entry->pw_dir);
}

TEST(PathSplit, Table) {
  struct Case {
    const char* in;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\SRC\\MAIN.TXT", "C:\\SRC\\", "MAIN", ".TXT"},
      {"/home/a/archive.tar.gz", "/home/a/", "archive.tar", ".gz"},
      {"NAME", "", "NAME", ""},
      {"C:NAME.C", "C:", "NAME", ".C"},
      {"dir.d/file", "dir.d/", "file", ""},
      {"a/.profile", "a/", ".profile", ""},
      {"a/b.", "a/", "b", "."},
      {"a/..", "a/", "..", ""},
      {"dir/", "dir/", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    PathParts p = fnsplit(c.in);
    EXPECT_EQ(p.dir, c.dir) << c.in;
    EXPECT_EQ(p.name, c.name) << c.in;
    EXPECT_EQ(p.ext, c.ext) << c.in;
    EXPECT_EQ(p.dir + p.name + p.ext, c.in);
  }
}

TEST(Wildcard, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"*.TXT", "notes.txt", true},
      {"*.TXT", "notes.txt.bak", false},
      {"?.C", "a.c", true},
      {"?.C", "ab.c", false},
      {"A*B*C", "AxxBxxC", true},
      {"A*B*C", "AxxBxx", false},
      {"*", "", true},
      {"F*.*", "FOO", true},
      {"*.PAS", "FOO", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

// The list search the desktop and list files are found by. A directory ending in a colon
// is taken for a drive ("D:" and "ab:" alike): nothing goes between it and the name.
TEST(DirectorySearch, NameAsItIsThenEachDirectoryInTheFormTried) {
  struct Case {
    const char* name;
    const char* dirs;
    std::set<std::string> files;
    std::optional<std::string> found;
  } cases[] = {
      {"F", "A;B", {"F", "A\\F"}, "F"},         {"F", "A;B", {"A\\F", "B\\F"}, "A\\F"},
      {"F", "A;;B/", {"B/F"}, "B/F"},           {"F", "D:;ab:", {"ab:F", "ab:/F"}, "ab:F"},
      {"sub/F", "A", {"A\\sub/F"}, "A\\sub/F"}, {"F", "", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto found = searchDirectories(
        c.name, c.dirs, [&](const std::string& n) { return c.files.count(n) > 0; });
    EXPECT_EQ(found, c.found) << c.name << " in " << c.dirs;
  }
}

}  // namespace
}  // namespace xot
