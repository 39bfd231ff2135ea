// Costs of the editor engine: typing, replace-all, stepping through lines and drawing, each
// at several text sizes so that growth with the text size shows.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/file_buffer.h"
#include "editor/search.h"
#include "editor/text_editor.h"
#include "framework/core/group.h"
#include "system/cp437.h"
#include "system/keys.h"
#include "system/unicode.h"

namespace xot {
namespace {

// Lines of 58 letters and a line end (CR LF, or LF for an LF text). A UTF-8 text has a
// third of its characters beyond ASCII: e acute, a wide character and a letter with a
// combining mark among the letters, about as many bytes per line.
std::string sampleText(size_t bytes, LineEnd lineEnd = LineEnd::crlf, bool utf8 = false) {
  static const char* const kWide[] = {"\xc3\xa9", "\xe6\x97\xa5", "e\xcc\x81"};
  std::string s;
  while (s.size() < bytes) {
    const size_t lineStart = s.size();
    for (int i = 0; s.size() - lineStart < 58 && s.size() < bytes; ++i) {
      if (utf8 && i % 3 == 2) {
        s += kWide[(i / 3) % 3];
      } else {
        s += static_cast<char>('a' + (i * 7 + s.size()) % 26);
      }
    }
    s += lineEnd == LineEnd::lf ? "\n" : "\r\n";
  }
  // Cut at a character boundary.
  size_t cut = bytes;
  while (cut > 0 && cut < s.size() && (static_cast<uint8_t>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  return s;
}

void load(TextModel& m, const std::string& text) {
  m.resizeBuffer(static_cast<uint32_t>(text.size()));
  std::copy(text.begin(), text.end(), m.textBuffer + m.bufferSize - text.size());
  m.resetText(static_cast<uint16_t>(text.size()));
}

// The second argument: 0 a CR LF text, 1 an LF text (Enter at each line end either way),
// both code page 437 as the DOS files were; 2 a CR LF UTF-8 text.
LineEnd lineEndArg(const benchmark::State& state) {
  return state.range(1) == 1 ? LineEnd::lf : LineEnd::crlf;
}
bool utf8Arg(const benchmark::State& state) {
  return state.range(1) == 2;
}
Charset charsetArg(const benchmark::State& state) {
  return utf8Arg(state) ? Charset::utf8 : Charset::cp437;
}

// The three kinds of text at 60 KB, and the CR LF one at two smaller sizes.
void kindsAt60K(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind < 3; ++kind) b->Args({60000, kind});
}
void sizesAndKinds(benchmark::internal::Benchmark* b) {
  b->Args({15000, 0})->Args({30000, 0});
  kindsAt60K(b);
}

// The sample text of the benchmark's size and kind, loaded with its line ends and charset.
void loadSample(FileBufferModel& m, const benchmark::State& state) {
  m.lineEnd = lineEndArg(state);
  m.charset = charsetArg(state);
  load(m, sampleText(static_cast<size_t>(state.range(0)), m.lineEnd, utf8Arg(state)));
}

void BM_TypeText(benchmark::State& state) {
  const LineEnd lineEnd = lineEndArg(state);
  const std::string text = sampleText(static_cast<size_t>(state.range(0)), lineEnd, utf8Arg(state));
  const char enter = lineEnd == LineEnd::lf ? '\n' : '\r';
  // The characters as the keyboard sends them.
  std::u32string keys;
  for (size_t i = 0; i < text.size();) {
    const TextChar c = decodeAt(text, i);
    keys += utf8Arg(state) ? c.codePoint : cp437ToUnicode(static_cast<uint8_t>(text[i]));
    i += utf8Arg(state) ? c.length : 1;
  }
  for (auto _ : state) {
    FileBufferModel m;
    m.lineEnd = lineEnd;
    m.charset = charsetArg(state);
    for (char32_t c : keys) {
      if (c == '\n' && enter != '\n') continue;
      if (c == static_cast<char32_t>(enter)) {
        m.breakLine();
      } else {
        m.typeCharacter(c);
      }
    }
    benchmark::DoNotOptimize(m.textLength);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TypeText)->Apply(sizesAndKinds)->Unit(benchmark::kMillisecond);

// The text holds range(0) occurrences of "needle" spread over about 60 KB at 8,000.
void BM_ReplaceAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < count; ++i) text += (i % 8 == 7) ? "needle\r\n" : "needle ";
  findText = "needle";
  replaceText = "thread";
  editorOptions = optReplaceAll | optDoReplace;
  for (auto _ : state) {
    state.PauseTiming();
    FileBufferModel m;
    load(m, text);
    state.ResumeTiming();
    m.runSearchReplace();
    benchmark::DoNotOptimize(m.textLength);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReplaceAll)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_CursorDownEveryLine(benchmark::State& state) {
  FileBufferModel m;
  loadSample(m, state);
  for (auto _ : state) {
    m.setSelection(0, 0, false);
    for (int line = 0; line < m.lineCount; ++line) m.executeCommand(moveLineDown, 0);
    benchmark::DoNotOptimize(m.cursorOffset);
  }
  state.counters["lines"] = m.lineCount;
}
BENCHMARK(BM_CursorDownEveryLine)->Apply(sizesAndKinds)->Unit(benchmark::kMillisecond);

// Right through every character of the text, then back to its start.
void BM_CursorWalkByCharacters(benchmark::State& state) {
  FileBufferModel m;
  loadSample(m, state);
  for (auto _ : state) {
    m.setSelection(0, 0, false);
    while (m.cursorOffset < m.textLength) m.executeCommand(moveCharRight, 0);
    while (m.cursorOffset > 0) m.executeCommand(moveCharLeft, 0);
    benchmark::DoNotOptimize(m.cursorLine);
  }
  state.counters["bytes"] = m.textLength;
}
BENCHMARK(BM_CursorWalkByCharacters)->Apply(kindsAt60K)->Unit(benchmark::kMillisecond);

// An off-screen root for the view benchmarks.
struct Screen : Group {
  Screen(int w, int h) : Group(Rect(0, 0, w, h)), screen(w, h) {
    buffer = &screen;
    state |= kSfSelected | kSfFocused | kSfActive | kSfExposed;
  }
  ScreenBuffer screen;
};

struct ViewSetup {
  explicit ViewSetup(size_t bytes) : root(80, 23) {
    editor = root.insert(
        std::make_unique<TextEditor>(Rect(0, 0, 80, 23), nullptr, nullptr, nullptr, 65520));
    editor->select();
    editor->insertText(sampleText(bytes), false);
    editor->setSelection(editor->textLength / 2, editor->textLength / 2 + 300, false);
    editor->bringCursorIntoView(true);
  }
  Screen root;
  TextEditor* editor;
};

void BM_DrawFullView(benchmark::State& state) {
  ViewSetup v(static_cast<size_t>(state.range(0)));
  for (auto _ : state) v.editor->drawView();
}
BENCHMARK(BM_DrawFullView)->Arg(15000)->Arg(60000);

void BM_DrawOneRow(benchmark::State& state) {
  ViewSetup v(60000);
  const uint16_t start = v.editor->lineStartOf(v.editor->cursorOffset);
  for (auto _ : state) v.editor->drawRows(v.editor->cursorLine - v.editor->scrollLine, 1, start);
}
BENCHMARK(BM_DrawOneRow);

// Two keystrokes through the view's event handling in the middle of a 60 KB text, each
// with its one-row redraw: a typed character, then a backspace that keeps the size.
void BM_TwoKeystrokes(benchmark::State& state) {
  ViewSetup v(60000);
  v.editor->setSelection(30010, 30010, false);
  Event key;
  for (auto _ : state) {
    key.what = kEvKeyDown;
    key.keyDown.keyCode = 'x';
    v.editor->handleEvent(key);
    key.what = kEvKeyDown;
    key.keyDown.keyCode = kKeyBack;
    v.editor->handleEvent(key);
  }
}
BENCHMARK(BM_TwoKeystrokes);

}  // namespace
}  // namespace xot

BENCHMARK_MAIN();
