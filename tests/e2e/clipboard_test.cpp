// Copy and Cut also reach the terminal's clipboard (OSC 52, UTF-8 in base64); XOT_OSC52=0
// turns that off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/files_screen.h"
#include "e2e/harness.h"

namespace xot::e2e {
namespace {

std::string base64Decode(const std::string& in) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : in) {
    if (c == '=') break;
    const size_t v = kDigits.find(c);
    if (v == std::string::npos) return "<bad base64>";
    acc = acc << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// The payloads of every OSC 52 sequence the program wrote, decoded.
std::vector<std::string> clipboardPayloads(const Terminal& t) {
  const std::string& out = t.received();
  const std::string start = "\x1b]52;c;";
  std::vector<std::string> found;
  for (size_t at = out.find(start); at != std::string::npos; at = out.find(start, at + 1)) {
    const size_t from = at + start.size();
    const size_t end = out.find('\a', from);
    if (end == std::string::npos) break;
    found.push_back(base64Decode(out.substr(from, end - from)));
  }
  return found;
}

// "h\x82llo" is "héllo" in code page 437; the file has DOS line ends.
const std::string kFile = "h\x82llo\r\nworld\r\nrest\r\n";

// Selects the first two lines and the start of the third (Shift+Down twice).
void selectTwoLines(Terminal& t) {
  t.key("Shift-Down");
  t.key("Shift-Down");
}

TEST(Clipboard, CopyAndCutSendTheTextAsUtf8InOsc52) {
  Terminal t(startWithFile("text.txt", kFile));
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForText("world")) << t.dump();
  selectTwoLines(t);
  t.key("Ctrl-Ins");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return !clipboardPayloads(s).empty(); }))
      << t.dump();
  EXPECT_EQ(clipboardPayloads(t).back(), "h\u00e9llo\nworld\n");

  // Cut the last line: the payload follows, and the text leaves the window.
  t.key("Ctrl-PgDn");
  t.key("Shift-Up");
  t.key("Shift-Del");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) { return clipboardPayloads(s).size() == 2; }))
      << t.dump();
  EXPECT_EQ(clipboardPayloads(t).back(), "rest\n");
  EXPECT_TRUE(t.waitForScreen([](const Terminal& s) { return !s.screenContains("rest"); }))
      << t.dump();
}

TEST(Clipboard, Osc52ZeroKeepsTheTextInTheEditor) {
  Options o = startWithFile("text.txt", kFile);
  o.env = {{"XOT_OSC52", "0"}};
  Terminal t(o);
  ASSERT_TRUE(startedUp(t)) << t.dump();
  ASSERT_TRUE(t.waitForText("world")) << t.dump();
  selectTwoLines(t);
  t.key("Ctrl-Ins");
  // Paste at the end shows that the copy happened; nothing went to the terminal.
  t.key("Ctrl-PgDn");
  t.key("Shift-Ins");
  ASSERT_TRUE(t.waitForScreen([](const Terminal& s) {
    const std::string text = s.screenText();
    return text.find("world") != text.rfind("world");
  })) << t.dump();
  EXPECT_TRUE(clipboardPayloads(t).empty());
}

}  // namespace
}  // namespace xot::e2e
