/*
 * Maps words to tree nodes through keyed hashes whose low bits choose a home slot. A lookup probes
 * from there, and a miss proves absence only when that home carries no mark for a left-out entry.
 * Additions all pass through placeFrom, which keeps the count and the marks. Growing rehouses
 * entries by their stored hashes, so the key must not change while entries exist.
 */
#include "wordtree/word_lookup.h"

#include <utility>

// Both vectors are allocated before either swap, so running out of memory leaves the old table
// whole.
void WordLookup::reset(std::size_t size) {
  std::vector<Slot> slots(size);
  std::vector<std::uint64_t> leftOut((size + 63) / 64);
  slots_.swap(slots);
  leftOut_.swap(leftOut);
  used_ = 0;
  key_ = newHashKey();
}

std::size_t WordLookup::probe(std::string_view word, std::uint64_t hash, bool& found,
                              std::size_t& distance) const {
  return robin_hood::probe(
      slots_, hash,
      [hash, word](const Slot& slot) { return slot.hash == hash && slot.node->word == word; },
      found, distance);
}

WordLookup::Answer WordLookup::find(std::string_view word, TreeNode*& node) const {
  Place place;
  return find(word, node, place);
}

WordLookup::Answer WordLookup::find(std::string_view word, TreeNode*& node, Place& place) const {
  node = nullptr;
  // With no table nothing is known about the tree's words, so a miss here cannot be Absent.
  if (slots_.empty()) return Answer::Unknown;
  place.hash = hashWord(word, key_);
  bool found;
  place.slot = probe(word, place.hash, found, place.distance);
  if (found) {
    node = slots_[place.slot].node;
    return Answer::Found;
  }
  return leftOutAt(place.hash) ? Answer::Unknown : Answer::Absent;
}

// Home 70, for example, is bit 6 of element 1. Erasing a word leaves the mark set, since other
// left-out words may share it.
void WordLookup::markLeftOut(std::uint64_t hash) {
  const std::size_t home = hash & (slots_.size() - 1);
  leftOut_[home / 64] |= std::uint64_t{1} << (home % 64);
}

bool WordLookup::leftOutAt(std::uint64_t hash) const {
  const std::size_t home = hash & (slots_.size() - 1);
  return (leftOut_[home / 64] >> (home % 64) & 1) != 0;
}

bool WordLookup::addAt(const Place& place, TreeNode* node) {
  return placeFrom(place.slot, place.distance, Slot{node, place.hash});
}

void WordLookup::add(TreeNode* node) {
  if (!slots_.empty()) place(node, hashWord(node->word, key_));
}

void WordLookup::reserve(std::size_t count) {
  // With 12 of 16 slots used, one more gives 52 > 48, so the size doubles to 32.
  std::size_t size = slots_.empty() ? 16 : slots_.size();
  while ((used_ + count) * 4 > size * 3) size *= 2;
  if (size == slots_.size()) return;
  const std::size_t oldSize = slots_.size();
  std::vector<Slot> old(size);
  std::vector<std::uint64_t> oldLeftOut((size + 63) / 64);
  old.swap(slots_);
  oldLeftOut.swap(leftOut_);
  used_ = 0;
  if (oldSize == 0) key_ = newHashKey();
  // A word left out with home h in the old table has its home among h + k * oldSize now:
  // all are marked, since the word itself is not at hand.
  for (std::size_t home = 0; home < oldSize; ++home) {
    if ((oldLeftOut[home / 64] >> (home % 64) & 1) != 0) {
      // Growing from 16 to 64 slots, a mark at home 3 spreads to 3, 19, 35 and 51.
      for (std::size_t now = home; now < size; now += oldSize) markLeftOut(now);
    }
  }
  for (const Slot& slot : old) {
    if (slot.node != nullptr) place(slot.node, slot.hash);
  }
}

bool WordLookup::placeFrom(std::size_t slot, std::size_t distance, Slot entry) {
  if (!robin_hood::placeFrom(slots_, slot, distance, entry)) {
    markLeftOut(entry.hash);
    return false;
  }
  ++used_;
  return true;
}

void WordLookup::prefetch(std::uint64_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(&slots_[hash & (slots_.size() - 1)], 1);
#else
  (void)hash;
#endif
}

void WordLookup::erase(std::string_view word) {
  if (slots_.empty()) return;
  bool found;
  std::size_t distance;
  std::size_t hole = probe(word, hashWord(word, key_), found, distance);
  if (!found) return;  // Left out of the table.
  // Backward shift: the entries after it that are not at home move one slot back, so the
  // entries stay in order of distance, every one still within the limit.
  const std::size_t mask = slots_.size() - 1;
  // An entry at home must stay: one slot back, probes from its home would miss it. With homes 5,
  // 5, 6 in slots 5 to 7 and slot 8 free, erasing the first shifts two entries and frees slot 7.
  for (std::size_t next = (hole + 1) & mask;
       !slots_[next].free() && robin_hood::displacement(slots_, next) > 0;
       next = (next + 1) & mask) {
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = Slot{};
  --used_;
}
