#pragma once
// Window: a framed, movable, resizable group with a title and an optional number; the
// desktop holds the windows. Window palettes map onto the application's window entries.

#include <string>
#include <string_view>

#include "framework/core/group.h"

namespace xot {

class Frame;
class ScrollBar;

// Window flags.
constexpr uint8_t kWfMove = 0x01;
constexpr uint8_t kWfGrow = 0x02;
constexpr uint8_t kWfClose = 0x04;
constexpr uint8_t kWfZoom = 0x08;

// Window palette kinds: which application entries the window's 8 colours use.
constexpr int16_t kWpBlueWindow = 0;  // entries 8-15
constexpr int16_t kWpCyanWindow = 1;  // entries 16-23
constexpr int16_t kWpGrayWindow = 2;  // entries 24-31

constexpr int16_t kWnNoNumber = 0;

// Options of standardScrollBar.
constexpr uint16_t kSbHorizontal = 0x0000;
constexpr uint16_t kSbVertical = 0x0001;
constexpr uint16_t kSbHandleKeyboard = 0x0002;

class Window : public Group {
 public:
  Window(const Rect& bounds, std::string_view title, int16_t number);
  explicit Window(StreamTag);

  // Asks valid(kCmClose) and, when it agrees, has the owner destroy the window once the
  // event being handled is done (Group::destroyAfterEvent).
  virtual void close();
  // The title the frame shows, at most maxSize characters wanted (windows may ignore it).
  virtual std::string getTitle(int maxSize);
  // Toggles between the owner's full extent and zoomRect.
  virtual void zoom();

  Palette getPalette() const override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  void sizeLimits(Point& min, Point& max) override;  // at least 16x6
  // When the owner changes size: a zoomed window (one that filled the owner) fills it
  // again; any other keeps its place and size as far as the owner allows, moved in and
  // shrunk where needed so that its frame and title stay on the screen.
  void calcBounds(Rect& bounds, Point delta) override;

  // A scroll bar on the right frame column (kSbVertical) or the bottom frame row, inserted.
  ScrollBar* standardScrollBar(uint16_t aOptions);

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;

  uint8_t flags = kWfMove | kWfGrow | kWfClose | kWfZoom;
  Rect zoomRect;
  int16_t number = kWnNoNumber;
  int16_t palette = kWpBlueWindow;
  Frame* frame = nullptr;
  std::string title;

 protected:
  // Moves or resizes the window with the mouse or keyboard within the owner.
  void dragWindow(Event& event, uint8_t mode);
  friend class Frame;

 private:
  void init();
  // Hands a wheel event nobody took to one of our scroll bars.
  void wheelToScrollBar(Event& event);
};

}  // namespace xot
