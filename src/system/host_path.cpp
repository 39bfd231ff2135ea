/*
 * Maps paths written the product's way (either separator, optional "X:" drive prefix) onto host
 * paths, and builds lookups on top of that: absolute expansion, splitting, directory-list search,
 * home directory and wildcard matching. toHostPath is the common first step: fexpand resolves its
 * result against currentDirectory, and changeDirectory translates through it and asks
 * FaultInjector before calling chdir. fsearch chains searchDirectories, isRegularFile and fexpand.
 * The home directory comes from HOME first and from the password file second.
 */
#include "system/host_path.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "system/host_fault.h"
#include "system/host_file.h"

namespace xot {

namespace {

bool isSep(char c) {
  return c == '/' || c == '\\';
}

bool hasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

std::string envValue(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

}  // namespace

// Read directly rather than through the C library's name services, which a statically
// linked program could only reach by loading shared libraries.
std::string passwordFileHome() {
  // The "e" mode flag opens the file close-on-exec.
  std::FILE* in = std::fopen("/etc/passwd", "re");
  if (in == nullptr) return {};
  const std::string uid = std::to_string(::getuid());
  std::string home;
  char* line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  // Stops at the first line that yields a home; getline returns -1 at the end of the file or on an
  // error.
  while (home.empty() && (length = ::getline(&line, &capacity, in)) > 0) {
    // name:password:uid:gid:comment:home:shell
    std::string_view fields[7];
    std::string_view rest(line, static_cast<size_t>(length));
    // length is above 0, so back() is safe; without this the newline would stay in the last field.
    if (rest.back() == '\n') rest.remove_suffix(1);
    int count = 0;
    // count ends as the number of fields found, at most 7: "a:x:1000:1000::/home/a" gives 6
    // through the break, and extra fields past the seventh are ignored.
    for (; count < 7; ++count) {
      const size_t colon = rest.find(':');
      fields[count] = rest.substr(0, colon);
      if (colon == std::string_view::npos) {
        ++count;
        break;
      }
      rest.remove_prefix(colon + 1);
    }
    // Lines with fewer than 6 fields, another uid or an empty home are skipped.
    if (count >= 6 && fields[2] == uid && !fields[5].empty()) home = fields[5];
  }
  std::free(line);
  std::fclose(in);
  return home;
}

std::string expandTypedName(std::string_view name) {
  // Only "~", "~/..." and "~\..." expand; "~user" and names not starting with "~" come back
  // unchanged.
  if (name.empty() || name[0] != '~' || (name.size() > 1 && !isSep(name[1])))
    return std::string(name);
  std::string home = envValue("HOME");
  if (home.empty()) home = passwordFileHome();
  if (home.empty()) return std::string(name);
  while (!home.empty() && home.back() == '/') home.pop_back();
  std::string out = home + std::string(name.substr(1));
  return out.empty() ? "/" : out;
}

std::optional<std::string> driveDirectory(char letter) {
  if (!std::isalpha(static_cast<unsigned char>(letter))) return std::nullopt;
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  std::string dir = envValue(std::string("XOT_DRIVE_") + upper);
  // C: falls back to HOME and then to "/", so it is always mapped; other letters need their
  // variable.
  if (dir.empty() && upper == 'C') {
    dir = envValue("HOME");
    if (dir.empty()) return std::string(1, '/');
  }
  if (dir.empty()) return std::nullopt;
  return dir;
}

std::string toHostPath(std::string_view path) {
  std::string out;
  if (hasDrive(path)) {
    std::optional<std::string> root = driveDirectory(path[0]);
    if (!root) return {};
    out = *root;
    path.remove_prefix(2);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    // XOT_DRIVE_D=/mnt/d: "D:foo" gives "/mnt/d/foo"; "D:\foo" gets no extra slash because the
    // loop below turns "\" into "/".
    if (!path.empty() && !isSep(path.front()) && out.back() != '/') out += '/';
  }
  for (char c : path) out += c == '\\' ? '/' : c;
  return out;
}

std::string fexpand(std::string_view path) {
  std::string host = toHostPath(path);
  // A non-empty path that translates to "" named an unmapped drive.
  if (host.empty() && !path.empty()) return {};
  // currentDirectory ends in "/", so plain concatenation joins correctly; host is never empty
  // after this line.
  if (host.empty() || host.front() != '/') host = currentDirectory() + host;
  bool trailing = host.back() == '/';
  std::vector<std::string_view> parts;
  std::string_view rest = host;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    // ".." at the root is dropped: "/../a" becomes "/a".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (std::string_view part : parts) {
    out += '/';
    out += part;
  }
  // A path that resolves to nothing becomes "/".
  if (out.empty() || trailing) out += '/';
  return out;
}

PathParts fnsplit(std::string_view path) {
  PathParts parts;
  // The drive prefix stays in dir even without a separator: "C:a.txt" gives dir "C:", name "a",
  // ext ".txt".
  size_t nameStart = hasDrive(path) ? 2 : 0;
  for (size_t i = path.size(); i > nameStart; --i) {
    if (isSep(path[i - 1])) {
      nameStart = i;
      break;
    }
  }
  parts.dir = path.substr(0, nameStart);
  std::string_view file = path.substr(nameStart);
  size_t dot = file.rfind('.');
  // Only the last dot splits: "a.tar.gz" gives name "a.tar", ext ".gz"; "." and ".." stay whole.
  if (dot == std::string_view::npos || dot == 0 || file == "..") {
    parts.name = file;
  } else {
    parts.name = file.substr(0, dot);
    parts.ext = file.substr(dot);
  }
  return parts;
}

bool endsInSeparator(std::string_view path) {
  return !path.empty() && (isSep(path.back()) || path.back() == ':');
}

std::optional<std::string> searchDirectories(
    std::string_view name, std::string_view dirList,
    const std::function<bool(const std::string&)>& isFile) {
  std::string candidate(name);
  if (isFile(candidate)) return candidate;
  while (!dirList.empty()) {
    const size_t semi = dirList.find(';');
    const std::string_view dir = dirList.substr(0, semi);
    dirList = semi == std::string_view::npos ? std::string_view() : dirList.substr(semi + 1);
    if (dir.empty()) continue;
    candidate = dir;
    if (!endsInSeparator(candidate)) candidate += '\\';
    candidate += name;
    if (isFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string fsearch(std::string_view name, std::string_view dirList) {
  if (name.empty()) return {};
  // A name with a drive or a separator is tried only as given, by passing an empty list.
  const bool bare = !hasDrive(name) && name.find_first_of("/\\") == std::string_view::npos;
  const auto found = searchDirectories(name, bare ? dirList : std::string_view(),
                                       [](const std::string& n) { return isRegularFile(n); });
  return found ? fexpand(*found) : std::string();
}

std::string currentDirectory() {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) break;
    // Doubles the buffer while getcwd reports ERANGE, giving up with "/" past 1 MiB or on any
    // other error.
    if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
  // getcwd wrote a NUL-terminated string into the larger buffer.
  buf.resize(buf.find('\0'));
  if (buf.empty() || buf.back() != '/') buf += '/';
  return buf;
}

int changeDirectory(std::string_view path) {
  std::string host = toHostPath(path);
  if (host.empty()) return ENOENT;
  if (int err = FaultInjector::instance().check(FileOp::chdir, host)) return err;
  // Falls back to EIO so a failed chdir never reports 0.
  return ::chdir(host.c_str()) == 0 ? 0 : (errno != 0 ? errno : EIO);
}

namespace {

bool globMatch(std::string_view p, std::string_view s) {
  // Iterative match with one backtrack point for the last "*".
  size_t pi = 0, si = 0, starP = std::string_view::npos, starS = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starS = si;
    } else if (pi < p.size() && (p[pi] == '?' || same(p[pi], s[si]))) {
      ++pi;
      ++si;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

bool matchWildcard(std::string_view pattern, std::string_view name) {
  if (globMatch(pattern, name)) return true;
  // Only names without a dot get the retry: "*.*" fails on "README" because it has no dot, then
  // "*" matches it.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return globMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

}  // namespace xot
