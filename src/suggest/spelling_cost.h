// How likely a typed word is to be a slip for a list word, as a cost: a weighted count of
// edits that charges less for the errors people make most (a doubled letter typed once,
// one vowel for another, `c` for `k`, a neighbouring key, two letters swapped, `f` for
// `ph`) than for an arbitrary change.
#ifndef SPELLCHECK_SUGGEST_SPELLING_COST_H_
#define SPELLCHECK_SUGGEST_SPELLING_COST_H_

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace spellcheck {

// The price of each kind of edit, in hundredths of an arbitrary one (which costs 100).
// The defaults are tuned on a list of real misspellings; bench/suggest_words can set
// others to try them.
struct SpellingWeights {
  int replace = 100;        // One letter for another, nothing more alike.
  int vowelForVowel = 90;   // a, e, i, o, u and y for one another.
  int soundAlike = 90;      // Letters that often spell the same sound: c k q s z, g j, ...
  int neighbourKey = 85;    // Keys next to each other on a QWERTY keyboard.
  int caseOrAccent = 5;     // The same letter in the other case, or with another accent.
  int missing = 60;         // A letter of the word not typed.
  int extra = 80;           // A letter typed that the word lacks.
  int missingVowel = 50;    // A vowel of the word not typed.
  int extraVowel = 80;      // A vowel typed that the word lacks.
  int doubled = 30;         // A doubled letter typed once, or a single one typed twice.
  int silentLetter = 60;    // An `h` after c g p s t w r, and the like, left out or added.
  int apostrophe = 60;      // An apostrophe left out or added.
  int swap = 30;            // Two neighbouring letters swapped.
  int spelling = 80;        // One common spelling of a sound for another: f/ph, k/ck, ...
  int firstLetter = 20;     // Added when the first letters differ.
  int otherSound = 20;      // Added when the words' phonetic keys differ.
  int perLengthChange = 0;  // Added for each byte of difference in length.
  int capitalised = 25;      // Added for a Capitalised word when a small one was typed.
};

class SpellingCost {
 public:
  explicit SpellingCost(const SpellingWeights& weights = SpellingWeights());

  // The cost of the cheapest way to make `word` from `typed` with the edits above (ASCII
  // letters compared in small letters, accented Latin-1 letters as their plain letter, at
  // caseOrAccent), plus firstLetter when the first letters differ.
  // O(|typed| x |word|) time; not for use by two threads at once. Once the cost is known
  // to pass `bound`, returns at once a number above it.
  int between(std::string_view typed, std::string_view word,
              int bound = std::numeric_limits<int>::max()) const;

 private:
  // One spelling of a sound typed for another one the word has.
  struct Spelling {
    std::string_view typed;
    std::string_view word;
  };
  // A letter as the costs see it: an ASCII letter in small letters, a Latin-1 letter in
  // UTF-8 (two bytes) as its letter without the accent, any other byte as itself; and
  // what exactly was written.
  struct Letter {
    unsigned char base;
    std::uint16_t exact;
  };

  static void lettersOf(std::string_view text, std::vector<Letter>& out);
  int replaceCost(const Letter& typed, const Letter& word) const;
  // The cost of the letter at `at` of `letters` being there in one word and not the
  // other: `plain`, or `vowel` for a vowel, unless it doubles the letter before, is an
  // apostrophe or a silent h.
  int addedCost(const std::vector<Letter>& letters, std::size_t at, int plain, int vowel) const;
  // A bit for each spelling in `spellings_` whose typed (or word) side ends at each place
  // of `letters`.
  void endings(const std::vector<Letter>& letters, bool typedSide,
               std::vector<std::uint64_t>& out) const;

  // Invariants: everything below is made once from `weights_` by the constructor, and only
  // the scratch changes after it.
  SpellingWeights weights_;
  // replace_[a][b]: the cost of typing byte a for the word's byte b, both folded.
  std::array<std::array<std::uint16_t, 256>, 256> replace_;
  std::vector<Spelling> spellings_;  // At most 64, in small letters.
  std::size_t longestTyped_ = 0;     // The most typed letters a spelling spans.
  // The spellings whose typed (word) side ends in each byte.
  std::array<std::vector<std::uint8_t>, 256> endingInTyped_;
  std::array<std::vector<std::uint8_t>, 256> endingInWord_;
  // Scratch for between(), kept to spare allocations in each call.
  mutable std::vector<int> table_;
  mutable std::vector<Letter> typed_;
  mutable std::vector<Letter> word_;
  mutable std::vector<int> missing_;  // The cost of each letter of the word not typed.
  mutable std::vector<int> extra_;    // The cost of each typed letter the word lacks.
  mutable std::string lastTyped_;     // The typed word `typedEnds_` is for.
  mutable std::vector<std::uint64_t> typedEnds_;
  mutable std::vector<std::uint64_t> wordEnds_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_SPELLING_COST_H_
