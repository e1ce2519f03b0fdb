#include "word_hash_set.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "short_bytes.h"

namespace spellcheck {

namespace {

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

// The bits a number below 2^64 takes.
int bitWidth(std::uint64_t value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// The table size for `entries`: a power of two, at least 16, at most 3/4 full.
std::size_t tableSizeFor(std::size_t entries, std::size_t size) {
  if (size == 0) size = 16;
  while (entries * 4 > size * 3) size *= 2;
  return size;
}

}  // namespace

WordHashSet::WordHashSet(std::size_t maxBytes, std::uint64_t hashMask, std::uint64_t* steps,
                         int placeBits)
    : maxBytes_(maxBytes),
      hashMask_(hashMask),
      steps_(steps),
      hashBits_(64 - placeBits),
      hashBitsMask_((std::uint64_t{1} << hashBits_) - 1) {
  updateNearBitLimit();
}

WordHashSet::~WordHashSet() { clear(); }

void WordHashSet::clear() {
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (i < BlocksPerChunk) {
      ::operator delete(blocks_[i].bytes);
    } else if (i % BlocksPerChunk == 0) {
      ::operator delete(blocks_[i].bytes, std::align_val_t{platform::LargePageSize});
    }
  }
  std::vector<Block>().swap(blocks_);
  decltype(slots_)().swap(slots_);
  bytes_ = 0;
  count_ = 0;
  unusable_ = false;
  pendingFirst_ = 0;
  pendingCount_ = 0;
  pendingBytes_ = 0;
  updateNearBitLimit();
}

std::string_view WordHashSet::wordAt(Slot slot) const {
  const std::size_t offset = (slot >> hashBits_) - 1;
  const char* at = blocks_[offset >> BlockBits].bytes + (offset & (BlockSize - 1));
  return std::string_view(at + 1, static_cast<unsigned char>(*at));
}

bool WordHashSet::slotHasBitsForOneMoreBlock() const {
  // Past about 2^40 word bytes they no longer fit, and the words get linked.
  const int placeBits = bitWidth((blocks_.size() + 1) << BlockBits);
  const int homeBits = bitWidth(tableSizeFor(count_ + pendingCount_ + 1, slots_.size()) - 1);
  return std::max(placeBits, 64 - hashBits_) + homeBits < 64;
}

void WordHashSet::updateNearBitLimit() {
  // Room for two more blocks and two doublings of the table, whatever the words to come.
  const int placeBits = std::max(bitWidth((blocks_.size() + 2) << BlockBits), 64 - hashBits_);
  nearBitLimit_ = placeBits + bitWidth(std::max<std::size_t>(slots_.size(), 16) * 4 - 1) >= 63;
}

std::size_t WordHashSet::probe(std::string_view word, std::uint64_t hash, bool& found,
                               std::size_t& distance) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t check = hash & hashBitsMask();
  std::size_t i = hash & mask;
  found = false;
  for (distance = 0; distance <= ProbeLimit; ++distance, i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    // An entry further on would have been here, since entries lie in order of their
    // distance from home.
    if (slot == 0 || ((i - slot) & mask) < distance) break;
    if ((slot & hashBitsMask()) == check && sameWord(wordAt(slot), word)) {
      found = true;
      break;
    }
  }
  if (steps_ != nullptr) *steps_ += std::min(distance + 1, ProbeLimit + 1);
  return i;
}

void WordHashSet::reserve(std::size_t count) {
  count = std::min(count, std::size_t{1} << 32);  // A hint: more would be no use.
  const std::size_t size = tableSizeFor(count_ + pendingCount_ + count, slots_.size());
  if (bitWidth(size - 1) + 64 - hashBits_ < 64) resize(size);
}

char* WordHashSet::newBlockBytes() const {
  const std::size_t number = blocks_.size();
  if (number < BlocksPerChunk) return static_cast<char*>(::operator new(BlockSize));
  if (number % BlocksPerChunk != 0) return blocks_.back().bytes + BlockSize;
  void* chunk = ::operator new(platform::LargePageSize, std::align_val_t{platform::LargePageSize});
  platform::adviseLargePages(chunk, platform::LargePageSize);
  return static_cast<char*>(chunk);
}

void WordHashSet::grow(std::size_t count, std::size_t length) {
  if (blocks_.empty() || blocks_.back().used + 1 + length > BlockSize) {
    blocks_.reserve(blocks_.size() + 1);  // So that the push cannot throw and leak the block.
    const int placeBits = bitWidth((blocks_.size() + 1) << BlockBits);
    if (placeBits > 64 - hashBits_) {
      // The places need one more bit: the hash gives up its highest, and every entry is
      // packed again. fits() made sure the homes keep their bits.
      const int bits = 64 - placeBits;
      const std::uint64_t kept = (std::uint64_t{1} << bits) - 1;
      for (Slot& slot : slots_) {
        if (slot != 0) slot = (slot >> hashBits_) << bits | (slot & kept);
      }
      hashBits_ = bits;
      hashBitsMask_ = kept;
    }
    blocks_.push_back(Block{newBlockBytes(), 0});
    updateNearBitLimit();
  }
  const std::size_t size = tableSizeFor(count_ + count, slots_.size());
  if (size != slots_.size()) resize(size);
}

