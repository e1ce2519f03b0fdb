#include "wordtree/word_lookup.h"

#include <utility>

#include "wordtree/step_count.h"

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
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  found = false;
  for (distance = 0;; ++distance, i = (i + 1) & mask) {
    countStep();
    const Slot& slot = slots_[i];
    if (slot.node == nullptr) return i;
    if (slot.hash == hash && slot.node->word == word) {
      found = true;
      return i;
    }
    // Entries lie in order of their distance from home: the word would have been here.
    // And none lies past the limit.
    if (displacement(i) < distance || distance == ProbeLimit) return i;
  }
}

WordLookup::Answer WordLookup::find(std::string_view word, TreeNode*& node) const {
  Place place;
  return find(word, node, place);
}

WordLookup::Answer WordLookup::find(std::string_view word, TreeNode*& node, Place& place) const {
  node = nullptr;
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
      for (std::size_t now = home; now < size; now += oldSize) markLeftOut(now);
    }
  }
  for (const Slot& slot : old) {
    if (slot.node != nullptr) place(slot.node, slot.hash);
  }
}

bool WordLookup::placeFrom(std::size_t slot, std::size_t distance, Slot entry) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = slot;; i = (i + 1) & mask, ++distance) {
    if (distance > ProbeLimit) {
      markLeftOut(entry.hash);
      return false;
    }
    if (slots_[i].node == nullptr) {
      slots_[i] = entry;
      ++used_;
      return true;
    }
    // The entry further from home takes the slot; the other goes on looking.
    const std::size_t occupant = displacement(i);
    if (occupant < distance) {
      std::swap(entry, slots_[i]);
      distance = occupant;
    }
  }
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
  for (std::size_t next = (hole + 1) & mask; slots_[next].node != nullptr && displacement(next) > 0;
       next = (next + 1) & mask) {
    slots_[hole] = slots_[next];
    hole = next;
  }
  slots_[hole] = Slot{};
  --used_;
}
