#pragma once
// The cross-reference markup of help text, as the help compiler reads its sources and the
// topic builder its paragraphs: "{shown words:N}" is shown as "shown words" and leads to
// help context N; "{{" and "}}" stand for literal braces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xot {

struct HelpMarkupRef {
  size_t start = 0;  // where the shown words begin in the text
  size_t length = 0;
  uint16_t target = 0;
};

struct HelpMarkup {
  std::string text;  // as shown, the markup taken out
  std::vector<HelpMarkupRef> refs;
  // Empty when the whole markup was read; else what is wrong with it, and text and refs
  // hold what came before the fault.
  std::string error;
};

HelpMarkup parseHelpMarkup(std::string_view markup);

// A help context written in decimal, 0 to 65535, and nothing else.
bool parseHelpContext(std::string_view s, uint16_t& out);

}  // namespace xot
