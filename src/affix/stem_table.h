// The stems of a dictionary (.dic words) with their flags, kept compact: all words in one
// byte arena, all flag sets (sorted, shared between stems) in one arena of 16-bit flags,
// and an open-addressing hash table of entry numbers. Homonyms are separate entries.
// Lookup costs one hash of the word and a few probes; memory is about 12 bytes per entry
// plus 8 per slot plus the word bytes.
#ifndef SPELLCHECK_AFFIX_STEM_TABLE_H_
#define SPELLCHECK_AFFIX_STEM_TABLE_H_

#include <cstddef>
#include <cstdint>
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

  // Calls fn(FlagSpan) for each entry spelled exactly `word`; stops when fn returns true.
  // Returns whether some call returned true.
  template <typename Fn>
  bool find(std::string_view word, Fn fn) const {
    if (slots_.empty()) return false;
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
  static std::size_t hashOf(std::string_view word);
  FlagSpan spanOf(const Entry& e) const;
  void grow();
  // Places every entry anew in a table of `size` slots, a power of two.
  void rehash(std::size_t size);

  // Invariants: every entry's word lies in words_; flags_[flagsOffset] is the count and the
  // flags follow it; slots_ is empty or a power of two at most half full, each nonzero slot
  // holding an entry number + 1.
  std::string words_;
  std::vector<Flag> flags_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_AFFIX_STEM_TABLE_H_
