#include "framework/core/desktop.h"

#include <cmath>
#include <vector>

namespace xot {

namespace {

bool tileable(const View* p) {
  return (p->state & kSfVisible) && (p->options & kOfTileable);
}

// The tileable windows, front to back.
std::vector<View*> tileables(const Group& g) {
  std::vector<View*> list;
  for (View* p = g.first(); p != nullptr; p = p->nextView()) {
    if (tileable(p)) list.push_back(p);
  }
  return list;
}

// Start of part i of n equal parts of [lo, hi).
int split(int lo, int hi, int i, int n) {
  return lo + (hi - lo) * i / n;
}

}  // namespace

Background::Background(const Rect& bounds, uint8_t aPattern) : View(bounds), pattern(aPattern) {
  growMode = kGfGrowHiX | kGfGrowHiY;
}

Background::Background(StreamTag tag) : View(tag) {}

void Background::draw() {
  DrawBuffer b(size.x);
  b.moveChar(0, pattern, mapColor(1), size.x);
  writeLine(0, 0, size.x, size.y, b);
}

Palette Background::getPalette() const {
  return Palette("\x01", 1);
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  growMode = kGfGrowHiX | kGfGrowHiY;
  background = insert(std::make_unique<Background>(getExtent(), 0xB0));
}

void Desktop::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what != kEvCommand) return;
  switch (event.message.command) {
    case kCmNext:
      if (valid(kCmReleasedFocus)) selectNext(Direction::Forward);
      clearEvent(event);
      break;
    case kCmPrev:
      if (valid(kCmReleasedFocus) && current() != nullptr) current()->putInFrontOf(background);
      clearEvent(event);
      break;
  }
}

bool Desktop::hasTileable() const {
  return firstThat(tileable) != nullptr;
}

void Desktop::cascade(const Rect& r) {
  auto list = tileables(*this);
  const int n = static_cast<int>(list.size());
  if (n == 0) return;
  lock();
  // The frontmost window moves in the most.
  for (int i = 0; i < n; ++i) {
    int in = n - 1 - i;
    list[i]->locate(Rect(r.a.x + in, r.a.y + in, r.b.x, r.b.y));
  }
  unlock();
}

void Desktop::tile(const Rect& r) {
  auto list = tileables(*this);
  const int n = static_cast<int>(list.size());
  if (n == 0) return;
  // As many columns as the square root (rounded up); the columns to the right take one
  // window more when the count does not divide evenly.
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  while (cols > 1 && (cols - 1) * (cols - 1) >= n) --cols;
  const int base = n / cols;
  const int extra = n % cols;
  lock();
  int k = 0;
  for (int c = 0; c < cols; ++c) {
    int rows = base + (c >= cols - extra ? 1 : 0);
    for (int row = 0; row < rows; ++row, ++k) {
      Rect cell(split(r.a.x, r.b.x, c, cols), split(r.a.y, r.b.y, row, rows),
                split(r.a.x, r.b.x, c + 1, cols), split(r.a.y, r.b.y, row + 1, rows));
      list[k]->locate(cell);
    }
  }
  unlock();
}

}  // namespace xot
