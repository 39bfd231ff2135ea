/*
 * Formats printf-like directives over FormatArg values in one pass over the format. Plain
 * characters are copied, and flags, width and an optional "#" argument selector are parsed. Each
 * conversion is handed to convert, which gives the field text and says whether zero padding may
 * apply. One argument index runs across directives: each conversion advances it and "%N#" resets
 * it. keepEnd cuts display text from its start so that its end fits a cell count.
 */
#include "framework/support/format.h"

#include <algorithm>

#include "system/unicode.h"

namespace xot {

namespace {

// No field is wider than a screen string can be.
constexpr size_t kMaxWidth = 255;

// Builds the digits least significant first and then reverses them; the do-while makes 0 give "0".
// For example 255 in base 16 gives F, F, reversed "FF".
std::string digits(uint64_t v, unsigned base) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out += kDigits[v % base];
    v /= base;
  } while (v != 0);
  std::reverse(out.begin(), out.end());
  return out;
}

// Negative values print as the 32-bit words they were in the original's long arguments.
uint64_t asUnsigned(int64_t v) {
  // For example -1 becomes 0xFFFFFFFF, so %u prints 4294967295 and %x prints FFFFFFFF.
  return v < 0 ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
}

// A text argument is returned as it is for every conversion, with only %c keeping its first byte.
// A text argument never counts as numeric, so a 0 flag pads it with spaces.
std::string convert(char conv, const FormatArg& arg, bool& numeric) {
  numeric = false;
  if (!arg.isNumber()) {
    if (conv == 'c') return arg.text().substr(0, 1);
    return arg.text();
  }
  int64_t v = arg.number();
  switch (conv) {
    case 'c':
      return std::string(1, static_cast<char>(v & 0xFF));
    case 'u':
      numeric = true;
      return digits(asUnsigned(v), 10);
    case 'x':
    case 'X':
      numeric = true;
      return digits(asUnsigned(v), 16);
    default:  // 'd', 's'
      numeric = conv == 'd';
      // Negates in unsigned arithmetic so the most negative int64 still has a magnitude. %s of a
      // number prints as %d would but is not numeric, so it never zero-pads.
      return v < 0 ? "-" + digits(0 - static_cast<uint64_t>(v), 10) : digits(v, 10);
  }
}

}  // namespace

const std::string& FormatArg::text() const {
  static const std::string kEmpty;
  return isNumber() ? kEmpty : std::get<std::string>(value_);
}

std::string formatStr(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  size_t next = 0;
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    size_t start = i - 1;
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    bool zero = i < format.size() && format[i] == '0';
    size_t width = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      width = std::min(width * 10 + static_cast<size_t>(format[i] - '0'), size_t{1000000});
      ++i;
    }
    // "%2#" only sets the argument index: it produces no field and consumes nothing, so "%2#%d"
    // prints argument 2.
    if (i < format.size() && format[i] == '#') {
      next = width;
      ++i;
      continue;
    }
    while (i < format.size() && (format[i] == 'l' || format[i] == 'h')) ++i;
    if (i >= format.size()) {
      out += format.substr(start);
      break;
    }
    char conv = format[i++];
    if (conv == '%') {
      out += '%';
      continue;
    }
    if (std::string_view("scduxX").find(conv) == std::string_view::npos) {
      out += format.substr(start, i - start);
      continue;
    }
    width = std::min(width, kMaxWidth);
    bool numeric = false;
    std::string field = next < args.size() ? convert(conv, args[next], numeric) : std::string();
    ++next;
    if (field.size() >= width) {
      out += field;
    } else if (left) {
      out += field;
      out.append(width - field.size(), ' ');
    } else if (zero && numeric) {
      // Zeros go after a leading minus: -5 at width 4 with the 0 flag gives "-005".
      size_t sign = !field.empty() && field[0] == '-' ? 1 : 0;
      out += field.substr(0, sign);
      out.append(width - field.size(), '0');
      out += field.substr(sign);
    } else {
      out.append(width - field.size(), ' ');
      out += field;
    }
  }
  return out;
}

std::string formatStr(std::string_view format, std::initializer_list<FormatArg> args) {
  return formatStr(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string keepEnd(std::string_view text, int n) {
  if (n <= 0) return {};
  if (textWidth(text) <= n) return std::string(text);
  // The longest tail of whole characters that fits beside the mark.
  const std::string_view mark = n > 3 ? "..." : "";
  // With n of 3 or less no mark is used and the tail may fill all n cells; n = 10 leaves 7 cells
  // for the tail.
  const int room = n - static_cast<int>(mark.size());
  size_t from = text.size();
  int width = 0;
  while (from > 0) {
    const size_t start = prevCharStart(text, from);
    const int w = textWidth(text.substr(start, from - start));
    if (width + w > room) break;
    width += w;
    from = start;
  }
  return std::string(mark) + std::string(text.substr(from));
}

}  // namespace xot
