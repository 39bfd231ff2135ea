#pragma once
// formatStr: printf-like formatting over typed arguments. Directives: %s, %c, %d, %u, %x
// (upper-case hex digits), %% for "%"; between "%" and the letter an optional "-" (align
// left) and a width, where a leading 0 pads numbers with zeros. "%N#" makes the next
// directive take argument N (from 0) again. A directive with no argument left formats as
// empty text: nothing is ever read past the arguments given.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace xot {

class FormatArg {
 public:
  template <std::integral T>
  FormatArg(T v) : value_(static_cast<int64_t>(v)) {}  // NOLINT: implicit by design
  FormatArg(const char* s) : value_(std::string(s ? s : "")) {}
  FormatArg(std::string_view s) : value_(std::string(s)) {}
  FormatArg(const std::string& s) : value_(s) {}

  bool isNumber() const { return std::holds_alternative<int64_t>(value_); }
  int64_t number() const { return isNumber() ? std::get<int64_t>(value_) : 0; }
  const std::string& text() const;

 private:
  std::variant<int64_t, std::string> value_;
};

std::string formatStr(std::string_view format, std::span<const FormatArg> args);
std::string formatStr(std::string_view format, std::initializer_list<FormatArg> args);

// UTF-8 text cut to at most n screen cells for display, keeping its end (where a path has
// the file's name) in whole characters, the cut marked with "...".
std::string keepEnd(std::string_view text, int n);

}  // namespace xot
