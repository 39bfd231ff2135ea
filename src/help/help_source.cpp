#include "help/help_source.h"

#include <charconv>
#include <memory>

#include "help/help_file_writer.h"

namespace xot {

namespace {

struct Compiler {
  HelpFileWriter writer;
  std::vector<uint16_t> contexts;
  HelpTopicBuilder topic;
  std::string wrapped;
  std::string lines;
  int textSize = 0;
  bool inTopic = false;

  void flushWrapped() {
    if (wrapped.empty()) return;
    textSize += static_cast<int>(shownSize(wrapped));
    topic.paragraph(wrapped, true);
    wrapped.clear();
  }
  void flushLines() {
    if (lines.empty()) return;
    textSize += static_cast<int>(shownSize(lines));
    topic.paragraph(lines, false);
    lines.clear();
  }
  void endTopic() {
    flushWrapped();
    flushLines();
    if (!inTopic) return;
    std::unique_ptr<HelpTopic> built = topic.build();
    // Each context gets its own copy of the record: the index has no shared entries.
    for (size_t i = 1; i < contexts.size(); ++i) writer.addTopic(contexts[i], copyOf(*built));
    writer.addTopic(contexts[0], std::move(built));
    textSize = 0;
  }
  static std::unique_ptr<HelpTopic> copyOf(const HelpTopic& t) {
    auto copy = std::make_unique<HelpTopic>();
    for (const HelpParagraph* p = t.paragraphs(); p != nullptr; p = p->next.get()) {
      copy->appendParagraph(std::make_unique<HelpParagraph>(p->text, p->wrap != 0));
    }
    copy->setCrossRefs(t.crossRefs());
    return copy;
  }
  static size_t shownSize(std::string_view markup) {
    size_t n = 0;
    bool inRef = false;
    bool inTarget = false;
    for (char c : markup) {
      if (c == '{') {
        inRef = true;
      } else if (c == '}') {
        inRef = inTarget = false;
      } else if (inRef && c == ':') {
        inTarget = true;
      } else if (!inTarget) {
        ++n;
      }
    }
    return n;
  }
};

bool parseNumber(std::string_view s, uint16_t& out) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size() || value > UINT16_MAX) return false;
  out = static_cast<uint16_t>(value);
  return true;
}

// Checks the cross-references of one source line: "{text:number}", not nested.
std::string checkReferences(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '}') return "'}' without '{'";
    if (line[i] != '{') continue;
    const size_t close = line.find('}', i);
    if (close == std::string_view::npos) return "'{' without '}'";
    const std::string_view inner = line.substr(i + 1, close - i - 1);
    const size_t colon = inner.rfind(':');
    uint16_t target = 0;
    if (inner.find('{') != std::string_view::npos) return "'{' inside a reference";
    if (colon == std::string_view::npos || !parseNumber(inner.substr(colon + 1), target)) {
      return "a reference needs a context: {text:number}";
    }
    if (colon == 0 || colon > 255) return "a reference shows 1 to 255 characters";
    i = close;
  }
  return {};
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

HelpSourceResult compileHelpSource(std::string_view source) {
  Compiler c;
  HelpSourceResult result;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    result.error = "line " + std::to_string(lineNo) + ": " + what;
    result.bytes.clear();
    return result;
  };
  while (!source.empty()) {
    ++lineNo;
    size_t eol = source.find('\n');
    std::string_view line = source.substr(0, eol);
    source.remove_prefix(eol == std::string_view::npos ? source.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.starts_with('#')) continue;
    if (line.starts_with("@topic")) {
      c.endTopic();
      c.contexts.clear();
      for (std::string_view w : words(line.substr(6))) {
        uint16_t context = 0;
        if (!parseNumber(w, context)) return fail("bad help context '" + std::string(w) + "'");
        c.contexts.push_back(context);
      }
      if (c.contexts.empty()) return fail("@topic needs at least one help context");
      c.inTopic = true;
      continue;
    }
    if (!c.inTopic) {
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      return fail("text before the first @topic");
    }
    if (std::string why = checkReferences(line); !why.empty()) return fail(why);
    if (line.starts_with('>')) {
      c.flushWrapped();
      c.lines.append(line.substr(1)).push_back('\r');
    } else if (line.find_first_not_of(" \t") == std::string_view::npos) {
      c.flushWrapped();
      c.lines.push_back('\r');
    } else {
      c.flushLines();
      if (!c.wrapped.empty()) c.wrapped.push_back(' ');
      c.wrapped.append(line);
    }
    // References can only point into the first 32767 bytes of a topic's text.
    if (c.textSize + Compiler::shownSize(c.wrapped) + Compiler::shownSize(c.lines) > INT16_MAX) {
      return fail("topic longer than 32767 characters");
    }
  }
  c.endTopic();
  result.bytes = c.writer.bytes();
  return result;
}

}  // namespace xot
