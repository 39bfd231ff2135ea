// Start-up and idle costs of the real binary in a pseudo-terminal: time to the first
// complete frame, bytes sent for it and for a clock tick, and CPU used while idle.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "e2e/editor_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// CPU time used so far by a running process, in milliseconds: the scheduler's nanosecond
// count where the kernel keeps one, else user plus system time in clock ticks.
double cpuMilliseconds(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  unsigned long long ns = 0;
  if (std::ifstream sched(proc + "/schedstat"); sched >> ns) return static_cast<double>(ns) / 1e6;
  std::ifstream in(proc + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void StartupToFirstFrame(benchmark::State& state) {
  double frameBytes = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    Terminal t;
    if (!startedUp(t) || !t.waitForScreen(aboutShown)) {
      state.SkipWithError("no complete first frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    t.waitForQuiet(milliseconds(200));
    frameBytes += static_cast<double>(t.bytesReceived());
  }
  state.counters["first_frame_bytes"] =
      benchmark::Counter(frameBytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The clock's tick changes one or two cells: everything sent between two ticks.
void ClockTickBytes(benchmark::State& state) {
  for (auto _ : state) {
    Terminal t(quietStart());
    std::string shown;
    auto ticked = [&](const Terminal& s) { return clockText(s) != shown; };
    if (!startedUp(t)) {
      state.SkipWithError("no first frame");
      return;
    }
    t.waitForQuiet(milliseconds(200));
    shown = clockText(t);
    t.waitForScreen(ticked);
    shown = clockText(t);
    t.resetBytesReceived();
    if (!t.waitForScreen(ticked)) {
      state.SkipWithError("the clock does not tick");
      return;
    }
    t.waitForQuiet(milliseconds(100));
    state.counters["tick_bytes"] = static_cast<double>(t.bytesReceived());
  }
}
BENCHMARK(ClockTickBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

// CPU used by the editor doing nothing for ten seconds (the clock ticks ten times).
void IdleCpuTenSeconds(benchmark::State& state) {
  for (auto _ : state) {
    Terminal t(quietStart());
    if (!startedUp(t)) {
      state.SkipWithError("no first frame");
      return;
    }
    t.waitForQuiet(milliseconds(200));
    t.resetBytesReceived();
    double before = cpuMilliseconds(t.pid());
    auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) t.pump(std::chrono::duration_cast<milliseconds>(end - Clock::now()));
    state.counters["idle_cpu_ms"] = cpuMilliseconds(t.pid()) - before;
    state.counters["idle_bytes"] = static_cast<double>(t.bytesReceived());
  }
}
BENCHMARK(IdleCpuTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace xot::e2e

BENCHMARK_MAIN();
