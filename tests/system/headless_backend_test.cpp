/*
 * Checks the headless backend, which stands in for a terminal in tests. Keys, mouse presses and
 * pastes pushed onto its queue come back out of waitInput in push order. A size change, whether
 * from requestRows or resize, makes waitInput return true once. After present() each screen row
 * can be read back as UTF-8 glyphs, as CP437 bytes or as hex attributes.
 */
#include "system/headless_backend.h"

#include <gtest/gtest.h>

#include "system/keys.h"

namespace xot {
namespace {

TEST(HeadlessBackend, QueuedInputComesOutInOrderAndAnEmptyQueueDoesNotBlock) {
  HeadlessBackend backend;
  backend.pushKey(kKeyF1);
  backend.pushMouse(MouseAction::Press, 3, 4, kButtonLeft);
  backend.pushPaste("hi");
  std::vector<InputEvent> events;
  // Even with a timeout of -1 the queued events come back at once, and false means there was no
  // size change.
  EXPECT_FALSE(backend.waitInput(-1, events));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].keyCode, kKeyF1);
  EXPECT_EQ(events[1].x, 3);
  EXPECT_EQ(events[2].text, "hi");
  events.clear();
  EXPECT_FALSE(backend.waitInput(-1, events));
  EXPECT_TRUE(events.empty());
}

TEST(HeadlessBackend, SizeChangesAreReportedOnce) {
  HeadlessBackend backend(80, 25);
  std::vector<InputEvent> events;
  // The change counts only once: the first waitInput reports it and the second reports nothing.
  EXPECT_TRUE(backend.requestRows(50));
  EXPECT_EQ(backend.height(), 50);
  EXPECT_TRUE(backend.waitInput(0, events));
  EXPECT_FALSE(backend.waitInput(0, events));
  backend.setRowsSupported(false);
  EXPECT_FALSE(backend.requestRows(25));
  EXPECT_EQ(backend.height(), 50);
  backend.resize(100, 30);
  EXPECT_TRUE(backend.waitInput(0, events));
  EXPECT_EQ(backend.width(), 100);
}

TEST(HeadlessBackend, RowsAsGlyphsBytesAndAttributes) {
  HeadlessBackend backend(3, 1);
  ScreenBuffer screen(3, 1);
  screen.at(0, 0) = Cell{0x01, 0x1F};
  screen.at(1, 0) = Cell{'a', 0x70};
  screen.at(2, 0) = Cell{U'\u2550', 0x07};
  backend.present(screen, CursorState{1, 0, true, CursorShape::Block});
  // The CP437 byte 0x01 shows as U+263A, and U+2550 goes back to byte 0xCD in rowBytes.
  EXPECT_EQ(backend.rowText(0), "\u263Aa\u2550");
  EXPECT_EQ(backend.rowBytes(0),
            "\x01"
            "a\xcd");
  // Each cell gives two hex digits, so 0x1F, 0x70 and 0x07 read as "1F7007".
  EXPECT_EQ(backend.rowAttributes(0), "1F7007");
  EXPECT_EQ(backend.dump(), "\u263Aa\u2550\n");
  EXPECT_EQ(backend.rowText(1), "");
  EXPECT_EQ(backend.cursor().shape, CursorShape::Block);
}

}  // namespace
}  // namespace xot
