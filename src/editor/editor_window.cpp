/*
 * Builds the editor window: a FileTextEditor fills the interior, and two scroll bars and a
 * position indicator are placed on the frame and inserted hidden. The window answers the
 * retitleWindow broadcast by redrawing its frame, keeps a minimum width, hides instead of closing
 * when its editor is the clipboard, and takes its title from the editor.
 */
#include "editor/editor_window.h"

#include <algorithm>

#include "editor/file_text_editor.h"
#include "editor/position_indicator.h"
#include "framework/controls/scroll_bar.h"
#include "framework/core/frame.h"

namespace xot {

namespace {

template <class T>
T* insertHidden(Group& window, std::unique_ptr<T> view) {
  view->hide();
  return window.insert(std::move(view));
}

}  // namespace

EditorWindow::EditorWindow(const Rect& bounds, std::string_view fileName, int16_t aNumber)
    : Window(bounds, "", aNumber) {
  options |= kOfTileable;
  const int w = size.x;
  const int h = size.y;
  // The bars and indicator sit on the bottom row and right column; e.g. a width of 80 and height
  // of 25 give the horizontal bar Rect(18, 24, 78, 25).
  auto* hBar = insertHidden(*this, std::make_unique<ScrollBar>(Rect(18, h - 1, w - 2, h)));
  auto* vBar = insertHidden(*this, std::make_unique<ScrollBar>(Rect(w - 1, 1, w, h - 1)));
  auto* indicator = insertHidden(*this, std::make_unique<PositionIndicator>(Rect(2, h - 1, 16, h)));
  Rect r = getExtent();
  r.grow(-1, -1);
  editorView = insert(std::make_unique<FileTextEditor>(r, hBar, vBar, indicator, fileName));
}

EditorWindow::EditorWindow(StreamTag tag) : Window(tag) {}

void EditorWindow::handleEvent(Event& event) {
  Window::handleEvent(event);
  if (event.what == kEvBroadcast && event.message.command == retitleWindow) {
    // Redrawing the frame shows the new title from getTitle.
    if (frame) frame->drawView();
    clearEvent(event);
  }
}

void EditorWindow::sizeLimits(Point& min, Point& max) {
  Window::sizeLimits(min, max);
  min.x = std::max(min.x, kMinEditorWindowWidth);
}

void EditorWindow::close() {
  if (editorView && editorView->isClipboard()) {
    hide();
  } else {
    Window::close();
  }
}

std::string EditorWindow::getTitle(int) {
  if (editorView && editorView->isClipboard()) return "Clipboard";
  if (editorView && !editorView->filePath.empty()) return editorView->filePath;
  return "Untitled";
}

}  // namespace xot
