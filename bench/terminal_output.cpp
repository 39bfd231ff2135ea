// What the editor sends to an 80 by 25 terminal, measured on the real binary in a
// pseudo-terminal: bytes to the first complete screen (one empty window), per typed key,
// per page down through a 60 KB CR LF file, per line scrolled and per idle second; the time to the
// first screen beside a minimal C program's, idle wake-ups and private memory. Every figure is
// printed beside its goal. Run by hand: build-bench/bench/bench_terminal_output [runs];
// XOT_BENCH_DUMP=1 also prints the screen before and after the page downs.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr milliseconds kSettle{40};  // no output for this long: the frame is complete

// A field of /proc/<pid>/status ("RssAnon", "voluntary_ctxt_switches"), or -1.
long statusField(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
  }
  return -1;
}

// Each time the program sleeps (in poll) and is woken counts one voluntary switch; the
// involuntary ones are the scheduler's preemptions of a running program, not wake-ups.
long wakeups(pid_t pid) {
  return statusField(pid, "voluntary_ctxt_switches");
}

bool clockShown(const Terminal& t) {
  const std::string c = clockText(t);
  return c.size() == 9 && c[2] == ':' && c[5] == ':' && c[8] == ' ';
}

// Menu bar, status line, clock and the empty window with its position indicator.
bool completeScreen(const Terminal& t) {
  return menuBarShown(t) && fullStatusLine(t) && clockShown(t) && indicatorShows(t, " 1:1 ");
}

bool minimalScreen(const Terminal& t) {
  return t.screenContains("minimal status line");
}

// Numbered lines of words picked at random (a fixed seed), CR LF, until the text holds at
// least `bytes` bytes: about 48 characters a line, every line different.
std::string numberedLines(size_t bytes) {
  static const char* const kWords[] = {
      "alpha",  "bravo",  "charlie", "delta", "echo",    "foxtrot",  "golf",    "hotel",
      "india",  "juliet", "kilo",    "lima",  "mike",    "november", "oscar",   "papa",
      "quebec", "romeo",  "sierra",  "tango", "uniform", "victor",   "whiskey", "xray",
      "yankee", "zulu",   "a",       "of",    "to",      "in",       "is",      "it"};
  constexpr uint32_t kWordCount = sizeof kWords / sizeof kWords[0];
  uint32_t seed = 12345;
  std::string text;
  for (size_t line = 1; text.size() < bytes; ++line) {
    char number[16];
    std::snprintf(number, sizeof number, "%04zu", line);
    std::string row = number;
    while (row.size() < 44) {
      seed = seed * 1103515245u + 12345u;
      row += ' ';
      row += kWords[(seed >> 16) % kWordCount];
    }
    text += row;
    text += "\r\n";
  }
  return text;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Drains the output until the program has been quiet for kSettle.
void settle(Terminal& t) {
  t.waitForQuiet(kSettle);
}

struct StartFigures {
  double ms = -1;
  uint64_t bytes = 0;
};

StartFigures timeToScreen(const Options& options,
                          const std::function<bool(const Terminal&)>& ready) {
  const auto start = Clock::now();
  Terminal t(options);
  if (!t.started() || !t.waitForScreen(ready)) return {};
  StartFigures f;
  f.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  f.bytes = t.bytesReceived();
  return f;
}

// Sends one input per step, waits for its effect and its output to end, and adds the bytes
// of steps during which the clock did not tick (a tick's frame would be counted with it).
// Returns the average per counted step, or -1.
double bytesPerStep(Terminal& t, int steps, const std::function<bool(int)>& step) {
  uint64_t total = 0;
  int counted = 0;
  for (int tries = 0; counted < steps && tries < steps * 3; ++tries) {
    const std::string clockBefore = clockText(t);
    t.resetBytesReceived();
    if (!step(counted)) return -1;
    settle(t);
    if (clockText(t) != clockBefore) continue;
    total += t.bytesReceived();
    ++counted;
  }
  return counted == steps ? static_cast<double>(total) / counted : -1;
}

// The position indicator's text: " line:column ".
std::string positionText(int line, int column) {
  char text[32];
  std::snprintf(text, sizeof text, " %d:%d ", line, column);
  return text;
}

double bytesPerKey(int keys) {
  Terminal t(quietStart());
  if (!t.waitForScreen(completeScreen)) return -1;
  settle(t);
  static const std::string kText = "the quick brown fox jumps over the lazy dog ";
  int line = 1, column = 1, typed = 0;
  return bytesPerStep(t, keys, [&](int) {
    if (column > 70) {  // stay clear of horizontal scrolling: a new line, not measured
      t.key("Enter");
      ++line;
      column = 1;
      const std::string at = positionText(line, 1);
      if (!t.waitForScreen([&](const Terminal& s) { return indicatorShows(s, at); })) return false;
      settle(t);
      t.resetBytesReceived();
    }
    t.send(std::string(1, kText[typed++ % kText.size()]));
    ++column;
    const std::string at = positionText(line, column);
    return t.waitForScreen([&](const Terminal& s) { return indicatorShows(s, at); });
  });
}

double bytesPerPage(int pages) {
  Terminal t(startWithFile("pages.txt", numberedLines(60 * 1024)));
  if (!t.waitForScreen([](const Terminal& s) {
        return s.screenContains("0001 ") && indicatorShows(s, " 1:1 ") && clockShown(s);
      }))
    return -1;
  settle(t);
  if (std::getenv("XOT_BENCH_DUMP")) std::fputs(t.dump().c_str(), stderr);
  const double result = bytesPerStep(t, pages, [&](int) {
    const std::string before = indicatorText(t);
    t.key("PgDn");
    return t.waitForScreen([&](const Terminal& s) { return indicatorText(s) != before; });
  });
  if (std::getenv("XOT_BENCH_DUMP")) std::fputs(t.dump().c_str(), stderr);
  return result;
}

// Down at the window's last row: the text moves up one line.
double bytesPerLineScrolled(int lines) {
  Terminal t(startWithFile("lines.txt", numberedLines(60 * 1024)));
  if (!t.waitForScreen([](const Terminal& s) {
        return s.screenContains("0001 ") && indicatorShows(s, " 1:1 ") && clockShown(s);
      }))
    return -1;
  for (int i = 0; i < 20; ++i) t.key("Down");  // to the last row, not measured
  if (!t.waitForScreen([](const Terminal& s) { return indicatorShows(s, " 21:1 "); })) return -1;
  settle(t);
  int line = 21;
  return bytesPerStep(t, lines, [&](int) {
    t.key("Down");
    const std::string at = positionText(++line, 1);
    return t.waitForScreen([&](const Terminal& s) { return indicatorShows(s, at); });
  });
}

struct IdleFigures {
  double bytesPerSecond = -1;
  double wakeupsPerSecond = -1;
  long rssAnonKiB = -1;
};

IdleFigures idle(int seconds) {
  Terminal t(quietStart());
  if (!t.waitForScreen(completeScreen)) return {};
  t.waitForQuiet(milliseconds(300));
  IdleFigures f;
  f.rssAnonKiB = statusField(t.pid(), "RssAnon");
  t.resetBytesReceived();
  const long before = wakeups(t.pid());
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) t.pump(std::chrono::duration_cast<milliseconds>(end - Clock::now()));
  f.wakeupsPerSecond = static_cast<double>(wakeups(t.pid()) - before) / seconds;
  f.bytesPerSecond = static_cast<double>(t.bytesReceived()) / seconds;
  return f;
}

