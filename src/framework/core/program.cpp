#include "framework/core/program.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>

#include "framework/core/desktop.h"
#include "framework/core/window.h"
#include "framework/support/memory.h"
#include "system/keys.h"

namespace xot {

Program* Program::application = nullptr;
Desktop* Program::desktop = nullptr;
View* Program::menuBar = nullptr;
View* Program::statusLine = nullptr;
ScreenKind Program::screenKind = ScreenKind::Color;
uint16_t Program::screenMode = 0;

namespace {

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Program::Program(Backend& backend)
    : Group(Rect(0, 0, backend.width(), backend.height())), clock(steadyMs), backend_(backend) {
  application = this;
  setOutOfMemoryReport([this] { outOfMemory(); });
  const char* osc52 = std::getenv("XOT_OSC52");
  systemClipboard_ = osc52 == nullptr || std::string_view(osc52) != "0";
  screen_.resize(backend.width(), backend.height());
  buffer = &screen_;
  screenKind = backend.screenKind();
  screenMode = backend.height() >= 43 ? kSmFont8x8 : 0;
  followHeight(backend.height());
  state = kSfVisible | kSfSelected | kSfFocused | kSfModal | kSfExposed;
  options = 0;
  // Views inserted and shown while the application builds itself are drawn once, for the
  // first frame, instead of each time one appears (modal views run meanwhile still show).
  lock();
}

Program::~Program() {
  ++lockFlag_;
  while (View* p = first()) destroy(p);
  current_ = nullptr;
  desktop = nullptr;
  menuBar = nullptr;
  statusLine = nullptr;
  if (application == this) {
    application = nullptr;
    setOutOfMemoryReport(nullptr);
  }
  followHeight(25);  // views drawn without a program get the standard shadow
}

void Program::shutDown() {
  Group::shutDown();
  desktop = nullptr;
  menuBar = nullptr;
  statusLine = nullptr;
}

void Program::initViews() {
  if (desktop != nullptr) return;
  const Rect r = getExtent();
  desktop = insert(initDesktop(r));
  statusLine = insert(initStatusLine(r));
  menuBar = insert(initMenuBar(r));
}

std::unique_ptr<Desktop> Program::initDesktop(const Rect& r) {
  return std::make_unique<Desktop>(Rect(r.a.x, r.a.y + 1, r.b.x, r.b.y - 1));
}

std::unique_ptr<View> Program::initMenuBar(const Rect&) {
  return nullptr;
}

std::unique_ptr<View> Program::initStatusLine(const Rect&) {
  return nullptr;
}

void Program::run() {
  initViews();
  redrawAll();
  // The idle step draws what it keeps up to date (the clock, the status line's hints), so
  // that the first frame is complete in one write.
  idle();
  present();
  execute();
}

bool Program::step() {
  initViews();
  fetchInput(0);
  while (!queue_.empty() || pending_.what != kEvNothing) {
    Event event;
    getEvent(event);
    if (event.what == kEvNothing) continue;
    handleEventGuarded(event);
    if (endState != 0) {
      if (valid(endState)) {
        quit_ = endState == kCmQuit;
      }
      endState = 0;
    }
    fetchInput(0);
  }
  idle();
  present();
  return !quit_;
}

// ---- Events ----

int Program::waitTimeout() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  int timeout = static_cast<int>(1000 - ms % 1000);  // the clock shows seconds
  int repeat = translator_.msToNextRepeat(clock());
  if (repeat >= 0) timeout = std::min(timeout, repeat);
  return std::max(timeout, 1);
}

void Program::fetchInput(int timeoutMs) {
  std::vector<InputEvent> input;
  if (backend_.waitInput(timeoutMs, input)) resizeToBackend();
  const int64_t now = clock();
  translator_.tick(now, queue_);
  for (const InputEvent& in : input) translator_.translate(in, now, queue_);
}

void Program::getEvent(Event& event) {
  event = Event{};
  if (pending_.what != kEvNothing) {
    event = pending_;
    pending_ = Event{};
  } else {
    if (queue_.empty()) fetchInput(0);
    if (queue_.empty()) {
      idle();
      present();
      fetchInput(waitTimeout());
    }
    if (!queue_.empty()) {
      event = queue_.front();
      queue_.pop_front();
    }
  }
  if (event.what == kEvNothing) {
    if (idleLimit_ > 0 && ++idleCount_ >= idleLimit_) {
      idleCount_ = 0;
      if (View* top = topView()) top->endModal(kCmCancel);
    }
    return;
  }
  idleCount_ = 0;
  if (event.what == kEvKeyDown) setShiftState(event.keyDown.shiftState);
  if (event.what & (kEvMouse | kEvMouseWheel)) setShiftState(event.mouse.shiftState);
  if (statusLine != nullptr &&
      (event.what == kEvKeyDown || (event.what == kEvMouseDown && firstThat([&](View* p) {
                                                                    return p->containsMouse(event);
                                                                  }) == statusLine))) {
    statusLine->handleEvent(event);
  }
}

void Program::putEvent(const Event& event) {
  pending_ = event;
}

bool Program::eventAvail() {
  if (queue_.empty() && pending_.what == kEvNothing) fetchInput(0);
  return !queue_.empty() || pending_.what != kEvNothing;
}

void Program::handleEvent(Event& event) {
  if (event.what == kEvKeyDown) {
    const uint16_t key = event.keyDown.keyCode;
    if (key >= kKeyAlt1 && key < kKeyAlt1 + 0x0900 && (key & 0xFF) == 0) {
      Event select;
      select.what = kEvBroadcast;
      select.message.command = kCmSelectWindowNum;
      select.message.infoLong = ((key - kKeyAlt1) >> 8) + 1;
      if (desktop != nullptr) desktop->handleEvent(select);
      if (select.what == kEvNothing) clearEvent(event);
    }
  }
  Group::handleEvent(event);
  if (event.what == kEvCommand) {
    switch (event.message.command) {
      case kCmQuit:
        endModal(kCmQuit);
        clearEvent(event);
        break;
      case kCmTile:
        if (desktop != nullptr) desktop->tile(desktop->getExtent());
        clearEvent(event);
        break;
      case kCmCascade:
        if (desktop != nullptr) desktop->cascade(desktop->getExtent());
        clearEvent(event);
        break;
    }
  } else if (event.what == kEvPaste) {
    std::string text = std::move(event.text);
    clearEvent(event);
    typePaste(text);
  }
}

// Nobody took the paste: it is typed. Line ends (CR, LF or CR LF) become Enter; other control
// characters are dropped, so pasted text can never give commands.
void Program::typePaste(const std::string& text) {
  std::deque<Event> keys;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    Event e;
    e.what = kEvKeyDown;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      e.keyDown.keyCode = kKeyEnter;
    } else if (c == '\t') {
      e.keyDown.keyCode = kKeyTab;
    } else if (c < 0x20 || c == 0x7F) {
      continue;
    } else {
      e.keyDown.keyCode = static_cast<uint16_t>(letterScanCode(static_cast<char>(c)) << 8 | c);
    }
    keys.push_back(e);
  }
  queue_.insert(queue_.begin(), keys.begin(), keys.end());
}

