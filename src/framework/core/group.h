#pragma once
// Group: a view made of subviews. It owns them, keeps their z-order, routes events to them
// and runs modal views.

#include <functional>
#include <memory>
#include <type_traits>

#include "framework/core/view.h"

namespace xot {

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  explicit Group(StreamTag);
  ~Group() override;  // destroys every subview

  void draw() override;  // subviews back to front (the group itself draws nothing else)
  // Focused events (keys, pastes, commands) go to views with kOfPreProcess, then the
  // current view, then views with kOfPostProcess; positional events (mouse) to the topmost
  // visible view containing the point; broadcasts to every subview.
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  bool valid(uint16_t command) override;           // every subview valid
  void changeBounds(const Rect& bounds) override;  // subviews follow their grow modes
  uint16_t getHelpCtx() override;                  // the current view's when non-zero, else our own
  void endModal(uint16_t command) override;
  uint16_t execute() override;  // event loop until endModal; returns its command
  void awaken() override;
  void shutDown() override;
  size_t dataSize() override;  // subviews' data in insertion order
  void getData(void* rec) override;
  void setData(const void* rec) override;
  void resetCursor() override;

  uint16_t streamType() const override;
  void store(ObjectStream& s) const override;  // subviews, then the current view's index
  void load(ObjectStream& s) override;
  // A reference to one of our own subviews (null allowed).
  void storeSubView(ObjectStream& s, const View* sub) const;
  void loadSubView(ObjectStream& s, View** slot);

  // Inserts p in front of every other subview (or just in front of target, one of ours; a
  // null target puts it behind all) and owns it from then on. Returns p, or null when it
  // could not be inserted (p null, or target not ours: p is then destroyed).
  template <class T>
  T* insert(std::unique_ptr<T> p) {
    View* target = first();
    return insertBefore(std::move(p), target);
  }
  template <class T>
  T* insertBefore(std::unique_ptr<T> p, View* target) {
    static_assert(std::is_base_of_v<View, T>, "only views are inserted");
    T* raw = p.get();
    return adopt(std::move(p), target) ? raw : nullptr;
  }
  // Unlinks p and hands it to the caller (null when p is not ours).
  [[nodiscard]] std::unique_ptr<View> remove(View* p);
  // Destroys p, one of our subviews, once no event handler runs any more, at once when none
  // does: a view asked to close from inside its own handler (or one of its subviews')
  // stays whole until that handler has returned. It is hidden meanwhile, so it leaves the
  // screen and the focus at once.
  void destroyAfterEvent(View* p);
  // Destroys the views that destroyAfterEvent keeps waiting; runs when the outermost
  // handler returns (View::deliver) and after each event of an event loop.
  static void destroyClosedViews();
  // Runs p modally (inserting it for the time if it has no owner); returns its end command.
  // A modal view in a locked group, or in a group inside a locked one, would wait unseen for
  // its answer: those locks are lifted while it runs, the outermost locked group drawn
  // first with what it holds so far, and the locks put back once p has left.
  uint16_t execView(View* p);

  View* first() const;               // frontmost subview
  View* at(int index) const;         // 0-based z-order index from the front
  int indexOf(const View* p) const;  // 1-based from the front... and 0 when absent
  View* firstThat(const std::function<bool(View*)>& test) const;
  void forEach(const std::function<void(View*)>& action);  // back to front, safe if action removes
  View* current() const { return current_; }
  // Normal moves the selection; Enter only selects p (entering a modal view), Leave only
  // deselects the old current view.
  enum class SelectMode { Normal, Enter, Leave };
  void setCurrent(View* p, SelectMode mode = SelectMode::Normal);
  void resetCurrent();  // selects the frontmost visible selectable view
  // Redraws the subviews that intersect r (in our coordinates), back to front.
  void redrawArea(const Rect& r);
  // Forward is the order the subviews were inserted in (the Tab order): from the backmost
  // toward the front, wrapping round.
  enum class Direction { Forward, Backward };
  void selectNext(Direction direction);
  bool focusNext(Direction direction);
  void redraw();  // draws everything
  void lock();    // no drawing reaches the screen until unlock
  void unlock();
  bool locked() const { return lockFlag_ > 0; }
  void eventError(Event& event);
  // handleEvent, then eventError for an event nobody took. An allocation that fails for
  // good on the way is reported as out of memory and the event dropped: never fatal.
  void handleEventGuarded(Event& event);

  // Set on the root group (the application, or an off-screen test root): where the whole
  // tree draws. Views whose root has no buffer draw nothing.
  ScreenBuffer* buffer = nullptr;
  View* last = nullptr;  // the backmost subview; last->next is the frontmost
  uint16_t endState = 0;
  // Which pass of handleEvent a focused event is in: the current view's own, or the
  // kOfPreProcess views' before it, or the kOfPostProcess views' after it.
  enum class Phase : uint8_t { Focused, PreProcess, PostProcess };
  Phase phase = Phase::Focused;

 protected:
  View* current_ = nullptr;
  int lockFlag_ = 0;

 private:
  friend class View;
  // Takes p into the ring just in front of target; false (p destroyed) when refused.
  bool adopt(std::unique_ptr<View> p, View* target);
  // Links p into the ring (shown, activated as it was) without taking ownership: the
  // modal view that execView runs for the time.
  void link(View* p, View* target);
  // Unlinks p, keeping it whole.
  void unlink(View* p);
  void insertView(View* p, View* target);
  void removeView(View* p);
  // True when the ring of subviews is closed, owned by this group and holds p (any p when
  // p is null).
  bool ringHolds(const View* p) const;
  void routeTo(View* p, Event& event);
  uint16_t runModal(View* p);
  // Runs body with the locks of this group and of every group above it lifted (drawing
  // the outermost one that was locked first), then puts them back.
  template <class Body>
  void withLocksLifted(Body& body, Group* outermostLocked);
};

}  // namespace xot