void report(const char* measure, double value, const char* goalText, bool met) {
  std::printf("%-42s %10.1f   %-28s %s\n", measure, value, goalText,
              value < 0 ? "FAILED" : (met ? "ok" : "OVER"));
}

int run(int runs) {
  if (binaryPath().empty()) {
    std::fprintf(stderr, "no editor binary: set XOT_BINARY\n");
    return 1;
  }
  std::printf("editor: %s\n", binaryPath().c_str());
  Options minimal;
  minimal.program = XOT_MINIMAL_SCREEN;
  // Alternate the two programs, each first in turn, so that both see the same machine load.
  std::vector<double> editorMs, minimalMs, firstBytes;
  for (int i = 0; i < runs; ++i) {
    StartFigures m, e;
    if (i % 2 == 0) {
      m = timeToScreen(minimal, minimalScreen);
      e = timeToScreen(quietStart(), completeScreen);
    } else {
      e = timeToScreen(quietStart(), completeScreen);
      m = timeToScreen(minimal, minimalScreen);
    }
    if (m.ms < 0 || e.ms < 0) {
      std::fprintf(stderr, "no first screen\n");
      return 1;
    }
    minimalMs.push_back(m.ms);
    editorMs.push_back(e.ms);
    firstBytes.push_back(static_cast<double>(e.bytes));
  }
  const double key = bytesPerKey(60);
  const double page = bytesPerPage(24);
  const double line = bytesPerLineScrolled(24);
  const IdleFigures idleFigures = idle(10);

  const double editorTime = median(editorMs), minimalTime = median(minimalMs);
  std::printf("%-42s %10s   %-28s\n", "measure", "value", "goal");
  report("bytes to the first complete screen", median(firstBytes), "<= 2,000",
         median(firstBytes) <= 2000);
  report("bytes per typed key (60 keys)", key, "<= 20", key <= 20);
  report("bytes per page down (24 pages, 60 KB file)", page, "<= 1,000", page <= 1000);
  report("bytes per line scrolled (24 lines)", line, "(no goal)", true);
  report("bytes per idle second (10 s)", idleFigures.bytesPerSecond, "(the clock only)", true);
  report("idle wake-ups per second", idleFigures.wakeupsPerSecond, "exactly 1",
         idleFigures.wakeupsPerSecond > 0.95 && idleFigures.wakeupsPerSecond < 1.05);
  report("time to the first screen, ms (median)", editorTime, "<= the minimal C program's",
         editorTime <= minimalTime);
  report("  minimal C program, ms (median)", minimalTime, "", true);
  // The fastest runs show the programs' own cost best on a loaded machine.
  const double editorFastest = *std::min_element(editorMs.begin(), editorMs.end());
  const double minimalFastest = *std::min_element(minimalMs.begin(), minimalMs.end());
  report("time to the first screen, ms (fastest run)", editorFastest, "<= the minimal C program's",
         editorFastest <= minimalFastest);
  report("  minimal C program, ms (fastest run)", minimalFastest, "", true);
  report("RssAnon with one empty window, KiB", static_cast<double>(idleFigures.rssAnonKiB),
         "<= 300", idleFigures.rssAnonKiB <= 300);
  return 0;
}

}  // namespace
}  // namespace xot::e2e

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  return xot::e2e::run(runs);
}
