#pragma once
// View: a rectangle of the screen that draws itself and handles events. Every element of
// the user interface is a view; views are owned by the group they are inserted into.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/command_set.h"
#include "framework/core/draw_buffer.h"
#include "framework/core/event.h"
#include "framework/core/geometry.h"
#include "framework/streams/streamable.h"
#include "system/backend.h"

namespace xot {

class Group;

// A palette maps a view's colour indexes (from 1) to its owner's; empty passes indexes on.
using Palette = std::string_view;

// The attribute shown for a colour index that no palette along the chain knows.
constexpr uint8_t kErrorAttr = 0xCF;

class View : public Streamable {
 public:
  explicit View(const Rect& bounds);
  explicit View(StreamTag);
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  ~View() override;  // removes itself from its owner
  // Shuts p down (it leaves its owner while still whole) and deletes it. Prefer this to a
  // bare delete for a view that is inserted somewhere.
  static void destroy(View* p);
  static void destroy(std::unique_ptr<View> p) { destroy(p.release()); }

  // ---- Overridable behaviour ----
  virtual void draw();                     // default: fills the view with blanks in colour 1
  virtual void handleEvent(Event& event);  // default: select on mouse down (ofSelectable)
  virtual Palette getPalette() const { return {}; }
  virtual void setState(uint16_t aState, bool enable);
  virtual bool valid(uint16_t command) {
    (void)command;
    return true;
  }
  virtual void changeBounds(const Rect& bounds);       // sets bounds and redraws
  virtual void calcBounds(Rect& bounds, Point delta);  // new bounds after owner resized by delta
  virtual void sizeLimits(Point& min, Point& max);     // default: 0,0 and the owner's size
  virtual uint16_t getHelpCtx();                       // kHcDragging while dragged, else helpCtx
  virtual void endModal(uint16_t command);             // ends the innermost modal view's execute
  virtual uint16_t execute() { return kCmCancel; }
  virtual void awaken() {}
  virtual void shutDown();
  virtual size_t dataSize() { return 0; }
  virtual void getData(void* rec) { (void)rec; }
  virtual void setData(const void* rec) { (void)rec; }
  virtual void resetCursor();  // moves the terminal cursor to this view's cursor if shown
  // Called by the application's idle step on the status line (it refreshes its hint there).
  virtual void update() {}

  // Drawing reaches the screen only through the root group's screen buffer (Group::buffer).

  // Streaming: the view's own record (origin, size, cursor, modes, help context, state,
  // options, event mask).
  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;
  void load(ObjectStream& s) override;
  // A reference to another view of the same owner (null allowed). Loading may fill *slot
  // only after the whole owner has been read.
  void storePeer(ObjectStream& s, const View* peer) const;
  void loadPeer(ObjectStream& s, View** slot);

  // ---- Geometry ----
  Rect getBounds() const { return Rect(origin, origin + size); }
  Rect getExtent() const { return Rect(0, 0, size.x, size.y); }
  Rect getClipRect() const;  // the part of the extent not clipped by the owners
  void locate(Rect bounds);  // applies size limits, then changeBounds and redraw
  void moveTo(int x, int y);
  void growTo(int x, int y);
  Point makeGlobal(Point local) const;           // view -> screen coordinates
  Point makeLocal(Point global) const;           // screen -> view coordinates
  bool containsMouse(const Event& event) const;  // mouse position inside the view
  bool mouseInView(Point global) const;

  // Lets the user move or resize the view with the mouse (from a mouse-down event) or the
  // keyboard, keeping it within limits (mode: kDmDragMove/kDmDragGrow | kDmLimit*).
  void dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize);

  // ---- State ----
  bool getState(uint16_t aState) const { return (state & aState) == aState; }
  void show();
  void hide();
  void select();     // makes this the current view of its owner
  bool focus();      // select, asking the current view's validity as needed
  void makeFirst();  // to the front of its owner
  void putInFrontOf(View* target);
  bool exposed() const;  // some part of the view is visible on the screen

  // ---- Cursor ----
  void setCursor(int x, int y);
  void showCursor() { setState(kSfCursorVis, true); }
  void hideCursor() { setState(kSfCursorVis, false); }
  void normalCursor() { setState(kSfCursorIns, false); }
  void blockCursor() { setState(kSfCursorIns, true); }

