/*
 * Pins down the character functions with tables of cases: kinds, whitespace, case mappings, UTF-8
 * in both directions and the tables of named character sets. Decoding reports a code, a length and
 * whether the bytes were valid; a byte that starts no valid sequence gives U+FFFD with length 1,
 * so a caller can step past it and go on. Counting follows the same step, one character for each
 * such byte, while the casing of whole strings passes such bytes through unchanged. The tests
 * share no state.
 */
#include "unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace spellcheck::unicode {
namespace {

// Several general categories can share a kind: U+0301 takes no width and U+0903 does, yet both are
// Mark. Surrogates, private use, unassigned codes and values past U+10FFFF all come out as Other,
// so kindOf has an answer for numbers that are no character.
TEST(UnicodeKindTest, GeneralCategoriesMapToKinds) {
  struct {
    char32_t c;
    Kind want;
  } cases[] = {
      {U'A', Kind::Letter},      {U'é', Kind::Letter},       {U'Σ', Kind::Letter},
      {U'ǅ', Kind::Letter},      {U'中', Kind::Letter},      {0x4DB5, Kind::Letter},
      {0x20000, Kind::Letter},   {0x0301, Kind::Mark},       {0x0903, Kind::Mark},
      {U'5', Kind::Digit},       {0x0665, Kind::Digit},      {U'½', Kind::Number},
      {U'Ⅻ', Kind::Number},      {U' ', Kind::Space},        {0x00A0, Kind::Space},
      {0x2028, Kind::Space},     {U'€', Kind::Symbol},       {U'+', Kind::Symbol},
      {U'—', Kind::Punctuation}, {U'\'', Kind::Punctuation}, {U'_', Kind::Punctuation},
      {0x0000, Kind::Control},   {U'\n', Kind::Control},     {0x0085, Kind::Control},
      {0x200B, Kind::Other},     {0xD800, Kind::Other},      {0xE000, Kind::Other},
      {0x0378, Kind::Other},     {0x10FFFF, Kind::Other},    {0x110000, Kind::Other},
      {0xFFFFFFFF, Kind::Other},
  };
  for (const auto& row : cases) {
    // The cast makes the stream print the code in hex; from C++20 on, a char32_t cannot be written
    // to a narrow stream at all.
    EXPECT_EQ(kindOf(row.c), row.want) << "U+" << std::hex << static_cast<unsigned>(row.c);
  }
  EXPECT_TRUE(isLetter(U'ß'));
  EXPECT_FALSE(isLetter(0x0301));
  EXPECT_TRUE(isLetterOrMark(0x0301));
  EXPECT_FALSE(isLetterOrMark(U'5'));
}

// Whitespace is a question apart from Kind: '\n' and U+0085 are Kind::Control above and still
// count here, while U+200B, a space in name only, does not.
TEST(UnicodeKindTest, WhitespaceIsTheListedSet) {
  const char32_t spaces[] = {U'\t',  U'\n',  0x0B,   0x0C,   U'\r',  U' ',   0x85,   0xA0,  0x1680,
                             0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (char32_t c : spaces) EXPECT_TRUE(isWhitespace(c)) << std::hex << static_cast<unsigned>(c);
  const char32_t others[] = {0x00, 0x1C, U'a', 0x200B, 0x180E, 0xFEFF, 0x2060, 0x110000};
  for (char32_t c : others) EXPECT_FALSE(isWhitespace(c)) << std::hex << static_cast<unsigned>(c);
}

// These functions map one code point to one, which is why ß stays as it is: its capital form SS is
// two letters. The mappings need not lead back, as ς goes up to Σ but Σ comes down to σ. The
// titlecase ǅ changes both ways and counts as upper and lower at once. Characters without case,
// and values past U+10FFFF, come back unchanged.
TEST(UnicodeCaseTest, SimpleMappings) {
  struct {
    char32_t c, lower, upper, title;
    bool isUpper, isLower;
  } cases[] = {
      {U'A', U'a', U'A', U'A', true, false},
      {U'a', U'a', U'A', U'A', false, true},
      {U'é', U'é', U'É', U'É', false, true},
      {U'É', U'é', U'É', U'É', true, false},
      {U'Σ', U'σ', U'Σ', U'Σ', true, false},
      {U'ς', U'ς', U'Σ', U'Σ', false, true},
      {U'ß', U'ß', U'ß', U'ß', false, true},
      {U'ǅ', U'ǆ', U'Ǆ', U'ǅ', true, true},
      {U'ǆ', U'ǆ', U'Ǆ', U'ǅ', false, true},
      {U'Ǆ', U'ǆ', U'Ǆ', U'ǅ', true, false},
      {U'İ', U'i', U'İ', U'İ', true, false},
      {U'ı', U'ı', U'I', U'I', false, true},
      {0x10400, 0x10428, 0x10400, 0x10400, true, false},
      {U'5', U'5', U'5', U'5', false, false},
      {U'中', U'中', U'中', U'中', false, false},
      {0x110000, 0x110000, 0x110000, 0x110000, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(row.c));
    EXPECT_EQ(toLower(row.c), row.lower);
    EXPECT_EQ(toUpper(row.c), row.upper);
    EXPECT_EQ(toTitle(row.c), row.title);
    EXPECT_EQ(isUpper(row.c), row.isUpper);
    EXPECT_EQ(isLower(row.c), row.isLower);
  }
}

// The rows stand at the limits of each length: 0x80 and 0x7FF for two bytes, 0x800 and 0xFFFF for
// three, 0x10000 and 0x10FFFF for four, with 0xD7FF and 0xE000 on either side of the surrogates.
// For E2 82 AC the payload bits are 2, 02 and 2C, so the code is 0x2000 + 0x80 + 0x2C = 0x20AC.
TEST(UnicodeUtf8Test, DecodesValidSequences) {
  struct {
    const char* bytes;
    char32_t code;
    unsigned length;
  } cases[] = {
      {"a", U'a', 1},
      {"\xC2\x80", 0x80, 2},
      {"\xC3\xA9", U'é', 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xE2\x82\xAC", U'€', 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},
      {"\xEE\x80\x80", 0xE000, 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
  };
  for (const auto& row : cases) {
    const Decoded d = decodeUtf8(row.bytes, 0);
    EXPECT_TRUE(d.valid) << row.bytes;
    EXPECT_EQ(d.code, row.code) << row.bytes;
    EXPECT_EQ(d.length, row.length) << row.bytes;
  }
  // The NUL byte is a code point like any other.
  EXPECT_EQ(decodeUtf8(std::string_view("\0", 1), 0).code, U'\0');
}

// Only the first byte is given up, however many belong to the bad sequence. In "lead then lead"
// this matters: after one byte the decoder stands at E2 82 AC, a whole €, which a longer step
// would lose.
TEST(UnicodeUtf8Test, RejectsEachKindOfInvalidSequence) {
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"stray continuation", "\x80"},
      {"last continuation", "\xBF"},
      {"overlong C0", "\xC0\xAF"},
      {"overlong C1", "\xC1\xBF"},
      {"overlong three bytes", "\xE0\x80\xAF"},
      {"overlong three bytes, high", "\xE0\x9F\xBF"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF"},
      {"surrogate low end", "\xED\xA0\x80"},
      {"surrogate high end", "\xED\xBF\xBF"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
      {"F5 lead", "\xF5\x80\x80\x80"},
      {"FF byte", "\xFF"},
      {"truncated two bytes", "\xC3"},
      {"truncated three bytes", "\xE2\x82"},
      {"truncated four bytes", "\xF0\x9F\x98"},
      {"lead then ASCII",
       "\xC3"
       "a"},
      {"lead then lead", "\xE2\xE2\x82\xAC"},
  };
  for (const auto& row : cases) {
    const Decoded d = decodeUtf8(row.bytes, 0);
    EXPECT_FALSE(d.valid) << row.name;
    EXPECT_EQ(d.code, 0xFFFDu) << row.name;
    EXPECT_EQ(d.length, 1u) << row.name;
    EXPECT_FALSE(isValidUtf8(row.bytes)) << row.name;
  }
}

TEST(UnicodeUtf8Test, DecodesAtAnOffsetWithinTheView) {
  const std::string text = "x\xE2\x82\xAC";
  // The offset counts bytes from the start of the view. In the check after this one the byte AC
  // still lies in memory behind the view, so the decoder has to go by the view's size.
  EXPECT_EQ(decodeUtf8(text, 1).code, U'€');
  // A view that ends inside the character cuts it short.
  EXPECT_FALSE(decodeUtf8(std::string_view(text).substr(0, 3), 1).valid);
}

// The codes are the limits of each encoded length, and the decoder must report as its length
// exactly the bytes that were appended. Zero is encoded as one NUL byte.
TEST(UnicodeUtf8Test, AppendRoundTripsAndReplacesWhatCannotBeEncoded) {
  const char32_t codes[] = {0,      U'a',   0x7F,   0x80,    0x7FF,   0x800,
                            0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
  for (char32_t c : codes) {
    std::string out;
    appendUtf8(out, c);
    const Decoded d = decodeUtf8(out, 0);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.code, c);
    EXPECT_EQ(d.length, out.size());
  }
  std::string out;
  // Neither a surrogate nor a value past U+10FFFF has a UTF-8 form, so each is written as U+FFFD,
  // the bytes EF BF BD. Both go into the same string, which shows that appending keeps what is
  // already there.
  appendUtf8(out, 0xD800);
  appendUtf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// An invalid sequence counts by its bytes: "\xED\xA0\x80" would encode a surrogate, so ED is
// refused and the two continuation bytes are then stray, three in all. The text with a NUL is
// built with its length, because a string made from the bare literal would end at the NUL.
TEST(UnicodeUtf8Test, ValidityAndCounts) {
  struct {
    std::string text;
    bool valid;
    std::size_t count;
  } cases[] = {
      {"", true, 0},
      {"abc", true, 3},
      {"caf\xC3\xA9", true, 4},
      {"\xF0\x9F\x98\x80!", true, 2},
      {std::string("a\0b", 3), true, 3},
      {"a\xFF"
       "b",
       false, 3},
      {"\xE2\x82", false, 2},
      {"\xED\xA0\x80", false, 3},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(isValidUtf8(row.text), row.valid) << row.text;
    EXPECT_EQ(characterCount(row.text), row.count) << row.text;
  }
}

// Uppercasing a whole string may change its length, as ß becomes SS and the single character ﬁ
// becomes FI. Title case raises the first character and lowers the rest, so "éCOLE" gives "École".
TEST(UnicodeUtf8Test, WholeStringCasing) {
  struct {
    const char* text;
    const char* lower;
    const char* upper;
    const char* title;
  } cases[] = {
      {"", "", "", ""},
      {"Hello", "hello", "HELLO", "Hello"},
      {"straße", "straße", "STRASSE", "Straße"},
      {"ǆemal", "ǆemal", "ǄEMAL", "ǅemal"},
      {"ΣΟΦΙΑ", "σοφια", "ΣΟΦΙΑ", "Σοφια"},
      {"ﬁne", "ﬁne", "FINE", "ﬁne"},  // ﬁ has no simple title mapping
      {"éCOLE", "école", "ÉCOLE", "École"},
      {"a\xFF"
       "b",
       "a\xFF"
       "b",
       "A\xFF"
       "B",
       "A\xFF"
       "b"},
      {"\xC3", "\xC3", "\xC3", "\xC3"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(toLowerUtf8(row.text), row.lower) << row.text;
    EXPECT_EQ(toUpperUtf8(row.text), row.upper) << row.text;
    EXPECT_EQ(toTitleUtf8(row.text), row.title) << row.text;
  }
}

// Names match without regard to case, and some sets answer to more than one spelling, such as
// "cp1251" and "microsoft-cp1251". A table is indexed by the byte itself, and a byte to which the
// set gives no character holds U+FFFD, as A5 does in ISO8859-3.
TEST(UnicodeCharsetTest, KnownSetsByTheirNames) {
  struct {
    const char* name;
    unsigned byte;
    char32_t want;
  } cases[] = {
      {"ISO8859-1", 0xE9, U'é'},   {"iso8859-1", 0x41, U'A'},
      {"ISO-8859-1", 0xFF, U'ÿ'},  {"ISO8859-2", 0xB1, 0x0105},
      {"ISO8859-5", 0xB0, U'А'},   {"ISO8859-7", 0xE1, U'α'},
      {"ISO8859-15", 0xA4, U'€'},  {"ISO8859-16", 0xA1, 0x0104},
      {"ISO8859-3", 0xA5, 0xFFFD}, {"KOI8-R", 0xC1, 0x0430},
      {"koi8-u", 0xA4, 0x0454},    {"microsoft-cp1251", 0xE0, 0x0430},
      {"cp1251", 0xC0, 0x0410},    {"windows-1251", 0x80, 0x0402},
  };
  for (const auto& row : cases) {
    const char32_t* table = charsetTable(row.name);
    // ASSERT, since the next line would index a null pointer.
    ASSERT_NE(table, nullptr) << row.name;
    EXPECT_EQ(table[row.byte], row.want) << row.name << " byte " << row.byte;
  }
  // A name has to match in full: neither the bare beginning "KOI8" nor "cp1252x" with a letter too
  // many finds a table. UTF-8 has none because one byte does not decide its character.
  const char* unknown[] = {"", "UTF-8", "ISO8859-12", "ISO8859", "KOI8", "cp1252x"};
  for (const char* name : unknown) EXPECT_EQ(charsetTable(name), nullptr) << name;
}

}  // namespace
}  // namespace spellcheck::unicode
