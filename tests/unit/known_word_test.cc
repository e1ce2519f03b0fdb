// Which words of ordinary text the word list accepts: first byte lowered, words in
// capitals, possessives and hyphenated compounds.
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
  // As the word list loads them: the first byte lowered.
  for (std::string word : {"cat", "Paris", "nasa", "iPhone", "well", "known", "X-ray", "mother",
                           "in", "law", "dog", "it's", "covid", "café"}) {
    word[0] = ascii::toLower(word[0]);
    words.insert(word);
  }
  const struct {
    const char* word;
    bool want;
  } cases[] = {
      {"cat", true},
      {"Cat", true},  // The first byte lowered, as the list is loaded.
      {"CAT", true},  // In capitals: also every letter lowered.
      {"cAT", false},
      {"CaT", false},
      {"Paris", true},
      {"paris", true},
      {"PARIS", true},
      {"NASA", true},
      {"Nasa", true},
      {"nASA", false},
      {"iPhone", true},
      {"IPhone", true},
      {"IPHONE", false},  // All small is "iphone", which the list lacks.
      {"iphone", false},
      {"CAFé", true},  // Only ASCII letters change case.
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
      {"x-ray", true},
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