void Program::idle() {
  // Memory freed since it ran low (a window closed) makes the reserve whole again.
  if (lowMemory()) restoreReserve();
  if (statusLine != nullptr) statusLine->update();
  if (commandSetChanged) {
    message(this, kEvBroadcast, kCmCommandSetChanged, nullptr);
    commandSetChanged = false;
  }
}

// ---- Screen ----

void Program::present() {
  // The constructor's lock ends with the first frame, which draws everything. A modal view
  // run before it lifts the lock for its own time (and its frames leave it to be put back).
  if (constructing_ && lockFlag_ > 0) {
    constructing_ = false;
    unlock();
  }
  resetCursor();
  backend_.present(screen_, screenCursor);
}

void Program::redrawAll() {
  backend_.invalidate();
  redraw();
}

void Program::resizeToBackend() {
  const int w = backend_.width();
  const int h = backend_.height();
  screenKind = backend_.screenKind();
  screenMode = static_cast<uint16_t>((screenMode & ~kSmFont8x8) | (h >= 43 ? kSmFont8x8 : 0));
  followHeight(h);
  if (w == size.x && h == size.y) return;
  screen_.resize(w, h);
  changeBounds(Rect(0, 0, w, h));
  redrawAll();
}

void Program::followHeight(int rows) {
  // On a taller screen the characters are flatter: a narrower shadow looks the same.
  shadowSize = {rows > 25 ? 1 : 2, 1};
}

