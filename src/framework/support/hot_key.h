#pragma once
// Hot letters: a tilde pair in the text of a menu item, a button, a label or a cluster
// item marks the letter that chooses it ("E~x~it"), and the keys that name that letter.

#include <cstdint>
#include <string>
#include <string_view>

namespace xot {

// The hot letter of a text with a tilde pair, upper-cased; 0 when there is none.
char hotLetter(std::string_view text);
// The text without its tilde markers.
std::string plainText(std::string_view text);
// Whether a key event with this code and character chooses an item whose hot letter is
// `hot`: the letter itself (any case) or, when altToo, Alt+letter (Alt+digit for a digit).
bool matchesHotKey(char hot, uint16_t keyCode, bool altToo);

}  // namespace xot
