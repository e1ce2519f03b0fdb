#include "wordtree/word_lookup.h"

#include <cstring>
#include <utility>

namespace {

constexpr std::uint64_t Multiplier = 0x9fb21c651e98df25ULL;

// Spreads every input bit over the whole word (the finaliser of MurmurHash3).
std::uint64_t finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace

std::uint64_t hashWord(std::string_view word) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(word.data());
  std::size_t left = word.size();
  std::uint64_t h = left * 0x9e3779b97f4a7c15ULL;
  for (; left >= 8; bytes += 8, left -= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, bytes, 8);
    h = (h ^ chunk) * Multiplier;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < left; ++i) tail |= std::uint64_t{bytes[i]} << (8 * i);
  return finish(h ^ tail);
}

std::size_t WordLookup::probe(std::string_view word, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].node != nullptr && !(slots_[i].hash == hash && slots_[i].node->word == word)) {
    i = (i + 1) & mask;
  }
  return i;
}

TreeNode* WordLookup::find(std::string_view word) const {
  if (used_ == 0) return nullptr;
  return slots_[probe(word, hashWord(word))].node;
}

TreeNode* WordLookup::find(std::string_view word, Place& place) const {
  place.hash = hashWord(word);
  place.slot = probe(word, place.hash);
  return slots_[place.slot].node;
}

void WordLookup::addAt(const Place& place, TreeNode* node) {
  slots_[place.slot] = Slot{node, place.hash};
  ++used_;
}

void WordLookup::reserveOneMore() {
  if ((used_ + 1) * 4 <= slots_.size() * 3) return;
  std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.node != nullptr) place(slot.node, slot.hash);
  }
}

void WordLookup::place(TreeNode* node, std::uint64_t hash) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].node != nullptr) i = (i + 1) & mask;
  slots_[i] = Slot{node, hash};
}

void WordLookup::prefetch(std::uint64_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(&slots_[hash & (slots_.size() - 1)], 1);
#else
  (void)hash;
#endif
}

void WordLookup::add(TreeNode* node) {
  place(node, hashWord(node->word));
  ++used_;
}

void WordLookup::erase(std::string_view word) {
  // Backward-shift deletion: pull later entries of the probe run into the hole, so every
  // remaining entry stays reachable from its home slot without tombstones.
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = probe(word, hashWord(word));
  slots_[hole] = Slot{};
  --used_;
  for (std::size_t i = (hole + 1) & mask; slots_[i].node != nullptr; i = (i + 1) & mask) {
    const std::size_t home = slots_[i].hash & mask;
    // The entry may move into the hole only if its home is not cyclically in (hole, i].
    const bool homeAfterHole = ((i - home) & mask) < ((i - hole) & mask);
    if (homeAfterHole) continue;
    slots_[hole] = slots_[i];
    slots_[i] = Slot{};
    hole = i;
  }
}
