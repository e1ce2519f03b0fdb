// The shared helpers of the readings: UTF-8 encoding and the named character entities.
#include "reading_support.h"

namespace spellcheck {

namespace {

// The Latin-1 entity names, for U+00A0 to U+00FF in order.
const char* const kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Names are matched exactly as spelled, so "prime" and "Prime" are two entries, while two names
// may share one code point ("hyphen" and "dash"). No entry may have cp 0, because namedEntity()
// returns 0 for a name it does not find.
struct NamedEntity {
  const char* name;
  std::uint32_t cp;
};

// The XML names and the typographic ones that turn up in written documents.
const NamedEntity kOtherNames[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},
    {"apos", '\''},     {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},
    {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},    {"circ", 0x2C6},
    {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009},
    {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},    {"rlm", 0x200F},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},   {"hellip", 0x2026},
    {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033},  {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"oline", 0x203E},  {"euro", 0x20AC},   {"trade", 0x2122},
    {"larr", 0x2190},   {"rarr", 0x2192},   {"uarr", 0x2191},   {"darr", 0x2193},
    {"harr", 0x2194},   {"minus", 0x2212},  {"le", 0x2264},     {"ge", 0x2265},
    {"ne", 0x2260},     {"infin", 0x221E},  {"asymp", 0x2248},  {"hyphen", 0x2010},
    {"dash", 0x2010},   {"nbhy", 0x2011},   {"alpha", 0x3B1},   {"beta", 0x3B2},
    {"gamma", 0x3B3},   {"delta", 0x3B4},   {"pi", 0x3C0},      {"mu", 0x3BC},
    {"sigma", 0x3C3},   {"omega", 0x3C9},   {"Scedil", 0x15E},  {"scedil", 0x15F},
    {"Ccaron", 0x10C},  {"ccaron", 0x10D},  {"Zcaron", 0x17D},  {"zcaron", 0x17E},
    {"Lstrok", 0x141},  {"lstrok", 0x142},  {"dotless", 0x131}, {"imath", 0x131},
};

}  // namespace

// Picks the length from the size of cp and writes that many bytes with no terminating NUL, so the
// caller has to use the returned length.
std::size_t encodeUtf8(std::uint32_t cp, char* out) {
  // Replaced before the length is chosen, so a bad value takes the three-byte branch as EF BF BD.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out[0] = char(cp);
    return 1;
  }
  // For example U+00E9: 0xE9 >> 6 is 3, giving C3, and 0xE9 & 0x3F is 0x29, giving A9.
  if (cp < 0x800) {
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
  }
  // cp is at most 0x10FFFF here, so cp >> 18 is at most 4 and the lead byte at most F4.
  out[0] = char(0xF0 | (cp >> 18));
  out[1] = char(0x80 | ((cp >> 12) & 0x3F));
  out[2] = char(0x80 | ((cp >> 6) & 0x3F));
  out[3] = char(0x80 | (cp & 0x3F));
  return 4;
}

std::uint32_t namedEntity(std::string_view name) {
  // The position in the table is the offset from U+00A0, so the order of the names matters:
  // "eacute" is at index 73, and 0xA0 + 73 is 0xE9.
  for (int i = 0; i < 96; ++i)
    if (name == kLatin1Names[i]) return 0xA0 + i;
  for (const NamedEntity& e : kOtherNames)
    if (name == e.name) return e.cp;
  return 0;
}

// Nothing is written to out when the result is 0; a success returns 1 to 4, so the two cannot be
// confused.
std::size_t decodeEntity(std::string_view name, char* out) {
  if (name.empty()) return 0;
  std::uint32_t cp = 0;
  if (name[0] == '#') {
    std::size_t i = 1;
    bool hex = name.size() > 1 && (name[1] | 0x20) == 'x';
    if (hex) ++i;
    // "#" and "#x" have no digits and are no entity.
    if (i == name.size()) return 0;
    for (; i < name.size(); ++i) {
      unsigned char c = name[i];
      std::uint32_t d;
      if (isAsciiDigit(c)) {
        d = c - '0';
      } else if (hex && isHexDigit(c)) {
        d = (c | 0x20) - 'a' + 10;
      } else {
        return 0;
      }
      // The cap below keeps this from wrapping around: the largest step is 0x110000 * 16 + 15 =
      // 0x110000F, which fits in 32 bits.
      cp = cp * (hex ? 16 : 10) + d;
      if (cp > 0x10FFFF) cp = 0x110000;  // Stays out of range however many digits follow.
    }
    // A number that comes to zero, such as "#0", still counts as an entity and reads as U+FFFD, so
    // no NUL byte reaches the output.
    if (cp == 0) cp = 0xFFFD;
  } else {
    cp = namedEntity(name);
    if (cp == 0) return 0;
  }
  return encodeUtf8(cp, out);
}

}  // namespace spellcheck
