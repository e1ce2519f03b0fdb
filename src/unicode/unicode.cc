/*
 * Answers questions about a code point from constant tables, and walks UTF-8 text on top of them.
 * Kinds, case mappings and flags come from one shared record, found through recordOf(); full
 * upper-casings, wide ranges and character sets have tables of their own. The string functions go
 * from one decodeUtf8() result to the next by its length, and the case conversions share
 * mapUtf8(), which hands each code point to a small function that appends the result. No state is
 * kept between calls.
 */
#include "unicode.h"

#include <cstdint>

#include "unicode_tables.h"

namespace spellcheck::unicode {
namespace {

const tables::Record& recordOf(char32_t c) {
  // This test also keeps the index into Blocks within the table, whatever value the caller passes.
  if (c >= tables::TableLimit) return tables::Records[0];
  // The high bits of `c` pick a block and the low bits a place in it. With a BlockShift of 8, for
  // instance, U+0416 would read Blocks[4] and then entry 0x16 of the block named there.
  const std::uint32_t mask = (std::uint32_t{1} << tables::BlockShift) - 1;
  const std::uint32_t block = tables::Blocks[c >> tables::BlockShift];
  return tables::Records[tables::Entries[(block << tables::BlockShift) + (c & mask)]];
}

// The sum is taken in 64 signed bits, so a negative delta subtracts without unsigned wraparound:
// 'a' (97) with a delta of -32 gives 65, 'A'.
char32_t shifted(char32_t c, std::int32_t delta) {
  return static_cast<char32_t>(static_cast<std::int64_t>(c) + delta);
}

// The full upper-casing of `c` when it has one of more than one code point, else nullptr.
const tables::SpecialUpper* specialUpperOf(char32_t c) {
  if (c >= tables::SpecialLimit) return nullptr;
  const std::uint32_t mask = (std::uint32_t{1} << tables::SpecialShift) - 1;
  const std::uint32_t block = tables::SpecialBlocks[c >> tables::SpecialShift];
  const std::uint8_t number = tables::SpecialEntries[(block << tables::SpecialShift) + (c & mask)];
  // Number 0 means "none", so SpecialUppers[0] is never handed out.
  return number == 0 ? nullptr : &tables::SpecialUppers[number];
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of 1 keeps every decoding loop moving and lets it pick up again at the next byte: E2
// 82 41 reads as two invalid bytes and then 'A'.
constexpr Decoded Invalid = {0xFFFD, 1, false};

// Maps each code point of `text` with `map`, copying invalid bytes as they are.
template <typename Map>
std::string mapUtf8(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      map(out, static_cast<char32_t>(byte), at == 0);
      ++at;
      continue;
    }
    const Decoded d = decodeUtf8(text, at);
    if (d.valid) {
      // The last argument is true only for a code point at byte 0; toTitleUtf8() relies on it to
      // tell the first character from the rest.
      map(out, d.code, at == 0);
    } else {
      // The byte itself is copied, not U+FFFD, so a case conversion loses nothing of text in
      // another encoding.
      out.push_back(text[at]);
    }
    at += d.length;
  }
  return out;
}

// A set's name as compared: lower case, without '-' and '_'.
bool sameCharsetName(std::string_view a, std::string_view b) {
  // Gives the next byte that counts, or -1 at the end. The cast to unsigned char keeps byte 0xFF
  // at 255; as a signed char it would be -1 and pass for the end.
  auto next = [](std::string_view s, std::size_t& i) -> int {
    while (i < s.size() && (s[i] == '-' || s[i] == '_')) ++i;
    if (i == s.size()) return -1;
    char ch = s[i++];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return static_cast<unsigned char>(ch);
  };
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    const int x = next(a, i);
    const int y = next(b, j);
    if (x != y) return false;
    // Equal values of -1 mean both names ended together, so a name that is only the beginning of
    // another does not match it.
    if (x == -1) return true;
  }
}

}  // namespace

Kind kindOf(char32_t c) { return static_cast<Kind>(recordOf(c).kind); }

bool isLetter(char32_t c) { return kindOf(c) == Kind::Letter; }

bool isLetterOrMark(char32_t c) {
  const Kind kind = kindOf(c);
  return kind == Kind::Letter || kind == Kind::Mark;
}

