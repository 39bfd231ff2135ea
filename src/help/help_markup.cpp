/*
 * Parses cross-reference markup in one pass. Text is copied, doubled braces become one, and each
 * braced reference is replaced by its shown words while their start is recorded. The first fault
 * stops parsing with an error message.
 */
#include "help/help_markup.h"

#include <charconv>

namespace xot {

bool parseHelpContext(std::string_view s, uint16_t& out) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Empty text, trailing characters and values above 65535 all fail.
  if (ec != std::errc{} || end != s.data() + s.size() || value > UINT16_MAX) return false;
  out = static_cast<uint16_t>(value);
  return true;
}

HelpMarkup parseHelpMarkup(std::string_view s) {
  HelpMarkup m;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if ((c == '{' || c == '}') && i + 1 < s.size() && s[i + 1] == c) {
      m.text.push_back(c);
      ++i;
      continue;
    }
    if (c == '}') {
      m.error = "'}' without '{' (a literal brace is written '}}')";
      return m;
    }
    if (c != '{') {
      m.text.push_back(c);
      continue;
    }
    const size_t close = s.find('}', i);
    if (close == std::string_view::npos) {
      m.error = "'{' without '}' (a cross-reference stays on one source line)";
      return m;
    }
    const std::string_view inner = s.substr(i + 1, close - i - 1);
    if (inner.find('{') != std::string_view::npos) {
      m.error = "'{' inside a cross-reference";
      return m;
    }
    // The last colon splits, so shown words may contain colons: "{a:b:12}" shows "a:b".
    const size_t colon = inner.rfind(':');
    uint16_t target = 0;
    if (colon == std::string_view::npos || !parseHelpContext(inner.substr(colon + 1), target)) {
      m.error = "a cross-reference needs a context: {shown words:number}";
      return m;
    }
    const std::string_view shown = inner.substr(0, colon);
    if (shown.empty() || shown.size() > 255) {
      m.error = "a cross-reference shows 1 to 255 characters";
      return m;
    }
    // start is the byte offset in text before the shown words are appended.
    m.refs.push_back({m.text.size(), shown.size(), target});
    m.text += shown;
    i = close;
  }
  return m;
}

}  // namespace xot
