/*
 * Supplies the local date and time, read from the system clock or from a fixed test value, and
 * runs the command processor as a child process. runCommandProcessor checks that the program can
 * be found before calling suspend, ignores SIGINT and SIGQUIT while it forks and execs, then
 * waits, optionally watching a terminal descriptor for hang-up. A close-on-exec pipe carries the
 * exec failure back from the child. Signal actions are restored before resume is called.
 * programDirectory reads the running executable's link under /proc.
 */
#include "system/host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "system/terminal_backend.h"

namespace xot {

namespace {

// A function-local static shared by setTestClock and currentDateTime; empty means the real clock
// is used.
std::optional<LocalDateTime>& testClock() {
  static std::optional<LocalDateTime> fixed;
  return fixed;
}

}  // namespace

int dayOfWeek(int year, int month, int day) {
  // Sakamoto's method.
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // A month outside 1..12 gives 0, the same as Sunday, rather than an error.
  if (month < 1 || month > 12) return 0;
  if (month < 3) year -= 1;
  // Worked example for 2024-01-01: the year becomes 2023, and 2023 + 505 - 20 + 5 + 0 + 1 = 2514,
  // which is 1 modulo 7, a Monday.
  int dow = (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
  // The remainder is negative for some negative years, and adding 7 brings it into 0..6.
  return dow < 0 ? dow + 7 : dow;
}

void setTestClock(std::optional<LocalDateTime> fixed) {
  if (fixed) {
    // Any dayOfWeek the caller filled in is overwritten with the computed one.
    fixed->date.dayOfWeek = dayOfWeek(fixed->date.year, fixed->date.month, fixed->date.day);
  }
  testClock() = fixed;
}

LocalDateTime currentDateTime() {
  // The fixed value is returned unchanged on every call, so time does not advance while it is set.
  if (testClock()) return *testClock();
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // The part of the current second already elapsed: now minus now truncated to whole seconds.
  auto sinceSecond = now - std::chrono::system_clock::from_time_t(secs);
  long millis =
      static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
  std::tm tm{};
  localtime_r(&secs, &tm);
  LocalDateTime dt;
  dt.date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
  // A leap second of 60 is clamped to 59. Hundredths come from milliseconds, so 987 ms gives 98,
  // and a negative remainder gives 0.
  dt.time = {tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec,
             static_cast<int>(millis < 0 ? 0 : millis / 10 % 100)};
  return dt;
}

LocalDate currentDate() {
  return currentDateTime().date;
}
LocalTime currentTime() {
  return currentDateTime().time;
}

std::string commandProcessor() {
  // COMSPEC is tried before SHELL, and a variable set to an empty string is passed over.
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "/bin/sh";
}

namespace {

// 0 when name (as execvp looks for it: a path when it holds a slash, else along PATH) is
// an executable file, else the reason it is not.
int findProgram(const std::string& name) {
  // A path that exists but is not a regular file, such as a directory, is reported as EACCES.
  // Otherwise the result is the errno from stat or access.
  const auto check = [](const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return EACCES;
    return ::access(path.c_str(), X_OK) == 0 ? 0 : errno;
  };
  // An empty name can match nothing.
  if (name.empty()) return ENOENT;
  // A name with a slash is checked as it stands, with no PATH search.
  if (name.find('/') != std::string::npos) return check(name);
  const char* pathVariable = std::getenv("PATH");
  // With PATH unset, a default list of two directories is searched.
  const std::string path = pathVariable != nullptr ? pathVariable : "/bin:/usr/bin";
  int reason = ENOENT;
  size_t from = 0;
  for (;;) {
    const size_t colon = path.find(':', from);
    const std::string_view dir = std::string_view(path).substr(
        from, colon == std::string::npos ? std::string::npos : colon - from);
    // An empty PATH entry stands for the current directory, so "PATH=:/bin" tries "./name" first.
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.push_back('/');
    candidate.append(name);
    const int result = check(candidate);
    if (result == 0) return 0;
    // EACCES is remembered but the search goes on, so a later executable still wins. If none is
    // found, EACCES is reported rather than ENOENT.
    if (result == EACCES) reason = EACCES;
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return reason;
}

// Waits for the child; with a terminal to watch, only as long as the terminal is there.
// False when the terminal hung up first.
bool waitForChild(pid_t pid, int watchFd, int& ws) {
  // A pidfd is opened only when there is a terminal to watch. When it cannot be made, the code
  // falls through to a plain blocking waitpid with no watching.
  const int pidFd = watchFd >= 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
  if (pidFd >= 0) {
    for (;;) {
      // No events are requested on watchFd; poll still reports POLLHUP, POLLERR and POLLNVAL for
      // it.
      std::array<pollfd, 2> fds = {pollfd{pidFd, POLLIN, 0}, pollfd{watchFd, 0, 0}};
      const int ready = ::poll(fds.data(), fds.size(), -1);
      // A poll error other than EINTR leaves the loop and falls back to waitpid. EINTR and a zero
      // result poll again.
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      // The pidfd becomes readable when the child has ended.
      if (fds[0].revents != 0) break;
      if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        ::close(pidFd);
        // The child is left unreaped and still running; the caller learns of it through hungUp.
        return false;
      }
    }
    ::close(pidFd);
  }
  pid_t got;
  do {
    got = ::waitpid(pid, &ws, 0);
  } while (got < 0 && errno == EINTR);
  // ws is -1 when waitpid did not return this child, which the caller reads as no status.
  if (got != pid) ws = -1;
  return true;
}

}  // namespace

CommandProcessorRun runCommandProcessor(const std::function<void()>& suspend,
                                        const std::function<void()>& resume, int watchFd) {
  // Kept as a mutable string because execvp's argv wants non-const char pointers.
  std::string program = commandProcessor();
  CommandProcessorRun run;
  // A program that cannot be found is reported without giving the screen away first.
  if (const int missing = findProgram(program); missing != 0) {
    run.status = 127;
    run.startError = missing;
    return run;
  }
  // Only called once the program is known to exist, so a missing shell never leaves the screen
  // suspended.
  if (suspend) suspend();
  // Like system(): the child gets the keyboard signals, the editor waits through them.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  // The previous actions are saved so they can be put back after the child ends.
  sigaction(SIGQUIT, &ignore, &oldQuit);
  // The child tells why exec failed through this pipe, which exec closes.
  int report[2] = {-1, -1};
  // When the pipe cannot be made, the run still goes ahead; only startError stays 0.
  const bool canReport = ::pipe2(report, O_CLOEXEC) == 0;
  pid_t pid = ::fork();
  if (pid == 0) {
    restoreSignalsForChild();
    // Ignored signals stay ignored across exec, so the child puts both back to default before
    // exec.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    // The program name is its only argument.
    char* argv[] = {program.data(), nullptr};
    ::execvp(argv[0], argv);
    // execvp returns only on failure; errno is saved before write can change it.
    const int error = errno;
    if (canReport) {
      const ssize_t n = ::write(report[1], &error, sizeof error);
      (void)n;
    }
    ::_exit(127);
  }
  // The parent's write end is closed, so the read below sees end of file once exec closes the
  // child's copy.
  if (canReport) ::close(report[1]);
  // When fork fails, pid is negative: nothing is waited for and status stays -1.
  if (pid > 0) {
    // Signals that wait for the program to wait are let in meanwhile.
    sigset_t before;
    const sigset_t* waiting = waitingSignalMask();
    // Only when waitingSignalMask gives a mask is it installed for the wait; the old mask is
    // restored right after.
    if (waiting != nullptr) ::sigprocmask(SIG_SETMASK, waiting, &before);
    int ws = -1;
    if (!waitForChild(pid, watchFd, ws)) {
      run.hungUp = true;
    } else if (ws != -1) {
      // A normal exit gives its status; death by a signal gives 128 plus the signal, so SIGKILL
      // (9) gives 137.
      if (WIFEXITED(ws))
        run.status = WEXITSTATUS(ws);
      else if (WIFSIGNALED(ws))
        run.status = 128 + WTERMSIG(ws);
    }
    if (waiting != nullptr) ::sigprocmask(SIG_SETMASK, &before, nullptr);
    // After a hang-up the child may still hold the pipe open, so reading it could block; it is
    // skipped.
    if (canReport && !run.hungUp) {
      int error = 0;
      ssize_t n;
      do {
        // Returns 0 bytes when exec succeeded, and an int when the child wrote its errno.
        n = ::read(report[0], &error, sizeof error);
      } while (n < 0 && errno == EINTR);
      // A short read is ignored rather than taken as an error code.
      if (n == static_cast<ssize_t>(sizeof error)) run.startError = error;
    }
  }
  if (canReport) ::close(report[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (resume) resume();
  return run;
}

std::string programDirectory() {
  // readlink does not add a terminating NUL, and a result filling the whole buffer is treated as
  // cut off.
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // The trailing slash is kept: "/opt/app/bin/prog" gives "/opt/app/bin/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace xot
