// The clock seam and running the command processor.

#include "system/host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace xot {
namespace {

// The weekday passed as -1 is not kept: currentDate reports 4 for 2024-02-29, so the weekday is
// computed from the date. Weekdays count from 0 for Sunday, as 2000-01-01, a Saturday, gives 6.
TEST(HostClock, FixedClockAndDayOfWeek) {
  setTestClock(LocalDateTime{{2024, 2, 29, -1}, {13, 5, 9, 42}});
  LocalDate d = currentDate();
  LocalTime t = currentTime();
  EXPECT_EQ(d.year, 2024);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
  EXPECT_EQ(d.dayOfWeek, 4);  // a Thursday
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.hundredths, 42);
  // nullopt goes back to the real clock, whose weekday must still agree with dayOfWeek and whose
  // hundredths stay within 0 to 99.
  setTestClock(std::nullopt);
  LocalDateTime now = currentDateTime();
  EXPECT_EQ(now.date.dayOfWeek, dayOfWeek(now.date.year, now.date.month, now.date.day));
  EXPECT_GE(now.time.hundredths, 0);
  EXPECT_LT(now.time.hundredths, 100);

  // 1900-03-01 follows a February without a leap day, and 2000-01-01 begins a leap year, so both
  // century rules are covered.
  struct Case {
    int y, m, d, dow;
  } cases[] = {{2000, 1, 1, 6}, {1900, 3, 1, 4}, {1980, 1, 1, 2}, {2026, 12, 31, 4}};
  for (const Case& c : cases) EXPECT_EQ(dayOfWeek(c.y, c.m, c.d), c.dow) << c.y << c.m << c.d;
}

// Every day from 0001-01-01 to 9999-12-31 is checked against std::chrono's proleptic Gregorian
// calendar, whose c_encoding also gives Sunday as 0. ASSERT stops at the first wrong day instead
// of reporting millions of failures.
TEST(HostClock, DayOfWeekAgreesWithTheStandardCalendarForEveryDayTheCalendarShows) {
  using namespace std::chrono;
  for (sys_days d = year{1} / January / 1; d <= sys_days{year{9999} / December / 31};
       d += days{1}) {
    const year_month_day ymd{d};
    ASSERT_EQ(dayOfWeek(int{ymd.year()}, static_cast<int>(unsigned{ymd.month()}),
                        static_cast<int>(unsigned{ymd.day()})),
              static_cast<int>(weekday{d}.c_encoding()))
        << int{ymd.year()} << "-" << unsigned{ymd.month()} << "-" << unsigned{ymd.day()};
  }
}

// Saves COMSPEC and SHELL before each test and puts them back after, so cases can set them freely.
class ShellEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    save("COMSPEC");
    save("SHELL");
  }
  void TearDown() override {
    // A variable that was absent is unset again rather than left set to an empty value.
    for (auto& [name, value, had] : saved_) {
      if (had)
        ::setenv(name.c_str(), value.c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  // nullptr removes the variable, so a case can tell an absent variable from an empty one.
  void set(const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }

 private:
  void save(const char* name) {
    const char* v = std::getenv(name);
    // had records whether the variable existed, since an empty value alone cannot tell.
    saved_.push_back({name, v ? v : "", v != nullptr});
  }
  struct Saved {
    std::string name, value;
    bool had;
  };
  std::vector<Saved> saved_;
};

// A non-empty COMSPEC wins; an empty or absent one falls back to SHELL, and when both are empty or
// absent /bin/sh is chosen.
TEST_F(ShellEnv, ChoiceOfCommandProcessor) {
  struct Case {
    const char* comspec;
    const char* shell;
    const char* chosen;
  } cases[] = {
      {"/bin/dash", "/bin/bash", "/bin/dash"}, {"", "/bin/bash", "/bin/bash"},
      {nullptr, "/bin/bash", "/bin/bash"},     {nullptr, "", "/bin/sh"},
      {nullptr, nullptr, "/bin/sh"},
  };
  for (const Case& c : cases) {
    set("COMSPEC", c.comspec);
    set("SHELL", c.shell);
    EXPECT_EQ(commandProcessor(), c.chosen);
  }
}

// Status 127 with ENOENT in startError means the program could not be started, and then neither
// callback runs. The whole COMSPEC value is one program name.
TEST_F(ShellEnv, RunsTheProgramDirectlyBetweenSuspendAndResume) {
  struct Case {
    const char* comspec;
    int status;
  } cases[] = {
      {"true", 0},
      {"false", 1},
      {"/nonexistent/shell", 127},
      // No shell sees the name: this is one (missing) program, not "true" with arguments.
      {"true; exit 3", 127},
  };
  for (const Case& c : cases) {
    set("COMSPEC", c.comspec);
    std::string log;
    // The first callback suspends the screen and the second resumes it; log records the order in
    // which they ran.
    const CommandProcessorRun run = runCommandProcessor([&] { log += "s"; }, [&] { log += "r"; });
    EXPECT_EQ(run.status, c.status) << c.comspec;
    EXPECT_EQ(run.startError, c.status == 127 ? ENOENT : 0) << c.comspec;
    EXPECT_FALSE(run.hungUp);
    // One that cannot be started never takes the screen away.
    EXPECT_EQ(log, c.status == 127 ? "" : "sr") << c.comspec;
  }
}

// Found, but exec fails (its interpreter is missing): the reason still comes back.
TEST_F(ShellEnv, AFailedExecIsReported) {
  char dir[] = "/tmp/xot-shell-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string script = std::string(dir) + "/broken";
  // The script exists and is executable, but exec fails because its #! line names an interpreter
  // that is not there.
  std::ofstream(script) << "#!/nonexistent/interpreter\n";
  ::chmod(script.c_str(), 0755);
  set("COMSPEC", script.c_str());
  std::string log;
  const CommandProcessorRun run = runCommandProcessor([&] { log += "s"; }, [&] { log += "r"; });
  EXPECT_EQ(run.status, 127);
  EXPECT_EQ(run.startError, ENOENT);
  // Unlike a missing program this one was found, so suspend and resume both ran even though it
  // never started.
  EXPECT_EQ(log, "sr");
  std::filesystem::remove_all(dir);
}

// The terminal goes away while the command processor runs: the wait ends at once, so that
// the editor can keep the texts and end.
TEST_F(ShellEnv, ATerminalHangUpEndsTheWait) {
  char dir[] = "/tmp/xot-shell-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string script = std::string(dir) + "/sleeper";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nexec sleep 10 </dev/null >/dev/null 2>&1\n";
  }
  ::chmod(script.c_str(), 0755);
  set("COMSPEC", script.c_str());
  // A pseudo-terminal pair: the slave is handed to runCommandProcessor as the terminal, and the
  // master is the window's side.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  // The terminal window is closed once the command processor runs.
  std::thread closer;
  const auto started = std::chrono::steady_clock::now();
  const CommandProcessorRun hung = runCommandProcessor(
      [&] {
        // The thread starts from the suspend callback, so the master is closed 200 ms after the
        // command processor is running.
        closer = std::thread([master] {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          ::close(master);
        });
      },
      {}, slave);
  // Joined before the std::thread is destroyed, since destroying a joinable thread calls
  // std::terminate.
  closer.join();
  EXPECT_TRUE(hung.hungUp);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  ::close(slave);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace xot
