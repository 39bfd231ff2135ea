// The clock seam and running the command processor.

#include "system/host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace xot {
namespace {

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
  setTestClock(std::nullopt);
  LocalDateTime now = currentDateTime();
  EXPECT_EQ(now.date.dayOfWeek, dayOfWeek(now.date.year, now.date.month, now.date.day));
  EXPECT_GE(now.time.hundredths, 0);
  EXPECT_LT(now.time.hundredths, 100);

  struct Case {
    int y, m, d, dow;
  } cases[] = {{2000, 1, 1, 6}, {1900, 3, 1, 4}, {1980, 1, 1, 2}, {2026, 12, 31, 4}};
  for (const Case& c : cases) EXPECT_EQ(dayOfWeek(c.y, c.m, c.d), c.dow) << c.y << c.m << c.d;
}

class ShellEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    save("COMSPEC");
    save("SHELL");
  }
  void TearDown() override {
    for (auto& [name, value, had] : saved_) {
      if (had)
        ::setenv(name.c_str(), value.c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void set(const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }

 private:
  void save(const char* name) {
    const char* v = std::getenv(name);
    saved_.push_back({name, v ? v : "", v != nullptr});
  }
  struct Saved {
    std::string name, value;
    bool had;
  };
  std::vector<Saved> saved_;
};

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
    int status = runCommandProcessor([&] { log += "s"; }, [&] { log += "r"; });
    EXPECT_EQ(status, c.status) << c.comspec;
    EXPECT_EQ(log, "sr");
  }
}

}  // namespace
}  // namespace xot
