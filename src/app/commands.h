#pragma once
// The application's vocabulary: its commands and help contexts, the hints, the menu tree and
// status-line definitions, the three
// application palettes, the window-number pool and the start-up parameters.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialogs/file_dialog.h"
#include "framework/menus/menu.h"
#include "framework/menus/status_line.h"
#include "system/backend.h"

namespace xot {

// ---- Commands of the application (the framework's are in framework/core/event.h, the
// editor's in editor/editor_commands.h) ----
constexpr uint16_t cmdSaveAll = 34;
constexpr uint16_t cmdDosShell = 36;
constexpr uint16_t cmdCloseAll = 37;
constexpr uint16_t cmdShowClipboard = 100;
constexpr uint16_t cmdToggleVideo = 101;
constexpr uint16_t cmdZoomAll = 102;
constexpr uint16_t cmdMaximizeAll = 103;
constexpr uint16_t cmdAsciiChart = 1000;
constexpr uint16_t cmdAbout = 1001;
constexpr uint16_t cmdMouseSettings = 1003;
constexpr uint16_t cmdColors = 1004;
constexpr uint16_t cmdRetrieveDesktop = 1005;
constexpr uint16_t cmdSaveDesktop = 1006;
constexpr uint16_t cmdCalendar = 1007;
constexpr uint16_t cmdHelp = 1008;
constexpr uint16_t cmdCalculator = 1009;
constexpr uint16_t cmdChangeDirectory = 1010;
constexpr uint16_t cmdVantorReference = 1011;
constexpr uint16_t cmdPellucorReference = 1012;
constexpr uint16_t cmdCombinedReference = 1013;
constexpr uint16_t cmdNew = 1015;
constexpr uint16_t cmdOpen = 1016;

// ---- Help contexts ----
constexpr uint16_t ctxSystemMenu = 1000;
constexpr uint16_t ctxAsciiChart = 1001;
constexpr uint16_t ctxCalculator = 1002;
constexpr uint16_t ctxCalendar = 1003;
constexpr uint16_t ctxFileMenu = 1004;
constexpr uint16_t ctxOpen = 1005;
constexpr uint16_t ctxNew = 1006;
constexpr uint16_t ctxSave = 1007;
constexpr uint16_t ctxSaveAs = 1008;
constexpr uint16_t ctxSaveAll = 1009;
constexpr uint16_t ctxChangeDirectory = 1010;
constexpr uint16_t ctxDosShell = 1011;
constexpr uint16_t ctxExit = 1012;
constexpr uint16_t ctxChangeDirectoryDialog = 1019;
constexpr uint16_t ctxEditMenu = 1020;
constexpr uint16_t ctxUndo = 1021;
constexpr uint16_t ctxCut = 1022;
constexpr uint16_t ctxCopy = 1023;
constexpr uint16_t ctxPaste = 1024;
constexpr uint16_t ctxShowClipboard = 1025;
constexpr uint16_t ctxClear = 1026;
constexpr uint16_t ctxSearchMenu = 1027;
constexpr uint16_t ctxFind = 1028;
constexpr uint16_t ctxReplace = 1029;
constexpr uint16_t ctxSearchAgain = 1030;
constexpr uint16_t ctxWindowMenu = 1031;
constexpr uint16_t ctxResize = 1032;
constexpr uint16_t ctxZoom = 1033;
constexpr uint16_t ctxZoomAll = 1034;
constexpr uint16_t ctxMaximizeAll = 1035;
constexpr uint16_t ctxTile = 1036;
constexpr uint16_t ctxCascade = 1037;
constexpr uint16_t ctxNext = 1038;
constexpr uint16_t ctxPrevious = 1039;
constexpr uint16_t ctxClose = 1040;
constexpr uint16_t ctxCloseAll = 1041;
constexpr uint16_t ctxToggleVideo = 1042;
constexpr uint16_t ctxDefaultMenu = 1043;
constexpr uint16_t ctxMouseSettings = 1044;
constexpr uint16_t ctxColors = 1045;
constexpr uint16_t ctxSaveDesktop = 1046;
constexpr uint16_t ctxRetrieveDesktop = 1047;
constexpr uint16_t ctxMouseDialog = 1048;
constexpr uint16_t ctxColorsDialog = 1049;
constexpr uint16_t ctxReferenceMenu = 1050;
constexpr uint16_t ctxVantorReference = 1051;
constexpr uint16_t ctxPellucorReference = 1052;
constexpr uint16_t ctxCombinedReference = 1053;

// The status line's hint for a help context; empty for every context without one.
std::string hintFor(uint16_t helpCtx);

// ---- Menu tree and status line ----
// The eight menus of the menu bar, left to right.
Menu menuTree();
// The status line's definitions in the order they are tried.
std::vector<StatusLineDef> statusDefinitions();
// The first definition whose range holds helpCtx.
const StatusLineDef& statusDefinitionFor(uint16_t helpCtx);

// ---- Application palettes ----
constexpr size_t kAppPaletteSize = 135;
// The shipped palette of a screen kind, kAppPaletteSize attributes (entry n at index n-1).
std::string_view defaultAppPalette(ScreenKind kind);

// ---- Window numbers ----
// The free window numbers as a sorted collection of decimal numerals: the first item is
// always the lowest free number, and a numeral already present is not added twice.
class WindowNumberPool {
 public:
  static constexpr size_t kCapacity = 9;

  // Adds a numeral; false when it was present already or the pool is full.
  bool insert(const std::string& numeral);
  // Removes and returns the lowest free number; 0 when none is left.
  int16_t take();
  // Removes and returns wanted when it is free, else the lowest free number (0: none).
  int16_t take(int16_t wanted);
  // Gives a window's number back; 0 (no number) is ignored.
  void giveBack(int16_t number);
  size_t size() const { return items_.size(); }
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

// The application's pool (alive while the application is) and the number handed out last.
extern WindowNumberPool* windowNumberPool;
extern int16_t nextWindowNumber;
// Sets nextWindowNumber to the lowest free number (0 when none is free) and takes it.
void takeWindowNumber();
// A numbered window gives its number back when it is destroyed.
void returnWindowNumber(int16_t number);

// ---- Start-up parameters ----
// Names are used whole; the command line refuses a home directory too long to hold the
// names of the files below.
constexpr std::string_view kDefaultHomeDirectory = "C:\\XOT\\";
constexpr std::string_view kDesktopFileBaseName = "XOTEDIT.DSK";
constexpr std::string_view kHelpFileBaseName = "XOTHELP.HLP";

struct DesktopLocation {
  std::string name;  // where it was found, else homeDirectory + "XOTEDIT.DSK"
  bool found = false;
};
DesktopLocation locateDesktopFile(std::string_view homeDirectory,
                                  const std::function<bool(const std::string&)>& isFile);

// homeDirectory + "XOTHELP.HLP".
std::string helpFileNameFor(std::string_view homeDirectory);

// Where the help file that comes with the program may be, in the order tried: beside the
// program (as in the build tree), then in the data directory of its installation.
std::vector<std::string> programHelpFiles(std::string_view programDirectory);
// The help file to read: the home directory's when it is a file there, else the first of
// programFiles that is a file, else the home directory's name (which then fails to open).
std::string locateHelpFile(std::string_view homeDirectory,
                           const std::vector<std::string>& programFiles,
                           const std::function<bool(const std::string&)>& isFile);

}  // namespace xot
