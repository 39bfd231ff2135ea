#pragma once
// EditorWindow: the window every file is edited in, a FileTextEditor with two scroll bars
// and a PositionIndicator in its frame.

#include <string>
#include <string_view>

#include "framework/core/window.h"

namespace xot {

class FileTextEditor;

constexpr int kMinEditorWindowWidth = 23;

class EditorWindow : public Window {
 public:
  EditorWindow(const Rect& bounds, std::string_view fileName, int16_t aNumber);
  explicit EditorWindow(StreamTag tag);

  void handleEvent(Event& event) override;
  void sizeLimits(Point& min, Point& max) override;
  // The clipboard's window only hides; any other asks its editor first.
  void close() override;
  // "Clipboard", the file's path, or "Untitled".
  std::string getTitle(int maxSize) override;

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  FileTextEditor* editorView = nullptr;  // a sub-view of this window
};

}  // namespace xot
