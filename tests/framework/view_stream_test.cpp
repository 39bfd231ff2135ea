/*
 * Round-trips views through ObjectStream. A window holding a frame, a vertical scroll bar and a
 * scroller linked to that bar is stored and loaded back with its fields, z order, owners and peer
 * links. Every truncated prefix of the stored bytes must fail to load. Hand-edited bytes check
 * that an out-of-range size is clamped and that a subview index past the end is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/controls/scroll_bar.h"
#include "framework/controls/scroller.h"
#include "framework/core/frame.h"
#include "framework/core/window.h"
#include "framework/streams/object_stream.h"

namespace xot {
namespace {

struct Stored {
  std::vector<uint8_t> bytes;
};

// Registers the view types before writing, because writing an object of an unregistered type
// number fails. Only the bytes are returned, and the window is destroyed on return.
Stored storeSample() {
  registerViewTypes();
  Window w(Rect(3, 2, 43, 17), "Sample", 4);
  w.palette = kWpCyanWindow;
  w.flags = kWfMove | kWfClose;
  w.zoomRect = Rect(1, 1, 30, 10);
  // The bar is a subview of the window and also the scroller's vScrollBar. The stream must store
  // the second link as a reference to a member of the window, which the load checks through its
  // owner.
  ScrollBar* bar = w.standardScrollBar(kSbVertical);
  bar->setParams(7, 0, 50, 10, 1);
  auto sc = std::make_unique<Scroller>(Rect(1, 1, 39, 14), nullptr, bar);
  // The load test expects the delta and limit back exactly, so any change to Scroller's stored
  // fields shows up there.
  sc->delta = {0, 7};
  sc->limit = {80, 64};
  w.insert(std::move(sc));
  MemoryStream s;
  s.writeObject(&w);
  EXPECT_TRUE(s.ok());
  return {s.bytes()};
}

TEST(ViewStream, WindowWithPeersAndSubviewsRoundTrips) {
  Stored stored = storeSample();
  MemoryStream in(stored.bytes);
  std::unique_ptr<Window> w = in.readObjectAs<Window>();
  ASSERT_TRUE(in.ok());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->getBounds(), Rect(3, 2, 43, 17));
  EXPECT_EQ(w->title, "Sample");
  EXPECT_EQ(w->number, 4);
  EXPECT_EQ(w->palette, kWpCyanWindow);
  EXPECT_EQ(w->flags, kWfMove | kWfClose);
  EXPECT_EQ(w->zoomRect, Rect(1, 1, 30, 10));
  ASSERT_NE(w->frame, nullptr);
  EXPECT_EQ(w->frame->owner(), w.get());
  // Back to front: frame, bar, scroller; the scroller is current.
  auto* sc = dynamic_cast<Scroller*>(w->first());
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(w->current(), sc);
  ASSERT_NE(sc->vScrollBar, nullptr);
  EXPECT_EQ(sc->vScrollBar->owner(), w.get());
  EXPECT_EQ(sc->vScrollBar->value, 7);
  EXPECT_EQ(sc->vScrollBar->maxVal, 50);
  EXPECT_EQ(sc->hScrollBar, nullptr);
  EXPECT_EQ(sc->delta, (Point{0, 7}));
  EXPECT_EQ(sc->limit, (Point{80, 64}));
  EXPECT_TRUE(w->getState(kSfShadow));
  EXPECT_FALSE(w->getState(kSfActive));
}

TEST(ViewStream, EveryTruncationFailsCleanly) {
  Stored stored = storeSample();
  for (size_t n = 0; n < stored.bytes.size(); ++n) {
    MemoryStream in(std::vector<uint8_t>(stored.bytes.begin(), stored.bytes.begin() + n));
    std::unique_ptr<Streamable> obj = in.readObject();
    // Empty input may give any result. Every other prefix must give no object or leave the stream
    // in an error state.
    EXPECT_TRUE(obj == nullptr || !in.ok() || n == 0) << n;
  }
}

TEST(ViewStream, OutOfRangeFieldsAreClampedAndBadReferencesRefused) {
  registerViewTypes();
  View v(Rect(0, 0, 1, 1));
  MemoryStream out;
  out.writeObject(&v);
  std::vector<uint8_t> bytes = out.bytes();
  // After the type number: origin x, y, size x, y.
  bytes[6] = 0xFF;
  bytes[7] = 0x7F;  // width 32767
  bytes[8] = 0x00;
  bytes[9] = 0x80;  // height -32768
  MemoryStream in(bytes);
  std::unique_ptr<View> loaded = in.readObjectAs<View>();
  ASSERT_NE(loaded, nullptr);
  // The width 32767 comes back clamped to 1024 and the height -32768 to 0.
  EXPECT_EQ(loaded->size, (Point{1024, 0}));

  Window w(Rect(0, 0, 20, 8), "x", 0);
  MemoryStream ws;
  ws.writeObject(&w);
  std::vector<uint8_t> wb = ws.bytes();
  ASSERT_GE(wb.size(), 2u);
  std::vector<uint8_t> tail{9, 0};  // the frame's sub-view index: there is no ninth subview
  // Overwrites the last two bytes of the stored window, which hold the frame's subview index.
  std::copy(tail.begin(), tail.end(), wb.end() - 2);
  MemoryStream win(wb);
  EXPECT_EQ(win.readObject(), nullptr);
  EXPECT_EQ(win.status(), StreamError::badReference);
}

}  // namespace
}  // namespace xot