  // ---- Drawing ----
  void drawView();  // draws the view if it is exposed
  // Writes cells to the view's row y from column x, clipped to what of the view is visible
  // (owners' extents, views in front, shadows darken what lies below them).
  void writeBuf(int x, int y, int w, int h, const DrawBuffer& b);
  void writeLine(int x, int y, int w, int h, const DrawBuffer& b);  // same row repeated h times
  void writeCells(int x, int y, const Cell* cells, int count);
  void writeChar(int x, int y, uint8_t c, uint8_t colorIndex, int count);
  void writeStr(int x, int y, std::string_view str, uint8_t colorIndex);
  // Colour index -> attribute through the palettes of this view and its owners.
  uint8_t mapColor(uint8_t index) const;
  // Two colour indexes (low and high byte) -> two attributes (low and high byte).
  uint16_t getColor(uint16_t indexes) const;

  // ---- Events ----
  // The event source is the root of the view tree (the application); these pass up the
  // owner chain. A view with no owner has no events.
  virtual void getEvent(Event& event);        // blocks until an event (or a timer tick)
  virtual void putEvent(const Event& event);  // puts back one event to be fetched next
  virtual bool eventAvail();
  void clearEvent(Event& event);  // marks the event handled (what = nothing, info = this)
  // Waits for the next mouse event of a kind in mask (tracking a held button); false when
  // the button was released (the event is then the release).
  bool mouseEvent(Event& event, uint16_t mask);
  // Sends an event straight to receiver's handler; returns the info pointer the receiver
  // left (the handler calls clearEvent), or null if nobody handled it.
  static void* message(View* receiver, uint16_t what, uint16_t command, void* infoPtr);
  // Runs p's handler on event. When the outermost of these returns, the views closed
  // meanwhile are destroyed (Group::destroyAfterEvent): never while a handler runs.
  static void deliver(View* p, Event& event);

  // ---- Commands (the application's command set, shared by every view) ----
  static bool commandEnabled(uint16_t command);
  static void enableCommand(uint16_t command);
  static void disableCommand(uint16_t command);
  static void enableCommands(const CommandSet& commands);
  static void disableCommands(const CommandSet& commands);
  static void getCommands(CommandSet& commands);
  static void setCommands(const CommandSet& commands);
  static bool commandSetChanged;  // set on change; the idle step broadcasts it

  // The shift state of the event being handled (what the keyboard's shift-state byte held).
  static uint8_t shiftState();
  static void setShiftState(uint8_t state);  // by the event source, per event fetched

  // Where the terminal cursor goes: the last resetCursor of the focused chain decides.
  static CursorState screenCursor;
  // The width and height of the shadow of views in kSfShadow state.
  static Point shadowSize;
  // Counts a running handler (or modal loop) for the time it lives.
  struct Running {
    Running() { ++handlersRunning_; }
    ~Running() { --handlersRunning_; }
  };

  // ---- Links ----
  View* nextView() const;  // next in the owner's z-order, null after the last
  View* prevView() const;
  View* prev() const;  // previous in the owner's circular list
  View* topView();     // the innermost modal view
  Group* owner() const { return owner_; }

  // ---- Fields ----
  View* next = nullptr;  // circular list of the owner's subviews
  Point origin;          // relative to the owner
  Point size;
  Point cursor;
  uint8_t growMode = 0;
  uint8_t dragMode = kDmLimitLoY;
  uint16_t helpCtx = kHcNoContext;
  uint16_t state = kSfVisible;
  uint16_t options = 0;
  uint16_t eventMask = kEvMouseDown | kEvKeyDown | kEvCommand;

 protected:
  friend class Group;
  static void setTopView(View* p);  // the modal view being executed (null: none)
  Group* owner_ = nullptr;

 private:
  void forgetClosed();          // off the list of views waiting to be destroyed
  static int handlersRunning_;  // deliver calls under way
  bool closePending_ = false;   // destroyed once no handler runs (Group::destroyAfterEvent)
};

}  // namespace xot
