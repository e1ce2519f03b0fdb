// Characters as the spell checker needs them: what kind a code point is, its case
// mappings, UTF-8 decoding and encoding, and the 8-bit character sets of word lists.
// Every per-character lookup costs O(1): two table reads. The tables come from the
// Unicode data files at build time; nothing here allocates except the string results.
#ifndef SPELLCHECK_UNICODE_UNICODE_H_
#define SPELLCHECK_UNICODE_UNICODE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace spellcheck::unicode {

// What a code point is, by its general category.
enum class Kind : unsigned char {
  Other,
  Letter,
  Mark,
  Digit,
  Number,
  Space,
  Punctuation,
  Symbol,
  Control
};

// The kind of `c`: L* Letter, M* Mark, Nd Digit, Nl/No Number, Zs/Zl/Zp Space,
// P* Punctuation, S* Symbol, Cc Control; everything else (Cf, Cs, Co, Cn, and anything
// past U+10FFFF) Other.
Kind kindOf(char32_t c);
// True for the letters (L*).
bool isLetter(char32_t c);
// True for the letters (L*) and the marks (M*).
bool isLetterOrMark(char32_t c);
// True for ASCII \t \n \v \f \r and space, U+0085, U+00A0, U+1680, U+2000-U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool isWhitespace(char32_t c);

// The simple one-to-one case mappings; a code point without one maps to itself.
char32_t toLower(char32_t c);
char32_t toUpper(char32_t c);
char32_t toTitle(char32_t c);
// True when `c` has a lower mapping other than itself, or is Lu.
bool isUpper(char32_t c);
// True when `c` has an upper mapping other than itself, or is Ll.
bool isLower(char32_t c);

// One code point read from UTF-8. Invalid bytes read as code U+FFFD, length 1,
// valid false.
struct Decoded {
  char32_t code;
  unsigned char length;
  bool valid;
};
// The code point whose encoding starts at text[at]. Overlong forms, surrogates, code
// points past U+10FFFF, stray continuation bytes and sequences cut short are invalid.
// REQUIRES: at < text.size().
Decoded decodeUtf8(std::string_view text, std::size_t at);
// Appends the UTF-8 encoding of `c`; a surrogate or a code past U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t c);
// True when all of `text` is valid UTF-8.
bool isValidUtf8(std::string_view text);
// The number of code points in `text`, each invalid byte counting as one.
std::size_t characterCount(std::string_view text);
// The code points of `text`, each invalid byte as U+FFFD.
std::u32string codePointsOf(std::string_view text);
// The columns a terminal gives `c`: 2 for the wide and full-width characters (East Asian
// Width W and F: CJK ideographs, Hangul syllables, most emoji), else 1.
std::size_t columnsOf(char32_t c);

// Whole strings, code point by code point; invalid bytes are copied as they are.
// Simple lower-casing.
std::string toLowerUtf8(std::string_view text);
// Full upper-casing: the unconditional rules of SpecialCasing.txt (ß -> SS), else simple.
std::string toUpperUtf8(std::string_view text);
// Simple upper-casing, code point by code point (ß stays ß).
std::string toUpperSimpleUtf8(std::string_view text);
// The first code point title-cased (simple), the rest lower-cased (simple).
std::string toTitleUtf8(std::string_view text);

// The 256 code points of the 8-bit character set `name`, or nullptr when unknown. Names
// are matched ignoring case, as word list files spell them: ISO8859-1 .. ISO8859-16
// (no 12; ISO-8859-N and ISO_8859-N also match), KOI8-R, KOI8-U, microsoft-cp1251
// (also cp1251, windows-1251), and latin1 for ISO8859-1. Bytes a set leaves out read as
// U+FFFD.
const char32_t* charsetTable(std::string_view name);

}  // namespace spellcheck::unicode

#endif  // SPELLCHECK_UNICODE_UNICODE_H_
