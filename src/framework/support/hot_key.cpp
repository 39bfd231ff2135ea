/*
 * Reads the tilde-marked hot letter of a display text and tests key codes against it. The
 * character in the low byte matches in any case. When altToo is set, a code with a zero low byte
 * matches through letterOfAltCode or, for digits, the Alt+digit codes.
 */
#include "framework/support/hot_key.h"

#include <cctype>

#include "system/keys.h"

namespace xot {

char hotLetter(std::string_view text) {
  size_t p = text.find('~');
  // A tilde at the end of the text, or a doubled tilde, gives no hot letter.
  if (p == std::string_view::npos || p + 1 >= text.size() || text[p + 1] == '~') return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}

std::string plainText(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '~') out += c;
  return out;
}

bool matchesHotKey(char hot, uint16_t keyCode, bool altToo) {
  if (hot == 0) return false;
  auto ch = static_cast<unsigned char>(keyCode & 0xFF);
  if (ch != 0 && std::toupper(ch) == static_cast<unsigned char>(hot)) return true;
  if (!altToo || ch != 0) return false;
  char alt = letterOfAltCode(keyCode);
  if (alt == 0 && hot >= '0' && hot <= '9') {
    // Alt+digit: Alt-1 0x7800 .. Alt-9 0x8000, Alt-0 0x8100.
    uint16_t code = hot == '0' ? kKeyAlt0 : static_cast<uint16_t>(kKeyAlt1 + ((hot - '1') << 8));
    return keyCode == code;
  }
  return alt != 0 &&
         std::toupper(static_cast<unsigned char>(alt)) == static_cast<unsigned char>(hot);
}

}  // namespace xot
