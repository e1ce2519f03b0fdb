// A word's capitals, and the forms of a typed word that a list word may accept it by.
#include "word_case.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "affix_core.h"
#include "unicode.h"

namespace spellcheck {

namespace {

std::vector<std::string> formsOf(std::string_view typed) {
  std::string forms[2];
  const std::size_t count = caseFormsOf(typed, forms);
  return std::vector<std::string>(forms, forms + count);
}

TEST(WordCaseTest, FormsOfATypedWord) {
  const struct {
    std::string typed;
    WordCase kind;
    std::vector<std::string> forms;
  } cases[] = {
      {"paris", WordCase::Lower, {}},
      {"don't", WordCase::Lower, {}},
      {"Paris", WordCase::Capitalised, {"paris"}},
      {"A", WordCase::Capitalised, {"a"}},
      {"PARIS", WordCase::Capitals, {"paris", "Paris"}},
      {"A1", WordCase::Capitals, {"a1", "A1"}},        // No small letter: in capitals.
      {"'TIS", WordCase::Capitals, {"'tis", "'tis"}},  // The first character, not letter.
      {"iPod", WordCase::Mixed, {}},
      {"McDonald", WordCase::Mixed, {}},
      {"\xC3\x9C"
       "ber",
       WordCase::Capitalised,
       {"\xC3\xBC"
        "ber"}},  // Über
      {"\xC3\x89"
       "COLE",
       WordCase::Capitals,
       {"\xC3\xA9"
        "cole",
        "\xC3\x89"
        "cole"}},  // ÉCOLE
      {"STRA\xC3\x9F"
       "E",
       WordCase::Capitals,
       {"stra\xC3\x9F"
        "e",
        "Stra\xC3\x9F"
        "e"}},  // ß
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(wordCaseOf(c.typed), c.kind);
    EXPECT_EQ(formsOf(c.typed), c.forms);
  }
}

// ASCII words take a path of their own: the same forms as Unicode's mappings give.
TEST(WordCaseTest, AsciiWordsHaveTheFormsOfUnicodesMappings) {
  std::mt19937 random(5);
  const std::string alphabet = "abAB'-1";
  for (int round = 0; round < 5000; ++round) {
    std::string word;
    const int length = 1 + static_cast<int>(random() % 5);
    for (int i = 0; i < length; ++i) word += alphabet[random() % alphabet.size()];
    std::vector<std::string> want;
    switch (wordCaseOf(word)) {
      case WordCase::Capitalised:
        want = {unicode::toLowerUtf8(word)};
        break;
      case WordCase::Capitals:
        want = {unicode::toLowerUtf8(word), unicode::toTitleUtf8(word)};
        break;
      default:
        break;
    }
    EXPECT_EQ(formsOf(word), want) << word;
  }
}

// The quick test of a word's inside, read a few bytes at a time, against one byte at a
// time: never false where a byte past the first could be part of a capital.
TEST(WordCaseTest, QuickTestOfCapitalsInsideMissesNone) {
  std::mt19937 random(11);
  const std::string bytes = std::string("aZ@_`{z'-") + "\x80\xC3\xBF";
  for (int round = 0; round < 20000; ++round) {
    std::string word;
    const int length = static_cast<int>(random() % 20);
    for (int i = 0; i < length; ++i) {
      // Mostly small letters, as words are, so that the one byte that counts is tried
      // at every place.
      word += random() % 4 == 0 ? bytes[random() % bytes.size()] : 'a';
    }
    bool want = false;
    for (std::size_t at = 1; at < word.size(); ++at) {
      const unsigned char byte = static_cast<unsigned char>(word[at]);
      want = want || (byte & 0x60) == 0x40 || byte >= 0x80;
    }
    EXPECT_EQ(mayHaveCapitalAfterFirst(word), want) << word;
  }
}

}  // namespace

}  // namespace spellcheck