void WordHashSet::resize(std::size_t size) {
  if (size == slots_.size()) return;
  decltype(slots_) slots(size);
  if (slots_.empty()) key_ = newHashKey();
  slots.swap(slots_);
  updateNearBitLimit();
  // The old entries go in again from their homes, with the same hashes: the key stays.
  // (Placing one may double the table again.)
  for (const Slot slot : slots) {
    if (slot != 0) placeEntry(slot & (slots_.size() - 1), 0, slot);
  }
}

void WordHashSet::placeEntry(std::size_t slot, std::size_t distance, Slot entry) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = slot; distance <= ProbeLimit; i = (i + 1) & mask, ++distance) {
    if (slots_[i] == 0) {
      slots_[i] = entry;
      return;
    }
    // The entry further from home takes the slot; the other goes on looking.
    const std::size_t occupant = (i - slots_[i]) & mask;
    if (occupant < distance) {
      std::swap(entry, slots_[i]);
      distance = occupant;
    }
  }
  onProbeLimitPassed(entry);
}

void WordHashSet::onProbeLimitPassed(Slot entry) {
  // A table at least an eighth full doubles, which spreads the entries out; an emptier
  // one is crowded only where a hash sends many words to one home, and doubling would
  // not help.
  const std::size_t size = slots_.size() * 2;
  if ((count_ + 1) * 8 >= size && bitWidth(size - 1) + 64 - hashBits_ < 64) {
    try {
      resize(size);
      placeEntry(entry & (size - 1), 0, entry);
      return;
    } catch (const std::bad_alloc&) {
      // The word is in the blocks: linking finds it there.
    }
  }
  unusable_ = true;
}

std::uint64_t WordHashSet::append(std::string_view word) {
  Block& block = blocks_.back();
  char* at = block.bytes + block.used;
  at[0] = static_cast<char>(word.size());
  copyBytes(at + 1, word.data(), word.size());
  const std::uint64_t place = ((blocks_.size() - 1) << BlockBits) + block.used + 1;
  block.used += 1 + word.size();
  bytes_ += 1 + word.size();
  ++count_;
  return place;
}

WordHashSet::Inserted WordHashSet::insert(std::string_view word) {
  checkAllPending();
  if (!fits(word.size())) return Inserted::Refused;
  makeRoom(1, word.size());
  const std::uint64_t hash = hashOf(word);
  bool found;
  std::size_t distance;
  const std::size_t slot = probe(word, hash, found, distance);
  if (found) return Inserted::Present;
  placeEntry(slot, distance, append(word) << hashBits_ | (hash & hashBitsMask()));
  return Inserted::Added;
}

bool WordHashSet::add(std::string_view word) {
  if (!fits(word.size())) return false;
  // A line repeated at once costs nothing.
  if (pendingCount_ > 0) {
    const Pending& newest = pending_[(pendingFirst_ + pendingCount_ - 1) % PendingCapacity];
    if (sameWord(newest.word(), word)) return true;
  }
  // Room for every pending word and this one: the oldest is checked now, when the ring is
  // full, and the others later, when there may be no room to make.
  makeRoom(pendingCount_ + 1,
           pendingCount_ == PendingCapacity ? pending_[pendingFirst_].length : 0);
  if (pendingCount_ == PendingCapacity) checkOldestPending();
  Pending& next = pending_[(pendingFirst_ + pendingCount_) % PendingCapacity];
  next.hash = hashOf(word);
  next.length = static_cast<std::uint8_t>(word.size());
  copyBytes(next.bytes, word.data(), word.size());
  ++pendingCount_;
  pendingBytes_ += 1 + word.size();
#if defined(__GNUC__) || defined(__clang__)
  // The word's entry, or the free slot for it, is seldom more than a few slots on: the
  // line after the home slot's comes too, unless the home is in the table's last line.
  const std::size_t home = next.hash & (slots_.size() - 1);
  __builtin_prefetch(&slots_[home], 1);
  __builtin_prefetch(&slots_[std::min(home + 8, slots_.size() - 1)], 1);
#endif
  return true;
}

void WordHashSet::checkOldestPending() {
  const Pending& oldest = pending_[pendingFirst_];
  pendingFirst_ = (pendingFirst_ + 1) % PendingCapacity;
  --pendingCount_;
  pendingBytes_ -= 1 + oldest.length;
  if (unusable_) {
    // The table cannot tell a repeat: the word is kept, and linking drops it if it is one.
    append(oldest.word());
    return;
  }
  bool found;
  std::size_t distance;
  const std::size_t slot = probe(oldest.word(), oldest.hash, found, distance);
  if (!found) {
    placeEntry(slot, distance, append(oldest.word()) << hashBits_ | (oldest.hash & hashBitsMask()));
  }
}

void WordHashSet::checkAllPending() {
  while (pendingCount_ > 0) {
    makeRoom(1, pending_[pendingFirst_].length);
    checkOldestPending();
  }
}

}  // namespace spellcheck
