// The verdicts of the last lookups, for the words a document repeats: each repeat costs a
// hash and a compare instead of a lookup in every dictionary. A fixed table of Slots
// words, each in the slot its hash picks (a newcomer takes the slot over); a word longer
// than MaxLength is not held. The verdicts hold only while the dictionaries do not
// change: a cache lives for one check of the documents.
#ifndef SPELLCHECK_WORDS_KNOWN_WORD_CACHE_H_
#define SPELLCHECK_WORDS_KNOWN_WORD_CACHE_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "word_hash.h"

namespace spellcheck {

class KnownWordCache {
 public:
  // The table is made at the first word: a run that checks no document pays nothing.
  KnownWordCache() = default;
  KnownWordCache(const KnownWordCache&) = delete;
  KnownWordCache& operator=(const KnownWordCache&) = delete;

  // The verdict of `lookUp(word)` (a bool), asked the first time and again whenever the
  // word's slot was taken by another since. Cost: O(length) on a repeat.
  template <class LookUp>
  bool knows(std::string_view word, LookUp&& lookUp) {
    if (word.size() > MaxLength) return lookUp(word);
    if (!entries_) {
      key_ = newHashKey();
      entries_.reset(new Entry[Slots]());
    }
    Entry& entry = entries_[hashWord(word, key_) & (Slots - 1)];
    if (entry.verdict != Empty && entry.length == word.size() &&
        std::memcmp(entry.bytes, word.data(), word.size()) == 0) {
      return entry.verdict == Known;
    }
    const bool known = lookUp(word);
    entry.length = static_cast<unsigned char>(word.size());
    std::memcpy(entry.bytes, word.data(), word.size());
    entry.verdict = known ? Known : Unknown;
    return known;
  }

  static constexpr std::size_t Slots = 4096;
  static constexpr std::size_t MaxLength = 30;

 private:
  enum : unsigned char { Empty, Known, Unknown };
  struct Entry {
    unsigned char length;
    unsigned char verdict;  // Empty while the slot has held no word.
    char bytes[MaxLength];
  };

  std::uint64_t key_ = 0;
  std::unique_ptr<Entry[]> entries_;  // Null until the first word.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_KNOWN_WORD_CACHE_H_