// Not the same as Kind::Space: tab, the line ends and U+0085 are control characters by category,
// yet count as whitespace here.
bool isWhitespace(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

char32_t toLower(char32_t c) { return shifted(c, recordOf(c).lowerDelta); }
char32_t toUpper(char32_t c) { return shifted(c, recordOf(c).upperDelta); }
char32_t toTitle(char32_t c) { return shifted(c, recordOf(c).titleDelta); }
bool isUpper(char32_t c) { return (recordOf(c).flags & tables::UpperFlag) != 0; }
bool isLower(char32_t c) { return (recordOf(c).flags & tables::LowerFlag) != 0; }

Decoded decodeUtf8(std::string_view text, std::size_t at) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const std::size_t left = text.size() - at;
  const unsigned char lead = p[0];
  if (lead < 0x80) return {lead, 1, true};
  unsigned char length;
  char32_t code;
  char32_t least;  // the smallest code point of this length: below it is overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return Invalid;  // a continuation byte, C0/C1 (always overlong) or F5..FF
  }
  // Checked before the loop, so that a sequence cut short by the end of `text` is never read past
  // it.
  if (left < length) return Invalid;
  for (unsigned char i = 1; i < length; ++i) {
    if (!isContinuation(p[i])) return Invalid;
    // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to 0x20AC,
    // the euro sign.
    code = (code << 6) | (p[i] & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800; ED A0 80
  // gives the surrogate U+D800; F4 90 80 80 gives 0x110000.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return Invalid;
  return {code, length, true};
}

void appendUtf8(std::string& out, char32_t c) {
  // Replacing the code first means that the branches below can only write valid UTF-8.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // The lead byte takes the bits above the low six: U+00E9 gives C3 (0xC0 | 3) and then A9 (0x80
    // | 0x29).
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool isValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Decoded d = decodeUtf8(text, at);
    if (!d.valid) return false;
    at += d.length;
  }
  return true;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    at += static_cast<unsigned char>(text[at]) < 0x80 ? 1 : decodeUtf8(text, at).length;
    ++count;
  }
  return count;
}

std::string toLowerUtf8(std::string_view text) {
  return mapUtf8(text, [](std::string& out, char32_t c, bool) { appendUtf8(out, toLower(c)); });
}

std::string toUpperUtf8(std::string_view text) {
  return mapUtf8(text, [](std::string& out, char32_t c, bool) {
    // The full mapping is asked for first, because toUpper() can give only one code point and
    // would leave ß as it is.
    if (const tables::SpecialUpper* special = specialUpperOf(c)) {
      for (std::uint8_t i = 0; i < special->length; ++i) appendUtf8(out, special->code[i]);
    } else {
      appendUtf8(out, toUpper(c));
    }
  });
}

std::string toUpperSimpleUtf8(std::string_view text) {
  return mapUtf8(text, [](std::string& out, char32_t c, bool) { appendUtf8(out, toUpper(c)); });
}

std::string toTitleUtf8(std::string_view text) {
  return mapUtf8(text, [](std::string& out, char32_t c, bool first) {
    appendUtf8(out, first ? toTitle(c) : toLower(c));
  });
}

std::u32string codePointsOf(std::string_view text) {
  std::u32string codes;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decodeUtf8(text, at);
    // No test of `valid` is needed: an invalid byte already carries U+FFFD as its code.
    codes.push_back(d.code);
    at += d.length;
  }
  return codes;
}

std::size_t columnsOf(char32_t c) {
  if (c < 0x1100) return 1;  // Nothing before Hangul's first jamo is wide.
  std::size_t low = 0;
  std::size_t high = tables::WideRangeCount;
  // Finds the first range whose `last` is not below `c`. As the ranges are sorted and do not
  // overlap, it is the only one that can hold `c`.
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (tables::WideRanges[middle].last < c) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // `low` equals the count when `c` lies past every range, so that is tested before the range is
  // read. A `c` in the gap before the range fails the second test and gets 1.
  return low < tables::WideRangeCount && tables::WideRanges[low].first <= c ? 2 : 1;
}

// The result points into the constant tables, so the caller must not free it.
const char32_t* charsetTable(std::string_view name) {
  for (std::size_t i = 0; i < tables::CharsetCount; ++i) {
    if (sameCharsetName(name, tables::Charsets[i].name)) return tables::Charsets[i].codes;
  }
  // Other spellings of the same sets.
  if (sameCharsetName(name, "cp1251") || sameCharsetName(name, "windows-1251")) {
    // The call goes one level deep at most, since the full name matches none of the aliases tested
    // here.
    return charsetTable("microsoft-cp1251");
  }
  if (sameCharsetName(name, "latin1")) return charsetTable("ISO8859-1");
  return nullptr;
}

}  // namespace spellcheck::unicode
