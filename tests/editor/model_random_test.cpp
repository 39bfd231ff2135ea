// Random sequences of edits, moves, undo and clipboard transfers in CR LF and LF texts, run
// against a plain string model; every step checks the text, the line and column bookkeeping,
// the selection and the buffer's accounting. Seeded: a failure names its seed and step and
// replays exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "editor/buffer_service.h"
#include "editor_fixture.h"
#include "system/cp437.h"
#include "system/unicode.h"

namespace xot {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer, detected through GCC's __SANITIZE_ADDRESS__ or Clang's __has_feature,
// every run keeps its base step count; otherwise the configurations below run four times as many
// steps.
constexpr int kScale = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kScale = 1;
#else
constexpr int kScale = 4;
#endif
#else
constexpr int kScale = 4;
#endif

// ---- The reference: the same rules over a plain string ----

// The characters beyond ASCII that UTF-8 runs use, with the model's own widths and classes:
// e acute (a letter), a wide letter, a wide symbol and a combining mark.
constexpr char32_t kAcute = U'\u00E9', kWide = U'\u65E5', kEmoji = U'\U0001F600', kMark = U'\u0301';

// A decoded code point and the number of bytes its UTF-8 sequence takes.
struct CodePoint {
  char32_t cp;
  uint16_t length;
};

// A plain UTF-8 reader for the model's texts, which are valid UTF-8.
CodePoint decode(const std::string& s, size_t p) {
  const auto b = static_cast<uint8_t>(s[p]);
  if (b < 0x80) return {b, 1};
  // The lead byte gives the length: 0xF0 and up starts four bytes, 0xE0 and up three, else two;
  // the mask 0x3F >> (n - 1) keeps its payload bits (0x1F, 0x0F or 0x07). For e acute, C3 A9: 0xC3
  // & 0x1F is 3, then 3 << 6 | 0x29 is 0xE9. Nothing is validated.
  const uint16_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  char32_t cp = b & (0x3F >> (n - 1));
  for (uint16_t i = 1; i < n; ++i) cp = cp << 6 | (static_cast<uint8_t>(s[p + i]) & 0x3F);
  return {cp, n};
}

std::string encode(char32_t cp) {
  std::string out;
  appendUtf8(out, cp);
  return out;
}

// The reference editor: the text, with selection and cursor as byte offsets, and each movement
// rule written out over the plain string.
struct Ref {
  std::string text;
  uint16_t selStart = 0, selEnd = 0, cursor = 0;
  LineEnd kind = LineEnd::crlf;
  bool utf8 = false;  // else every byte is a character (code page 437)

  // In code page 437 mode every byte is a character of its own, so no byte there can equal kMark.
  CodePoint cpAt(size_t p) const { return utf8 ? decode(text, p) : CodePoint{at(p), 1}; }
  static bool isMark(char32_t cp) { return cp == kMark; }
  // Only printable bases, not control characters or DEL, absorb the combining marks after them; a
  // mark after a tab or a line break stands alone.
  static bool takesMarks(char32_t cp) { return cp >= 0x20 && cp != 0x7F; }
  bool wordAt(size_t p) const {
    const char32_t cp = cpAt(p).cp;
    // ASCII, and in code page 437 every byte, goes by isWordChar; among the UTF-8 extras the two
    // letters and the mark are word characters, the emoji is not.
    if (!utf8 || cp < 0x80) return cp < 0x100 && isWordChar(static_cast<uint8_t>(cp));
    return cp == kAcute || cp == kWide || cp == kMark;
  }
  int width(size_t p, int c) const {
    const char32_t cp = cpAt(p).cp;
    // A tab reaches the next multiple of 8: at column 3 it is (3|7)+1-3 = 5 wide, at column 8 it
    // is 8 wide.
    if (cp == '\t') return (c | 7) + 1 - c;
    return utf8 && (cp == kWide || cp == kEmoji) ? 2 : 1;  // a lone mark stands on a blank
  }

