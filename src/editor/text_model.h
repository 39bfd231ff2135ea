#pragma once
// TextModel: an editor's text in a gap buffer with its bookkeeping, the single edit
// primitive with one-level undo, selection and scrolling state, search, the clipboard
// transfer and the editor's command set. It knows nothing of the screen: TextEditor (the
// view) supplies its size and does the drawing when an update is applied.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor_commands.h"
#include "framework/core/event.h"
#include "system/screen_buffer.h"

namespace xot {

// Update flags (bits of pendingUpdate).
constexpr uint8_t refreshStatus = 1;
constexpr uint8_t refreshLine = 2;
constexpr uint8_t refreshView = 4;

// Selection modes passed to moveCursor.
constexpr uint8_t selExtend = 1;
constexpr uint8_t selByLines = 2;

// Limits of every editor's text.
constexpr uint32_t kMaxBufferSize = 65520;
constexpr int16_t kColumnLimit = 256;
constexpr uint16_t kNoOffset = 0xFFFF;

constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
constexpr uint8_t kTab = 9;

class BufferService;
class TextModel;

// The editor that serves as the clipboard, or null.
extern TextModel* clipboardEditor;

// How a text ends its lines. A CR LF text ends a line at every CR (CR LF counts as one
// break, a lone LF is an ordinary character); an LF text ends a line at every LF and has no
// CR. The bytes in the buffer are the file's either way: nothing is converted.
enum class LineEnd : uint8_t { crlf, lf };

// The line ends of new and empty files (XOT_EOL=lf makes them LF).
extern LineEnd newTextLineEnd;

// The line ends of a file's bytes: LF when it has LF bytes and no CR at all.
LineEnd detectLineEnd(std::string_view bytes);

// Text with every line break it may hold (CR LF, a lone CR, a lone LF) made one of the
// given kind: what a paste or a transfer between an LF and a CR LF text inserts.
std::string convertLineBreaks(std::string_view text, LineEnd to);

// How a text's bytes are characters. A UTF-8 text holds valid UTF-8: a character is a
// code point with the combining marks after it, one or two cells wide. A code page 437
// text is one byte per character, as the PC showed it. The bytes are the file's either way.
enum class Charset : uint8_t { cp437, utf8 };

// The character set of new texts and of pure-ASCII files (XOT_CODEPAGE=437 makes it
// code page 437).
extern Charset newTextCharset;

// The character set of a file's bytes: UTF-8 when they are valid UTF-8 with a byte from 128
// up, code page 437 when they are not valid UTF-8, the new texts' one when pure ASCII.
Charset detectCharset(std::string_view bytes);

// UTF-8 text in the given character set; false (out unspecified) when code page 437 lacks
// one of its characters.
bool convertFromUtf8(std::string_view utf8, Charset to, std::string& out);

bool isWordChar(uint8_t c);

class TextModel {
 public:
  // Holds the model's updates back for its lifetime.
  class UpdateLock {
   public:
    explicit UpdateLock(TextModel& model) : model_(model) { model_.lockUpdates(); }
    ~UpdateLock() { model_.unlockUpdates(); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

   private:
    TextModel& model_;
  };

  explicit TextModel(uint16_t aBufferSize = 0);
  TextModel(const TextModel&) = delete;
  TextModel& operator=(const TextModel&) = delete;
  // Gives the buffer back; the clipboard global never outlives the editor it names.
  virtual ~TextModel();

