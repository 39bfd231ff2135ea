/*
 * Keeps the find and replace texts and options that all editors share, converts them to and from
 * the dialogs' length-prefixed records, and runs the search. askFind and askReplace fill a record
 * from the shared state, show it through editorDialogHook, store the answers and call
 * runSearchReplace. runSearchReplace converts the texts to the text's charset, then repeats
 * searchText and, if replacing, insertText while replace-all is set and nothing cancels.
 * searchText looks only from the cursor onward and selects the match it finds.
 */
#include "editor/search.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_dialogs.h"
#include "editor/text_model.h"
#include "framework/core/event.h"

namespace xot {

std::string findText;
std::string replaceText;
uint16_t editorOptions = optPromptReplace | optBackupFiles;

// The whole record is zeroed first, so the bytes after the string are always zero.
void storeSearchString(uint8_t (&dst)[81], std::string_view s) {
  size_t n = std::min(s.size(), kMaxSearchText);
  std::memset(dst, 0, sizeof dst);
  dst[0] = static_cast<uint8_t>(n);
  std::memcpy(dst + 1, s.data(), n);
}

std::string loadSearchString(const uint8_t (&src)[81]) {
  // The length byte is clamped to 80, so even a larger count never reads past the 81-byte array.
  size_t n = std::min<size_t>(src[0], kMaxSearchText);
  return std::string(reinterpret_cast<const char*>(src + 1), n);
}

uint16_t scanExact(const uint8_t* bytes, uint16_t count, std::string_view text) {
  const size_t n = text.size();
  if (n == 0 || count < n) return kNoOffset;
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t k = 0; k + n <= count; ++k) {
    // Only starts that leave room for the whole text are searched: count 10, n 3 and k 0 search 8
    // bytes, offsets 0 to 7. After a mismatch, ++k resumes just past the hit.
    const void* hit = std::memchr(bytes + k, t[0], count - n + 1 - k);
    if (!hit) break;
    k = static_cast<size_t>(static_cast<const uint8_t*>(hit) - bytes);
    if (std::memcmp(bytes + k, t, n) == 0) return static_cast<uint16_t>(k);
  }
  return kNoOffset;
}

namespace {
inline uint8_t upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}
}  // namespace

// The text is folded once; only a to z are folded, so bytes of 0x80 and above must match exactly.
uint16_t scanFolded(const uint8_t* bytes, uint16_t count, std::string_view text) {
  const size_t n = text.size();
  if (n == 0 || count < n) return kNoOffset;
  std::string t(text);
  for (char& c : t) c = static_cast<char>(upper(static_cast<uint8_t>(c)));
  for (size_t k = 0; k + n <= count; ++k) {
    if (upper(bytes[k]) != static_cast<uint8_t>(t[0])) continue;
    size_t i = 1;
    while (i < n && upper(bytes[k + i]) == static_cast<uint8_t>(t[i])) ++i;
    if (i == n) return static_cast<uint16_t>(k);
  }
  return kNoOffset;
}

bool TextModel::searchText(std::string_view text, uint16_t options) {
  const size_t n = text.size();
  // An empty text matches nothing: a match of length 0 would never advance a replace-all.
  if (n == 0 || !textBuffer) return false;
  // Offsets from the cursor onward all lie after the gap, so the bytes to search form one
  // contiguous stretch starting at pos + gapLength.
  uint16_t pos = cursorOffset;
  while (pos < textLength) {
    const uint8_t* bytes = textBuffer + pos + gapLength;
    const auto count = static_cast<uint16_t>(textLength - pos);
    uint16_t k = (options & optCaseSensitive) ? scanExact(bytes, count, text)
                                              : scanFolded(bytes, count, text);
    if (k == kNoOffset) return false;
    const uint32_t i = uint32_t{pos} + k;
    // The match is rejected if a word character touches it on either side, and the search goes on
    // from one byte past its start.
    if ((options & optWholeWords) &&
        ((i > 0 && isWordAt(prevCharOffset(static_cast<uint16_t>(i)))) ||
         (i + n < textLength && isWordAt(static_cast<uint16_t>(i + n))))) {
      pos = static_cast<uint16_t>(i + 1);
      continue;
    }
    // Taken before the selection moves the cursor: if the cursor was off-screen, the match is
    // centred.
    const bool centre = !cursorInView();
    const UpdateLock lock(*this);
    setSelection(static_cast<uint16_t>(i), static_cast<uint16_t>(i + n), false);
    bringCursorIntoView(centre);
    return true;
  }
  return false;
}

void TextModel::askFind() {
  FindDialogRecord rec{};
  storeSearchString(rec.searchFor, findText);
  rec.flags = editorOptions;
  if (editorDialogHook().find(rec) == kCmCancel) return;
  findText = loadSearchString(rec.searchFor);
  // A find clears optDoReplace and a replace sets it, so Search Again repeats whichever was done
  // last.
  editorOptions = rec.flags & ~optDoReplace;
  runSearchReplace();
}

void TextModel::askReplace() {
  ReplaceDialogRecord rec{};
  storeSearchString(rec.searchFor, findText);
  storeSearchString(rec.replaceWith, replaceText);
  rec.flags = editorOptions;
  if (editorDialogHook().replace(rec) == kCmCancel) return;
  findText = loadSearchString(rec.searchFor);
  replaceText = loadSearchString(rec.replaceWith);
  editorOptions = rec.flags | optDoReplace;
  runSearchReplace();
}

void TextModel::runSearchReplace() {
  // The texts are UTF-8, as typed; a code page 437 text holds their code page 437 bytes. A
  // text with a character that code page 437 lacks cannot occur in it.
  std::string needle, replacement;
  const bool canOccur = convertFromUtf8(findText, charset, needle);
  const bool canReplace = convertFromUtf8(replaceText, charset, replacement);
  uint16_t answer;
  // Reset on every pass, so a missing match or a plain find ends the loop.
  do {
    answer = kCmCancel;
    if (!canOccur || !searchText(needle, editorOptions)) {
      // When a replace-all runs out of matches, that is its normal end, so notFound is not shown.
      if ((editorOptions & (optReplaceAll | optDoReplace)) != (optReplaceAll | optDoReplace)) {
        editorDialogHook().notFound();
      }
    } else if (editorOptions & optDoReplace) {
      answer = kCmYes;
      if (editorOptions & optPromptReplace) {
        // Any answer other than kCmYes or kCmCancel skips this replacement but keeps a replace-all
        // loop running.
        answer = editorDialogHook().replacePrompt(cursorScreenPosition());
      }
      if (answer == kCmYes && !canReplace) {
        editorDialogHook().notInCodePage();
        answer = kCmCancel;
      } else if (answer == kCmYes) {
        const UpdateLock lock(*this);
        // A refused replacement (no room) has been reported once; the rest are not tried.
        if (!insertText(replacement, false)) answer = kCmCancel;
        bringCursorIntoView(false);
      }
    }
  } while (answer != kCmCancel && (editorOptions & optReplaceAll));
}

}  // namespace xot
