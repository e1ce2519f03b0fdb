// The probing rule of the word tree's hash tables: open addressing with linear probing,
// where an entry further from its home slot takes the place of one nearer to its own
// (Robin Hood). Entries then lie in order of their distance from home, and none lies
// more than ProbeLimit slots past it, so a lookup looks at no more than ProbeLimit + 1.
// A table is a vector of slots, its size a power of two; a slot has a `hash` member, whose
// low bits are its entry's home, and `free()`.
#ifndef SPELLCHECK_WORDTREE_ROBIN_HOOD_H_
#define SPELLCHECK_WORDTREE_ROBIN_HOOD_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "wordtree/step_count.h"

namespace robin_hood {

// The most slots an entry may lie past its home slot.
constexpr std::size_t ProbeLimit = 32;

// How far the entry in slot `i` lies from its home.
template <typename Slot>
std::size_t displacement(const std::vector<Slot>& slots, std::size_t i) {
  return (i - static_cast<std::size_t>(slots[i].hash)) & (slots.size() - 1);
}

// Probes from the home of `hash` for the entry that `matches`. Returns its slot and sets
// `found`, or returns the slot where such an entry would go; sets `distance` to how far
// that slot lies from home. REQUIRES: the table has slots.
template <typename Slot, typename Matches>
std::size_t probe(const std::vector<Slot>& slots, std::uint64_t hash, const Matches& matches,
                  bool& found, std::size_t& distance) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  found = false;
  for (distance = 0;; ++distance, i = (i + 1) & mask) {
    countStep();
    const Slot& slot = slots[i];
    if (slot.free()) return i;
    if (matches(slot)) {
      found = true;
      return i;
    }
    // The entry would have been here, since entries lie in order of their distance from
    // home; and none lies past the limit.
    if (displacement(slots, i) < distance || distance == ProbeLimit) return i;
  }
}

// Puts `entry` in at `slot`, `distance` from its home, moving entries nearer their home
// on. Returns true when every entry found a slot. Returns false when one would have to lie
// past the limit: that one is left out, and `entry` is set to it.
template <typename Slot>
bool placeFrom(std::vector<Slot>& slots, std::size_t slot, std::size_t distance, Slot& entry) {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = slot;; i = (i + 1) & mask, ++distance) {
    if (distance > ProbeLimit) return false;
    if (slots[i].free()) {
      slots[i] = entry;
      return true;
    }
    // The entry further from home takes the slot; the other goes on looking.
    const std::size_t occupant = displacement(slots, i);
    if (occupant < distance) {
      std::swap(entry, slots[i]);
      distance = occupant;
    }
  }
}

}  // namespace robin_hood

#endif  // SPELLCHECK_WORDTREE_ROBIN_HOOD_H_
