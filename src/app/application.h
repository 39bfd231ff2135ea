#pragma once
// EditorApplication: the editor's application object. It builds the menu bar, the status line
// with its hints and the clock, reads the start-up parameters, turns F1 into help, keeps the
// window-arrangement commands enabled only while there is something to arrange, and
// dispatches the application's own commands.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "framework/core/program.h"
#include "framework/menus/status_line.h"

namespace xot {

class ClockView;
class Desktop;
class Dialog;

// The status line with the application's hints.
class HintStatusLine : public StatusLine {
 public:
  explicit HintStatusLine(const Rect& bounds);
  std::string hintFor(uint16_t helpCtx) override;
};

class EditorApplication : public Program {
 public:
  // args: the command line without the program name, read as parseCommandLine does.
  EditorApplication(Backend& backend, const std::vector<std::string>& args);
  EditorApplication(Backend& backend, const StartupParameters& parameters);
  ~EditorApplication() override;

  Palette getPalette() const override;
  void getEvent(Event& event) override;
  void handleEvent(Event& event) override;
  void idle() override;
  void outOfMemory() override;
  // File > DOS Shell: the command processor runs on the terminal, the editor waits.
  void dosShell();
  // What the terminal shows before the command processor starts.
  void writeShellMsg();
  // The clock steps aside (hides) while it would cover a menu title.
  void changeBounds(const Rect& bounds) override;

  // The menu bar on the first row of r and the status line on its last row.
  std::unique_ptr<View> initMenuBar(const Rect& r) override;
  std::unique_ptr<View> initStatusLine(const Rect& r) override;
};

// ---- The application's state ----
extern ClockView* clockView;
extern std::string homeDirectory;
extern std::string openMask;
extern std::string startFile;
extern std::string listFile;
extern std::string aboutSwitch;
extern std::string desktopFileName;
extern bool helpActive;
extern bool referenceHelpActive;
// The application palettes of the three screen kinds; the colours dialog edits them.
extern std::array<std::string, 3> appPalettes;
// The one of the screen kind in use.
std::string& currentAppPalette();

// ---- Pieces of the application's behaviour, usable on their own ----
// Commands that only make sense while a visible tileable window is on the desktop.
extern const CommandSet kArrangeCommands;
// Enables kArrangeCommands when the desktop holds a visible tileable view, else disables them.
void updateArrangeCommands(const Desktop& desktop);
// Empties a mouse press of any button state but the left button alone.
void dropNonLeftPresses(Event& event);
// The About box, ready to be executed.
std::unique_ptr<Dialog> makeAboutBox();
// The About box's text: lines separated by CR, centred lines marked.
std::string aboutText();
// Shows the About box modally on the desktop.
void showAbout();
// The help file that F1 and the reference commands read (see locateHelpFile).
std::string helpFileName();

// The text written before the command processor starts.
constexpr std::string_view kShellMessage = "Type EXIT to return to Xotarium Editor.";
constexpr std::string_view kNoMemoryMessage = "Not enough memory available to complete operation.";
constexpr std::string_view kNoHelpFileMessage = "Could not open help file.";

}  // namespace xot
