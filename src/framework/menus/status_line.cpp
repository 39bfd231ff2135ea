/*
 * Picks the first definition whose range holds the current help context, lays its items out in one
 * row, and draws them with the context's hint. Their keys and clicks become commands. draw() and
 * itemAt() both call layout(), so clicks land on the columns that were drawn. update() pulls the
 * context from the top view, and setHelpContext() redraws only when it changes.
 */
#include "framework/menus/status_line.h"

#include <utility>

#include "framework/menus/menu_palette.h"
#include "system/cp437.h"

namespace xot {

namespace {

// Each item takes a blank, its text and a blank.
int itemSpan(const StatusItem& item) {
  return cstrLen(item.text) + 2;
}

// The key name of an item: the text between the tildes ("~F5~ Previous" gives "~F5~").
std::string keyName(const std::string& text) {
  const size_t open = text.find('~');
  const size_t close = open == std::string::npos ? open : text.find('~', open + 1);
  // With no tilde pair, the whole text serves as the key name.
  if (close == std::string::npos) return text;
  return text.substr(open, close - open + 1);
}

}  // namespace

const StatusLineDef* findStatusDef(const std::vector<StatusLineDef>& defs, uint16_t helpCtx) {
  // Ranges may overlap; the earlier definition wins.
  for (const StatusLineDef& def : defs)
    if (def.min <= helpCtx && helpCtx <= def.max) return &def;
  return nullptr;
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusLineDef> defs)
    : View(bounds), defs_(std::move(defs)) {
  options |= kOfPreProcess;
  eventMask |= kEvBroadcast;
  growMode = kGfGrowLoY | kGfGrowHiX | kGfGrowHiY;
}

Palette StatusLine::getPalette() const {
  return kMenuPalette;
}

std::string StatusLine::hintFor(uint16_t context) {
  (void)context;
  return {};
}

std::vector<StatusLine::Placed> StatusLine::layout() const {
  std::vector<const StatusItem*> shown;
  if (const StatusLineDef* def = currentDef()) {
    for (const StatusItem& item : def->items)
      if (!item.text.empty()) shown.push_back(&item);  // an item with no text is a hidden key
  }
  const int n = static_cast<int>(shown.size());
  // The most items in full such that the rest, in short, still fit.
  std::vector<int> fullFrom(n + 1, 0), shortTo(n + 1, 0);
  // fullFrom[i] is the width of the first i items in full; shortTo[i] is that of items i onward as
  // key names.
  for (int i = 0; i < n; ++i) fullFrom[i + 1] = fullFrom[i] + itemSpan(*shown[i]);
  for (int i = n - 1; i >= 0; --i)
    shortTo[i] = shortTo[i + 1] + cstrLen(keyName(shown[i]->text)) + 2;
  int full = n;
  while (full > 0 && fullFrom[full] + shortTo[full] > size.x) --full;
  std::vector<Placed> out;
  int x = 0;
  for (int i = 0; i < n; ++i) {
    const bool compact = i >= full;
    const int span = compact ? cstrLen(keyName(shown[i]->text)) + 2 : itemSpan(*shown[i]);
    // When even key names do not fit, the items from here on are left out.
    if (x + span > size.x) break;
    out.push_back({shown[i], x, span, compact});
    x += span;
  }
  return out;
}

const StatusItem* StatusLine::itemAt(int x) const {
  for (const Placed& p : layout())
    if (x >= p.x && x < p.x + p.span) return p.item;
  return nullptr;
}

void StatusLine::draw() {
  DrawBuffer b(size.x);
  uint8_t normal = mapColor(kMenuNormal);
  b.moveChar(0, ' ', normal, size.x);
  int x = 0;
  for (const Placed& p : layout()) {
    const StatusItem& item = *p.item;
    uint16_t colors = commandEnabled(item.command)
                          ? getColor(static_cast<uint16_t>(kMenuNormal | (kMenuShortcut << 8)))
                          : getColor(static_cast<uint16_t>(kMenuDisabled | (kMenuDisabled << 8)));
    b.moveCStr(p.x + 1, p.compact ? keyName(item.text) : item.text, colors);
    x = p.x + p.span;
  }
  std::string hint = hintFor(ctx_);
  // At least one column must remain for the hint after the bar and its blank.
  if (!hint.empty() && x + 2 < size.x) {
    b.putChar(x, kSingleBox.vertical);  // the bar before the hint
    b.moveStr(x + 2, hint.substr(0, static_cast<size_t>(size.x - x - 2)), normal);
  }
  writeLine(0, 0, size.x, 1, b);
}

void StatusLine::handleEvent(Event& event) {
  const StatusItem* hit = nullptr;
  if (event.what == kEvKeyDown) {
    // Hidden items without text are searched too; keyCode 0 never matches.
    if (const StatusLineDef* def = currentDef())
      for (const StatusItem& item : def->items)
        if (item.keyCode != 0 && item.keyCode == event.keyDown.keyCode) {
          hit = &item;
          break;
        }
  } else if (event.what == kEvMouseDown) {
    if (!mouseInView(event.mouse.where)) return;
    hit = itemAt(makeLocal(event.mouse.where).x);
    // A click on no item, or on a dimmed one, is consumed.
    if (hit == nullptr || !commandEnabled(hit->command)) {
      clearEvent(event);
      return;
    }
  } else if (event.what == kEvBroadcast && event.message.command == kCmCommandSetChanged) {
    drawView();
    return;
  }
  // Keys that no item names are left for other views.
  if (hit == nullptr) return;
  if (!commandEnabled(hit->command)) {
    if (event.what == kEvKeyDown) clearEvent(event);  // a dimmed key does nothing
    return;
  }
  event.what = kEvCommand;
  event.message.command = hit->command;
  event.message.infoPtr = nullptr;
  event.message.infoLong = 0;
}

void StatusLine::update() {
  View* top = topView();
  setHelpContext(top != nullptr ? top->getHelpCtx() : kHcNoContext);
}

void StatusLine::setHelpContext(uint16_t context) {
  // update() runs on idle, so an unchanged context causes no redraw.
  if (context == ctx_) return;
  ctx_ = context;
  drawView();
}

}  // namespace xot
