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

#include "short_bytes.h"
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
    Entry& entry = entries_[slotOf(word)];
    if (entry.verdict != Empty && entry.length == word.size() &&
        sameBytes(entry.bytes, word.data(), word.size())) {
      return entry.verdict == Known;
    }
    const bool known = lookUp(word);
    entry.length = static_cast<unsigned char>(word.size());
    copyBytes(entry.bytes, word.data(), word.size());
    entry.verdict = known ? Known : Unknown;
    return known;
  }

  static constexpr std::size_t Slots = 65536;
  static constexpr std::size_t MaxLength = 30;

 private:
  // The slot of a word (at most MaxLength bytes): a hash of its length and of its first
  // and last eight bytes, in a multiply. Weaker than the word tree's hash, and enough
  // here: a collision costs only a lookup.
  std::size_t slotOf(std::string_view word) const {
    const char* bytes = word.data();
    const std::size_t n = word.size();
    std::uint64_t x = key_ ^ n;
    if (n >= 8) {
      std::uint64_t first;
      std::uint64_t last;
      std::memcpy(&first, bytes, 8);
      std::memcpy(&last, bytes + n - 8, 8);
      x ^= first ^ (last * 0x9e3779b97f4a7c15ULL);
    } else if (n >= 4) {
      std::uint32_t first;
      std::uint32_t last;
      std::memcpy(&first, bytes, 4);
      std::memcpy(&last, bytes + n - 4, 4);
      x ^= (std::uint64_t{first} << 32 | last) << 8;
    } else if (n > 0) {
      x ^= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[0])) << 8 |
           static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[n / 2])) << 16 |
           static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[n - 1])) << 24;
    }
    return static_cast<std::size_t>((x * 0x9fb21c651e98df25ULL) >> (64 - SlotBits));
  }

  static constexpr int SlotBits = 16;
  static_assert(Slots == std::size_t{1} << SlotBits, "Slots is 2 to the SlotBits");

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
