// formatStr over a table of formats and arguments.

#include "framework/support/format.h"

#include <gtest/gtest.h>

#include <vector>

namespace xot {
namespace {

TEST(FormatStr, Table) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
    std::string expected;
  } cases[] = {
      {"Error reading file %s.", {"C:\\A.TXT"}, "Error reading file C:\\A.TXT."},
      {" %d:%d ", {1, 12}, " 1:12 "},
      {"[%5d][%-5d][%05d]", {42, 42, -42}, "[   42][42   ][-0042]"},
      {"[%3s][%-3s][%2s]", {"a", "b", "long"}, "[  a][b  ][long]"},
      {"%u %x %X", {4000000000u, 255, 0xBEEF}, "4000000000 FF BEEF"},
      {"%u %x", {-1, -1}, "4294967295 FFFFFFFF"},
      {"%c%c", {65, "xyz"}, "Ax"},
      {"%02x:%ld", {10, 7L}, "0A:7"},
      {"100%% %q", {}, "100% %q"},
      // "%0#" takes the first argument again, as the ASCII chart's line does.
      {"  Char: %c Decimal: %0#%3d Hex: %0#%02x  ", {65}, "  Char: A Decimal:  65 Hex: 41  "},
      // Missing arguments give empty fields; nothing past the list is read.
      {"%s|%d|%4d|", {"only"}, "only||    |"},
      {"%9#%d", {1}, ""},
      {"trailing %", {}, "trailing %"},
      {"%s=%d", {std::string("x"), -7}, "x=-7"},
      {"%d", {INT64_MIN}, "-9223372036854775808"},
      {"%999999999999d", {1}, std::string(254, ' ') + "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatStr(c.format, c.args), c.expected) << c.format;
}

TEST(KeepEnd, CutsToScreenCellsKeepingWholeCharactersAtTheEnd) {
  struct Case {
    std::string text;
    int cells;
    std::string shown;
  } cases[] = {
      {"/home/ann/notes.txt", 19, "/home/ann/notes.txt"},
      {"/home/ann/notes.txt", 13, ".../notes.txt"},
      {"/home/ann/notes.txt", 12, "...notes.txt"},
      {"/home/ann/notes.txt", 3, "txt"},
      {"/home/ann/notes.txt", 0, ""},
      // Two-byte characters take one cell each; wide ones take two.
      {"/tmp/caf\xc3\xa9.txt", 11, "...caf\xc3\xa9.txt"},
      {"/tmp/\xe6\x97\xa5\xe6\x9c\xac.txt", 9, "...\xe6\x9c\xac.txt"},
      {"/tmp/\xe6\x97\xa5\xe6\x9c\xac.txt", 8, "....txt"},  // no half of a wide one
      // Bytes that are not UTF-8 are one cell each and never split further.
      {"/tmp/old\xff\xfe.txt", 9, "...\xff\xfe.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.cells));
    EXPECT_EQ(keepEnd(c.text, c.cells), c.shown);
  }
}

}  // namespace
}  // namespace xot
