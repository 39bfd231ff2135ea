/*
 * Compiles help sources, in the format kHelpSourceFormat spells out, into help file bytes. One
 * Compiler reads every source line by line and builds a TopicDraft per directive. Along the way it
 * converts text to code page 437 and records contexts, cross-references and diagnostics. finish
 * then resolves @default topics against @topic ones and checks every cross-reference target. It
 * writes the file with HelpFileWriter only when no error was reported. Drafts are kept across
 * sources, so contexts and references are checked over all of them together.
 */
#include "help/help_source.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "help/help_file_writer.h"
#include "help/help_markup.h"
#include "system/cp437.h"

namespace xot {

const char* const kHelpSourceFormat =
    R"(A help source is a UTF-8 text file, read line by line:

  # words            a comment, left out
  @topic N [N...]    starts a topic, shown for each help context N (0 to 65535);
                     a # after the contexts starts a comment
  @default N [N...]  starts a topic used only for those contexts N that no @topic
                     of any source gives: a placeholder that another source replaces
  >words             an unwrapped line, shown as written (at most 78 columns: the
                     help window scrolls no further)
  (an empty line)    an empty line in the topic; it also ends a paragraph
  words              ordinary text: lines that follow each other form one paragraph,
                     wrapped to the help window's width
  \words             ordinary text whose first character is taken as it is:
                     \#, \@, \> and \\ start a line with #, @, > and \

Within any text:
  {shown words:N}    a cross-reference, shown as "shown words" and leading to the
                     topic of context N; Tab selects it, Enter or a double click
                     follows it. Its words are kept together on one line.
  {{  }}             a literal { and }

Characters are converted to code page 437, the help file's character set. In an
unwrapped line a tab moves to the next multiple of 8 columns; in a paragraph it is
a blank. Line ends may be LF or CR LF; a byte order mark at the start is left out.

Errors (nothing is written): a character that code page 437 lacks, bytes that are
not UTF-8, a control character, two topics for one context, a cross-reference to a
context that has no topic in any of the sources, an unwrapped line wider than 78
columns, a malformed directive or cross-reference, text before the first topic,
a topic of more than 32767 characters.
Warnings: no topic for context 0 (the editor window's help), a topic without text.
)";

std::string HelpDiagnostic::text() const {
  std::string out;
  if (!file.empty()) out += file + ":";
  if (line > 0) out += std::to_string(line) + ":";
  if (!out.empty()) out += " ";
  out += error ? "error: " : "warning: ";
  return out + message;
}

bool HelpSourceResult::ok() const {
  for (const HelpDiagnostic& d : diagnostics)
    if (d.error) return false;
  return true;
}

bool HelpSourceResult::hasWarnings() const {
  for (const HelpDiagnostic& d : diagnostics)
    if (!d.error) return true;
  return false;
}

namespace {

constexpr char kCr = '\r';
// Code page 437's no-break space: shown as a blank, never a place to wrap a line.
constexpr char kNoBreakSpace = static_cast<char>(0xFF);
constexpr int kTabStop = 8;

struct Place {
  std::string file;
  int line = 0;
};

struct PendingRef {
  Place place;
  uint16_t target = 0;
};

// One topic as it is being read: its paragraphs, its references (offsets counted over
// the whole text from 1) and the paragraph still open.
struct TopicDraft {
  Place place;
  std::vector<uint16_t> contexts;
  bool fallback = false;  // @default
  std::vector<std::pair<std::string, bool>> paragraphs;
  std::vector<HelpCrossRef> refs;
  std::string open;  // text of the open paragraph
  bool openWrap = false;
  int textSize = 0;  // bytes in the closed paragraphs

  // The offset where the next appended byte will sit, counted from 0 over the topic's whole text.
  int openOffset() const { return textSize + static_cast<int>(open.size()); }
  void close() {
    // An empty open paragraph adds nothing, so a topic of directives alone has no paragraphs.
    if (open.empty()) return;
    textSize += static_cast<int>(open.size());
    paragraphs.emplace_back(std::move(open), openWrap);
    open.clear();
  }
  // Text of one kind goes on the open paragraph; the other kind starts a new one.
  void startText(bool wrap) {
    // Blank and unwrapped lines share unwrapped paragraphs; wrapped text joins the open paragraph
    // only when it is wrapped too.
    if (!open.empty() && openWrap != wrap) close();
    openWrap = wrap;
  }
  std::unique_ptr<HelpTopic> build() const {
    auto topic = std::make_unique<HelpTopic>();
    for (const auto& [text, wrap] : paragraphs)
      topic->appendParagraph(std::make_unique<HelpParagraph>(text, wrap));
    topic->setCrossRefs(refs);
    return topic;
  }
};

// Splits on spaces and tabs and drops empty runs.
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

std::string hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

class Compiler {
 public:
  // Lines end at LF and a trailing CR is dropped; a last line without LF is still read. Each
  // source closes its open topic, so no topic spans two files.
  void compile(const HelpSourceFile& source) {
    file_ = source.name;
    std::string_view text = source.text;
    // Some editors start UTF-8 files with a byte order mark; it is not text.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    inTopic_ = false;
    while (!text.empty()) {
      ++lineNo;
      const size_t eol = text.find('\n');
      std::string_view line = text.substr(0, eol);
      text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
      if (!line.empty() && line.back() == kCr) line.remove_suffix(1);
      line_ = lineNo;
      readLine(line);
    }
    endTopic();
  }

