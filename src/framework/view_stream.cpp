#include "framework/desktop.h"
#include "framework/frame.h"
#include "framework/group.h"
#include "framework/scroll_bar.h"
#include "framework/scroller.h"
#include "framework/window.h"

// The stream records of views. They are filled in once the object stream is available; until
// then views store and load nothing.

namespace xot {

void View::store(ObjectStream&) const {}
void View::load(ObjectStream&) {}
void View::storePeer(ObjectStream&, const View*) const {}
void View::loadPeer(ObjectStream&, View** slot) { *slot = nullptr; }
void Group::store(ObjectStream&) const {}
void Group::load(ObjectStream&) {}
void Group::storeSubView(ObjectStream&, const View*) const {}
void Group::loadSubView(ObjectStream&, View** slot) { *slot = nullptr; }

uint16_t Window::streamType() const { return kStreamWindow; }
void Window::store(ObjectStream&) const {}
void Window::load(ObjectStream&) {}
uint16_t Frame::streamType() const { return kStreamFrame; }
uint16_t ScrollBar::streamType() const { return kStreamScrollBar; }
void ScrollBar::store(ObjectStream&) const {}
void ScrollBar::load(ObjectStream&) {}
uint16_t Scroller::streamType() const { return kStreamScroller; }
void Scroller::store(ObjectStream&) const {}
void Scroller::load(ObjectStream&) {}
uint16_t Background::streamType() const { return kStreamBackground; }

}  // namespace xot
