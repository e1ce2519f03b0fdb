// The stems of a dictionary (.dic words) with their flags, kept compact: all words in one
// byte arena, all flag sets (sorted, shared between stems) in one arena of 16-bit flags,
// and an open-addressing hash table of entry numbers. Homonyms are separate entries.
// Lookup costs one bit of a filter for most words that are no stem, else one hash of the
// word and a few probes; memory is about 12 bytes per entry plus 4.25 per slot (two slots
// or more an entry) plus the word bytes.
#ifndef SPELLCHECK_AFFIX_STEM_TABLE_H_
#define SPELLCHECK_AFFIX_STEM_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "affix_rules.h"

namespace spellcheck {

// A sorted run of flags inside the table's flag arena.
struct FlagSpan {
  const Flag* begin = nullptr;
  const Flag* end = nullptr;
  bool has(Flag f) const;
  bool empty() const { return begin == end; }
};

class StemTable {
 public:
  StemTable() = default;
  StemTable(const StemTable&) = delete;
  StemTable& operator=(const StemTable&) = delete;

  // Stores a flag set and returns its handle for insert(). REQUIRES: `flags` sorted.
  std::uint32_t addFlags(const std::vector<Flag>& flags);
  // Makes room for `entries` entries at once, so that loading them builds the table once.
  void reserve(std::size_t entries);
  // Adds one entry. Words longer than 65535 bytes are dropped.
  void insert(std::string_view word, std::uint32_t flagsHandle);

  // The hash the table places `word` by: eight bytes a step, for stems are looked up for
  // every split and affix of a word.
  static std::size_t hashOf(std::string_view word);

  // Calls fn(FlagSpan) for each entry spelled exactly `word`; stops when fn returns true.
  // Returns whether some call returned true.
  template <typename Fn>
  bool find(std::string_view word, Fn fn) const {
    if (slots_.empty() || !mayHold(word)) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(word) & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) return false;
      const Entry& e = entries_[slot - 1];
      if (e.wordLength == word.size() &&
          std::string_view(words_.data() + e.wordOffset, e.wordLength) == word && fn(spanOf(e))) {
        return true;
      }
    }
  }

  // Gives back the spare capacity of the arenas (after loading).
  void compact();

  std::size_t size() const { return entries_.size(); }
  std::string_view wordAt(std::size_t i) const;
  FlagSpan flagsAt(std::size_t i) const { return spanOf(entries_[i]); }
  // Bytes held by the arenas and the table.
  std::size_t memoryBytes() const;

 private:
  struct Entry {
    std::uint32_t wordOffset;
    std::uint32_t flagsOffset;  // into flags_: the count, then the flags
    std::uint16_t wordLength;
  };
  // One bit of filter_ for `word`, from its length and its first and last eight bytes:
  // most words looked up are no stem (the parts of a compound tried at every split), and
  // are told so by one bit in a table a quarter the size of the slots, where the slots
  // and the words would cost a hash of every byte and a fetch from far in memory.
  static std::uint64_t filterKey(std::string_view word) {
    std::uint64_t first = 0, last = 0;
    const std::size_t n = word.size() < 8 ? word.size() : 8;
    if (n > 0) {
      std::memcpy(&first, word.data(), n);
      std::memcpy(&last, word.data() + word.size() - n, n);
    }
    return ((first * 0x9E3779B97F4A7C15ull) ^ (last * 0xC2B2AE3D27D4EB4Full) ^ word.size()) *
           0xFF51AFD7ED558CCDull;
  }
  bool mayHold(std::string_view word) const {
    const std::uint64_t bit = filterKey(word) >> filterShift_;
    return ((filter_[bit >> 6] >> (bit & 63)) & 1) != 0;
  }
  void addToFilter(std::string_view word) {
    const std::uint64_t bit = filterKey(word) >> filterShift_;
    filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
  }
  FlagSpan spanOf(const Entry& e) const;
  void grow();
  // Places every entry anew in a table of `size` slots, a power of two.
  void rehash(std::size_t size);

  // Invariants: every entry's word lies in words_; flags_[flagsOffset] is the count and the
  // flags follow it; slots_ is empty or a power of two at most half full, each nonzero slot
  // holding an entry number + 1; filter_ has two bits for each slot (64 a word), and the
  // bit of each entry's word set (the top bits of filterKey(), past filterShift_).
  std::string words_;
  std::vector<Flag> flags_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
  std::vector<std::uint64_t> filter_;
  int filterShift_ = 64;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_AFFIX_STEM_TABLE_H_