  // ---- Queries over positions (no side effects) ----
  uint16_t physicalIndex(uint16_t p) const { return p < cursorOffset ? p : p + gapLength; }
  uint8_t charAt(uint16_t p) const { return textBuffer[physicalIndex(p)]; }
  // The byte that ends a line, and the bytes the new-line command inserts.
  uint8_t lineBreakByte() const { return lineEnd == LineEnd::lf ? kLf : kCr; }
  std::string_view lineBreakText() const { return lineEnd == LineEnd::lf ? "\n" : "\r\n"; }
  uint16_t countLineBreaks(const uint8_t* bytes, uint16_t n) const;
  uint16_t lineStartOf(uint16_t p) const;
  uint16_t lineEndOf(uint16_t p) const;
  uint16_t nextCharOffset(uint16_t p) const;
  uint16_t prevCharOffset(uint16_t p) const;
  uint16_t nextLineStart(uint16_t p) const { return nextCharOffset(lineEndOf(p)); }
  uint16_t prevLineStart(uint16_t p) const { return lineStartOf(prevCharOffset(p)); }
  // Whether the character at p is part of a word: ASCII letters, digits and the underscore,
  // and in a UTF-8 text every letter, digit and mark.
  bool isWordAt(uint16_t p) const;
  // The Unicode character at p (the code page 437 glyph in such a text) and its bytes.
  char32_t codePointAt(uint16_t p, uint16_t* length = nullptr) const;
  uint16_t nextWordStart(uint16_t p) const;
  uint16_t prevWordStart(uint16_t p) const;
  int16_t columnOf(uint16_t from, uint16_t to) const;
  uint16_t offsetAtColumn(uint16_t from, int column) const;
  uint16_t moveByLines(uint16_t p, int count) const;
  bool selectionExists() const { return selectionStart != selectionEnd; }
  // The whole text, for tests and saving.
  std::string text() const;

  // ---- Buffer ----
  // The model owns textBuffer, and only it: the buffer comes from a store (a fixed block of
  // the heap, or the file editors' pool, which may move it and then rewrites textBuffer)
  // and goes back to that same store once, when it is replaced or the model destroyed.
  // Takes the last length bytes of the buffer as the text and resets the bookkeeping.
  void resetText(uint16_t length);
  // How a kind of editor gets its buffer and grows it (default: a fixed block of bufferSize
  // bytes from the heap, which does not grow).
  virtual void acquireBuffer();
  virtual bool resizeBuffer(uint32_t newSize);
  // Obtains the buffer as a new editor does: reports noMemory on failure.
  void initBuffer();
  // Takes a buffer of size bytes from store (giving back any buffer held first); textBuffer
  // is null when the store had none.
  void acquireBufferFrom(BufferService& store, size_t size);
  // Asks the store of the buffer to change its size (see BufferService::resize).
  bool resizeStoredBuffer(size_t size);
  // Gives the buffer back to its store; textBuffer is null afterwards.
  void releaseBuffer();

  // ---- Editing ----
  bool replaceSelection(uint8_t* const* source, uint16_t offset, uint16_t length, bool allowUndo,
                        bool selectInserted);
  bool insertChars(const uint8_t* text, uint16_t length, bool selectInserted);
  bool insertText(std::string_view text, bool selectInserted);
  bool eraseSelection() { return insertChars(nullptr, 0, false); }
  void eraseRange(uint16_t start, uint16_t end, bool preferSelection);
  void breakLine();
  // A typed character, in the text's character set; one that code page 437 lacks is
  // refused with the notInCodePage report.
  void typeCharacter(char32_t ch);
  // UTF-8 text pasted through the terminal: one edit, line ends made the text's own, no
  // auto-indent; in a code page 437 text refused whole when a character has no byte.
  bool pasteText(std::string_view text);
  void undoLastEdit();
  void setSelection(uint16_t start, uint16_t end, bool cursorAtStart);

  // ---- Update lock ----
  // Updates asked for while locked are applied together when the last lock goes; every
  // unlock has its lock (UpdateLock pairs them).
  void lockUpdates();
  void unlockUpdates();
  void requestUpdate(uint8_t flags);
  virtual void applyUpdate();

