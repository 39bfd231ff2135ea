#pragma once
// Events and the numeric vocabulary the views share: event kinds, state, option and grow
// bits, and the framework's standard commands. The values are fixed: views, streams and
// the application rely on them.

#include <cstdint>
#include <string>

#include "framework/core/geometry.h"
#include "system/cp437.h"

namespace xot {

// Event kinds (Event::what); also the bits of a view's event mask.
constexpr uint16_t kEvNothing = 0x0000;
constexpr uint16_t kEvMouseDown = 0x0001;
constexpr uint16_t kEvMouseUp = 0x0002;
constexpr uint16_t kEvMouseMove = 0x0004;
constexpr uint16_t kEvMouseAuto = 0x0008;
constexpr uint16_t kEvKeyDown = 0x0010;
constexpr uint16_t kEvPaste = 0x0020;  // text pasted in the terminal, in Event::text
// The mouse wheel turned (mouse.eventFlags kMeWheelUp or kMeWheelDown, mouse.where). Routed
// by position like the mouse; a window hands it to its scroll bar when nobody takes it.
constexpr uint16_t kEvMouseWheel = 0x0040;
constexpr uint16_t kEvCommand = 0x0100;
constexpr uint16_t kEvBroadcast = 0x0200;
constexpr uint16_t kEvMouse = 0x000F;
constexpr uint16_t kEvKeyboard = 0x0010;
constexpr uint16_t kEvMessage = 0xFF00;
// Events routed by position; the others go to the focused chain or to everybody.
constexpr uint16_t kPositionalEvents = kEvMouse | kEvMouseWheel;
constexpr uint16_t kFocusedEvents = kEvKeyboard | kEvPaste | kEvCommand;

// Mouse event flags (Event::mouse.eventFlags).
constexpr uint8_t kMeMouseMoved = 0x01;
constexpr uint8_t kMeDoubleClick = 0x02;
constexpr uint8_t kMeWheelUp = 0x04;
constexpr uint8_t kMeWheelDown = 0x08;

// View state bits.
constexpr uint16_t kSfVisible = 0x0001;
constexpr uint16_t kSfCursorVis = 0x0002;
constexpr uint16_t kSfCursorIns = 0x0004;
constexpr uint16_t kSfShadow = 0x0008;
constexpr uint16_t kSfActive = 0x0010;
constexpr uint16_t kSfSelected = 0x0020;
constexpr uint16_t kSfFocused = 0x0040;
constexpr uint16_t kSfDragging = 0x0080;
constexpr uint16_t kSfDisabled = 0x0100;
constexpr uint16_t kSfModal = 0x0200;
constexpr uint16_t kSfDefault = 0x0400;
constexpr uint16_t kSfExposed = 0x0800;

// View option bits.
constexpr uint16_t kOfSelectable = 0x0001;
constexpr uint16_t kOfTopSelect = 0x0002;
constexpr uint16_t kOfFirstClick = 0x0004;
constexpr uint16_t kOfFramed = 0x0008;
constexpr uint16_t kOfPreProcess = 0x0010;
constexpr uint16_t kOfPostProcess = 0x0020;
constexpr uint16_t kOfBuffered = 0x0040;
constexpr uint16_t kOfTileable = 0x0080;
constexpr uint16_t kOfCenterX = 0x0100;
constexpr uint16_t kOfCenterY = 0x0200;
constexpr uint16_t kOfCentered = 0x0300;
constexpr uint16_t kOfValidate = 0x0400;

// Grow mode bits: which edges follow the owner's bottom-right corner when it resizes.
constexpr uint8_t kGfGrowLoX = 0x01;
constexpr uint8_t kGfGrowLoY = 0x02;
constexpr uint8_t kGfGrowHiX = 0x04;
constexpr uint8_t kGfGrowHiY = 0x08;
constexpr uint8_t kGfGrowAll = 0x0F;
constexpr uint8_t kGfGrowRel = 0x10;

// Drag mode bits.
constexpr uint8_t kDmDragMove = 0x01;
constexpr uint8_t kDmDragGrow = 0x02;
constexpr uint8_t kDmLimitLoX = 0x10;
constexpr uint8_t kDmLimitLoY = 0x20;
constexpr uint8_t kDmLimitHiX = 0x40;
constexpr uint8_t kDmLimitHiY = 0x80;
constexpr uint8_t kDmLimitAll = 0xF0;

// The framework's standard commands. 0-255 can be disabled; 256 and above cannot.
constexpr uint16_t kCmValid = 0;
constexpr uint16_t kCmQuit = 1;
constexpr uint16_t kCmError = 2;
constexpr uint16_t kCmMenu = 3;
constexpr uint16_t kCmClose = 4;
constexpr uint16_t kCmZoom = 5;
constexpr uint16_t kCmResize = 6;
constexpr uint16_t kCmNext = 7;
constexpr uint16_t kCmPrev = 8;
constexpr uint16_t kCmHelp = 9;
constexpr uint16_t kCmOk = 10;
constexpr uint16_t kCmCancel = 11;
constexpr uint16_t kCmYes = 12;
constexpr uint16_t kCmNo = 13;
constexpr uint16_t kCmDefault = 14;
constexpr uint16_t kCmCut = 20;
constexpr uint16_t kCmCopy = 21;
constexpr uint16_t kCmPaste = 22;
constexpr uint16_t kCmUndo = 23;
constexpr uint16_t kCmClear = 24;
constexpr uint16_t kCmTile = 25;
constexpr uint16_t kCmCascade = 26;
// Broadcasts.
constexpr uint16_t kCmReceivedFocus = 50;
constexpr uint16_t kCmReleasedFocus = 51;
constexpr uint16_t kCmCommandSetChanged = 52;
constexpr uint16_t kCmScrollBarChanged = 53;
constexpr uint16_t kCmScrollBarClicked = 54;
constexpr uint16_t kCmSelectWindowNum = 55;
constexpr uint16_t kCmListItemSelected = 56;
constexpr uint16_t kCmRecordHistory = 60;
constexpr uint16_t kCmGrabDefault = 61;
constexpr uint16_t kCmReleaseDefault = 62;
// Standard file dialog.
constexpr uint16_t kCmFileOpen = 800;
constexpr uint16_t kCmFileReplace = 801;
constexpr uint16_t kCmFileClear = 802;
constexpr uint16_t kCmFileInit = 803;
constexpr uint16_t kCmChangeDir = 804;
constexpr uint16_t kCmRevert = 805;
constexpr uint16_t kCmFileFocused = 806;
constexpr uint16_t kCmFileDoubleClicked = 807;

// Help context 0: none.
constexpr uint16_t kHcNoContext = 0;
// While a view is dragged its help context reads as this one.
constexpr uint16_t kHcDragging = 1;

class View;

struct MouseData {
  Point where;             // screen coordinates (views convert with makeLocal)
  uint8_t buttons = 0;     // kButton* bits held
  uint8_t eventFlags = 0;  // kMe* bits
  uint8_t shiftState = 0;  // kShift* bits held
};

struct KeyData {
  uint16_t keyCode = 0;    // scan code high, code page 437 character low (0 if it has none)
  uint8_t shiftState = 0;  // kShift* bits held
  char32_t codePoint = 0;  // the Unicode character typed, when the terminal said which
  uint8_t charCode() const { return static_cast<uint8_t>(keyCode & 0xFF); }
  uint8_t scanCode() const { return static_cast<uint8_t>(keyCode >> 8); }
  // The printable character this key types, or 0: the terminal's character, else the code
  // page 437 character of the low byte.
  char32_t character() const {
    if (codePoint != 0) return codePoint;
    const uint8_t c = charCode();
    return c < 0x20 || c == 0x7F ? 0 : cp437ToUnicode(c);
  }
};

struct MessageData {
  uint16_t command = 0;
  void* infoPtr = nullptr;  // meaning depends on the command
  int32_t infoLong = 0;
};

struct Event {
  uint16_t what = kEvNothing;
  MouseData mouse;
  KeyData keyDown;
  MessageData message;
  std::string text;  // kEvPaste: UTF-8 text
};

}  // namespace xot
