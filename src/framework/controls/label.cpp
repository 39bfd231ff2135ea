/*
 * Draws a caption highlighted while its linked control has the focus, and focuses that control on
 * a click or on the caption's hot letter. It redraws on every focus broadcast so the highlight
 * follows the link. controlHotKey decides, from the owner's delivery phase and the focus, whether
 * a key chooses a control by the hot letter of its text; Cluster uses it too.
 */
#include "framework/controls/label.h"

#include "framework/controls/input_line.h"
#include "framework/core/group.h"
#include "framework/dialogs/dialog_palette.h"
#include "framework/support/hot_key.h"
#include "system/keys.h"

namespace xot {

namespace {

// Whether the focused control of group is an input line, so plain letters belong to it.
bool focusInInputLine(const Group* group) {
  // The group's current view is tested with a dynamic_cast to InputLine.
  return group != nullptr && dynamic_cast<const InputLine*>(group->current()) != nullptr;
}

}  // namespace

bool controlHotKey(const View& control, std::string_view text, uint16_t keyCode, bool focusedToo) {
  const Group* owner = control.owner();
  const bool letterAlone =
      owner != nullptr &&
      ((owner->phase == Group::Phase::PostProcess && !focusInInputLine(owner)) ||
       (focusedToo && control.getState(kSfFocused) && owner->phase == Group::Phase::Focused));
  // A key code whose low byte is zero is accepted in any phase; any other needs one of the
  // letter-alone cases before the hot letter is compared.
  return ((keyCode & 0xFF) == 0 || letterAlone) && matchesHotKey(hotLetter(text), keyCode, true);
}

Label::Label(const Rect& bounds, std::string text, View* link)
    : StaticText(bounds, std::move(text)), link_(link) {
  // Pre- and post-processing let the label see its hot letter whatever control has the focus.
  options |= kOfPreProcess | kOfPostProcess;
  eventMask |= kEvBroadcast;
}

Palette Label::getPalette() const {
  using namespace dialog_color;
  static constexpr char kPalette[] = {kLabelNormal, kLabelSelected, kLabelShortcut, kLabelShortcut};
  return Palette(kPalette, 4);
}

bool Label::light() const {
  return link_ != nullptr && link_->getState(kSfFocused);
}

void Label::draw() {
  // light selects entries 2 and 4, the highlighted text and its shortcut colour.
  uint16_t colors = light() ? getColor(0x0402) : getColor(0x0301);
  DrawBuffer b(size.x);
  b.moveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), size.x);
  b.moveCStr(1, text_, colors);
  writeLine(0, 0, size.x, 1, b);
}

void Label::focusLink(Event& event) {
  // The link is focused only if it is selectable and enabled; the event is consumed either way.
  if (link_ != nullptr && (link_->options & kOfSelectable) && !link_->getState(kSfDisabled))
    link_->focus();
  clearEvent(event);
}

void Label::handleEvent(Event& event) {
  StaticText::handleEvent(event);
  if (event.what == kEvMouseDown) {
    focusLink(event);
  } else if (event.what == kEvKeyDown) {
    // focusedToo is left false, so the bare letter works only in the post-process phase outside an
    // input line.
    if (controlHotKey(*this, text_, event.keyDown.keyCode)) focusLink(event);
  } else if (event.what == kEvBroadcast && (event.message.command == kCmReceivedFocus ||
                                            event.message.command == kCmReleasedFocus)) {
    // Any focus change may concern the link, so the label redraws to update its highlight.
    drawView();
  }
}

}  // namespace xot
