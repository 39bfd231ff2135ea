#pragma once
// The application's accessory, reference-help and option commands: the ASCII chart,
// calendar and calculator windows, reference help, the mouse and colours dialogs and the
// switch between 25 and 50 screen lines.

#include <cstdint>
#include <string_view>

#include "framework/dialogs/color_dialog.h"

namespace xot {

class Window;

// Opens a new accessory window with its help context; null when it could not be made.
Window* openAsciiChart();
Window* openCalendar();
Window* openCalculator();

// Opens a reference-help window at the focused view's help context, or at helpCtx when
// nothing focused has one. Shows "Could not open help file." when the file is missing.
void showReferenceHelp(uint16_t helpCtx);

// The groups and items the colours dialog offers, in the order shown.
ColorGroupList colorGroups();

// The mouse options dialog on the framework's reverse-buttons flag.
void showMouseDialog();

// The colours dialog on the application palette of the current screen kind; after OK the
// whole screen is redrawn in the new colours.
void showColorsDialog();

// Asks the terminal for 50 lines (or 25 when it has more than 25). When it does not change
// its size within half a second, says so and changes nothing.
void toggleVideoMode();

constexpr std::string_view kNoMoreLinesMessage =
    "The terminal did not change to 50 lines. Resize its window to change the number of lines.";
constexpr std::string_view kNoFewerLinesMessage =
    "The terminal did not change to 25 lines. Resize its window to change the number of lines.";

// Registers the stream types of every unit, the application's own included.
void registerStreamTypes();

}  // namespace xot
