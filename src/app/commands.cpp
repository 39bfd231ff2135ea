/*
 * Holds the application's fixed data and small helpers: the context-to-hint table, the menu tree
 * and status-line definitions, the three shipped palettes, the pool of free window numbers, and
 * the lookups for the desktop and help files. The pool is reached through the windowNumberPool
 * pointer, which takeWindowNumber and returnWindowNumber read; while it is null they hand out 0
 * and drop returned numbers. The file lookups ask an isFile predicate passed in, so they do not
 * touch the file system themselves.
 */
#include "app/commands.h"

#include <algorithm>
#include <charconv>

#include "editor/editor_commands.h"
#include "framework/core/event.h"
#include "system/host_path.h"
#include "system/keys.h"

namespace xot {

// ---- Hints ----

std::string hintFor(uint16_t helpCtx) {
  struct Hint {
    uint16_t ctx;
    const char* text;
  };
  static constexpr Hint kHints[] = {
      {ctxSystemMenu, "XOT Editor - System Functions"},
      {ctxAsciiChart, "ASCII character table"},
      {ctxCalculator, "Calculator"},
      {ctxCalendar, "Calendar"},
      {ctxFileMenu, "XOT Editor - File Functions"},
      {ctxOpen, "Open an existing file"},
      {ctxNew, "Create a new file"},
      {ctxSave, "Save the current file"},
      {ctxSaveAs, "Save file using a different name"},
      {ctxSaveAll, "Save all files"},
      {ctxChangeDirectory, "Change the current directory"},
      {ctxDosShell, "Shell to DOS"},
      {ctxExit, "Exit from XOT Editor"},
      {ctxEditMenu, "XOT Editor - Edit Functions"},
      {ctxUndo, "Undo last change"},
      {ctxCut, "Cut highlighted text from file"},
      {ctxCopy, "Copy highlighted text from file"},
      {ctxPaste, "Paste text from clipboard to file"},
      {ctxShowClipboard, "Show clipboard"},
      {ctxClear, "Clear (Delete) the selected text"},
      {ctxSearchMenu, "XOT Editor - Text Search Functions"},
      {ctxFind, "Find text within file"},
      {ctxReplace, "Search for and replace text"},
      {ctxSearchAgain, "Repeat the last find or search operation"},
      {ctxWindowMenu, "XOT Editor - Window Functions"},
      {ctxResize, "Resize the window"},
      {ctxZoom, "Minimize/Maximize window"},
      {ctxZoomAll, "Minimize/Maximize all windows on the desktop"},
      {ctxMaximizeAll, "Maximize all windows on the desktop"},
      {ctxTile, "Tile windows on the desktop"},
      {ctxCascade, "Cascade windows on the desktop"},
      {ctxNext, "Switch to the next window"},
      {ctxPrevious, "Switch to the previous window"},
      {ctxClose, "Close the current window"},
      {ctxCloseAll, "Close all windows on the desktop"},
      {ctxToggleVideo, "Change video mode from 25 lines to 43/50 lines"},
      {ctxDefaultMenu, "XOT Editor - Default Functions"},
      {ctxMouseSettings, "Mouse setting defaults"},
      {ctxColors, "Color setting defaults"},
      {ctxSaveDesktop, "Save default desktop settings"},
      {ctxRetrieveDesktop, "Restore default desktop settings"},
      {ctxReferenceMenu, "XOT Editor - Reference Functions"},
      {ctxVantorReference, "Vantor Reference"},
      {ctxPellucorReference, "Pellucor Reference"},
      {ctxCombinedReference, "Vantor/Pellucor Reference"},
  };
  // A linear search where the first matching entry wins; contexts not in the table, such as
  // ctxChangeDirectoryDialog or ctxMouseDialog, get the empty string.
  for (const Hint& h : kHints)
    if (h.ctx == helpCtx) return h.text;
  return {};
}

// ---- Menu tree ----

namespace {

// Takes the arguments in the order a menu line reads (text, shortcut label, key, command, context)
// and passes them on in menuItem's order; items without a shortcut use key 0 and an empty label.
MenuItem item(std::string text, std::string label, uint16_t key, uint16_t command, uint16_t ctx) {
  return menuItem(std::move(text), command, key, ctx, std::move(label));
}

}  // namespace

Menu menuTree() {
  return {
      subMenu("~\xF0~", ctxSystemMenu,
              {item("~A~SCII Table", "", 0, cmdAsciiChart, ctxAsciiChart),
               item("~C~alculator", "", 0, cmdCalculator, ctxCalculator),
               item("Ca~l~endar", "", 0, cmdCalendar, ctxCalendar)}),
      subMenu("~F~ile", ctxFileMenu,
              {item("~N~ew", "", 0, cmdNew, ctxNew), item("~O~pen", "F3", kKeyF3, cmdOpen, ctxOpen),
               menuSeparator(), item("~S~ave", "F2", kKeyF2, kCmSave, ctxSave),
               item("Save ~A~s", "", 0, kCmSaveAs, ctxSaveAs), menuSeparator(),
               item("~C~hange Directory", "", 0, cmdChangeDirectory, ctxChangeDirectory),
               menuSeparator(), item("~D~OS Shell", "", 0, cmdDosShell, ctxDosShell),
               menuSeparator(), item("E~x~it", "ALT-X", kKeyAltX, kCmQuit, ctxExit)}),
      subMenu("~E~dit", ctxEditMenu,
              {item("~U~ndo", "", kKeyAltBack, kCmUndo, ctxUndo), menuSeparator(),
               item("Cu~t~", "Shift+Del", kKeyShiftDel, kCmCut, ctxCut),
               item("~C~opy", "Ctrl+Ins", kKeyCtrlIns, kCmCopy, ctxCopy),
               item("~P~aste", "Shift+Ins", kKeyShiftIns, kCmPaste, ctxPaste),
               item("C~l~ear", "Ctrl+Del", kKeyCtrlDel, kCmClear, ctxClear), menuSeparator(),
               item("~S~how Clipboard", "", 0, cmdShowClipboard, ctxShowClipboard)}),
      subMenu("~S~earch", ctxSearchMenu,
              {item("~F~ind", "", 0, kCmFind, ctxFind),
               item("~S~earch & Replace", "", 0, kCmReplace, ctxReplace), menuSeparator(),
               item("~R~epeat Find/Search", "", 0, kCmSearchAgain, ctxSearchAgain)}),
      subMenu("~W~indow", ctxWindowMenu,
              {item("~T~ile All", "", 0, kCmTile, ctxTile),
               item("Casca~d~e All", "", 0, kCmCascade, ctxCascade),
               item("~Z~oom All", "", 0, cmdZoomAll, ctxZoomAll),
               item("Ma~x~imize All", "", 0, cmdMaximizeAll, ctxMaximizeAll), menuSeparator(),
               item("Zoo~m~", "F4", kKeyF4, kCmZoom, ctxZoom),
               item("~P~revious", "F5", kKeyF5, kCmPrev, ctxPrevious),
               item("~N~ext", "F6", kKeyF6, kCmNext, ctxNext), menuSeparator(),
               item("~C~lose", "", kKeyAltF3, kCmClose, ctxClose),
               item("Close ~A~ll", "", 0, cmdCloseAll, ctxCloseAll), menuSeparator(),
               item("Toggle ~V~ideo Mode", "", 0, cmdToggleVideo, ctxToggleVideo)}),
      subMenu("~D~efault", ctxDefaultMenu,
              {item("~C~olors", "", 0, cmdColors, ctxColors),
               item("~M~ouse Settings", "", 0, cmdMouseSettings, ctxMouseSettings), menuSeparator(),
               item("~R~etrieve Desktop", "", 0, cmdRetrieveDesktop, ctxRetrieveDesktop),
               item("~S~ave Desktop", "", 0, cmdSaveDesktop, ctxSaveDesktop)}),
      subMenu("~H~elp", kHcNoContext, {item("~A~bout...", "", 0, cmdAbout, kHcNoContext)}),
      subMenu("~R~eference", ctxReferenceMenu,
              {item("~V~antor", "", 0, cmdVantorReference, ctxReferenceMenu),
               item("~P~ellucor", "", 0, cmdPellucorReference, ctxReferenceMenu), menuSeparator(),
               item("~1~Vantor+Pellucor", "", 0, cmdCombinedReference, ctxReferenceMenu)}),
  };
}

// ---- Status line ----

std::vector<StatusLineDef> statusDefinitions() {
  const std::vector<StatusItem> full = {
      {"~F1~ Help", kKeyF1, cmdHelp},     {"~F2~ Save", kKeyF2, kCmSave},
      {"~F3~ Open", kKeyF3, cmdOpen},     {"~Alt-F3~ Close", kKeyAltF3, kCmClose},
      {"~F5~ Previous", kKeyF5, kCmPrev}, {"~F6~ Next", kKeyF6, kCmNext},
      {"~F10~ Menu", kKeyF10, kCmMenu},
  };
  // Contexts from 1000 up to the last range, which include all of the application's own (1000 to
  // 1053), get only F1 Help and the hidden F10 item; contexts below 1000 and in the last range get
  // the full set.
  return {
      {0, 999, full},
      // F10 stays bound, unseen, so that the menus are reached from accessories too.
      {1000, 65280, {{"~F1~ Help", kKeyF1, cmdHelp}, {"", kKeyF10, kCmMenu}}},
      {65280, 65535, full},
  };
}

const StatusLineDef& statusDefinitionFor(uint16_t helpCtx) {
  // Built once on the first call as a function-local static, so every call returns a reference
  // into the same vector.
  static const std::vector<StatusLineDef> defs = statusDefinitions();
  const StatusLineDef* def = findStatusDef(defs, helpCtx);
  // If no range matched, the first definition, the full one, is used.
  return def ? *def : defs.front();  // the ranges cover every context
}

// ---- Palettes ----

std::string_view defaultAppPalette(ScreenKind kind) {
  static constexpr uint8_t kColor[kAppPaletteSize] = {
      0x71, 0x70, 0x78, 0x74, 0x20, 0x28, 0x24, 0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x1F,
      0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21, 0x3F, 0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F,
      0x7E, 0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F, 0x7E, 0x20, 0x2B, 0x2F, 0x78, 0x2E,
      0x70, 0x30, 0x3F, 0x3E, 0x1F, 0x2F, 0x1A, 0x20, 0x72, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31,
      0x13, 0x38, 0x00, 0x17, 0x1F, 0x1A, 0x71, 0x71, 0x1E, 0x17, 0x1F, 0x1E, 0x20, 0x2B, 0x2F,
      0x78, 0x2E, 0x10, 0x30, 0x3F, 0x3E, 0x70, 0x2F, 0x7A, 0x20, 0x12, 0x31, 0x31, 0x30, 0x2F,
      0x3E, 0x31, 0x13, 0x38, 0x00, 0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x30, 0x3F, 0x3E, 0x20,
      0x2B, 0x2F, 0x78, 0x2E, 0x30, 0x70, 0x7F, 0x7E, 0x1F, 0x2F, 0x1A, 0x20, 0x32, 0x31, 0x71,
      0x70, 0x2F, 0x7E, 0x71, 0x13, 0x38, 0x00, 0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};
  static constexpr uint8_t kBlackWhite[kAppPaletteSize] = {
      0x70, 0x70, 0x78, 0x7F, 0x07, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x0F,
      0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x0F, 0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x07,
      0x0F, 0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x70, 0x7F, 0x7F, 0x07, 0x0F, 0x0F, 0x78, 0x0F,
      0x78, 0x07, 0x0F, 0x0F, 0x0F, 0x70, 0x0F, 0x07, 0x70, 0x70, 0x70, 0x07, 0x70, 0x0F, 0x07,
      0x07, 0x78, 0x00, 0x07, 0x0F, 0x0F, 0x07, 0x70, 0x07, 0x07, 0x0F, 0x0F, 0x70, 0x78, 0x7F,
      0x08, 0x7F, 0x08, 0x70, 0x7F, 0x7F, 0x7F, 0x0F, 0x70, 0x70, 0x07, 0x70, 0x70, 0x70, 0x07,
      0x7F, 0x70, 0x07, 0x78, 0x00, 0x70, 0x7F, 0x7F, 0x70, 0x07, 0x70, 0x70, 0x7F, 0x7F, 0x07,
      0x0F, 0x0F, 0x78, 0x0F, 0x78, 0x07, 0x0F, 0x0F, 0x0F, 0x70, 0x0F, 0x07, 0x70, 0x70, 0x70,
      0x07, 0x70, 0x0F, 0x07, 0x07, 0x78, 0x00, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};
  static constexpr uint8_t kMonochrome[kAppPaletteSize] = {
      0x70, 0x07, 0x07, 0x0F, 0x70, 0x70, 0x70, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00,
      0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x70, 0x00, 0x70, 0x70, 0x70, 0x07, 0x07, 0x70, 0x07,
      0x00, 0x70, 0x70, 0x70, 0x07, 0x07, 0x70, 0x70, 0x70, 0x0F, 0x07, 0x07, 0x0F, 0x70, 0x0F,
      0x70, 0x07, 0x0F, 0x0F, 0x07, 0x70, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x70, 0x0F, 0x07,
      0x07, 0x70, 0x00, 0x70, 0x70, 0x70, 0x07, 0x07, 0x70, 0x70, 0x70, 0x0F, 0x07, 0x07, 0x0F,
      0x70, 0x0F, 0x70, 0x07, 0x0F, 0x0F, 0x07, 0x70, 0x07, 0x07, 0x70, 0x07, 0x07, 0x07, 0x70,
      0x0F, 0x07, 0x07, 0x70, 0x00, 0x70, 0x70, 0x70, 0x07, 0x07, 0x70, 0x70, 0x70, 0x0F, 0x07,
      0x07, 0x0F, 0x70, 0x0F, 0x70, 0x07, 0x0F, 0x0F, 0x07, 0x70, 0x07, 0x07, 0x70, 0x07, 0x07,
      0x07, 0x70, 0x0F, 0x07, 0x07, 0x70, 0x00, 0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};
  // Any kind other than BlackWhite or Monochrome gets the colour table.
  const uint8_t* p = kind == ScreenKind::BlackWhite   ? kBlackWhite
                     : kind == ScreenKind::Monochrome ? kMonochrome
                                                      : kColor;
  // The view points into static storage, so it stays valid for the whole run; the bytes are
  // reinterpreted as chars without copying.
  return {reinterpret_cast<const char*>(p), kAppPaletteSize};
}

// ---- Window numbers ----

bool WindowNumberPool::insert(const std::string& numeral) {
  // lower_bound keeps items_ sorted in std::string order, so a duplicate can only sit at the
  // insertion point and one comparison finds it.
  auto at = std::lower_bound(items_.begin(), items_.end(), numeral);
  if (at != items_.end() && *at == numeral) return false;
  // A full pool refuses a new numeral; giveBack ignores this result, so such a number is simply
  // not handed out again.
  if (items_.size() >= kCapacity) return false;
  items_.insert(at, numeral);
  return true;
}

int16_t WindowNumberPool::take() {
  if (items_.empty()) return 0;
  int value = 0;
  const std::string& first = items_.front();
  // from_chars leaves value at 0 when the first item is not a numeral, so such an item is removed
  // and reported as 0, as an empty pool would be.
  std::from_chars(first.data(), first.data() + first.size(), value);
  items_.erase(items_.begin());
  return static_cast<int16_t>(value);
}

int16_t WindowNumberPool::take(int16_t wanted) {
  // A wanted of 0 or less, or one not in the pool, falls back to take(). Example: with {"1", "3"},
  // take(3) returns 3 and leaves {"1"}, while take(2) returns 1 and leaves {"3"}.
  auto at = std::find(items_.begin(), items_.end(), std::to_string(wanted));
  if (wanted <= 0 || at == items_.end()) return take();
  items_.erase(at);
  return wanted;
}

void WindowNumberPool::giveBack(int16_t number) {
  // 0 marks a window without a number, so it is never put back into the pool.
  if (number != 0) insert(std::to_string(number));
}

WindowNumberPool* windowNumberPool = nullptr;
int16_t nextWindowNumber = 0;

void takeWindowNumber() {
  // Example: with a pool of {"2", "5"}, nextWindowNumber becomes 2 and the pool keeps {"5"}.
  nextWindowNumber = windowNumberPool ? windowNumberPool->take() : 0;
}

void returnWindowNumber(int16_t number) {
  if (windowNumberPool) windowNumberPool->giveBack(number);
}

// ---- Start-up parameters ----

DesktopLocation locateDesktopFile(std::string_view homeDirectory,
                                  const std::function<bool(const std::string&)>& isFile) {
  // On a hit from searchDirectories that name is used with found true; otherwise the name is built
  // in the home directory with found false.
  if (auto hit = searchDirectories(kDesktopFileBaseName, homeDirectory, isFile))
    return {*hit, true};
  return {std::string(homeDirectory) + std::string(kDesktopFileBaseName), false};
}

std::string helpFileNameFor(std::string_view homeDirectory) {
  // Plain concatenation, so the home directory must already end in a separator: "C:\XOT\" gives
  // "C:\XOT\XOTHELP.HLP".
  return std::string(homeDirectory) + std::string(kHelpFileBaseName);
}

std::vector<std::string> programHelpFiles(std::string_view programDirectory) {
  // An unknown program directory gives no candidates, so locateHelpFile then only tries the home
  // directory.
  if (programDirectory.empty()) return {};
  const std::string dir(programDirectory);
  const std::string name(kHelpFileBaseName);
  // Both candidates rely on programDirectory ending in a separator; XOT_HELP_DIR_FROM_BIN is
  // joined to "/" by literal concatenation, so it must expand to a string literal.
  return {dir + name, dir + XOT_HELP_DIR_FROM_BIN "/" + name};
}

std::string locateHelpFile(std::string_view homeDirectory,
                           const std::vector<std::string>& programFiles,
                           const std::function<bool(const std::string&)>& isFile) {
  std::string home = helpFileNameFor(homeDirectory);
  // A help file in the home directory is read before any copy that comes with the program.
  if (isFile(home)) return home;
  for (const std::string& candidate : programFiles)
    if (isFile(candidate)) return candidate;
  return home;
}

}  // namespace xot
