/*
 * Converts between code page 437 bytes and Unicode. kUnicode gives each byte's code point. Tables
 * built once on first use hold each byte's UTF-8 form, a variant with substitutes for the Linux
 * console, and a sorted reverse list for finding a byte by code point. readUtf8 decodes one
 * strictly checked UTF-8 character, and utf8ToCp437 chains it with cp437FromUnicode to turn text
 * into bytes, dropping whatever cannot be mapped.
 */
#include "system/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace xot {
namespace {

constexpr std::array<char16_t, 256> kUnicode = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Each byte's UTF-8 form is stored inline with its length, so lookups return views without
// allocating.
struct GlyphTable {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> lengths{};
};

const GlyphTable& glyphTable() {
  // Built on the first call; the function-local static is initialised once, even with concurrent
  // callers.
  static const GlyphTable table = [] {
    GlyphTable t;
    for (int b = 0; b < 256; ++b) {
      std::string s;
      appendUtf8(s, kUnicode[b]);
      // Every entry is below 0x10000, so at most 3 bytes are copied into the 4-byte slot.
      std::copy(s.begin(), s.end(), t.bytes[b].begin());
      t.lengths[b] = static_cast<uint8_t>(s.size());
    }
    return t;
  }();
  return table;
}

// Unicode characters at or above 0x80 that have a byte, sorted for binary search, with a
// few look-alikes that other character sets use for the same glyph.
using Reverse = std::array<std::pair<char32_t, uint8_t>, 31 + 129 + 4>;
// The loop lists bytes 1 to 0x1F (31 of them) and 0x7F to 0xFF (129), skipping printable ASCII,
// and the 4 look-alikes follow, filling the array exactly.
const Reverse& reverseTable() {
  static const Reverse table = [] {
    Reverse r{};
    size_t n = 0;
    for (int b = 1; b < 256; ++b) {
      if (b >= 0x20 && b < 0x7F) continue;
      r[n++] = {kUnicode[b], static_cast<uint8_t>(b)};
    }
    r[n++] = {U'\u03B2', 0xE1};  // Greek beta for the sharp s
    r[n++] = {U'\u03BC', 0xE6};  // Greek mu for the micro sign
    r[n++] = {U'\u2126', 0xEA};  // ohm sign for omega
    r[n++] = {U'\u2205', 0xED};  // empty set for phi
    // Pairs sort by code point, then by byte, so lower_bound with byte 0 lands on the first entry
    // for a code point.
    std::sort(r.begin(), r.begin() + n);
    return r;
  }();
  return table;
}

}  // namespace

char32_t cp437ToUnicode(uint8_t byte) {
  return kUnicode[byte];
}

std::string_view cp437Glyph(uint8_t byte) {
  const GlyphTable& t = glyphTable();
  // The view points into the static table and stays valid for the whole run.
  return {t.bytes[byte].data(), t.lengths[byte]};
}

