/*
 * Keeps words and their flag sets in flat arrays and finds a word by hashing with linear probing.
 * A flag set is stored first, and its handle then goes in with each word that uses it. Inserting
 * and rehashing both fill the slots and the filter, which lookups consult before probing. Spans
 * and views point into the arrays, so a later addition may leave them dangling.
 */
#include "stem_table.h"

#include <cstring>

#include <algorithm>

namespace spellcheck {

bool FlagSpan::has(Flag f) const { return f != 0 && std::binary_search(begin, end, f); }

std::uint32_t StemTable::addFlags(const std::vector<Flag>& flags) {
  // The handle is the index of the count: {3, 7} added first is stored as 2, 3, 7 under handle 0.
  const std::uint32_t handle = static_cast<std::uint32_t>(flags_.size());
  const std::size_t count = std::min<std::size_t>(flags.size(), 0xFFFE);
  flags_.push_back(static_cast<Flag>(count));
  flags_.insert(flags_.end(), flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(count));
  return handle;
}

void StemTable::insert(std::string_view word, std::uint32_t flagsHandle) {
  if (word.size() > 0xFFFF || words_.size() + word.size() > 0xFFFFFFF0u ||
      entries_.size() >= 0x7FFFFFFF) {
    return;
  }
  // Growth comes before the entry is appended, or rehash() would place it and the code below would
  // place it again. With 16 slots, the ninth entry doubles them.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  Entry e{static_cast<std::uint32_t>(words_.size()), flagsHandle,
          static_cast<std::uint16_t>(word.size())};
  words_.append(word);
  entries_.push_back(e);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hashOf(word) & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = static_cast<std::uint32_t>(entries_.size());
  addToFilter(word);
}

void StemTable::reserve(std::size_t entries) {
  if (entries > 0x7FFFFFFF || entries * 2 <= slots_.size()) return;
  entries_.reserve(entries);
  std::size_t size = std::max<std::size_t>(16, slots_.size());
  while (size < entries * 2) size *= 2;
  rehash(size);
}

void StemTable::compact() {
  words_.shrink_to_fit();
  flags_.shrink_to_fit();
  entries_.shrink_to_fit();
}

std::string_view StemTable::wordAt(std::size_t i) const {
  const Entry& e = entries_[i];
  return std::string_view(words_.data() + e.wordOffset, e.wordLength);
}

std::size_t StemTable::memoryBytes() const {
  return words_.capacity() + flags_.capacity() * sizeof(Flag) +
         entries_.capacity() * sizeof(Entry) + slots_.capacity() * sizeof(std::uint32_t) +
         filter_.capacity() * sizeof(std::uint64_t);
}

std::size_t StemTable::hashOf(std::string_view word) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ word.size();
  const char* p = word.data();
  std::size_t n = word.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n > 0) {
    // Zeroed because memcpy fills only n bytes of it.
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, p, n);
    h = (h ^ chunk) * 0xC4CEB9FE1A85EC53ull;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  // Folds high bits into the low ones, which the slot mask keeps.
  return static_cast<std::size_t>(h ^ (h >> 33));
}

FlagSpan StemTable::spanOf(const Entry& e) const {
  const Flag* p = flags_.data() + e.flagsOffset;
  return FlagSpan{p + 1, p + 1 + *p};
}

void StemTable::grow() { rehash(std::max<std::size_t>(16, slots_.size() * 2)); }

void StemTable::rehash(std::size_t size) {
  slots_.assign(size, 0);
  // Two bits a slot, and one word of them at least: a power of two of 64 bits or more.
  int bits = 6;
  while ((std::size_t{1} << bits) < 2 * size) ++bits;
  filter_.assign((std::size_t{1} << bits) / 64, 0);
  // For 2048 slots, bits is 12: 64 filter words and a shift of 52.
  filterShift_ = 64 - bits;
  const std::size_t mask = size - 1;
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    std::size_t i = hashOf(wordAt(n)) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(n + 1);
    addToFilter(wordAt(n));
  }
}

}  // namespace spellcheck