  // ---- Cursor, selection and scrolling ----
  void moveCursor(uint16_t p, uint8_t mode);
  void cancelSelection();
  void startBlockSelection();
  virtual void flipOverwrite();
  void scrollView(int column, int line);
  // How far the view scrolls to the right: the first 256 columns of every line, and further
  // only to show a cursor that stands beyond them.
  int columnExtent() const { return std::max<int>(columnLimit, cursorColumn + 1); }
  void bringCursorIntoView(bool centre);
  bool cursorInView() const;
  // Runs one of the editor's commands (not find, replace or search again); false when the
  // number is not the editor's.
  bool executeCommand(uint16_t command, uint8_t mode);
  // Rewrites a key event through the key tables (a command event, or consumed by a prefix).
  virtual void translateKeyEvent(Event& event);

  // ---- Search and replace ----
  bool searchText(std::string_view text, uint16_t options);
  void askFind();
  void askReplace();
  void runSearchReplace();

  // ---- Clipboard ----
  bool isClipboard() const { return clipboardEditor == this; }
  virtual bool insertFromEditor(TextModel& source);
  bool copyToClipboard();
  void cutToClipboard();
  void pasteFromClipboard();

  // ---- Drawing ----
  // Fills cells (256 at the most) with the columns from firstColumn on of the line starting
  // at start; colours: normal in the low byte, selected in the high byte.
  void buildRow(Cell* cells, uint16_t start, int width, uint16_t colours,
                int firstColumn = 0) const;

  // ---- Size of the view ----
  virtual int viewWidth() const { return headlessSize.x; }
  virtual int viewHeight() const { return headlessSize.y; }
  // Screen position of the cursor, for the replace prompt.
  virtual Point cursorScreenPosition() const;
  Point headlessSize{80, 23};

  // ---- Fields, in the order the editor declares them ----
  uint8_t* textBuffer = nullptr;
  uint16_t bufferSize = 0;
  uint16_t textLength = 0;
  uint16_t gapLength = 0;
  uint16_t selectionStart = 0;
  uint16_t selectionEnd = 0;
  uint16_t cursorOffset = 0;
  int16_t cursorColumn = 0;
  // Line numbers are 32 bits wide: a text of 65,520 bytes may hold 65,520 line breaks.
  int32_t cursorLine = 0;
  int16_t scrollColumn = 0;
  int32_t scrollLine = 0;
  int16_t columnLimit = kColumnLimit;
  int32_t lineCount = 1;
  int32_t cachedLine = 0;
  uint16_t cachedLineStart = 0;
  uint16_t undoDeletedCount = 0;
  uint16_t undoInsertedCount = 0;
  bool bufferValid = false;
  bool undoEnabled = true;
  bool textModified = false;
  bool extendingSelection = false;
  bool overwriteMode = false;
  bool autoIndentOn = false;
  uint8_t lockDepth = 0;
  uint8_t pendingUpdate = 0;
  uint16_t prefixState = 0;
  LineEnd lineEnd = LineEnd::crlf;
  Charset charset = newTextCharset;

 protected:
  // Searches the bytes of a stretch [from, to) of positions; kNoOffset when none.
  uint16_t findByteForward(uint16_t from, uint16_t to, uint8_t byte) const;
  uint16_t findByteBackward(uint16_t from, uint16_t to, uint8_t byte) const;
  uint16_t countLineBreaksIn(uint16_t from, uint16_t to) const;
  void moveGapTo(uint16_t p);
  void refuseEdit();
  // The sums the gap buffer rests on; only a bug breaks them.
  void checkInvariants() const;
  // Cells that the character at p takes from column column (a tab to the next stop).
  int cellsAt(uint16_t p, int column) const;
  void putCharacter(Cell* cells, uint16_t p, uint16_t next, int& column, int first, int end,
                    uint8_t attr) const;
  // Copies the text's bytes [from, to) to out (to - from at most); returns how many.
  uint16_t copyBytes(uint16_t from, uint16_t to, char* out) const;

 private:
  BufferService* bufferStore_ = nullptr;  // where textBuffer came from and goes back to
};

}  // namespace xot