  // The byte that ends a line; in a CR LF text a lone CR also breaks the line, while a lone LF is
  // ordinary text.
  char breakChar() const { return kind == LineEnd::lf ? '\n' : '\r'; }
  bool pairAt(size_t p) const { return kind == LineEnd::crlf && text.compare(p, 2, "\r\n") == 0; }

  uint16_t size() const { return static_cast<uint16_t>(text.size()); }
  uint8_t at(size_t p) const { return static_cast<uint8_t>(text[p]); }
  uint16_t lineStart(uint16_t p) const {
    // Searches back from p - 1 for a break byte and starts the line after it, past the LF of a CR
    // LF. In "ab\r\ncd", p = 5 finds the CR at 2 and gives 4; p = 3, between CR and LF, gives 4 as
    // well, a start after p.
    size_t cr = p == 0 ? std::string::npos : text.rfind(breakChar(), p - 1);
    if (cr == std::string::npos) return 0;
    size_t s = cr + 1;
    if (kind == LineEnd::crlf && s < text.size() && text[s] == '\n') ++s;
    return static_cast<uint16_t>(s);
  }
  uint16_t lineEnd(uint16_t p) const {
    // The first break byte at or after p, or the text's end; a cursor on the break itself gives p.
    size_t cr = text.find(breakChar(), p);
    return static_cast<uint16_t>(cr == std::string::npos ? text.size() : cr);
  }
  uint16_t next(uint16_t p) const {
    if (p >= size()) return size();
    // A CR LF pair is one step; otherwise a code point plus every mark that follows a base taking
    // marks.
    if (pairAt(p)) return p + 2;
    const CodePoint base = cpAt(p);
    size_t q = p + base.length;
    if (takesMarks(base.cp)) {
      while (q < size() && isMark(cpAt(q).cp)) q += cpAt(q).length;
    }
    return static_cast<uint16_t>(q);
  }
  // Requires p > 0; steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, or one
  // byte in code page 437.
  size_t cpStart(size_t p) const {  // the code point that ends at p
    do --p;
    while (utf8 && p > 0 && (at(p) & 0xC0) == 0x80);
    return p;
  }
  uint16_t prev(uint16_t p) const {
    // At 0 or 1 the step lands on 0, the only start left.
    if (p <= 1) return 0;
    if (pairAt(p - 2)) return p - 2;
    size_t s = cpStart(p);
    while (s > 0 && isMark(cpAt(s).cp) && takesMarks(cpAt(cpStart(s)).cp)) s = cpStart(s);
    return static_cast<uint16_t>(s);
  }
  // On the last line lineEnd is the text end and next returns it, so nextLine gives the text's
  // end; prevLine at 0 gives 0.
  uint16_t nextLine(uint16_t p) const { return next(lineEnd(p)); }
  uint16_t prevLine(uint16_t p) const { return lineStart(prev(p)); }
  // Passes the rest of the current word, then the non-word run, landing on the next word's start
  // or the text end.
  uint16_t nextWord(uint16_t p) const {
    while (p < size() && wordAt(p)) p = next(p);
    while (p < size() && !wordAt(p)) p = next(p);
    return p;
  }
  // The mirror of nextWord: back over non-word characters, then to the start of the word before
  // them.
  uint16_t prevWord(uint16_t p) const {
    while (p > 0 && !wordAt(prev(p))) p = prev(p);
    while (p > 0 && wordAt(prev(p))) p = prev(p);
    return p;
  }
  int column(uint16_t from, uint16_t to) const {
    int c = 0;
    // UTF-8 steps by cluster, so a mark after a base adds nothing and only a lone mark counts one
    // column; columns saturate at 0x7FFF.
    for (uint16_t p = from; p < to; p = utf8 ? next(p) : p + 1)
      c = std::min(c + width(p, c), 0x7FFF);
    return c;
  }
  uint16_t atColumn(uint16_t p, int col) const {
    int c = 0;
    uint16_t last = p;
    // Stops at col, at the line's break byte or at the text end; a tab or wide character that
    // would step past col is not entered: in "\tx" asking for column 3 gives the line start, since
    // the tab reaches 8.
    while (c < col && p < size() && text[p] != breakChar() && c < 0x7FFF) {
      c = std::min(c + width(p, c), 0x7FFF);
      last = p;
      p = utf8 ? next(p) : p + 1;
    }
    return c > col ? last : p;
  }
  uint16_t byLines(uint16_t p, int n) const {
    // Keeps the cursor's column and moves n lines, up when n is negative.
    uint16_t prevS = p, s = lineStart(p);
    int col = column(s, p);
    while (n != 0) {
      prevS = s;
      s = n < 0 ? prevLine(s) : nextLine(s);
      n += n < 0 ? 1 : -1;
    }
    // When the last step left s where it was, at the text's start or end, s is returned as it is;
    // otherwise atColumn restores the column on the new line.
    return s != prevS ? atColumn(s, col) : s;
  }
  int lines(uint16_t upTo) const {
    // The number of break bytes before upTo, which is the zero-based line of upTo.
    return static_cast<int>(std::count(text.begin(), text.begin() + upTo, breakChar()));
  }
  void replace(std::string_view with, bool selectIt = false) {
    // The selection gives way to with; the cursor lands after it, and selectIt keeps the inserted
    // text selected with the cursor at its end.
    text.replace(selStart, selEnd - selStart, with);
    selEnd = cursor = static_cast<uint16_t>(selStart + with.size());
    if (!selectIt) selStart = cursor;
  }
  void select(uint16_t s, uint16_t e, bool atStart) {
    selStart = s;
    selEnd = e;
    cursor = atStart ? s : e;
  }
  void moveTo(uint16_t p, uint8_t mode) {
    uint16_t anchor = p;
    // Extending keeps as anchor the selection end the cursor is not on; without it the selection
    // collapses onto p.
    if (mode & selExtend) anchor = cursor == selStart ? selEnd : selStart;
    if (p < anchor) {
      if (mode & selByLines) {
        // By lines, a backward selection drops p to its own line's start and raises the anchor to
        // a line start; forward, p goes to the next line's start and the anchor drops to its own
        // line's start.
        p = prevLine(nextLine(p));
        anchor = nextLine(prevLine(anchor));
      }
      select(p, anchor, true);
    } else {
      if (mode & selByLines) {
        p = nextLine(p);
        anchor = prevLine(nextLine(anchor));
      }
      select(anchor, p, false);
    }
  }
};

// Every CR LF, lone CR and lone LF made the line break of the given kind.
std::string breaksOf(std::string_view s, LineEnd to) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out += to == LineEnd::lf ? "\n" : "\r\n";
      // Each break becomes one break of the target kind, a CR LF counted once: "a\r\nb\rc" made LF
      // gives "a\nb\nc".
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Text moved from one editor to another: converted only between an LF and a CR LF text.
std::string transfer(const std::string& s, const Ref& from, const Ref& to) {
  return from.kind == to.kind ? s : breaksOf(s, to.kind);
}

// One scenario; a capacity of 0 gives the store 1 << 20 bytes, and mustRefuse demands at least one
// refusal over the three seeds.
struct Config {
  const char* name;
  size_t capacity;  // of the buffer store, 0: none
  size_t startSize;
  int steps;
  bool mustRefuse;  // the run is meant to reach the limits
  LineEnd text = LineEnd::crlf;
  LineEnd clipboard = LineEnd::crlf;
  bool utf8 = false;  // UTF-8 texts with characters beyond ASCII (both editors)
};

// Drives an editor and a clipboard editor with random operations, applies the same operations to
// the references ref_ and clipRef_, and compares both sides after every step.
class RandomRun {
 public:
  RandomRun(const Config& config, uint32_t seed)
      : config_(config),
        rng_(seed),
        pool_(config.capacity ? config.capacity : size_t{1} << 20),
        service_(pool_) {
    // The buffer service, clipboardEditor and the dialog hook are globals, set here and cleared by
    // the destructor.
    setTextBufferService(&service_);
    ed_ = std::make_unique<FileBufferModel>();
    clip_ = std::make_unique<FileBufferModel>();
    ed_->lineEnd = ref_.kind = config.text;
    clip_->lineEnd = clipRef_.kind = config.clipboard;
    const Charset charset = config.utf8 ? Charset::utf8 : Charset::cp437;
    ed_->charset = clip_->charset = charset;
    ref_.utf8 = clipRef_.utf8 = config.utf8;
    clip_->undoEnabled = false;
    clipboardEditor = clip_.get();
    test::loadText(*clip_, "");
    std::string start = randomText(config.startSize);
    test::loadText(*ed_, start);
    ref_.text = start;
    // snapshot_ is the text an undo is expected to restore; it follows the text at each cursor
    // move and each undo.
    snapshot_ = start;
    setEditorDialogHook(&refusalCounter_);
  }
  ~RandomRun() {
    // The editors are destroyed first, while their buffer service and the clipboard pointer are
    // still installed; only then are the globals cleared.
    ed_.reset();
    clip_.reset();
    clipboardEditor = nullptr;
    setEditorDialogHook(nullptr);
    setTextBufferService(nullptr);
  }

