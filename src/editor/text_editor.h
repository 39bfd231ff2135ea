#pragma once
// TextEditor: the editing view. It shows a TextModel in a rectangle, turns keys, mouse
// actions, pastes and commands into edits and cursor moves, and keeps its window's scroll
// bars, position indicator and the editing commands' states in step.

#include "editor/text_model.h"
#include "framework/core/view.h"

namespace xot {

class PositionIndicator;
class ScrollBar;

class TextEditor : public View, public TextModel {
 public:
  // The bars and the indicator are peers in the same window (each may be null), not owned.
  TextEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
             PositionIndicator* aIndicator, uint16_t aBufferSize);
  // An empty editor for an object stream to load into (the records are in editor_stream).
  explicit TextEditor(StreamTag tag);

  void changeBounds(const Rect& bounds) override;
  void draw() override;
  Palette getPalette() const override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  void shutDown() override;
  bool valid(uint16_t command) override;

  void applyUpdate() override;
  void flipOverwrite() override;
  virtual void updateCommandStates();
  int viewWidth() const override { return size.x; }
  int viewHeight() const override { return size.y; }
  Point cursorScreenPosition() const override;

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  // Enables the command only while this view is active; disables it otherwise.
  void enableCommand(uint16_t command, bool enable);
  uint16_t mouseOffset(Point where);
  void drawRows(int row, int count, uint16_t start);

  ScrollBar* horizontalBar = nullptr;
  ScrollBar* verticalBar = nullptr;
  PositionIndicator* indicatorView = nullptr;

 protected:
  // For descendants whose buffer comes from elsewhere: they call initBuffer themselves,
  // once their own buffer operations are in place.
  struct DeferBuffer {};
  TextEditor(const Rect& bounds, ScrollBar* aHScrollBar, ScrollBar* aVScrollBar,
             PositionIndicator* aIndicator, uint16_t aBufferSize, DeferBuffer);

 private:
  // A loaded editor holds its updates back until it is first shown: set while that lock
  // is held.
  bool waitingToBeShown = false;
};

}  // namespace xot