  HelpSourceResult finish() {
    HelpSourceResult result;
    HelpFileWriter writer;
    // @topic drafts always win; an @default draft is used only for contexts that no @topic gave.
    for (const auto& [context, index] : topicOf_) writer.addTopic(context, drafts_[index].build());
    for (const auto& [context, index] : fallbackOf_) {
      if (!topicOf_.contains(context)) writer.addTopic(context, drafts_[index].build());
    }
    for (const PendingRef& r : refs_) {
      // References are checked only after all sources are read, so a reference may point to a
      // topic in a later file.
      if (!topicOf_.contains(r.target) && !fallbackOf_.contains(r.target)) {
        report(r.place, true,
               "cross-reference to context " + std::to_string(r.target) + ", which has no topic");
      }
    }
    if (!topicOf_.contains(0) && !fallbackOf_.contains(0)) {
      report({}, false, "no topic for context 0 (the help of the editor window)");
    }
    result.diagnostics = std::move(diagnostics_);
    // Any error, however late, leaves bytes empty.
    if (result.ok()) result.bytes = writer.bytes();
    return result;
  }

 private:
  void report(const Place& at, bool error, std::string message) {
    diagnostics_.push_back({at.file, at.line, error, std::move(message)});
  }
  void error(std::string message) { report(here(), true, std::move(message)); }
  Place here() const { return {file_, line_}; }

  // The line in code page 437, or nothing (with the error reported). Tabs stay tabs.
  std::optional<std::string> toCp437(std::string_view line) {
    std::string out;
    size_t pos = 0;
    while (pos < line.size()) {
      const Utf8Char c = readUtf8(line.substr(pos));
      // Stops at the first bad character, and the line then adds no text.
      if (c.status != Utf8Status::Complete) {
        error("bytes that are not UTF-8 at column " + std::to_string(pos + 1));
        return std::nullopt;
      }
      pos += c.length;
      if (c.codePoint == '\t') {
        out.push_back('\t');
        continue;
      }
      // Tab is the only control character allowed; DEL is refused as well.
      if (c.codePoint < 0x20 || c.codePoint == 0x7F) {
        error("control character " + hex(c.codePoint) + " in the text");
        return std::nullopt;
      }
      const std::optional<uint8_t> b = cp437FromUnicode(c.codePoint);
      if (!b) {
        error("character " + hex(c.codePoint) + " has no code page 437 form");
        return std::nullopt;
      }
      // The glyphs of the line-end bytes would end or break a line of the topic.
      if (*b == '\r' || *b == '\n') {
        error("character " + hex(c.codePoint) + " is the glyph of a line-end byte");
        return std::nullopt;
      }
      out.push_back(static_cast<char>(*b));
    }
    return out;
  }

  void readLine(std::string_view raw) {
    if (raw.starts_with('#')) return;
    if (raw.starts_with('@')) {
      directive(raw);
      return;
    }
    // A line of nothing but blanks counts as an empty line.
    const bool blank = raw.find_first_not_of(" \t") == std::string_view::npos;
    if (!inTopic_) {
      if (!blank) error("text before the first @topic");
      return;
    }
    TopicDraft& t = drafts_.back();
    if (blank) {
      t.startText(false);
      // Each blank line adds one line end to an unwrapped paragraph, so two blank lines give two
      // CRs.
      t.open.push_back(kCr);
      return;
    }
    const bool unwrapped = raw.starts_with('>');
    // Only the first character is taken off, so a line written "\#x" becomes the wrapped text
    // "#x".
    if (unwrapped || raw.starts_with('\\')) raw.remove_prefix(1);
    if (raw.empty()) {
      // A lone > is an empty unwrapped line, while a lone backslash is an error.
      if (!unwrapped) error("nothing after '\\'");
      if (unwrapped) {
        t.startText(false);
        t.open.push_back(kCr);
      }
      return;
    }
    std::optional<std::string> text = toCp437(raw);
    if (!text) return;
    if (unwrapped) {
      t.startText(false);
      appendMarkup(t, *text, false);
      t.open.push_back(kCr);
    } else {
      t.startText(true);
      // Lines of one paragraph are joined with a single space.
      if (!t.open.empty()) t.open.push_back(' ');
      appendMarkup(t, *text, true);
    }
    // Reported once per topic, since tooLongReported_ is reset at each directive.
    if (t.openOffset() > INT16_MAX && !tooLongReported_) {
      tooLongReported_ = true;
      error("topic longer than 32767 characters (cross-references reach only that far)");
    }
  }

