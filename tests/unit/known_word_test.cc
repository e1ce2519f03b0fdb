// Which words of ordinary text the word list accepts: the capitals each list word allows,
// possessives and hyphenated compounds.
#include "known_word.h"

#include <gtest/gtest.h>

#include <string>

#include "ascii.h"
#include "bounded_reader.h"

namespace spellcheck {

namespace {

TEST(KnownWordTest, EmptyWordListKnowsNoWord) {
  WordTree words;
  for (const char* word : {"cat", "Cat", "CAT", "dog's", "well-known"}) {
    EXPECT_FALSE(isKnownWord(words, word)) << word;
  }
}

TEST(KnownWordTest, FormsLookedUp) {
  WordTree words;
  // As a run with options loads them: as written, with the capital forms kept.
  words.keepCapitalForms();
  for (const char* word : {"cat", "Paris", "NASA", "iPhone", "McDonald", "well", "known", "X-ray",
                           "mother", "in", "law", "dog", "it's", "covid", "café", "über"}) {
    words.insert(word);
  }
  const struct {
    const char* word;
    bool want;
  } cases[] = {
      {"cat", true},  // A word in small letters: itself, Capitalised and in capitals.
      {"Cat", true},
      {"CAT", true},
      {"cAT", false},
      {"CaT", false},
      {"Paris", true},  // A Capitalised word: itself and in capitals.
      {"PARIS", true},
      {"paris", false},
      {"pARIS", false},
      {"NASA", true},  // In capitals: only itself.
      {"Nasa", false},
      {"nasa", false},
      {"iPhone", true},  // Capitals inside: itself and in capitals.
      {"IPHONE", true},
      {"IPhone", false},
      {"Iphone", false},
      {"iphone", false},
      {"McDonald", true},
      {"MCDONALD", true},
      {"Mcdonald", false},
      {"mcdonald", false},
      {"Café", true},  // Capitals by Unicode's mappings.
      {"CAFÉ", true},
      {"CAFé", false},
      {"Über", true},
      {"ÜBER", true},
      {"helo", false},
      {"dog's", true},  // A possessive the list lacks: the word without it.
      {"dog’s", true},
      {"Dog's", true},
      {"NASA's", true},
      {"it's", true},
      {"cat's's", false},  // Dropped once.
      {"dogs", false},
      {"dog'", false},
      {"DOG'S", false},      // Only a small s.
      {"well-known", true},  // Each part found.
      {"Well-Known", true},
      {"WELL-KNOWN", true},
      {"well-knwn", false},
      {"X-ray", true},  // Found whole.
      {"X-RAY", true},
      {"x-ray", false},   // Capitalised in the list, and "x" is no word of it.
      {"X-rays", false},  // Neither whole nor "rays".
      {"mother-in-law", true},
      {"mother-in-law's", true},
      {"well-known's", true},
      {"well--known", true},  // Nothing between two hyphens needs no finding,
      {"COVID-19", true},     // nor does a part with no letter.
      {"cat-42", true},
      {"cat-helo", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(isKnownWord(words, c.word), c.want);
  }
}

// A tree that keeps no capital forms (the bare run's) accepts a word with capitals inside
// only as written.
TEST(KnownWordTest, CapitalFormsAreKeptOnlyWhenAsked) {
  WordTree words;
  words.insert("iPhone");
  EXPECT_TRUE(isKnownWord(words, "iPhone"));
  EXPECT_FALSE(isKnownWord(words, "IPHONE"));
}

TEST(KnownWordTest, LongWordsAreLookedUpWhole) {
  WordTree words;
  const std::string lower(200, 'q');
  const std::string upper(200, 'Q');
  words.insert(lower);
  EXPECT_TRUE(isKnownWord(words, lower));
  EXPECT_TRUE(isKnownWord(words, upper));
  EXPECT_FALSE(isKnownWord(words, lower + "x"));
}

}  // namespace

}  // namespace spellcheck