  // Returns how many edits were refused.
  int run() {
    for (step_ = 0; step_ < config_.steps; ++step_) {
      const int op = pick(0, 15);
      // before_ and refusalsBefore_ capture the state the step's refusal checks compare against.
      before_ = {ed_->textLength, ed_->undoDeletedCount};
      refusalsBefore_ = refusals_;
      doStep(op);
      check(op);
      // The run stops at the first failing step, so the reported seed, step and op name the first
      // divergence.
      if (::testing::Test::HasFailure()) break;
    }
    return refusals_;
  }

 private:
  struct Before {
    uint16_t textLength, undoDeleted;
  };

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // A position in 0..size inclusive; it may fall inside a UTF-8 character or a CR LF, so callers
  // round it with lineStart.
  uint16_t anyPos() { return static_cast<uint16_t>(pick(0, ref_.size())); }

  // A character beyond ASCII for a UTF-8 run, as UTF-8.
  std::string randomWide() {
    static const char32_t kChars[] = {kAcute, kWide, kEmoji, kMark};
    return encode(kChars[pick(0, 3)]);
  }
  // Text of the edited file's kind: an LF text has no CR at all. At most n bytes, and never
  // part of a character.
  std::string randomText(size_t n) {
    // An LF text draws only from a set without CR; the CR LF set yields lone CRs and LFs as well
    // as whole pairs from r == 0.
    const bool lf = config_.text == LineEnd::lf;
    const std::string_view chars = lf ? "ab_ 9\t\n.x\n" : "ab_ 9\t\r\n.x";
    std::string s;
    while (s.size() < n) {
      int r = pick(0, 20);
      std::string piece;
      if (r == 0 && !lf) {
        piece = "\r\n";
      } else if (config_.utf8 && r >= 17) {
        piece = randomWide();
      } else {
        piece = std::string(1, chars[r % chars.size()]);
      }
      // A piece that would overrun n ends the text, so it can be shorter than n but never splits a
      // character.
      if (s.size() + piece.size() > n) break;
      s += piece;
    }
    return s;
  }
  // Any text a terminal may paste.
  std::string randomPaste(size_t n) {
    // Breaks of both kinds in any order whatever the text's kind; the reference converts them with
    // breaksOf, as pasteText is expected to.
    static const char kChars[] = "ab_ 9\t\r\n.x";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
      if (config_.utf8 && pick(0, 4) == 0) {
        s += randomWide();
      } else {
        // sizeof kChars - 2 is the last index before the terminating NUL.
        s += kChars[pick(0, sizeof kChars - 2)];
      }
    }
    return s;
  }

