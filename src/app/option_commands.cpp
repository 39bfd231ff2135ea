/*
 * Builds and opens the accessory windows, the reference-help window and the option dialogs through
 * Program::application, and each does nothing when there is no application. Accessory windows get
 * their help context before they are inserted. The colours dialog is offered the groups from
 * colorGroups, and after OK the chosen palette is written back into currentAppPalette before the
 * whole screen is redrawn. The mouse dialog reads and writes InputTranslator::mouseReverse.
 * registerStreamTypes calls every unit's registration in one place.
 */
#include "app/option_commands.h"

#include <memory>

#include "accessories/ascii_chart.h"
#include "accessories/calculator.h"
#include "accessories/calendar.h"
#include "accessories/mouse_dialog.h"
#include "app/application.h"
#include "app/commands.h"
#include "app/desktop_file.h"
#include "editor/editor_stream.h"
#include "framework/core/desktop.h"
#include "framework/core/input_translator.h"
#include "framework/core/program.h"
#include "framework/dialogs/color_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/streams/object_stream.h"
#include "help/help_file.h"
#include "help/help_window.h"

namespace xot {

namespace {

// Returns what insertWindow returns, with helpCtx set first; without an application the window is
// destroyed unopened and null is returned.
Window* openAccessory(std::unique_ptr<Window> window, uint16_t helpCtx) {
  if (Program::application == nullptr) return nullptr;
  window->helpCtx = helpCtx;
  return Program::application->insertWindow(std::move(window));
}

// Palette entries run on from base one by one: the Editor group with base 8 gives Frame passive 8
// through Normal text 13, and Calendar (base 16) adds Current day at 22.
ColorGroup windowGroup(std::string name, uint8_t base, bool currentDay) {
  ColorGroup g{std::move(name),
               {{"Frame passive", base},
                {"Frame active", static_cast<uint8_t>(base + 1)},
                {"Frame icons", static_cast<uint8_t>(base + 2)},
                {"Scroll bar page", static_cast<uint8_t>(base + 3)},
                {"Scroll bar icons", static_cast<uint8_t>(base + 4)},
                {"Normal text", static_cast<uint8_t>(base + 5)}}};
  if (currentDay) g.items.push_back({"Current day", static_cast<uint8_t>(base + 6)});
  return g;
}

// Every dialog group gets the same 29 entries counting up from 33, so Calculator and Dialog Boxes
// edit the same palette slots: Frame/background is 33 and Information pane 61.
ColorGroup dialogGroup(std::string name) {
  static const char* const kItems[] = {
      "Frame/background", "Frame icons",    "Scroll bar page",  "Scroll bar icons",
      "Static text",      "Label normal",   "Label selected",   "Label shortcut",
      "Button normal",    "Button default", "Button selected",  "Button disabled",
      "Button shortcut",  "Button shadow",  "Cluster normal",   "Cluster selected",
      "Cluster shortcut", "Input normal",   "Input selected",   "Input arrow",
      "History button",   "History sides",  "History bar page", "History bar icons",
      "List normal",      "List focused",   "List selected",    "List divider",
      "Information pane"};
  ColorGroup g{std::move(name), {}};
  uint8_t entry = 33;
  for (const char* item : kItems) g.items.push_back({item, entry++});
  return g;
}

}  // namespace

ColorGroupList colorGroups() {
  return {
      windowGroup("Ascii Table", 24, false),
      dialogGroup("Calculator"),
      windowGroup("Calendar", 16, true),
      {"Desktop", {{"Color", 1}}},
      dialogGroup("Dialog Boxes"),
      windowGroup("Editor", 8, false),
      {"Menus",
       {{"Normal", 2},
        {"Disabled", 3},
        {"Shortcut", 4},
        {"Selected", 5},
        {"Selected disabled", 6},
        {"Shortcut selected", 7}}},
  };
}

Window* openAsciiChart() {
  return openAccessory(std::make_unique<AsciiChartWindow>(), ctxAsciiChart);
}

Window* openCalendar() {
  return openAccessory(std::make_unique<CalendarWindow>(), ctxCalendar);
}

Window* openCalculator() {
  return openAccessory(std::make_unique<CalculatorDialog>(), ctxCalculator);
}

void showReferenceHelp(uint16_t helpCtx) {
  Program* app = Program::application;
  Desktop* desktop = Program::desktop;
  if (app == nullptr || desktop == nullptr) return;
  // The desktop's help context is set before the re-entry check, so a nested call still updates
  // it; referenceHelpActive keeps a second help window from being built while one is under way.
  desktop->helpCtx = helpCtx;
  if (referenceHelpActive) return;
  referenceHelpActive = true;
  auto helpFile = std::make_unique<FileStream>(helpFileName(), OpenMode::read);
  // A help file that fails to open yields no window, and the error box follows.
  std::unique_ptr<HelpWindow> window =
      helpFile->ok() ? openHelpWindow(std::move(helpFile), app->getHelpCtx()) : nullptr;
  if (window == nullptr) {
    messageBox(kNoHelpFileMessage, kMfError | kMfOKButton);
  } else if ((window = app->validView(std::move(window))) != nullptr) {
    desktop->insert(std::move(window));
    // Once the help window is on the desktop, the desktop's own context is cleared.
    desktop->helpCtx = kHcNoContext;
  }
  referenceHelpActive = false;
}

void showMouseDialog() {
  if (Program::application == nullptr) return;
  auto dialog = std::make_unique<MouseOptionsDialog>();
  dialog->helpCtx = ctxMouseDialog;
  // The dialog works on a 16-bit word; after any answer but Cancel, only its low byte sets the
  // flag.
  uint16_t reverse = InputTranslator::mouseReverse ? 1 : 0;
  if (Program::application->executeDialog(std::move(dialog), reverse) != kCmCancel)
    InputTranslator::mouseReverse = (reverse & 0xFF) != 0;
}

void showColorsDialog() {
  Program* app = Program::application;
  if (app == nullptr) return;
  auto dialog = std::make_unique<ColorDialog>(colorGroups());
  dialog->helpCtx = ctxColorsDialog;
  std::string& palette = currentAppPalette();
  ColorDialog::Data data{palette};
  if (app->executeDialog(std::move(dialog), data) == kCmCancel) return;
  palette = data.palette;
  app->redrawAll();
}

void toggleVideoMode() {
  Program* app = Program::application;
  if (app == nullptr) return;
  // XOR flips only the 8x8-font bit, so successive calls alternate between the two modes and leave
  // the other mode bits as they were.
  const uint16_t mode = Program::screenMode ^ kSmFont8x8;
  if (!app->setScreenMode(mode)) {
    // The message names the direction asked for: a set 8x8 bit means more lines were wanted.
    messageBox((mode & kSmFont8x8) ? kNoMoreLinesMessage : kNoFewerLinesMessage,
               kMfError | kMfOKButton);
  }
}

void registerStreamTypes() {
  registerAsciiTypes();
  registerCalcTypes();
  registerCalendarTypes();
  registerEditorTypes();
  registerHelpTypes();
  registerViewTypes();
  registerDesktopTypes();
}

}  // namespace xot
