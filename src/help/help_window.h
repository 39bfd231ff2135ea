#pragma once
// HelpWindow: the framed window, titled "Help", in which a help topic is shown, with a
// HelpTextView and two scroll bars.

#include <cstdint>
#include <memory>

#include "framework/core/window.h"
#include "framework/streams/object_stream.h"
#include "help/help_file.h"

namespace xot {

class HelpTextView;

class HelpWindow : public Window {
 public:
  // The reader passes to the window's text view.
  HelpWindow(std::unique_ptr<HelpFileReader> reader, uint16_t context);

  Palette getPalette() const override;  // application entries 128 to 135

  HelpTextView* textView = nullptr;
};

// Opens a reader on an open help file and builds a help window showing context. When the
// file cannot be read as help (the stream's error state after reading the header and the
// index) the stream is closed, null is returned and *error (if given) holds that error.
std::unique_ptr<HelpWindow> openHelpWindow(std::unique_ptr<ObjectStream> helpFile, uint16_t context,
                                           StreamError* error = nullptr);

}  // namespace xot
