/*
 * Builds message boxes on demand and returns the command that closed each one. Each box is a
 * Dialog titled by the kind in the flags' low two bits, with the text centred and a centred row of
 * the chosen buttons, and it runs modally. The host given to setMessageBoxHost decides both where
 * the box is centred and how it runs.
 */
#include "framework/dialogs/message_box.h"

#include <string>
#include <vector>

#include "framework/controls/button.h"
#include "framework/controls/static_text.h"
#include "framework/core/desktop.h"
#include "framework/core/program.h"
#include "framework/dialogs/dialog.h"

namespace xot {

namespace {

// Null means the desktop is used; only setMessageBoxHost changes it.
Group* host = nullptr;

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

}  // namespace

void setMessageBoxHost(Group* group) {
  host = group;
}
Group* messageBoxHost() {
  return host != nullptr ? host : Program::desktop;
}

uint16_t messageBox(std::string_view text, uint16_t flags) {
  Group* owner = messageBoxHost();
  if (owner == nullptr) return kCmCancel;
  Point hostSize = owner->size;
  Rect r(0, 0, kMessageBoxWidth, kMessageBoxHeight);
  // Centred by integer halves; e.g. on an 80 by 25 host the box goes to 20, 8.
  r.move((hostSize.x - kMessageBoxWidth) / 2, (hostSize.y - kMessageBoxHeight) / 2);
  return messageBoxRect(r, text, flags);
}

uint16_t messageBoxRect(const Rect& rect, std::string_view text, uint16_t flags) {
  Group* owner = messageBoxHost();
  if (owner == nullptr) return kCmCancel;
  static constexpr const char* kTitles[] = {"Warning", "Error", "Information", "Confirm"};
  struct Choice {
    uint16_t flag;
    const char* title;
    uint16_t command;
  };
  static constexpr Choice kChoices[] = {{kMfYesButton, "~Y~es", kCmYes},
                                        {kMfNoButton, "~N~o", kCmNo},
                                        {kMfOKButton, "O~K~", kCmOk},
                                        {kMfCancelButton, "Cancel", kCmCancel}};
  // The low two bits index the four titles, so every flag value has a title.
  auto dialog = std::make_unique<Dialog>(rect, kTitles[flags & 3]);
  int w = dialog->size.x, h = dialog->size.y;
  dialog->insert(
      std::make_unique<StaticText>(Rect(3, 2, w - 2, h - 3), kCenterMark + std::string(text)));
  std::vector<const Choice*> shown;
  for (const Choice& c : kChoices)
    if (flags & c.flag) shown.push_back(&c);
  // The row width is each button plus its gap, less the last gap. Two buttons give 2 × 12 − 2 =
  // 22, so in a 40-wide box they start at x 9.
  int total = static_cast<int>(shown.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  int x = (w - total) / 2;
  Button* first = nullptr;
  for (const Choice* c : shown) {
    auto* b = dialog->insert(std::make_unique<Button>(Rect(x, h - 3, x + kButtonWidth, h - 1),
                                                      c->title, c->command,
                                                      first == nullptr ? kBfDefault : kBfNormal));
    if (first == nullptr) first = b;
    x += kButtonWidth + kButtonGap;
  }
  // With no button flags no button exists and nothing is selected.
  if (first != nullptr) first->select();
  // The application's way checks memory first; an explicit host runs the box itself.
  if (host == nullptr && Program::application != nullptr)
    return Program::application->executeDialog(std::move(dialog));
  // With an explicit host the box runs there and is destroyed here, since it was never handed to
  // the application.
  uint16_t result = owner->execView(dialog.get());
  View::destroy(std::move(dialog));
  return result;
}

}  // namespace xot
