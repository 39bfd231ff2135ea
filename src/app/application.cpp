/*
 * Runs the editor application. The constructor sets up the window-number pool, the views, the
 * stream types, the clock on the top line and the new-file defaults from the environment. It then
 * restores the desktop file if one is found and opens what the start-up parameters ask for.
 * getEvent intercepts the help command and drops non-left mouse presses, handleEvent maps menu
 * commands to helpers, and idle ticks the clock and the arrange commands. File-scope globals hold
 * the start-up parameters and the per-screen palettes.
 */
#include "app/application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "accessories/clock_view.h"
#include "app/desktop_file.h"
#include "app/editor_dialog.h"
#include "app/file_commands.h"
#include "app/option_commands.h"
#include "app/recovery_files.h"
#include "editor/editor_commands.h"
#include "editor/file_text_editor.h"
#include "framework/controls/button.h"
#include "framework/controls/static_text.h"
#include "framework/core/desktop.h"
#include "framework/core/program.h"
#include "framework/core/window.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/menus/menu_bar.h"
#include "framework/streams/object_stream.h"
#include "framework/support/memory.h"
#include "help/help_window.h"
#include "system/host.h"

namespace xot {

// Non-owning; null before construction and after destruction, which placeClock and idle check for.
ClockView* clockView = nullptr;
std::string homeDirectory;
std::string openMask;
std::string startFile;
std::string listFile;
std::string aboutSwitch;
std::string desktopFileName;
bool helpActive = false;
bool referenceHelpActive = false;
// One palette per screen kind, chosen by currentAppPalette.
std::array<std::string, 3> appPalettes = {std::string(defaultAppPalette(ScreenKind::Color)),
                                          std::string(defaultAppPalette(ScreenKind::BlackWhite)),
                                          std::string(defaultAppPalette(ScreenKind::Monochrome))};

// Enabled only while the desktop has tileable windows (see updateArrangeCommands).
const CommandSet kArrangeCommands = {kCmTile, kCmCascade, cmdCloseAll, cmdZoomAll, cmdMaximizeAll};

namespace {

constexpr uint32_t kHeapCeilingParagraphs = 4096;

// Commands that need a window; focused editors enable the editing ones.
const CommandSet kWindowCommands = {kCmClose, kCmCut,     kCmCopy,        kCmPaste,   kCmUndo,
                                    kCmClear, kCmSave,    kCmSaveAs,      cmdSaveAll, cmdCloseAll,
                                    kCmFind,  kCmReplace, kCmSearchAgain, cmdZoomAll};

bool isPlainFile(const std::string& name) {
  return isRegularFile(name);
}

std::string centred(std::string_view line) {
  return std::string(1, kCenterMark) + std::string(line);
}

}  // namespace

namespace {

// Hides the clock when the menu titles would run under it: on an 80-column screen with the
// 9-column clock, titles up to 71 columns wide leave room.
void placeClock(const Program& app) {
  if (clockView == nullptr) return;
  // Without a MenuBar there is always room.
  const auto* bar = dynamic_cast<const MenuBar*>(Program::menuBar);
  const bool room = bar == nullptr || bar->titlesWidth() <= app.size.x - clockView->size.x;
  if (room && !(clockView->state & kSfVisible)) clockView->show();
  if (!room && (clockView->state & kSfVisible)) clockView->hide();
}

}  // namespace

// ---- Hint status line ----

HintStatusLine::HintStatusLine(const Rect& bounds) : StatusLine(bounds, statusDefinitions()) {}

std::string HintStatusLine::hintFor(uint16_t context) {
  return xot::hintFor(context);
}

// ---- Pieces ----

void updateArrangeCommands(const Desktop& desktop) {
  if (desktop.hasTileable())
    View::enableCommands(kArrangeCommands);
  else
    View::disableCommands(kArrangeCommands);
}

void dropNonLeftPresses(Event& event) {
  // Right and middle presses become nothing, so only the left button acts.
  if (event.what == kEvMouseDown && event.mouse.buttons != kButtonLeft) event.what = kEvNothing;
}

std::string aboutText() {
  const std::string lines[] = {
      "",
      centred("Xotarium (XOT)"),
      "",
      centred("XOT Editor (Real Mode) v1.11"),
      centred("Last Modified: 08-18-1993"),
      "",
      centred("Copyright (c) 1993 Xotarium Software"),
      "",
      centred("Xotarium Software"),
      centred("1420 Meridian Avenue, Suite 300"),
      centred("Portland, Oregon 97205"),
      centred("(503) 555-0193"),
  };
  std::string text;
  for (const std::string& line : lines) {
    // The lines are joined with '\r'; nothing comes before the first.
    if (&line != &lines[0]) text += '\r';
    text += line;
  }
  return text;
}

std::unique_ptr<Dialog> makeAboutBox() {
  auto d = std::make_unique<Dialog>(Rect(0, 0, 46, 17), "About");
  d->options |= kOfCentered;
  // The about box cannot be moved.
  d->flags &= static_cast<uint8_t>(~kWfMove);
  d->insert(std::make_unique<StaticText>(Rect(1, 1, 45, 13), aboutText()));
  d->insert(std::make_unique<Button>(Rect(18, 14, 28, 16), "O~K", kCmOk, kBfDefault));
  d->selectNext(Group::Direction::Forward);
  return d;
}

std::string helpFileName() {
  return locateHelpFile(homeDirectory, programHelpFiles(programDirectory()), isPlainFile);
}

void showAbout() {
  // Runs modally, and only once an application exists.
  if (Program::application) Program::application->executeDialog(makeAboutBox());
}

// ---- The application ----

std::unique_ptr<View> EditorApplication::initMenuBar(const Rect& r) {
  return std::make_unique<MenuBar>(Rect(r.a.x, r.a.y, r.b.x, r.a.y + 1), menuTree());
}

std::unique_ptr<View> EditorApplication::initStatusLine(const Rect& r) {
  return std::make_unique<HintStatusLine>(Rect(r.a.x, r.b.y - 1, r.b.x, r.b.y));
}

EditorApplication::EditorApplication(Backend& backend, const std::vector<std::string>& args)
    : EditorApplication(backend, parseCommandLine(args, hostPathKind).parameters) {}

EditorApplication::EditorApplication(Backend& backend, const StartupParameters& p)
    : Program(backend) {
  setHeapCeiling(kHeapCeilingParagraphs);

  // The pool outlives every window: windows give their numbers back while being destroyed.
  static WindowNumberPool pool;
  // Reassigned, so each new application starts with all nine numerals free.
  pool = WindowNumberPool();
  nextWindowNumber = 0;
  for (const char* numeral : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) pool.insert(numeral);
  windowNumberPool = &pool;

  initMemory();
  initViews();
  // Where the screen cannot show more lines, the video toggle stays off.
  if (!canShowMoreLines()) disableCommand(cmdToggleVideo);
  installEditorDialog();
  // Registered before retrieveDesktop below, so stored objects can be rebuilt.
  registerStreamTypes();
  // These stay off until a window opens.
  disableCommands(kWindowCommands);

  Rect r = getExtent();
  // The clock takes the last nine columns of the top line.
  r.a.x = r.b.x - 9;
  r.b.y = r.a.y + 1;
  auto clockOnBar = std::make_unique<ClockView>(r);
  clockOnBar->growMode = kGfGrowLoX | kGfGrowHiX;  // stays at the right end when resized
  clockView = insert(std::move(clockOnBar));
  // This may hide the clock at once if the menu titles are too wide.
  placeClock(*this);

  // New and empty files end their lines as XOT_EOL says.
  const char* eol = std::getenv("XOT_EOL");
  // Only "lf" or "LF" selects LF; any other value, or none, gives CRLF.
  newTextLineEnd =
      eol != nullptr && (std::string_view(eol) == "lf" || std::string_view(eol) == "LF")
          ? LineEnd::lf
          : LineEnd::crlf;
  // New and pure-ASCII files are UTF-8 unless XOT_CODEPAGE=437 keeps them in code page 437.
  const char* codePage = std::getenv("XOT_CODEPAGE");
  // Only the exact value "437" selects code page 437.
  newTextCharset =
      codePage != nullptr && std::string_view(codePage) == "437" ? Charset::cp437 : Charset::utf8;
  createClipboardWindow();
  enableRecoveryFiles();

  homeDirectory = p.homeDirectory;
  openMask = p.openMask;
  startFile = p.startFile;
  listFile = p.listFile;
  aboutSwitch = p.aboutSwitch;

  DesktopLocation desktopFile = locateDesktopFile(homeDirectory, isPlainFile);
  desktopFileName = desktopFile.name;
  if (desktopFile.found) retrieveDesktop(desktopFileName);
  if (p.showAbout()) showAbout();
  // Without start-up parameters, nothing more is opened.
  if (!p.given) return;
  // Files named explicitly take priority over the list file and the start file.
  if (!p.files.empty()) {
    openFiles(p.files);
    enableCommand(cmdCloseAll);
    return;
  }
  // The list is read from where it was found, so that one found in the home directory
  // opens its files too.
  if (auto found = searchDirectories(listFile, homeDirectory, isPlainFile)) {
    openFileList(*found);
  } else {
    openEditor(startFile, true, false);
    desktop->cascade(desktop->getExtent());
    enableCommand(cmdCloseAll);
  }
}

EditorApplication::~EditorApplication() {
  // The framework's shut-down destroys the windows, which give their numbers back; the
  // pool goes last.
  shutDown();
  // Cleared after shutDown, because the windows destroyed there still give their numbers back to
  // the pool.
  clockView = nullptr;
  windowNumberPool = nullptr;
}

std::string& currentAppPalette() {
  // The modulo keeps any screen kind inside the three-entry array.
  return appPalettes[static_cast<size_t>(Program::screenKind) % appPalettes.size()];
}

Palette EditorApplication::getPalette() const {
  return currentAppPalette();
}

void EditorApplication::getEvent(Event& event) {
  Program::getEvent(event);
  // helpActive stops a help command from re-entering while the help window is running; such a
  // command is passed on.
  if (event.what == kEvCommand && event.message.command == cmdHelp && !helpActive) {
    helpActive = true;
    auto helpFile = std::make_unique<FileStream>(helpFileName(), OpenMode::read);
    std::unique_ptr<HelpWindow> window =
        helpFile->ok() ? openHelpWindow(std::move(helpFile), getHelpCtx()) : nullptr;
    if (window == nullptr) {
      messageBox(kNoHelpFileMessage, kMfError | kMfOKButton);
    } else {
      // A window that fails validView comes back null and is not run.
      if ((window = validView(std::move(window))) != nullptr) {
        execView(window.get());
        destroy(std::move(window));
      }
      clearEvent(event);
    }
    helpActive = false;
  }
  // Applied to every event, the help path included.
  dropNonLeftPresses(event);
}

void EditorApplication::handleEvent(Event& event) {
  // Every event handled here is a new round of close questions (see FileTextEditor).
  ++FileTextEditor::closeRound;
  Program::handleEvent(event);
  if (event.what != kEvCommand) return;
  switch (event.message.command) {
    case cmdDosShell:
      dosShell();
      break;
    case cmdCloseAll:
      closeAllWindows();
      break;
    case cmdShowClipboard:
      showClipboardWindow();
      break;
    case cmdToggleVideo:
      toggleVideoMode();
      break;
    case cmdZoomAll:
      zoomAllWindows();
      break;
    case cmdMaximizeAll:
      maximizeAllWindows();
      break;
    case cmdAsciiChart:
      openAsciiChart();
      break;
    case cmdAbout:
      showAbout();
      break;
    case cmdMouseSettings:
      showMouseDialog();
      break;
    case cmdColors:
      showColorsDialog();
      break;
    case cmdRetrieveDesktop:
      retrieveDesktop(desktopFileName);
      break;
    case cmdSaveDesktop:
      saveDesktop(desktopFileName);
      break;
    case cmdCalendar:
      openCalendar();
      break;
    case cmdCalculator:
      openCalculator();
      break;
    case cmdChangeDirectory:
      changeDirectory();
      break;
    case cmdVantorReference:
      showReferenceHelp(ctxVantorReference);
      break;
    case cmdPellucorReference:
      showReferenceHelp(ctxPellucorReference);
      break;
    case cmdCombinedReference:
      showReferenceHelp(ctxCombinedReference);
      break;
    case cmdNew:
      newEditor();
      break;
    case cmdOpen:
      openFile(openMask);
      break;
    // Unknown commands return without being cleared, so they stay available to others.
    default:
      return;
  }
  clearEvent(event);
}

void EditorApplication::changeBounds(const Rect& bounds) {
  Program::changeBounds(bounds);
  // The clock's room is checked again after a resize.
  placeClock(*this);
}

void EditorApplication::idle() {
  Program::idle();
  // Called each idle tick; update redraws only when the seconds change.
  if (clockView) clockView->update();
  if (desktop) updateArrangeCommands(*desktop);
}

void EditorApplication::outOfMemory() {
  messageBox(kNoMemoryMessage, kMfError | kMfOKButton);
}

void EditorApplication::dosShell() {
  const CommandProcessorRun run = runCommandProcessor(
      [this] {
        suspendScreen();
        writeShellMsg();
        // The command processor's prompt starts on a line of its own.
        std::fputs("\n", stdout);
        std::fflush(stdout);
      },
      [this] { resumeScreen(); }, hangUpFd());
  // A start failure is reported with the system's error text for the code.
  if (run.startError != 0) {
    messageBox("Cannot start the command processor " + commandProcessor() + ": " +
                   std::strerror(run.startError) + ".",
               kMfError | kMfOKButton);
  }
}

void EditorApplication::writeShellMsg() {
  // Written raw to stdout, since the screen is suspended at this point.
  std::fwrite(kShellMessage.data(), 1, kShellMessage.size(), stdout);
  std::fflush(stdout);
}

}  // namespace xot