  // A noMemory report came during the current step.
  bool refused() const { return refusals_ != refusalsBefore_; }
  void collapseAtCursor() { ref_.selStart = ref_.selEnd = ref_.cursor; }
  // The engine may refuse an edit only when text, undo text and the insertion could exceed
  // the largest buffer, unless the store has a cap.
  void expectRefusalJustified(size_t inserted) {
    if (config_.capacity == 0) {
      // Checked only for an uncapped store; a capped store may refuse earlier.
      EXPECT_GT(before_.textLength + before_.undoDeleted + inserted, kMaxBufferSize) << where();
    }
  }
  // Applies a single edit to the reference, or its refusal.
  void edit(std::string_view with, bool selectIt = false) {
    // A refused edit leaves the text as it was and collapses the selection at the cursor.
    if (refused()) {
      expectRefusalJustified(with.size());
      collapseAtCursor();
    } else {
      ref_.replace(with, selectIt);
    }
  }
  void moved(uint16_t oldCursor) {
    // A cursor move ends the undo record, so from here an undo should restore the current text.
    if (ref_.cursor != oldCursor) snapshot_ = ref_.text;
  }

  void doStep(int op) {
    const uint16_t c = ref_.cursor;
    switch (op) {
      case 0:
      case 1: {  // typing, sometimes in overwrite mode
        ed_->overwriteMode = pick(0, 3) == 0;
        const std::string typed = config_.utf8 && pick(0, 2) == 0
                                      ? randomWide()
                                      : std::string(1, "ab \t_9x."[pick(0, 7)]);
        const char32_t ch = decode(typed, 0).cp;
        ed_->typeCharacter(ch);
        // Overwrite with no selection replaces the cluster at the cursor, but not a break byte or
        // the text end, and a typed mark joins rather than overwrites; the reference widens the
        // selection over that cluster so edit replaces it.
        if (!refused() && ed_->overwriteMode && ref_.selStart == ref_.selEnd && c < ref_.size() &&
            ref_.text[c] != ref_.breakChar() && !Ref::isMark(ch)) {
          ref_.selEnd = ref_.next(c);
        }
        edit(typed);
        break;
      }
      case 2: {  // an insertion, sometimes large enough to reach the limit
        // One insertion in ten is 1000 to 30000 bytes, enough to reach the limit in the
        // configurations starting near 64000 bytes.
        const size_t n = pick(0, 9) == 0 ? pick(1000, 30000) : pick(0, 12);
        const std::string s = randomText(n);
        const bool selectIt = pick(0, 1);
        ed_->insertText(s, selectIt);
        edit(s, selectIt);
        break;
      }
      case 3: {  // a terminal paste
        std::string s = randomPaste(pick(0, 20));
        ed_->pasteText(s);
        // The paste lands with the text's own breaks.
        edit(breaksOf(s, ref_.kind));
        break;
      }
      case 4: {  // the deletion commands
        static const uint16_t kDeletes[] = {deleteCharBefore,  deleteCharAt,    deleteWordAfter,
                                            deleteToLineStart, deleteToLineEnd, deleteLine};
        const uint16_t cmd = kDeletes[pick(0, 5)];
        // With a selection, the two single-character deletions remove the selection; every other
        // deletion removes its range from the cursor instead.
        const bool hasSel = ref_.selStart != ref_.selEnd;
        ed_->executeCommand(cmd, 0);
        uint16_t s = c, e = c;
        switch (cmd) {
          case deleteCharBefore:
            s = ref_.prev(c);
            break;
          case deleteCharAt:
            e = ref_.next(c);
            break;
          case deleteWordAfter:
            e = ref_.nextWord(c);
            break;
          case deleteToLineStart:
            s = ref_.lineStart(c);
            break;
          case deleteToLineEnd:
            e = ref_.lineEnd(c);
            break;
          case deleteLine:
            s = ref_.lineStart(c);
            e = ref_.nextLine(c);
            break;
        }
        // A cursor between the CR and the LF of a break (an insertion can put it there)
        // has its line start after it: the range never reaches across the cursor.
        s = std::min(s, c);
        e = std::max(e, c);
        if (hasSel && (cmd == deleteCharBefore || cmd == deleteCharAt)) {
          ref_.replace("");
        } else {
          ref_.select(s, e, false);
          ref_.replace("");
        }
        break;
      }
      case 5:
      case 6: {  // cursor commands, with or without extending
        static const uint16_t kMoves[] = {
            moveCharLeft, moveCharRight, moveWordLeft, moveWordRight, moveLineStart, moveLineEnd,
            moveLineUp,   moveLineDown,  movePageUp,   movePageDown,  moveTextStart, moveTextEnd};
        const uint16_t cmd = kMoves[pick(0, 11)];
        const uint8_t mode = pick(0, 1) ? selExtend : 0;
        // A page moves by the view's height less one line.
        const int page = ed_->viewHeight() - 1;
        ed_->executeCommand(cmd, mode);
        uint16_t p = c;
        switch (cmd) {
          case moveCharLeft:
            p = ref_.prev(c);
            break;
          case moveCharRight:
            p = ref_.next(c);
            break;
          case moveWordLeft:
            p = ref_.prevWord(c);
            break;
          case moveWordRight:
            p = ref_.nextWord(c);
            break;
          case moveLineStart:
            p = ref_.lineStart(c);
            break;
          case moveLineEnd:
            p = ref_.lineEnd(c);
            break;
          case moveLineUp:
            p = ref_.byLines(c, -1);
            break;
          case moveLineDown:
            p = ref_.byLines(c, 1);
            break;
          case movePageUp:
            p = ref_.byLines(c, -page);
            break;
          case movePageDown:
            p = ref_.byLines(c, page);
            break;
          case moveTextStart:
            p = 0;
            break;
          case moveTextEnd:
            p = ref_.size();
            break;
        }
        ref_.moveTo(p, mode);
        moved(c);
        break;
      }
      case 7: {  // mouse-like moves, by lines too
        const uint16_t p = ref_.lineStart(anyPos());
        // The mode is drawn from 0 to 3 and given to both sides unchanged.
        const uint8_t mode = static_cast<uint8_t>(pick(0, 3));
        ed_->moveCursor(p, mode);
        ref_.moveTo(p, mode);
        moved(c);
        break;
      }
      case 8: {  // a selection set directly
        uint16_t a = ref_.lineStart(anyPos()), b = ref_.lineStart(anyPos());
        // Both ends fall on line starts, in order.
        if (a > b) std::swap(a, b);
        const bool atStart = pick(0, 1);
        ed_->setSelection(a, b, atStart);
        ref_.select(a, b, atStart);
        moved(c);
        break;
      }
      case 9:
      case 10: {  // undo
        // The counts are read before the undo. With anything to undo the text returns to snapshot_
        // and the restored deleted text is selected where the inserted text began: after typing
        // "ab" at 5, c = 7 and inserted = 2, so the selection is empty at 5.
        const uint16_t inserted = ed_->undoInsertedCount, deleted = ed_->undoDeletedCount;
        ed_->undoLastEdit();
        if (inserted || deleted) {
          ref_.text = snapshot_;
          const uint16_t s = static_cast<uint16_t>(c - inserted);
          ref_.select(s, static_cast<uint16_t>(s + deleted), false);
        }
        // Whatever happened, the current text is the target of the next undo.
        snapshot_ = ref_.text;
        break;
      }
      case 11: {  // copy
        const bool ok = ed_->copyToClipboard();
        // On refusal copy reports false and the clipboard only collapses its selection; otherwise
        // the copied text, with the clipboard's breaks, replaces the clipboard's selection and
        // stays selected, which is what paste takes.
        const std::string sel = ref_.text.substr(ref_.selStart, ref_.selEnd - ref_.selStart);
        if (refused()) {
          EXPECT_FALSE(ok) << where();
          clipRef_.selStart = clipRef_.selEnd = clipRef_.cursor;
        } else {
          clipRef_.replace(transfer(sel, ref_, clipRef_), true);
        }
        break;
      }
      case 12: {  // cut
        // The selection is read before the cut; a refused cut leaves the source text and selection
        // as they were.
        const std::string sel = ref_.text.substr(ref_.selStart, ref_.selEnd - ref_.selStart);
        ed_->cutToClipboard();
        if (refused()) {
          clipRef_.selStart = clipRef_.selEnd = clipRef_.cursor;
        } else {
          clipRef_.replace(transfer(sel, ref_, clipRef_), true);
          ref_.replace("");
        }
        break;
      }
      case 13: {  // paste
        ed_->pasteFromClipboard();
        // Only the clipboard's selection is pasted, converted to the text's breaks.
        edit(transfer(clipRef_.text.substr(clipRef_.selStart, clipRef_.selEnd - clipRef_.selStart),
                      clipRef_, ref_));
        break;
      }
      case 14: {  // new line, with auto-indent at times
        ed_->autoIndentOn = pick(0, 1);
        std::string indent;
        // The blanks leading the cursor's line up to the cursor are what auto-indent is expected
        // to repeat.
        for (uint16_t p = ref_.lineStart(c); p < c && (ref_.at(p) == ' ' || ref_.at(p) == '\t');
             ++p) {
          indent += ref_.text[p];
        }
        ed_->breakLine();
        const int refusedNow = refusals_ - refusalsBefore_;
        // The break counts as made when nothing was refused or the length changed, that is when
        // the break went in but its indent was refused; the indent goes in only with auto-indent
        // on.
        if (refusedNow == 0 || ed_->textLength != before_.textLength) {
          ref_.replace(ref_.kind == LineEnd::lf ? "\n" : "\r\n");
          if (ed_->autoIndentOn && !indent.empty()) {
            if (refusedNow) {
              collapseAtCursor();
            } else {
              ref_.replace(indent);
            }
          }
        } else {
          collapseAtCursor();
        }
        break;
      }
      case 15: {  // a selection from the cursor, then an edit replacing it
        // From the cursor to the next line's start; the typed Z then replaces that selection
        // whatever overwrite mode a previous step left, and the mode is switched off afterwards.
        const uint16_t e = std::min<uint16_t>(ref_.size(), ref_.nextLine(c));
        ed_->setSelection(c, e, true);
        ref_.select(c, e, true);
        ed_->typeCharacter('Z');
        ed_->overwriteMode = false;
        edit("Z");
        break;
      }
    }
  }

