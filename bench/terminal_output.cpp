// What the editor sends to an 80 by 25 terminal, measured on the real binary in a
// pseudo-terminal: bytes to the first complete screen (one empty window), per typed key,
// per page down through a 60 KB CR LF file, per line scrolled and per idle second; the time to the
// first screen beside a minimal C program's, idle wake-ups and private memory. Every figure is
// printed beside its goal. Another program (a peer editor) is measured in the same run the
// same way: its time and bytes to its first screen, bytes per typed key, idle bytes and
// wake-ups and private memory. Run by hand:
//   build-bench/bench/bench_terminal_output [runs] [--start-only]
//                                           [--peer READY COMMAND [ARGUMENTS...] | --no-peer]
// The peer's first screen is complete when READY shows on it; without --peer, mg is measured
// (ready when "*scratch*" shows) if it is on the PATH. --no-peer measures none. --start-only
// measures the times to the first screen only.
// XOT_BENCH_DUMP=1 also prints the screen before and after the page downs and the peer's
// first screen. XOT_BENCH_SAMPLES=1 with --start-only prints every run's times (editor, minimal,
// peer).
#include <sys/stat.h>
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

// Another program measured beside the editor.
struct Peer {
  std::string name;
  std::string ready;  // text on its first complete screen
  Options options;
};

Peer findPeer(const std::string& command, const std::string& ready,
              const std::vector<std::string>& args) {
  Peer peer;
  peer.name = command;
  peer.ready = ready;
  peer.options.args = args;
  if (command.find('/') != std::string::npos) {
    peer.options.program = command;
    return peer;
  }
  for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"}) {
    const std::string path = std::string(dir) + "/" + command;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR)) {
      peer.options.program = path;
      break;
    }
  }
  return peer;
}

struct PeerFigures {
  double firstBytes = -1;
  double key = -1;
  IdleFigures idle;
};

// The peer's own figures; its output counts as complete when it has been quiet for kSettle.
PeerFigures peerFigures(const Peer& peer, int keys, int seconds) {
  PeerFigures f;
  const auto ready = [&](const Terminal& s) { return s.screenContains(peer.ready); };
  {
    Terminal t(peer.options);
    if (!t.waitForScreen(ready)) return f;
    settle(t);
    f.firstBytes = static_cast<double>(t.bytesReceived());
    if (std::getenv("XOT_BENCH_DUMP")) std::fputs(t.dump().c_str(), stderr);
    static const std::string kText = "the quick brown fox jumps over the lazy dog ";
    uint64_t total = 0;
    for (int i = 0; i < keys; ++i) {
      t.resetBytesReceived();
      t.send(std::string(1, kText[static_cast<size_t>(i) % kText.size()]));
      if (!t.waitForScreen([](const Terminal& s) { return s.bytesReceived() > 0; })) return f;
      settle(t);
      total += t.bytesReceived();
    }
    f.key = static_cast<double>(total) / keys;
  }
  Terminal t(peer.options);
  if (!t.waitForScreen(ready)) return f;
  t.waitForQuiet(milliseconds(300));
  f.idle.rssAnonKiB = statusField(t.pid(), "RssAnon");
  t.resetBytesReceived();
  const long before = wakeups(t.pid());
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) t.pump(std::chrono::duration_cast<milliseconds>(end - Clock::now()));
  f.idle.wakeupsPerSecond = static_cast<double>(wakeups(t.pid()) - before) / seconds;
  f.idle.bytesPerSecond = static_cast<double>(t.bytesReceived()) / seconds;
  return f;
}

// Times (", ms" in the measure) with two decimals, the rest with one.
void report(const char* measure, double value, const char* goalText, bool met) {
  const int decimals = std::string(measure).find(", ms") != std::string::npos ? 2 : 1;
  std::printf("%-42s %10.*f   %-28s %s\n", measure, decimals, value, goalText,
              value < 0 ? "FAILED" : (met ? "ok" : "OVER"));
}

