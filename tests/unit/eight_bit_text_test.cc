// Pipe mode's 8-bit sets: a line read in the set is the UTF-8 it stands for, and an answer
// written back is the set's bytes, '?' where the set has no such character.
#include "eight_bit_text.h"
#include "unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace spellcheck {

namespace {

TEST(EightBitTextTest, ReadsAndWritesTheSetsOwnBytes) {
  const struct {
    const char* set;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"iso-8859-1", "caf\xe9 na\xefve tr\xe8s", "caf\xc3\xa9 na\xc3\xafve tr\xc3\xa8s"},
      {"latin1", "\xdc" "ber", "\xc3\x9c" "ber"},
      {"ISO8859-15", "\xa4", "\xe2\x82\xac"},  // The euro sign.
      {"koi8-r", "\xd3\xcc\xcf\xd7\xcf", "\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe"},  // слово
      {"cp1251", "\xf1\xeb\xee\xe2\xee", "\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.set);
    const char32_t* codes = unicode::charsetTable(row.set);
    ASSERT_NE(codes, nullptr);
    const EightBitText text(codes);
    std::string decoded;
    text.decode(row.bytes, decoded);
    EXPECT_EQ(decoded, row.utf8);
    std::string encoded;
    text.encode(decoded, encoded);
    EXPECT_EQ(encoded, row.bytes);
  }
}

TEST(EightBitTextTest, WhatTheSetLacksIsWrittenAsAQuestionMark) {
  const EightBitText latin1(unicode::charsetTable("iso-8859-1"));
  std::string encoded;
  // The euro sign and a Cyrillic letter are not in ISO8859-1; a stray byte is no UTF-8.
  latin1.encode("\xe2\x82\xac \xd1\x81 \xff caf\xc3\xa9", encoded);
  EXPECT_EQ(encoded, "? ? ? caf\xe9");
}

TEST(EightBitTextTest, NamesOfTheSetsAndOfUtf8) {
  for (const char* utf8 : {"", "utf-8", "UTF-8", "utf8"}) EXPECT_TRUE(isUtf8Name(utf8)) << utf8;
  EXPECT_FALSE(isUtf8Name("latin1"));
  for (const char* known : {"iso-8859-1", "ISO_8859-2", "iso8859-16", "latin-1", "KOI8-U"}) {
    EXPECT_NE(unicode::charsetTable(known), nullptr) << known;
  }
  for (const char* unknown : {"ebcdic", "utf-16", "iso-8859-12", "latin9"}) {
    EXPECT_EQ(unicode::charsetTable(unknown), nullptr) << unknown;
  }
}

}  // namespace

}  // namespace spellcheck
