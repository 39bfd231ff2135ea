#pragma once
// The application's side of editing: opening numbered editor windows on files, the
// clipboard window, and the commands New, Open, Change Directory, Show Clipboard, Close All,
// Zoom All and Maximize All.

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/geometry.h"

namespace xot {

class EditorWindow;

// The hidden window whose editor is the clipboard; null until created (or when that failed).
extern EditorWindow* clipboardWindow;

// Where a new editor window goes: the whole desktop (the classic 80 by 23 on a 25-row
// screen). The clipboard window takes the desktop's lower rows in the same proportion as
// rows 13 to 23 of the classic desktop.
Rect editorWindowBounds();
Rect clipboardWindowBounds();

// Opens a numbered editor window on fileName, creating an empty file of that name first
// when none exists. Null when the window could not be made, its full name is longer than
// kMaxPathLength or its file could not be read (each reported).
EditorWindow* openEditor(std::string_view fileName, bool visible, bool cascade);
// Opens a window on every file named (empty names are skipped), then cascades.
void openFiles(const std::vector<std::string>& names);
// Opens every file named by a line of the list file, then cascades.
void openFileList(const std::string& listName);
// Builds the hidden clipboard window and makes its editor the clipboard.
void createClipboardWindow();

void newEditor();
void openFile(const std::string& mask);
void changeDirectory();
void showClipboardWindow();
// False when a window refused to close (nothing is closed then).
bool closeAllWindows();
void zoomAllWindows();
void maximizeAllWindows();

}  // namespace xot
