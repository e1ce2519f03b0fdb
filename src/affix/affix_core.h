// What checking and suggesting share inside an AffixDictionary: the rules, the stems and
// the affix indexes built from them. Internal to the affix folder.
#ifndef SPELLCHECK_AFFIX_AFFIX_CORE_H_
#define SPELLCHECK_AFFIX_AFFIX_CORE_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "affix_rules.h"
#include "stem_table.h"

namespace spellcheck {

// Affix rules grouped by their affix text, for one kind (prefixes or suffixes), so that
// all the affixes on the end (or start) of a word are found with one probe per length:
// the hash of a text is taken from the word's edge inwards, one byte more per length.
class AffixIndex {
 public:
  struct Group {
    std::string text;
    std::vector<std::uint32_t> rules;  // ordered by strip so equal stems follow each other
    bool anyPermit = false;            // some rule carries COMPOUNDPERMITFLAG
    // Those of `rules` that carry COMPOUNDPERMITFLAG, in the same order: the only ones
    // that may stand inside a compound; and those whose flag another affix names among its
    // continuation flags: the only ones that may stand outside another affix.
    std::vector<std::uint32_t> permitRules;
    std::vector<std::uint32_t> outerRules;
    std::vector<std::uint32_t> outerPermitRules;
    const std::vector<std::uint32_t>& rulesFor(bool permit, bool outer) const {
      if (outer) return permit ? outerPermitRules : outerRules;
      return permit ? permitRules : rules;
    }
  };

  // Builds the index over `rules` (suffixes when `fromEnd`); `permit` is COMPOUNDPERMITFLAG,
  // and outerFlag[f] tells whether some rule names flag f among its continuation flags.
  void build(const std::vector<AffixRule>& rules, bool fromEnd, Flag permit,
             const std::vector<bool>& outerFlag);

  // Calls fn(group) for each group whose text ends (or starts) `w`, shortest first,
  // including the empty text; stops when fn returns true and returns whether it did.
  template <typename Fn>
  bool forEachMatch(std::string_view w, Fn fn) const {
    if (slots_.empty()) return false;
    std::uint64_t h = kSeed;
    const std::size_t limit = std::min(w.size(), maxLength_);
    for (std::size_t n = 0;; ++n) {
      if (lengths_[n]) {
        const std::string_view text = fromEnd_ ? w.substr(w.size() - n) : w.substr(0, n);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = mix(h, n) & mask; slots_[i] != 0; i = (i + 1) & mask) {
          const Group& g = groups_[slots_[i] - 1];
          if (g.text == text) {
            if (fn(g)) return true;
            break;
          }
        }
      }
      if (n == limit) return false;
      const unsigned char byte = static_cast<unsigned char>(fromEnd_ ? w[w.size() - 1 - n] : w[n]);
      h = (h ^ byte) * 1099511628211ull;
    }
  }

