#pragma once
// Paths as the product writes them, mapped to the host: "\" and "/" both separate names,
// and a drive prefix "X:" stands for the directory in the environment variable XOT_DRIVE_X
// (C: defaults to the home directory, so "C:\XOT\" is ~/XOT/).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xot {

// The longest path the editor takes, in bytes: what it can keep for a file and store in
// the desktop file behind one length byte. Every longer name is refused, never cut.
constexpr int kMaxPathLength = 255;

// The host directory a drive letter stands for, or nothing when the drive is not mapped.
std::optional<std::string> driveDirectory(char letter);

// Separators to "/", a drive prefix to its directory. Relative paths stay relative.
// Empty when the path names an unmapped drive.
std::string toHostPath(std::string_view path);

// The absolute host path: relative to the current directory, "." and ".." resolved by
// name (symbolic links are not followed), repeated separators folded. A trailing separator
// is kept. Empty when the path names an unmapped drive.
std::string fexpand(std::string_view path);

struct PathParts {
  std::string dir;  // with its trailing separator (and drive), or empty
  std::string name;
  std::string ext;  // with its dot, or empty
};
// Splits without touching the file system; either separator counts. A leading dot starts
// a name (".profile"), not an extension.
PathParts fnsplit(std::string_view path);

// True when a name would follow the path directly: it ends in "/", "\\" or ":".
bool endsInSeparator(std::string_view path);

// The search of a name in a list of directories: the name as it is (relative to the
// current directory) first, then, for each directory of the ";"-separated list (empty
// entries skipped), the directory and the name joined by "\\", or with nothing between
// when the directory ends in a separator. Returns the first candidate that isFile
// accepts, in the form in which it was tried.
std::optional<std::string> searchDirectories(std::string_view name, std::string_view dirList,
                                             const std::function<bool(const std::string&)>& isFile);

// searchDirectories for a regular file, where a name with a directory part is looked for
// only as given. Returns the expanded name found, or "" (directories do not count).
std::string fsearch(std::string_view name, std::string_view dirList);

// The home directory of the user running the program as the password file (/etc/passwd)
// names it, or "" when it has no entry with one.
std::string passwordFileHome();

// A name as the user typed it: "~" alone, or followed by "/" or "\", stands for the home
// directory (HOME, else the user's entry in the password file). Any other name, "~user"
// among them, is returned as it is.
std::string expandTypedName(std::string_view name);

// The current directory as an absolute host path ending in "/".
std::string currentDirectory();
int changeDirectory(std::string_view path);

// "*" and "?" wildcards, ignoring case as the file dialogs always have; "*.*" (and any
// pattern ending in ".*") also matches names without an extension.
bool matchWildcard(std::string_view pattern, std::string_view name);

}  // namespace xot