namespace {

// What the Linux console shows in place of the glyphs its fonts may lack. Its fonts (the
// kernel's own and the Lat15 ones distributions load) share ASCII, Latin-1, the single box
// lines and the VT100 graphics; everything else becomes the nearest of those.
constexpr std::pair<uint8_t, char16_t> kConsoleSubstitutes[] = {
    {0x01, 'o'},    {0x02, 'o'},    {0x03, '*'},    {0x04, 0x25C6}, {0x05, '*'},    {0x06, '*'},
    {0x07, 0x00B7}, {0x08, '#'},    {0x09, 'o'},    {0x0A, 'o'},    {0x0B, '*'},    {0x0C, '*'},
    {0x0D, '*'},    {0x0E, '*'},    {0x0F, '*'},    {0x10, '>'},    {0x11, '<'},    {0x12, '|'},
    {0x13, '!'},    {0x16, '_'},    {0x17, '|'},    {0x18, '^'},    {0x19, 'v'},    {0x1A, '>'},
    {0x1B, '<'},    {0x1C, 0x2514}, {0x1D, '-'},    {0x1E, '^'},    {0x1F, 'v'},    {0x7F, '^'},
    {0x9E, 'P'},    {0x9F, 'f'},    {0xA9, 0x00AC}, {0xB0, 0x2592}, {0xB2, 0x2592}, {0xB5, 0x2524},
    {0xB6, 0x2524}, {0xB7, 0x2510}, {0xB8, 0x2510}, {0xB9, 0x2524}, {0xBA, 0x2502}, {0xBB, 0x2510},
    {0xBC, 0x2518}, {0xBD, 0x2518}, {0xBE, 0x2518}, {0xC6, 0x251C}, {0xC7, 0x251C}, {0xC8, 0x2514},
    {0xC9, 0x250C}, {0xCA, 0x2534}, {0xCB, 0x252C}, {0xCC, 0x251C}, {0xCD, 0x2500}, {0xCE, 0x253C},
    {0xCF, 0x2534}, {0xD0, 0x2534}, {0xD1, 0x252C}, {0xD2, 0x252C}, {0xD3, 0x2514}, {0xD4, 0x2514},
    {0xD5, 0x250C}, {0xD6, 0x250C}, {0xD7, 0x253C}, {0xD8, 0x253C}, {0xDB, '#'},    {0xDC, '_'},
    {0xDD, '|'},    {0xDE, '|'},    {0xDF, '-'},    {0xE0, 'a'},    {0xE2, 'G'},    {0xE4, 'S'},
    {0xE5, 's'},    {0xE7, 't'},    {0xE8, 'F'},    {0xE9, 'O'},    {0xEA, 'O'},    {0xEB, 'd'},
    {0xEC, '8'},    {0xED, 'f'},    {0xEE, 'e'},    {0xEF, 'n'},    {0xF0, '='},    {0xF4, '('},
    {0xF5, ')'},    {0xF7, '~'},    {0xF9, 0x00B7}, {0xFB, 'v'},    {0xFC, 'n'},    {0xFE, 0x25C6},
};

// Starts from a copy of the full table and overwrites only the listed bytes; every other byte
// keeps its normal glyph.
const GlyphTable& consoleGlyphTable() {
  static const GlyphTable table = [] {
    GlyphTable t = glyphTable();
    // Each substitute is a char16_t, so its UTF-8 form is at most 3 bytes and fits the slot.
    for (const auto& [byte, codePoint] : kConsoleSubstitutes) {
      std::string s;
      appendUtf8(s, codePoint);
      std::copy(s.begin(), s.end(), t.bytes[byte].begin());
      t.lengths[byte] = static_cast<uint8_t>(s.size());
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string_view consoleGlyph(uint8_t byte) {
  const GlyphTable& t = consoleGlyphTable();
  return {t.bytes[byte].data(), t.lengths[byte]};
}

std::optional<uint8_t> cp437FromUnicode(char32_t codePoint) {
  // Every code point below 0x80 maps to the byte of the same value, so the reverse table only
  // needs the rest; a code point with no entry gives nullopt.
  if (codePoint < 0x80) return static_cast<uint8_t>(codePoint);
  const Reverse& r = reverseTable();
  auto it = std::lower_bound(r.begin(), r.end(), std::pair<char32_t, uint8_t>{codePoint, 0});
  if (it != r.end() && it->first == codePoint) return it->second;
  return std::nullopt;
}

Utf8Char readUtf8(std::string_view bytes) {
  // Partial means the bytes so far could start a valid character and more are needed; empty input
  // counts as Partial too.
  if (bytes.empty()) return {Utf8Status::Partial, 0, 0};
  const auto lead = static_cast<uint8_t>(bytes[0]);
  size_t length;
  char32_t cp;
  if (lead < 0x80) return {Utf8Status::Complete, lead, 1};
  // 0xC0 and 0xC1 only ever encode overlong forms, and 0xF5 and above would exceed U+10FFFF, so
  // none of them starts a sequence.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    // A continuation byte (0x80 to 0xBF) in lead position also lands here.
    return {};
  }
  // Each continuation byte adds 6 bits: E2 94 80 gives 2, then 0x94, then 0x2500.
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Utf8Status::Partial, 0, 0};
    const auto b = static_cast<uint8_t>(bytes[i]);
    if ((b & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b & 0x3F);
    // Reject overlong forms, surrogates and too-large values as soon as the second byte
    // shows them, so a bad prefix is never reported as Partial.
    if (i == 1) {
      if (length == 3 && lead == 0xE0 && b < 0xA0) return {};
      if (length == 3 && lead == 0xED && b >= 0xA0) return {};
      if (length == 4 && lead == 0xF0 && b < 0x90) return {};
      if (length == 4 && lead == 0xF4 && b >= 0x90) return {};
    }
  }
  // length is the number of bytes consumed, which the caller advances by.
  return {Utf8Status::Complete, cp, length};
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const Utf8Char c = readUtf8(utf8.substr(pos));
    // A truncated last character ends the conversion and is dropped.
    if (c.status == Utf8Status::Partial) break;
    if (c.status == Utf8Status::Invalid) {
      // An invalid byte is skipped alone, so decoding resumes at the very next byte.
      ++pos;
      continue;
    }
    // Characters with no code page 437 byte are left out of the result.
    if (auto b = cp437FromUnicode(c.codePoint)) out.push_back(static_cast<char>(*b));
    pos += c.length;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Picks the shortest form for the range: 0x2500 takes three bytes, E2 94 80, its 16 bits split
  // as 4, 6 and 6.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace xot
