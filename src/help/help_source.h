#pragma once
// The help source: the plain-text form that help files are compiled from.
//
//   # a comment
//   @topic 1051 1052      starts a topic, shown for each context listed
//   >Contents             an unwrapped line, shown as written
//   Text that is wrapped  lines of ordinary text are joined into one wrapped paragraph,
//   to the view's width.  which a blank line or a '>' line ends
//                         a blank line is an empty line in the topic
//   See {Files:1004}.     a cross-reference: shown as "Files", leads to context 1004

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xot {

struct HelpSourceResult {
  std::vector<uint8_t> bytes;  // the help file, when there was no error
  std::string error;           // what is wrong, and on which line of the source
  bool ok() const { return error.empty(); }
};

HelpSourceResult compileHelpSource(std::string_view source);

}  // namespace xot