 private:
  static constexpr std::uint64_t kSeed = 1469598103934665603ull;
  static std::size_t mix(std::uint64_t h, std::size_t n) {
    h ^= n * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
  // Invariants: slots_ is empty or a power of two at most half full, each nonzero slot
  // naming groups_[slot - 1]; lengths_[n] is true iff some group's text has n bytes, and
  // lengths_ has maxLength_ + 1 entries.
  std::vector<Group> groups_;
  std::vector<std::uint32_t> slots_;
  std::vector<unsigned char> lengths_;  // Bytes, not bits: read on every affix lookup.
  std::size_t maxLength_ = 0;
  bool fromEnd_ = true;
};

struct AffixCore {
  AffixRules rules;
  StemTable stems;
  AffixIndex prefixIndex;
  AffixIndex suffixIndex;
  // Flags some suffix names among its continuation flags (the outer suffix of two).
  std::vector<bool> innerSuffixFlag;
  // Flags some prefix names among its continuation flags (COMPLEXPREFIXES).
  std::vector<bool> innerPrefixFlag;
  // Turkish, Azeri and Crimean Tatar dotted/dotless i.
  bool turkic = false;
  bool digitsInWords = false;
  // The runs of two and three letters of the stems, made at the first suggestion: the
  // edits of a word that make runs no stem has are tried last, and the stems most like a
  // word are found from the runs it has.
  struct StemGrams {
    // Every distinct run of the stems, in small letters and packed (the run's length, then
    // 21 bits a letter), sorted.
    std::vector<std::uint64_t> grams;
    // The stems that may be suggested where grams[g] stands, once for each time, are
    // stems[starts[g], starts[g + 1]); starts has one entry more than grams.
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> stems;
    // Each stem's letters, up to 65,535.
    std::vector<std::uint16_t> letters;
    // Some stem that may be suggested has KEEPCASE: it takes no capitals it is not
    // written with.
    bool keepCaseStems = false;
  };
  mutable std::once_flag stemGramsMade;
  mutable StemGrams stemGrams;
  // Some stem holds a space (`compound word`).
  bool spacedStems = false;
  // Some stem is written with ’ (U+2019), which documents' words are looked up with as '.
  bool curlyApostrophes = false;
  // formBytes[b]: the ASCII byte b, not a letter, stands in some stem, affix or pattern
  // replacement. A word with another such byte is no form of the dictionary's (only
  // BREAK may make it of forms), so it is not searched for as one.
  std::array<bool, 128> formBytes{};
  std::string wordCharsUtf8;
};

// Builds the indexes and derived settings after the rules and stems are read.
void prepareCore(AffixCore& core);
// The input conversions (ICONV) and IGNORE characters applied to a typed word.
std::string normalizeInput(const AffixCore& core, std::string_view word);
// The parts of compounds found to be no form at all in some place (begin, middle, end),
// whatever stands beside them, kept over the checks of many words alike (the edits of one
// typed word share most of their parts): at most MaxParts of them.
class PartMemo {
 public:
  static constexpr std::size_t MaxParts = 1 << 16;

  // Whether `part` was added for `place` (0 to 2).
  bool holds(std::string_view part, int place) const;
  // Adds `part` for `place`, unless MaxParts are held or it is longer than 65,535 bytes.
  // Throws std::bad_alloc, holding what it held.
  void add(std::string_view part, int place);

 private:
  static std::uint64_t hashOf(std::string_view part, int place);
  // Invariants: parts_ holds each part added, one after the other; slots_ is empty or a
  // power of two at most half full, a nonzero slot holding a part's offset in parts_ (32
  // bits), length (16), place + 1 (2) and the top 14 bits of its hash.
  std::string parts_;
  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
};
// Whether `word` is correct. With `suggesting`, NOSUGGEST words count as wrong. When
// `lookups` is given, the stem lookups spent come off it and at most *lookups are spent.
// `memo`, when given, is used and filled; it must only ever see checks with the same
// `suggesting`.
bool checkWord(const AffixCore& core, std::string_view word, bool suggesting,
               std::size_t* lookups = nullptr, PartMemo* memo = nullptr);
// Up to `max` corrections for `word`.
std::vector<std::string> suggestWords(const AffixCore& core, std::string_view word,
                                      std::size_t max);

// Case helpers that honour the Turkic i.
enum class CaseKind { Lower, Title, Upper, Mixed };
CaseKind caseKindOf(std::string_view word);
// False when no byte past the first can be part of a capital (ASCII ones are 0x41 to 0x5A;
// others take bytes from 0x80 up): then `word` is not Mixed, as most words show at a
// glance, with no decoding. True says nothing.
bool mayHaveCapitalAfterFirst(std::string_view word);
std::string lowerText(const AffixCore& core, std::string_view word);
std::string upperText(const AffixCore& core, std::string_view word);
std::string titleText(const AffixCore& core, std::string_view word);

}  // namespace spellcheck

#endif  // SPELLCHECK_AFFIX_AFFIX_CORE_H_
