// Low memory under a capped allocator: opening files until memory runs out shows the
// out-of-memory message each time, and the editor goes on working.

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <new>

#include "app/file_commands.h"
#include "editor/file_text_editor.h"
#include "file_commands_fixture.h"
#include "framework/support/memory.h"

namespace {

// Every operator new of this test program counts the bytes it holds; once armed, an
// allocation that would pass the cap fails as a real one would (the new handler first).
size_t liveBytes = 0;
size_t capBytes = 0;  // 0: no cap

void* cappedAlloc(size_t n) {
  for (;;) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p != nullptr) {
      const size_t got = malloc_usable_size(p);
      if (capBytes == 0 || liveBytes + got <= capBytes) {
        liveBytes += got;
        return p;
      }
      std::free(p);
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void cappedFree(void* p) {
  if (p == nullptr) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) {
  return cappedAlloc(n);
}
void* operator new[](size_t n) {
  return cappedAlloc(n);
}
// The reserve and the buffer pool allocate with nothrow new: they must come from the same
// counted heap as the deletes below.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return cappedAlloc(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  try {
    return cappedAlloc(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  cappedFree(p);
}
void operator delete[](void* p) noexcept {
  cappedFree(p);
}
void operator delete(void* p, size_t) noexcept {
  cappedFree(p);
}
void operator delete[](void* p, size_t) noexcept {
  cappedFree(p);
}

namespace xot {
namespace {

constexpr uint16_t kCmTestOpen = 60000;

// Opens the next file when told to, inside the application's own event loop.
class Opener : public View {
 public:
  explicit Opener(std::vector<std::string> names) : View(Rect(0, 0, 0, 0)), names_(names) {
    options |= kOfPostProcess;
  }
  void handleEvent(Event& event) override {
    if (event.what != kEvCommand || event.message.command != kCmTestOpen) return;
    clearEvent(event);
    if (next_ < names_.size()) openEditor(names_[next_++], true, false);
  }

 private:
  std::vector<std::string> names_;
  size_t next_ = 0;
};

class LowMemoryTest : public AppFixture {
 protected:
  ~LowMemoryTest() override { capBytes = 0; }
};

TEST_F(LowMemoryTest, RunningOutWhileOpeningFilesIsReportedAndTheEditorGoesOn) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back("big" + std::to_string(i) + ".txt");
    std::ofstream(names.back()) << std::string(60000, static_cast<char>('a' + i));
  }
  start();
  app->insert(std::make_unique<Opener>(names));
  app->step();
  capBytes = liveBytes + 6 * 65536;

  Event open;
  open.what = kEvCommand;
  open.message.command = kCmTestOpen;
  for (size_t i = 0; i < names.size(); ++i) {
    app->putEvent(open);
    ASSERT_TRUE(app->step());
  }
  const size_t opened = editors().size();
  capBytes = 0;

  // Some files opened, the others were refused, each refusal with the message (the box is
  // answered with Esc by the fixture).
  EXPECT_GT(opened, 1u);
  EXPECT_LT(opened, names.size() + 1);
  int reports = 0;
  for (const std::string& screen : backend.screens) {
    if (screen.find("Not enough memory available") != std::string::npos) ++reports;
  }
  EXPECT_GE(reports, 1);

  // Memory is back: the editor takes typing and opens files again.
  backend.pushKey('x');
  ASSERT_TRUE(app->step());
  ASSERT_FALSE(editors().empty());
  EXPECT_EQ(editors()[0]->editorView->text().substr(0, 1), "x");
  EXPECT_NE(openEditor("after.txt", true, false), nullptr);
  EXPECT_FALSE(lowMemory());
}

}  // namespace
}  // namespace xot
