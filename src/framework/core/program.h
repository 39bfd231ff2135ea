#pragma once
// Program: the root of the view tree. It owns the screen buffer, fetches events from the
// backend, runs the idle step, presents the screen and carries out the application-wide
// commands. There is one instance; the static pointers reach it and its main views.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

#include "framework/core/group.h"
#include "framework/core/input_translator.h"
#include "system/backend.h"

namespace xot {

class Desktop;
class Window;

// A dialog that edits records of one type: executeDialog accepts only that type for it.
template <class Record>
struct DialogFor {
  std::unique_ptr<View> view;
};

// Screen mode bit: 43/50 lines.
constexpr uint16_t kSmFont8x8 = 0x0100;

class Program : public Group {
 public:
  explicit Program(Backend& backend);
  ~Program() override;

  // Builds the desktop, status line and menu bar through the init* functions, inserted in
  // that order. A derived constructor calls it first (our constructor cannot reach its
  // overrides); run() calls it when nobody did.
  void initViews();
  // default: all rows but the first and last
  virtual std::unique_ptr<Desktop> initDesktop(const Rect& r);
  virtual std::unique_ptr<View> initMenuBar(const Rect& r);     // default: none
  virtual std::unique_ptr<View> initStatusLine(const Rect& r);  // default: none

  // Runs the application until kCmQuit is accepted.
  void run();
  // For tests: handles everything queued (and the backend's pending input) and returns when
  // nothing is left, presenting the screen. False once the program was asked to quit.
  bool step();
  // For tests with a backend that never blocks: after this many fetches in a row with
  // nothing, the innermost modal view is ended with kCmCancel (0 = never).
  void setIdleLimit(int fetches) { idleLimit_ = fetches; }

  void getEvent(Event& event) override;
  void putEvent(const Event& event) override;
  bool eventAvail() override;
  void handleEvent(Event& event) override;
  void shutDown() override;  // destroys every view; the static pointers become null
  Palette getPalette() const override { return {}; }
  virtual void idle();
  virtual void outOfMemory() {}

  // The screen: present sends it; redrawAll draws everything and has it sent whole next.
  // From construction to the first present nothing is drawn (but for modal views run
  // meanwhile): the first frame draws everything once.
  void present();
  void redrawAll();
  // Asks the device for 50 lines (kSmFont8x8) or 25 and follows the size it then has; false
  // when it refused or did not change its size within kResizeWaitMs.
  bool setScreenMode(uint16_t mode);
  static constexpr int kResizeWaitMs = 500;
  bool canShowMoreLines() const;
  // The terminal handed to another program and taken back: suspendScreen leaves it as it
  // was found; resumeScreen takes it again, follows a size changed meanwhile and draws the
  // whole screen. hangUpFd becomes readable when the terminal goes away (-1: never).
  void suspendScreen();
  void resumeScreen();
  int hangUpFd() const;
  // Copy and Cut also place their text (UTF-8) on the terminal's clipboard: not when
  // XOT_OSC52=0, nor when the text is larger than terminals accept (kMaxSystemClipboard).
  void copyToSystemClipboard(std::string_view utf8);
  static constexpr size_t kMaxSystemClipboard = 100 * 1024;

  // Checks a new view: destroys it and answers null when memory is low (reporting it with
  // outOfMemory) or when it is not valid(kCmValid).
  template <class T>
  std::unique_ptr<T> validView(std::unique_ptr<T> p) {
    T* raw = p.release();
    return std::unique_ptr<T>(keepIfValid(raw) ? raw : nullptr);
  }
  // validView, then insert into the desktop when the focus may move; null when refused.
  template <class W>
  W* insertWindow(std::unique_ptr<W> w) {
    W* raw = w.get();
    return insertInDesktop(std::move(w)) ? raw : nullptr;
  }
  // validView, then run modally in the desktop, destroy; returns the end command (kCmCancel
  // when the dialog could not be made).
  uint16_t executeDialog(std::unique_ptr<View> dialog);
  // The same on a record of the dialog's data: the dialog is given the record before it is
  // shown and writes it back unless cancelled. The record's type is checked where it is
  // known (DialogFor below) and its size against the dialog's data size on every run.
  template <class Record>
  uint16_t executeDialog(std::unique_ptr<View> dialog, Record& data) {
    static_assert(!std::is_pointer_v<Record> && !std::is_null_pointer_v<Record>,
                  "pass the record itself, not a pointer to it");
    return executeDialog(std::move(dialog), &data, sizeof(Record));
  }
  template <class Record>
  uint16_t executeDialog(DialogFor<Record> dialog, Record& data) {
    return executeDialog(std::move(dialog.view), data);
  }

  // The clock the event loop uses, in milliseconds; tests replace it.
  std::function<int64_t()> clock;

  static Program* application;
  static Desktop* desktop;
  static View* menuBar;
  static View* statusLine;
  static ScreenKind screenKind;  // the backend's, read again on every resize
  static uint16_t screenMode;

 protected:
  Backend& backend_;

 private:
  // A record whose size differs from the dialog's data size is a bug: asserted, and never
  // exchanged (the dialog is not run; kCmCancel).
  uint16_t executeDialog(std::unique_ptr<View> dialog, void* data, size_t size);
  // validView's test: false, p destroyed, when p is refused (or null).
  bool keepIfValid(View* p);
  bool insertInDesktop(std::unique_ptr<Window> w);
  void fetchInput(int timeoutMs);
  void resizeToBackend();
  // The shadow width follows the screen height.
  static void followHeight(int rows);
  void typePaste(const std::string& text);
  int waitTimeout();

  ScreenBuffer screen_;
  InputTranslator translator_;
  std::deque<Event> queue_;
  Event pending_;
  int idleLimit_ = 0;
  int idleCount_ = 0;
  bool constructing_ = true;  // the constructor's lock is on until the first frame
  bool quit_ = false;
  bool systemClipboard_ = true;
};

}  // namespace xot