bool Program::setScreenMode(uint16_t mode) {
  const int rows = (mode & kSmFont8x8) ? 50 : 25;
  const int before = backend_.height();
  if (rows == before) return true;
  if (!backend_.requestRows(rows)) return false;
  // The terminal answers with a resize (SIGWINCH) or not at all; input arriving meanwhile
  // is kept for later.
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(kResizeWaitMs);
  while (backend_.height() == before) {
    // Rounded up, so the wait never ends a fraction of a millisecond early.
    const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) break;
    std::vector<InputEvent> input;
    const bool resized = backend_.waitInput(static_cast<int>(left), input);
    const int64_t now = clock();
    for (const InputEvent& in : input) translator_.translate(in, now, queue_);
    if (resized) break;
  }
  if (backend_.height() == before) return false;
  resizeToBackend();
  redrawAll();
  return true;
}

void Program::copyToSystemClipboard(std::string_view utf8) {
  // The limit is on what is sent: base64 makes 4 bytes of every 3.
  if (!systemClipboard_ || (utf8.size() + 2) / 3 * 4 > kMaxSystemClipboard) return;
  backend_.setClipboard(utf8);
}

bool Program::canShowMoreLines() const {
  return backend_.canChangeRows();
}

void Program::suspendScreen() {
  backend_.suspend();
}

void Program::resumeScreen() {
  backend_.resume();
  resizeToBackend();
  redrawAll();
}

int Program::hangUpFd() const {
  return backend_.hangUpFd();
}

// ---- New views ----

bool Program::keepIfValid(View* p) {
  if (p == nullptr) return false;
  if (lowMemory() && !reportingOutOfMemory()) {
    // Destroyed first: what it frees lets the report show.
    destroy(p);
    reportOutOfMemory();
    return false;
  }
  if (!p->valid(kCmValid)) {
    destroy(p);
    return false;
  }
  return true;
}

bool Program::insertInDesktop(std::unique_ptr<Window> w) {
  w = validView(std::move(w));
  if (w == nullptr) return false;
  if (desktop == nullptr || !desktop->valid(kCmReleasedFocus)) {
    destroy(w.release());
    return false;
  }
  return desktop->insert(std::move(w)) != nullptr;
}

uint16_t Program::executeDialog(std::unique_ptr<View> dialog) {
  return executeDialog(std::move(dialog), nullptr, 0);
}

uint16_t Program::executeDialog(std::unique_ptr<View> dialog, void* data, size_t dataBytes) {
  if (dialog != nullptr && data != nullptr && dialog->dataSize() != dataBytes) {
    assert(!"dialog record size differs from the dialog's data size");
    destroy(dialog.release());
    return kCmCancel;
  }
  dialog = validView(std::move(dialog));
  if (dialog == nullptr) return kCmCancel;
  if (data != nullptr) dialog->setData(data);
  Group* owner = desktop != nullptr ? static_cast<Group*>(desktop) : this;
  const uint16_t result = owner->execView(dialog.get());
  if (result != kCmCancel && data != nullptr) dialog->getData(data);
  destroy(dialog.release());
  return result;
}

}  // namespace xot
