#include "framework/group.h"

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

}  // namespace xot
