#include "app/file_commands.h"

#include <algorithm>
#include <vector>

#include "app/commands.h"
#include "app/editor_dialog.h"
#include "app/numbered_window.h"
#include "app/recovery_files.h"
#include "editor/editor_dialogs.h"
#include "editor/file_text_editor.h"
#include "editor/text_model.h"
#include "framework/core/desktop.h"
#include "framework/core/program.h"
#include "framework/dialogs/chdir_dialog.h"
#include "system/host_file.h"
#include "system/host_path.h"

namespace xot {

EditorWindow* clipboardWindow = nullptr;

namespace {

constexpr size_t kMaxListFileSize = 1 << 20;
// The clipboard window takes the lower rows from row 13 of a 23-row desktop on, in
// proportion, and never fewer rows than a window needs.
constexpr int kClipboardTop = 13;
constexpr int kClassicDesktopRows = 23;
constexpr int kClipboardMinRows = 6;

// A file opened by name exists on disk from the start, so that saving it needs no question.
void createIfMissing(const std::string& name) {
  if (name.empty()) return;
  FileStat st;
  if (statFile(name, st) == 0 && st.exists && !st.isDirectory) return;
  File f;
  if (f.open(name, OpenMode::create) == 0) f.close();
}

void cascadeDesktop() {
  if (Program::desktop) Program::desktop->cascade(Program::desktop->getExtent());
}

// Sends a command straight to every view of the desktop, front to back; views that close
// on it are skipped safely.
void sendToAll(uint16_t command) {
  Desktop* desktop = Program::desktop;
  if (desktop == nullptr) return;
  std::vector<View*> views;
  for (int i = 0; View* v = desktop->at(i); ++i) views.push_back(v);
  for (View* v : views) {
    if (desktop->indexOf(v) != 0) View::message(v, kEvCommand, command, nullptr);
  }
}

// The editor window already open on the file that name leads to (by any spelling or
// link), or null.
EditorWindow* windowOnFile(const std::string& name) {
  Desktop* desktop = Program::desktop;
  if (desktop == nullptr || name.empty()) return nullptr;
  const std::string path = fexpand(name);
  FileStat wanted;
  statFile(name, wanted);
  for (int i = 0; View* v = desktop->at(i); ++i) {
    auto* window = dynamic_cast<EditorWindow*>(v);
    if (window == nullptr || window->editorView == nullptr) continue;
    const std::string& open = window->editorView->filePath;
    if (open.empty()) continue;
    FileStat st;
    if (open == path || (statFile(open, st) == 0 && sameFile(st, wanted))) return window;
  }
  return nullptr;
}

}  // namespace

Rect editorWindowBounds() {
  return Program::desktop != nullptr ? Program::desktop->getExtent() : Rect(0, 0, 80, 23);
}

Rect clipboardWindowBounds() {
  Rect r = editorWindowBounds();
  const int h = r.height();
  r.a.y = std::max(0, std::min(h * kClipboardTop / kClassicDesktopRows, h - kClipboardMinRows));
  return r;
}

EditorWindow* openEditor(std::string_view fileName, bool visible, bool cascade) {
  Program* app = Program::application;
  Desktop* desktop = Program::desktop;
  if (app == nullptr || desktop == nullptr) return nullptr;
  std::string name(fileName);
  // Never a cut name, and no file made under one: a name too long is refused, saying why.
  if (fexpand(name).size() > static_cast<size_t>(kMaxPathLength)) {
    editorDialogHook().nameTooLong(name);
    return nullptr;
  }
  // One file is edited in one window: opening it again brings that window forward.
  if (EditorWindow* open = windowOnFile(name)) {
    open->show();
    open->select();
    if (cascade) cascadeDesktop();
    return open;
  }
  createIfMissing(name);
  takeWindowNumber();
  auto made = app->validView(
      std::make_unique<NumberedEditWindow>(editorWindowBounds(), name, nextWindowNumber));
  EditorWindow* window = nullptr;
  if (made != nullptr) {
    if (!visible) made->hide();
    window = desktop->insert(std::move(made));
    if (window->editorView != nullptr) reportRecoveryFiles(window->editorView->filePath);
  }
  if (cascade) cascadeDesktop();
  return window;
}

void openFiles(const std::vector<std::string>& names) {
  Desktop* desktop = Program::desktop;
  if (desktop == nullptr) return;
  desktop->lock();
  for (const std::string& name : names) {
    if (!name.empty()) openEditor(name, true, false);
  }
  desktop->unlock();
  cascadeDesktop();
}

void openFileList(const std::string& listName) {
  std::vector<std::string> lines;
  // A line longer than a name can be is kept one byte too long, so that it is refused.
  readTextLines(listName, lines, kMaxPathLength + 1, kMaxListFileSize);
  openFiles(lines);
}

void createClipboardWindow() {
  Program* app = Program::application;
  if (app == nullptr || Program::desktop == nullptr) return;
  auto made = app->validView(std::make_unique<EditorWindow>(clipboardWindowBounds(), "", 0));
  clipboardWindow = made.get();
  if (made == nullptr) return;
  made->hide();
  EditorWindow* window = app->insertWindow(std::move(made));
  if (window == nullptr) {
    clipboardWindow = nullptr;
    return;
  }
  clipboardEditor = window->editorView;
  if (clipboardEditor) {
    clipboardEditor->undoEnabled = false;
    // CR LF whatever XOT_EOL says: it keeps a lone CR or LF of a mixed file apart from a
    // line break, so text copied and pasted between files of one kind comes back unchanged.
    clipboardEditor->lineEnd = LineEnd::crlf;
    // UTF-8 whatever XOT_CODEPAGE says: it holds every character of either kind of file, so
    // a copy never fails for the character set and a code page 437 text comes back unchanged.
    clipboardEditor->charset = Charset::utf8;
  }
}

void newEditor() {
  openEditor("", true, false);
}

void openFile(const std::string& mask) {
  std::string name = mask;
  if (executeOpenDialog(mask, name) != kCmCancel) openEditor(name, true, false);
}

void changeDirectory() {
  if (Program::application == nullptr) return;
  auto d = std::make_unique<ChDirDialog>(kCdHelpButton, kFileNameHistory);
  d->helpCtx = ctxChangeDirectoryDialog;
  Program::application->executeDialog(std::move(d));
}

void showClipboardWindow() {
  if (clipboardWindow == nullptr) return;
  clipboardWindow->select();
  clipboardWindow->show();
}

bool closeAllWindows() {
  Desktop* desktop = Program::desktop;
  if (desktop == nullptr || !desktop->valid(kCmClose)) return false;
  sendToAll(kCmClose);
  return true;
}

void zoomAllWindows() {
  sendToAll(kCmZoom);
}

void maximizeAllWindows() {
  cascadeDesktop();
  sendToAll(kCmZoom);
}

}  // namespace xot