  std::string where() const { return std::string(config_.name) + " step " + std::to_string(step_); }

  void check(int op) {
    const std::string w = where() + " op " + std::to_string(op);
    const TextModel& m = *ed_;
    // The text is asserted, so the later checks never run against a different text.
    ASSERT_EQ(m.textLength, ref_.size()) << w;
    ASSERT_TRUE(m.text() == ref_.text) << w;
    if (config_.utf8) {
      ASSERT_TRUE(isValidUtf8(m.text())) << w;
    }
    if (ref_.kind == LineEnd::lf) {
      ASSERT_EQ(m.text().find('\r'), std::string::npos) << w;
    }
    EXPECT_EQ(m.lineCount, ref_.lines(ref_.size()) + 1) << w;
    EXPECT_EQ(m.selectionStart, ref_.selStart) << w;
    EXPECT_EQ(m.selectionEnd, ref_.selEnd) << w;
    EXPECT_EQ(m.cursorOffset, ref_.cursor) << w;
    EXPECT_EQ(m.cursorLine, ref_.lines(ref_.cursor)) << w;
    // The column is the width sum from the line start; for a cursor between CR and LF the line
    // start lies after it and the sum is 0.
    EXPECT_EQ(m.cursorColumn, ref_.column(ref_.lineStart(ref_.cursor), ref_.cursor)) << w;
    // The cached line start must itself be a line start, and cachedLine its line number.
    EXPECT_EQ(m.cachedLineStart, m.lineStartOf(m.cachedLineStart)) << w;
    EXPECT_EQ(m.cachedLine, ref_.lines(m.cachedLineStart)) << w;
    EXPECT_LE(m.selectionStart, m.selectionEnd) << w;
    EXPECT_TRUE(m.cursorOffset == m.selectionStart || m.cursorOffset == m.selectionEnd) << w;
    // Buffer accounting: text and gap fill the buffer, deleted text kept for undo fits beside the
    // text, the undo's inserted text lies before the cursor, and the buffer is sized from text
    // plus undo text.
    EXPECT_EQ(m.textLength + m.gapLength, m.bufferSize) << w;
    EXPECT_LE(m.textLength + m.undoDeletedCount, m.bufferSize) << w;
    EXPECT_LE(m.undoInsertedCount, m.cursorOffset) << w;
    EXPECT_EQ(m.bufferSize, roundFileBufferSize(m.textLength + m.undoDeletedCount)) << w;
    // The store holds exactly the two buffers, so nothing leaks across steps.
    EXPECT_EQ(pool_.used(), size_t{m.bufferSize} + clip_->bufferSize) << w;
    ASSERT_TRUE(clip_->text() == clipRef_.text) << w;
    EXPECT_EQ(clip_->selectionStart, clipRef_.selStart) << w;
    EXPECT_EQ(clip_->selectionEnd, clipRef_.selEnd) << w;
    // Copies and cuts never mark the clipboard modified.
    EXPECT_FALSE(clip_->textModified) << w;
  }