  // Appends one line of text with its cross-references to the open paragraph.
  void appendMarkup(TopicDraft& t, std::string_view s, bool wrap) {
    const HelpMarkup m = parseHelpMarkup(s);
    std::string& out = t.open;
    int column = 0;  // shown columns of an unwrapped line
    size_t ref = 0;  // the next cross-reference of the line
    for (size_t i = 0; i < m.text.size(); ++i) {
      // The parse gives reference starts in ascending order, so one index walks through them.
      if (ref < m.refs.size() && m.refs[ref].start == i) {
        const HelpMarkupRef& r = m.refs[ref++];
        std::string shown = m.text.substr(r.start, r.length);
        for (char& k : shown) {
          if (k == '\t') k = ' ';
          // In wrapped text the shown words get no-break spaces, so wrapping keeps them together.
          if (wrap && k == ' ') k = kNoBreakSpace;
        }
        // Offsets are 1-based and clamped to INT16_MAX; longer topics get the too-long error
        // instead.
        t.refs.push_back({r.target, static_cast<int16_t>(std::min(t.openOffset() + 1, INT16_MAX)),
                          static_cast<uint8_t>(shown.size())});
        refs_.push_back({here(), r.target});
        out += shown;
        column += static_cast<int>(shown.size());
        // Skips the rest of the shown words; the loop's ++i then moves past the last one.
        i += r.length - 1;
        continue;
      }
      const char c = m.text[i];
      if (c == '\t') {
        if (!wrap) {
          // A tab pads to the next multiple of 8 columns: at column 3 it adds 5 spaces.
          do {
            out.push_back(' ');
          } while (++column % kTabStop != 0);
        } else {
          out.push_back(' ');
        }
        continue;
      }
      out.push_back(c);
      ++column;
    }
    // Text before a markup fault has already been appended; the error still keeps the file from
    // being written.
    if (!m.error.empty()) {
      error(m.error);
      return;
    }
    // The width counts the reference words and expanded tabs, but not the markup.
    if (!wrap && column > kHelpMaxLineWidth) {
      error("unwrapped line of " + std::to_string(column) + " columns; the help window shows " +
            std::to_string(kHelpMaxLineWidth) + " at most");
    }
  }

  void directive(std::string_view line) {
    // A '#' after the contexts starts a comment: "@topic 1004  # the File menu".
    const std::vector<std::string_view> w = words(line.substr(0, line.find('#')));
    const bool fallback = w[0] == "@default";
    if (w[0] != "@topic" && !fallback) {
      error("unknown directive '" + std::string(w[0]) +
            "' (a text line starting with @ is written \\@)");
      return;
    }
    // An unknown directive returns before this point, so the text after it joins the previous
    // topic.
    endTopic();
    TopicDraft draft;
    draft.place = here();
    draft.fallback = fallback;
    for (size_t i = 1; i < w.size(); ++i) {
      uint16_t context = 0;
      // A bad context is reported and skipped, and the topic is still made for the remaining
      // contexts.
      if (!parseHelpContext(w[i], context)) {
        error("bad help context '" + std::string(w[i]) + "'");
        continue;
      }
      draft.contexts.push_back(context);
    }
    if (w.size() == 1) error(std::string(w[0]) + " needs at least one help context");
    drafts_.push_back(std::move(draft));
    inTopic_ = true;
    tooLongReported_ = false;
    const size_t index = drafts_.size() - 1;
    auto& owners = fallback ? fallbackOf_ : topicOf_;
    for (uint16_t context : drafts_.back().contexts) {
      // Duplicates are found only among directives of one kind, so an @topic and an @default may
      // share a context.
      auto [it, added] = owners.emplace(context, index);
      if (!added) {
        const Place& first = drafts_[it->second].place;
        error("context " + std::to_string(context) + " has a topic already, at " +
              (first.file.empty() ? "" : first.file + ":") + "line " + std::to_string(first.line));
      }
    }
  }

  void endTopic() {
    if (!inTopic_) return;
    TopicDraft& t = drafts_.back();
    t.close();
    // A topic without text is only a warning and is still written.
    if (t.paragraphs.empty()) report(t.place, false, "topic without text");
    inTopic_ = false;
  }

  std::string file_;
  int line_ = 0;
  bool inTopic_ = false;
  bool tooLongReported_ = false;
  std::vector<TopicDraft> drafts_;
  std::map<uint16_t, size_t> topicOf_;     // context -> draft of its @topic
  std::map<uint16_t, size_t> fallbackOf_;  // context -> draft of its @default
  std::vector<PendingRef> refs_;
  std::vector<HelpDiagnostic> diagnostics_;
};

}  // namespace

HelpSourceResult compileHelpSources(const std::vector<HelpSourceFile>& sources) {
  Compiler c;
  // Sources are compiled in order into one Compiler, so their topics and references are checked
  // together.
  for (const HelpSourceFile& s : sources) c.compile(s);
  return c.finish();
}

HelpSourceResult compileHelpSource(std::string_view source) {
  // A single nameless source, whose diagnostics show line numbers without a file name.
  return compileHelpSources({{"", std::string(source)}});
}

}  // namespace xot