int run(int runs, const Peer* peer, bool startOnly) {
  if (binaryPath().empty()) {
    std::fprintf(stderr, "no editor binary: set XOT_BINARY\n");
    return 1;
  }
  std::printf("editor: %s\n", binaryPath().c_str());
  Options minimal;
  minimal.program = XOT_MINIMAL_SCREEN;
  if (peer)
    std::printf("peer: %s (ready at \"%s\")\n", peer->options.program.c_str(), peer->ready.c_str());
  // The programs take turns, each first in turn, so that all see the same machine load.
  std::vector<double> editorMs, minimalMs, peerMs, firstBytes;
  const int programs = peer ? 3 : 2;
  for (int i = 0; i < runs; ++i) {
    for (int k = 0; k < programs; ++k) {
      const int which = (i + k) % programs;
      StartFigures f;
      if (which == 0) {
        f = timeToScreen(quietStart(), completeScreen);
        editorMs.push_back(f.ms);
        firstBytes.push_back(static_cast<double>(f.bytes));
      } else if (which == 1) {
        f = timeToScreen(minimal, minimalScreen);
        minimalMs.push_back(f.ms);
      } else {
        f = timeToScreen(peer->options,
                         [&](const Terminal& s) { return s.screenContains(peer->ready); });
        peerMs.push_back(f.ms);
      }
      if (f.ms < 0) {
        std::fprintf(stderr, "no first screen\n");
        return 1;
      }
    }
  }
  if (startOnly && std::getenv("XOT_BENCH_SAMPLES")) {
    for (size_t i = 0; i < editorMs.size(); ++i)
      std::printf("%.2f %.2f %.2f\n", editorMs[i], minimalMs[i], peer ? peerMs[i] : 0.0);
  }
  if (startOnly) {
    std::printf(
        "time to the first screen, ms: median %.2f, fastest %.2f; minimal C program %.2f, %.2f",
        median(editorMs), *std::min_element(editorMs.begin(), editorMs.end()), median(minimalMs),
        *std::min_element(minimalMs.begin(), minimalMs.end()));
    if (peer)
      std::printf("; %s %.2f, %.2f", peer->name.c_str(), median(peerMs),
                  *std::min_element(peerMs.begin(), peerMs.end()));
    std::printf("\n");
    return 0;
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
  // The goal is the peer's time in the same run; without a peer, the minimal C program's.
  // The fastest runs show the programs' own cost best on a loaded machine.
  const auto fastest = [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  };
  const double editorFastest = fastest(editorMs), minimalFastest = fastest(minimalMs);
  const double peerTime = peer ? median(peerMs) : minimalTime;
  const double peerFastest = peer ? fastest(peerMs) : minimalFastest;
  const std::string goal =
      "<= " + (peer ? peer->name + "'s" : std::string("the minimal C program's"));
  report("time to the first screen, ms (median)", editorTime, goal.c_str(), editorTime <= peerTime);
  if (peer) report(("  " + peer->name + ", ms (median)").c_str(), peerTime, "", true);
  report("  minimal C program, ms (median)", minimalTime, "", true);
  report("time to the first screen, ms (fastest run)", editorFastest, goal.c_str(),
         editorFastest <= peerFastest);
  if (peer) report(("  " + peer->name + ", ms (fastest run)").c_str(), peerFastest, "", true);
  report("  minimal C program, ms (fastest run)", minimalFastest, "", true);
  report("RssAnon with one empty window, KiB", static_cast<double>(idleFigures.rssAnonKiB),
         "<= 300", idleFigures.rssAnonKiB <= 300);
  if (peer) {
    const PeerFigures p = peerFigures(*peer, 60, 10);
    std::printf("\n%s, measured the same way:\n", peer->name.c_str());
    report("bytes to the first complete screen", p.firstBytes, "", true);
    report("bytes per typed key (60 keys)", p.key, "", true);
    report("bytes per idle second (10 s)", p.idle.bytesPerSecond, "", true);
    report("idle wake-ups per second", p.idle.wakeupsPerSecond, "", true);
    report("RssAnon, KiB", static_cast<double>(p.idle.rssAnonKiB), "", true);
  }
  return 0;
}

}  // namespace
}  // namespace xot::e2e

int main(int argc, char** argv) {
  int runs = 11;
  int arg = 1;
  if (arg < argc && argv[arg][0] != '-') runs = std::max(1, std::atoi(argv[arg++]));
  bool startOnly = false;
  if (arg < argc && std::string(argv[arg]) == "--start-only") {
    startOnly = true;
    ++arg;
  }
  xot::e2e::Peer peer = xot::e2e::findPeer("mg", "*scratch*", {});
  bool measurePeer = !peer.options.program.empty();
  if (arg < argc && std::string(argv[arg]) == "--no-peer") {
    measurePeer = false;
  } else if (arg < argc && std::string(argv[arg]) == "--peer") {
    if (argc - arg < 3) {
      std::fprintf(
          stderr,
          "usage: %s [runs] [--start-only] [--peer READY COMMAND [ARGUMENTS...] | --no-peer]\n",
          argv[0]);
      return 2;
    }
    peer = xot::e2e::findPeer(argv[arg + 2], argv[arg + 1],
                              std::vector<std::string>(argv + arg + 3, argv + argc));
    if (peer.options.program.empty()) {
      std::fprintf(stderr, "%s: not found\n", argv[arg + 2]);
      return 1;
    }
    measurePeer = true;
  }
  return xot::e2e::run(runs, measurePeer ? &peer : nullptr, startOnly);
}