  Config config_;
  std::mt19937 rng_;
  BufferPool pool_;
  PoolBufferService service_;
  std::unique_ptr<FileBufferModel> ed_;
  std::unique_ptr<FileBufferModel> clip_;
  Ref ref_;
  Ref clipRef_;
  std::string snapshot_;
  int refusals_ = 0;
  // Every refused edit reports that memory is short.
  struct RefusalCounter : EditorDialogs {
    explicit RefusalCounter(int& n) : count(n) {}
    uint16_t noMemory() override {
      ++count;
      // The report is answered with cancel.
      return kCmCancel;
    }
    int& count;
  } refusalCounter_{refusals_};
  int refusalsBefore_ = 0;
  Before before_{};
  int step_ = 0;
};

TEST(ModelRandom, EditsMovesUndoAndClipboardAgreeWithAPlainString) {
  // Each configuration runs three seeds; those with mustRefuse must be refused at least once in
  // total.
  const Config configs[] = {
      {"small texts", 0, 200, 2000 * kScale, false},
      {"near the largest buffer", 0, 64000, 300 * kScale, true},
      {"capped buffer store", 24576, 3000, 1000 * kScale, true},
      {"LF texts", 0, 200, 2000 * kScale, false, LineEnd::lf, LineEnd::lf},
      {"LF texts, CR LF clipboard", 0, 200, 2000 * kScale, false, LineEnd::lf, LineEnd::crlf},
      {"CR LF texts, LF clipboard", 0, 200, 1000 * kScale, false, LineEnd::crlf, LineEnd::lf},
      {"LF texts near the largest buffer", 0, 64000, 300 * kScale, true, LineEnd::lf,
       LineEnd::crlf},
      {"UTF-8 texts", 0, 200, 2000 * kScale, false, LineEnd::crlf, LineEnd::crlf, true},
      {"UTF-8 LF texts, CR LF clipboard", 0, 200, 2000 * kScale, false, LineEnd::lf, LineEnd::crlf,
       true},
  };
  for (const Config& config : configs) {
    int refusals = 0;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(config.name) + " seed " + std::to_string(seed));
      refusals += RandomRun(config, seed).run();
      if (::testing::Test::HasFailure()) return;
    }
    if (config.mustRefuse) {
      EXPECT_GT(refusals, 0) << config.name;
    }
  }
}

}  // namespace
}  // namespace xot
