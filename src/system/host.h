#pragma once
// Host services in place of DOS: files and paths (host_file.h, host_path.h, with the fault
// seam of host_fault.h), the local date and time, and running the command processor.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "system/host_fault.h"
#include "system/host_file.h"
#include "system/host_path.h"

namespace xot {

struct LocalDate {
  int year = 0;
  int month = 0;      // 1..12
  int day = 0;        // 1..31
  int dayOfWeek = 0;  // 0 = Sunday
};

struct LocalTime {
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

struct LocalDateTime {
  LocalDate date;
  LocalTime time;
};

LocalDate currentDate();
LocalTime currentTime();
LocalDateTime currentDateTime();

// Test seam: while set, the clock reads this instead of the system time. The day of the
// week is worked out from the date, so tests give only year, month and day.
void setTestClock(std::optional<LocalDateTime> fixed);

// The day of the week, 0 for Sunday to 6 for Saturday, of a date in the Gregorian calendar
// (also before 1582). The arguments go largest first, as a date is written in ISO 8601.
int dayOfWeek(int year, int month, int day);

// COMSPEC when set and not empty, else SHELL when set and not empty, else /bin/sh.
std::string commandProcessor();

struct CommandProcessorRun {
  int status = -1;      // exit status, 128 + the signal that ended it, 127 when it could not
                        // be started, -1 when no process could be made
  int startError = 0;   // why it could not be started (an errno value), else 0
  bool hungUp = false;  // the watched terminal went away while it ran; it was not waited for
};

// Runs the command processor with no arguments (the name is never passed through a shell)
// and waits for it. suspend is called before it starts, to hand the terminal back, and
// resume after it ends. While it runs the terminal watchFd (when not -1) is watched: when it
// hangs up the wait ends at once.
CommandProcessorRun runCommandProcessor(const std::function<void()>& suspend,
                                        const std::function<void()>& resume, int watchFd = -1);

// The directory of the running program's file, ending in "/"; empty when the system does
// not tell it.
std::string programDirectory();

}  // namespace xot
