#pragma once
// The one replaceable function through which editors report errors and ask the user.

#include <cstdint>
#include <functional>

namespace xot {

constexpr uint16_t hookNoMemory = 0;
constexpr uint16_t hookReadError = 1;
constexpr uint16_t hookWriteError = 2;
constexpr uint16_t hookCreateError = 3;
constexpr uint16_t hookSaveChanges = 4;
constexpr uint16_t hookSaveUntitled = 5;
constexpr uint16_t hookSaveAs = 6;
constexpr uint16_t hookFind = 7;
constexpr uint16_t hookNotFound = 8;
constexpr uint16_t hookReplace = 9;
constexpr uint16_t hookReplacePrompt = 10;
// Codes of this system's own, beyond the original eleven. Each gets a std::string* to the
// file name as its info.
constexpr uint16_t hookFileTooLarge = 11;   // a file to load is over the buffer limit
constexpr uint16_t hookFileChanged = 12;    // question: the file on disk is not what was
                                            // loaded or saved (value 1: it is gone); yes writes
constexpr uint16_t hookReadOnly = 13;       // the user may not write the file
constexpr uint16_t hookOverwrite = 14;      // question: save as onto another existing file
constexpr uint16_t hookWriteDamaged = 15;   // an in-place write failed part way
constexpr uint16_t hookNameTooLong = 16;    // the full name is longer than kMaxPathLength
constexpr uint16_t hookNotInCodePage = 17;  // a typed or pasted character that a code page
                                            // 437 text cannot hold (info: null)

// info: the code's record or string (or null); value: for hookReplacePrompt the screen
// position of the cursor, column in the low 16 bits and row in the high 16 bits.
// Returns a command code: cancel 11, yes 12, no 13.
using EditorDialogFunc = std::function<uint16_t(uint16_t code, void* info, uint32_t value)>;

// Shows nothing and answers cancel to everything.
uint16_t defaultEditorDialog(uint16_t code, void* info, uint32_t value);

extern EditorDialogFunc editorDialogHook;

}  // namespace xot
