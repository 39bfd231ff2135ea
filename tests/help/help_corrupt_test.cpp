// Damaged help files: every one must end in the stream's error state or be read and shown
// without a crash, a hang or a read outside the file's bytes (run under the sanitizers).

#include <gtest/gtest.h>

#include <random>

#include "framework/test_screen.h"
#include "help/help_text_view.h"
#include "help/help_window.h"
#include "help_fixture.h"
#include "shipped_help.h"
#include "system/keys.h"

namespace xot {
namespace {

using test::readerOn;
using test::sampleHelpFile;

constexpr uint16_t kContexts[] = {0, 1, 2, 3, 5, 6, 9, 10, 1051, 65535};

void layOutEverything(HelpFileReader& reader, const std::vector<uint16_t>& contexts) {
  for (uint16_t context : contexts) {
    auto topic = reader.topicFor(context);
    ASSERT_NE(topic, nullptr);
    for (int width : {0, 1, 7, 70}) {
      topic->setWrapWidth(width);
      const int lines = topic->lineCount();
      for (int i = 1; i <= lines; ++i) ASSERT_LE(topic->lineAt(i).size(), 257u);
      for (int i = 0; i <= topic->crossRefCount() + 1; ++i) {
        const HelpRefPlace place = topic->crossRefAt(i);
        ASSERT_GE(place.line, 0);
        ASSERT_LE(place.line, lines);
      }
    }
  }
}

// Shows the file in a help window and works it with the keys and the mouse.
void showEverything(const std::vector<uint8_t>& bytes, int windowWidth, uint16_t context) {
  test::TestRoot root(80, 25);
  HelpWindow* window = root.insert(openHelpWindow(std::make_unique<MemoryStream>(bytes), context));
  if (window == nullptr) return;
  window->locate(Rect(0, 0, windowWidth, 18));
  for (uint16_t key : {kKeyTab, kKeyTab, kKeyShiftTab, kKeyCtrlPgDn, kKeyEnd, kKeyEnter,
                       kKeyShiftTab, kKeyEnter, kKeyTab, kKeyEnter}) {
    Event e = test::keyEvent(key);
    root.handleEvent(e);
  }
  HelpTextView* view = window->textView;
  for (int y = 0; y < view->size.y; y += 3) {
    const Point at = view->makeGlobal({(y * 7) % view->size.x, y});
    Event e = test::mouseEvent(kEvMouseDown, at.x, at.y, 1, kMeDoubleClick);
    view->handleEvent(e);
  }
  root.redraw();
}

void exercise(const std::vector<uint8_t>& bytes, int windowWidth = 74,
              const std::vector<uint16_t>& contexts = {std::begin(kContexts), std::end(kContexts)},
              uint16_t shownContext = 2) {
  auto reader = readerOn(bytes);
  if (!reader->ok()) return;
  layOutEverything(*reader, contexts);
  showEverything(bytes, windowWidth, shownContext);
}

// The shipped help file and the contexts it has topics for.
struct Shipped {
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> contexts;
  size_t indexPosition = 0;
};
const Shipped& shipped() {
  static const Shipped s = [] {
    Shipped out;
    out.bytes = test::compileShippedHelp().bytes;
    auto reader = readerOn(out.bytes);
    const HelpTopicIndex& index = *reader->index();
    out.contexts.assign(index.contexts.begin(), index.contexts.begin() + index.usedCount);
    out.indexPosition = static_cast<size_t>(reader->indexPosition());
    return out;
  }();
  return s;
}

TEST(HelpFileCorruption, EveryTruncationIsReadOrRefused) {
  const std::vector<uint8_t> good = sampleHelpFile(4, -1);
  for (size_t len = 0; len <= good.size(); ++len) {
    SCOPED_TRACE(len);
    exercise(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(len)));
    if (HasFatalFailure()) return;
  }
}

TEST(HelpFileCorruption, RandomlyDamagedFilesAreReadOrRefused) {
  const std::vector<uint8_t> good = sampleHelpFile(4, -1);
  std::mt19937 rng(20261212);
  // Values that make counts and positions large, negative or off by one.
  const uint8_t kNasty[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x0D, 0x20};
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> bytes = good;
    const int changes = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < changes; ++i) {
      const size_t at = rng() % bytes.size();
      bytes[at] = rng() % 2 ? kNasty[rng() % sizeof kNasty] : static_cast<uint8_t>(rng());
    }
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    exercise(bytes, 16 + static_cast<int>(rng() % 64));
    if (HasFatalFailure()) return;
  }
}

// The shipped help file, cut short at every 61st length (and each of the first 64), and with
// single bytes flipped, bit by bit, at random places: read and shown, or refused.
TEST(HelpFileCorruption, ShippedHelpCutShortIsReadOrRefused) {
  const Shipped& good = shipped();
  ASSERT_GT(good.bytes.size(), 1000u);
  for (size_t len = 0; len < good.bytes.size(); len += len < 64 ? 1 : 61) {
    SCOPED_TRACE(len);
    exercise(std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + static_cast<long>(len)),
             74, good.contexts, test::kShippedContents);
    if (HasFatalFailure()) return;
  }
}

TEST(HelpFileCorruption, ShippedHelpWithFlippedBytesIsReadOrRefused) {
  const Shipped& good = shipped();
  ASSERT_GT(good.bytes.size(), 1000u);
  std::mt19937 rng(20261213);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> bytes = good.bytes;
    // The header and the index hold the counts and positions: flip there more often.
    const size_t indexAt = good.indexPosition;
    for (int flips = 1 + static_cast<int>(rng() % 3); flips > 0; --flips) {
      const size_t at = rng() % 3 == 0   ? rng() % 12
                        : rng() % 3 == 0 ? indexAt + rng() % (bytes.size() - indexAt)
                                         : rng() % bytes.size();
      bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
    }
    exercise(bytes, 16 + static_cast<int>(rng() % 64), good.contexts, test::kShippedContents);
    if (HasFatalFailure()) return;
  }
}

TEST(HelpFileCorruption, DamagedTopicShowsNoHelpAndTheRestStaysReadable) {
  std::vector<uint8_t> bytes = sampleHelpFile();
  auto reader = readerOn(bytes);
  ASSERT_TRUE(reader->ok());
  const HelpTopicIndex& index = *reader->index();
  // The first paragraph of the Files topic claims more text than the file holds.
  const size_t files = static_cast<size_t>(index.positionOf(test::kCtxFiles));
  bytes[files + 4] = 0xFF;
  bytes[files + 5] = 0xFF;
  // The Keys topic's position points at the index record.
  const size_t keysSlot = index.slotFor(test::kCtxKeys);
  const size_t indexPos = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | size_t{bytes[11]} << 24;
  const size_t positions = indexPos + 2 + 4 + 2 * index.slotCount();
  for (int i = 0; i < 4; ++i)
    bytes[positions + 4 * keysSlot + i] = static_cast<uint8_t>(indexPos >> (8 * i));

  auto damaged = readerOn(bytes);
  ASSERT_TRUE(damaged->ok());
  const struct {
    uint16_t context;
    const char* line2;
  } cases[] = {{test::kCtxFiles, " No help available in this context."},
               {test::kCtxKeys, " No help available in this context."},
               {test::kCtxContents, " Contents"}};
  for (const auto& c : cases) {
    auto topic = damaged->topicFor(c.context);
    topic->setWrapWidth(70);
    EXPECT_EQ(topic->lineAt(2), c.line2) << c.context;
  }
}

}  // namespace
}  // namespace xot
