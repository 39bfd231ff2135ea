/*
 * Builds the centred help window, placing a text view inside the frame and wiring it to the
 * window's standard scroll bars. Also opens help files into such windows.
 */
#include "help/help_window.h"

#include "framework/controls/scroll_bar.h"
#include "help/help_text_view.h"

namespace xot {

namespace {

constexpr int kHelpWindowWidth = 74;
constexpr int kHelpWindowHeight = 18;

}  // namespace

HelpWindow::HelpWindow(std::unique_ptr<HelpFileReader> reader, uint16_t context)
    : Window(Rect(0, 0, kHelpWindowWidth, kHelpWindowHeight), "Help", kWnNoNumber) {
  options |= kOfCentered;
  Rect r = getExtent();
  r.grow(-2, -1);
  ScrollBar* hBar = standardScrollBar(kSbHorizontal | kSbHandleKeyboard);
  ScrollBar* vBar = standardScrollBar(kSbVertical | kSbHandleKeyboard);
  textView = insert(std::make_unique<HelpTextView>(r, hBar, vBar, std::move(reader), context));
}

Palette HelpWindow::getPalette() const {
  return Palette("\x80\x81\x82\x83\x84\x85\x86\x87", 8);
}

std::unique_ptr<HelpWindow> openHelpWindow(std::unique_ptr<ObjectStream> helpFile, uint16_t context,
                                           StreamError* error) {
  // error reads ok on success and also when no stream was given, so a null return with ok means
  // there was no file.
  if (error != nullptr) *error = StreamError::ok;
  if (!helpFile) return nullptr;
  auto reader = std::make_unique<HelpFileReader>(std::move(helpFile));
  if (!reader->ok()) {
    if (error != nullptr) *error = reader->status();
    return nullptr;
  }
  return std::make_unique<HelpWindow>(std::move(reader), context);
}

}  // namespace xot
