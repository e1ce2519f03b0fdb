#include "wordtree/waiting_words.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "wordtree/robin_hood.h"
#include "wordtree/word_hash.h"

WaitingWords::WaitingWords(std::size_t maxBytes) : maxBytes_(std::min(maxBytes, DefaultMaxBytes)) {}

WaitingWords::~WaitingWords() { clear(); }

void WaitingWords::clear() {
  for (const Block& block : blocks_) ::operator delete(block.bytes);
  std::vector<Block>().swap(blocks_);
  std::vector<Slot>().swap(slots_);
  bytes_ = 0;
  count_ = 0;
  unusable_ = false;
  pendingFirst_ = 0;
  pendingCount_ = 0;
  pendingBytes_ = 0;
}

namespace {

// Whether the `count` bytes at `a` and at `b` are the same, looking at none outside them:
// words are short, and a few loads of fixed size beat a library call or a loop over bytes.
bool sameBytes(const char* a, const char* b, std::size_t count) {
  auto same = [a, b](std::size_t at, auto bytes) {
    decltype(bytes) x;
    decltype(bytes) y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    return x == y;
  };
  if (count >= 8) {
    for (std::size_t at = 0; at + 8 < count; at += 8) {
      if (!same(at, std::uint64_t{})) return false;
    }
    return same(count - 8, std::uint64_t{});
  }
  if (count >= 4) return same(0, std::uint32_t{}) && same(count - 4, std::uint32_t{});
  return count == 0 ||
         (a[0] == b[0] && a[count / 2] == b[count / 2] && a[count - 1] == b[count - 1]);
}

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

// Copies `count` bytes, touching none outside either range: words are short, and a library
// call or a string instruction would cost more than the copy.
void copyBytes(char* to, const char* from, std::size_t count) {
  if (count >= 16) {
    for (std::size_t i = 0; i + 16 < count; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + count - 16, from + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

}  // namespace

std::string_view WaitingWords::wordAt(Place place) const {
  const std::size_t offset = place - 1;
  const char* at = blocks_[offset >> BlockBits].bytes + (offset & (BlockSize - 1));
  return std::string_view(at + 1, static_cast<unsigned char>(*at));
}

bool WaitingWords::fits(std::size_t length) const {
  return !unusable_ && length <= MaxWordLength && bytes_ + pendingBytes_ + 1 + length <= maxBytes_;
}

std::size_t WaitingWords::probe(std::string_view word, std::uint32_t hash, bool& found,
                                std::size_t& distance) const {
  return robin_hood::probe(
      slots_, hash,
      [this, hash, word](const Slot& slot) {
        return slot.hash == hash && sameWord(wordAt(slot.place), word);
      },
      found, distance);
}

void WaitingWords::grow(std::size_t count, std::size_t length) {
  // Everything that allocates comes before the first change.
  std::size_t size = slots_.empty() ? 16 : slots_.size();
  while ((count_ + count) * 4 > size * 3) size *= 2;
  const bool newBlock = blocks_.empty() || blocks_.back().used + 1 + length > BlockSize;
  if (size == slots_.size() && !newBlock) return;
  std::vector<Slot> slots;
  if (size != slots_.size()) slots.resize(size);
  if (newBlock) {
    blocks_.reserve(blocks_.size() + 1);  // So that the push cannot throw and leak the block.
    blocks_.push_back(Block{static_cast<char*>(::operator new(BlockSize)), 0});
  }
  if (size == slots_.size()) return;
  if (slots_.empty()) key_ = newHashKey();
  slots.swap(slots_);
  // The old entries go in again from their homes, with the same hashes: the key stays.
  for (const Slot& slot : slots) {
    if (slot.place != 0) placeFrom(slot.hash & (size - 1), 0, slot);
  }
}

void WaitingWords::placeFrom(std::size_t slot, std::size_t distance, Slot entry) {
  if (!robin_hood::placeFrom(slots_, slot, distance, entry)) unusable_ = true;
}

WaitingWords::Place WaitingWords::append(std::string_view word) {
  Block& block = blocks_.back();
  char* at = block.bytes + block.used;
  at[0] = static_cast<char>(word.size());
  copyBytes(at + 1, word.data(), word.size());
  const Place place = static_cast<Place>(((blocks_.size() - 1) << BlockBits) + block.used + 1);
  block.used += 1 + word.size();
  bytes_ += 1 + word.size();
  ++count_;
  return place;
}

WaitingWords::Inserted WaitingWords::insert(std::string_view word) {
  settleAll();
  if (!fits(word.size())) return Inserted::Refused;
  makeRoom(1, word.size());
  const std::uint32_t hash = hashOf(word);
  bool found;
  std::size_t distance;
  const std::size_t slot = probe(word, hash, found, distance);
  if (found) return Inserted::Present;
  placeFrom(slot, distance, Slot{hash, append(word)});
  return Inserted::Added;
}

bool WaitingWords::add(std::string_view word) {
  if (!fits(word.size())) return false;
  // A line repeated at once costs nothing.
  if (pendingCount_ > 0) {
    const Pending& newest = pending_[(pendingFirst_ + pendingCount_ - 1) % PendingCapacity];
    if (sameWord(newest.word(), word)) return true;
  }
  // Room for every pending word and this one: the oldest is checked now, when the table is
  // full of pending words, and the others later, when there may be no room to make.
  makeRoom(pendingCount_ + 1,
           pendingCount_ == PendingCapacity ? pending_[pendingFirst_].length : 0);
  if (pendingCount_ == PendingCapacity) settleOldest();
  Pending& next = pending_[(pendingFirst_ + pendingCount_) % PendingCapacity];
  next.hash = hashOf(word);
  next.length = static_cast<std::uint8_t>(word.size());
  copyBytes(next.bytes, word.data(), word.size());
  ++pendingCount_;
  pendingBytes_ += 1 + word.size();
#if defined(__GNUC__) || defined(__clang__)
  // The word's entry, or the free slot for it, is seldom more than a few slots on: the
  // line after the home slot's comes too.
  const Slot* home = &slots_[next.hash & (slots_.size() - 1)];
  __builtin_prefetch(home, 1);
  __builtin_prefetch(reinterpret_cast<const char*>(home) + 64, 1);
#endif
  return true;
}

void WaitingWords::settleOldest() {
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
  if (!found) placeFrom(slot, distance, Slot{oldest.hash, append(oldest.word())});
}

void WaitingWords::settleAll() {
  while (pendingCount_ > 0) {
    makeRoom(1, pending_[pendingFirst_].length);
    settleOldest();
  }
}
