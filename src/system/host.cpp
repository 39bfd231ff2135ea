#include "system/host.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace xot {

namespace {

std::optional<LocalDateTime>& testClock() {
  static std::optional<LocalDateTime> fixed;
  return fixed;
}

}  // namespace

int dayOfWeek(int year, int month, int day) {
  // Sakamoto's method.
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 0;
  if (month < 3) year -= 1;
  int dow = (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
  return dow < 0 ? dow + 7 : dow;
}

void setTestClock(std::optional<LocalDateTime> fixed) {
  if (fixed) {
    fixed->date.dayOfWeek = dayOfWeek(fixed->date.year, fixed->date.month, fixed->date.day);
  }
  testClock() = fixed;
}

LocalDateTime currentDateTime() {
  if (testClock()) return *testClock();
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  auto sinceSecond = now - std::chrono::system_clock::from_time_t(secs);
  long millis =
      static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
  std::tm tm{};
  localtime_r(&secs, &tm);
  LocalDateTime dt;
  dt.date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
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
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "/bin/sh";
}

int runCommandProcessor(const std::function<void()>& suspend, const std::function<void()>& resume) {
  std::string program = commandProcessor();
  if (suspend) suspend();
  // Like system(): the child gets the keyboard signals, the editor waits through them.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  int status = -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    char* argv[] = {program.data(), nullptr};
    ::execvp(argv[0], argv);
    ::_exit(127);
  }
  if (pid > 0) {
    int ws = 0;
    pid_t got;
    do {
      got = ::waitpid(pid, &ws, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid) {
      if (WIFEXITED(ws))
        status = WEXITSTATUS(ws);
      else if (WIFSIGNALED(ws))
        status = 128 + WTERMSIG(ws);
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (resume) resume();
  return status;
}

std::string programDirectory() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace xot
