// A hash set of words, the words of a tree that has no links yet: packed one after another
// in large blocks in the order they arrived, under an open-addressing table of 8-byte
// slots that tells repeats and answers lookups, in little more memory than the words.
//
// Robin Hood linear probing: entries lie in order of their distance from home, none more
// than ProbeLimit slots past it, so a lookup looks at no more than ProbeLimit + 1 slots.
// An entry that would lie further doubles the table while that leaves it at least an
// eighth full; past that (only a hash that sends many words to one slot gets there) the
// set becomes unusable and its owner links the words instead. The hash is keyed at random
// for each table.
#ifndef SPELLCHECK_WORDS_WORD_HASH_SET_H_
#define SPELLCHECK_WORDS_WORD_HASH_SET_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "large_table_allocator.h"
#include "word_hash.h"

namespace spellcheck {

class WordHashSet {
 public:
  // The longest word kept here; a longer one is refused.
  static constexpr std::size_t MaxWordLength = 255;
  // The most slots an entry may lie past its home slot.
  static constexpr std::size_t ProbeLimit = 32;
  // The bits of a slot that hold a word's place at first; more when the words pass 4 GiB.
  static constexpr int DefaultPlaceBits = 32;

  // Holds words of at most `maxBytes` bytes in all, each taking its length plus one.
  // Every hash is masked with `hashMask` (0 sends every word to one slot, the worst any
  // input could do, for the tests that prove the bound); `steps`, when set, counts the
  // slots looked at; `placeBits` (tests make it small) as DefaultPlaceBits.
  WordHashSet(std::size_t maxBytes, std::uint64_t hashMask, std::uint64_t* steps,
              int placeBits = DefaultPlaceBits);
  WordHashSet(const WordHashSet&) = delete;
  WordHashSet& operator=(const WordHashSet&) = delete;
  ~WordHashSet();

  enum class Answer {
    Found,     // The word is here.
    Absent,    // It is not.
    Unusable,  // The table cannot tell: the owner must link the words.
  };

  // Looks `word` up, in at most ProbeLimit + 1 slots, once the words given to add() are
  // checked for repeats, which this does first. Throws std::bad_alloc when memory runs out
  // while it checks them; every word is still here then.
  Answer find(std::string_view word) {
    if (pendingCount_ > 0) checkAllPending();
    if (unusable_) return Answer::Unusable;
    if (slots_.empty()) return Answer::Absent;
    bool found;
    std::size_t distance;
    probe(word, hashOf(word), found, distance);
    return found ? Answer::Found : Answer::Absent;
  }

  // Checks the words given to add() for repeats, as find() does first, so that find()
  // changes nothing until the next add() or insert(). Returns false when the table is
  // unusable. Throws std::bad_alloc as find() does.
  bool settle() {
    if (pendingCount_ > 0) checkAllPending();
    return !unusable_;
  }

  enum class Inserted { Added, Present, Refused };

  // Adds `word` unless an equal word is here. Refused, and nothing changes, when the table
  // is unusable or the word is too long or would pass the byte limit: the owner must then
  // link the words and add the word itself. Throws std::bad_alloc when memory runs out,
  // leaving `word` out.
  Inserted insert(std::string_view word);

  // insert() must answer at once, so it waits for the word's slot to come from memory. A
  // caller that needs no answer calls add(): the word is checked a few words later, its
  // slot fetched in the meantime, and a repeat is dropped then. Returns false when
  // refused, as insert() refuses. Throws std::bad_alloc when memory runs out, leaving
  // `word` out.
  bool add(std::string_view word);

  // Makes room in the table for `count` more words. Throws std::bad_alloc when memory
  // runs out, leaving everything as it was.
  void reserve(std::size_t count);

  // How many words are here, repeats given to add() and not yet checked included.
  std::size_t size() const { return count_ + pendingCount_; }

  // Calls `visit(word)` with every word in the order it arrived, repeats given to add()
  // and not yet checked included.
  template <typename Visit>
  void forEach(Visit visit) const;

  // Lets go of every word, and of all memory.
  void clear();

 private:
  // Each slot is 0 when free, else a word's place (see Block) shifted up by hashBits_,
  // over the low hashBits_ bits of its hash: the low bits of those are its home, the rest
  // a quick check before the word's bytes are compared.
  using Slot = std::uint64_t;

  // A word given to add() and not yet checked: its home slot has been asked for early.
  struct Pending {
    std::uint64_t hash;
    std::uint8_t length;
    char bytes[MaxWordLength];
    std::string_view word() const { return std::string_view(bytes, length); }
  };
  static constexpr std::size_t PendingCapacity = 16;

  // A word's place is BlockSize times its block's number, plus its offset in the block,
  // plus one.
  static constexpr std::size_t BlockBits = 16;
  static constexpr std::size_t BlockSize = std::size_t{1} << BlockBits;
  // The first blocks come from operator new one at a time; the rest of a large table's
  // come BlocksPerChunk at a time, in one allocation of LargePageSize bytes advised into a
  // large page (see LargeTableAllocator): a block whose number is a multiple of
  // BlocksPerChunk starts one, and the next ones follow it there.
  static constexpr std::size_t BlocksPerChunk = platform::LargePageSize / BlockSize;
  struct Block {
    char* bytes;       // BlockSize bytes.
    std::size_t used;  // The words are [bytes, bytes + used).
  };
  // The bytes of a new block, the blocks_.size()'th. Throws std::bad_alloc.
  char* newBlockBytes() const;

  std::string_view wordAt(Slot slot) const;
  std::uint64_t hashOf(std::string_view word) const { return hashWord(word, key_) & hashMask_; }
  std::uint64_t hashBitsMask() const { return hashBitsMask_; }
  // Whether a word of `length` bytes fits the limits, beside the words already here.
  bool fits(std::size_t length) const {
    return !unusable_ && length <= MaxWordLength &&
           bytes_ + pendingBytes_ + 1 + length <= maxBytes_ &&
           (!nearBitLimit_ || slotHasBitsForOneMoreBlock());
  }
  // Whether a slot can hold the place of a word in one more block beside the home bits
  // of the table grown for one more word.
  bool slotHasBitsForOneMoreBlock() const;
  // Sets nearBitLimit_ after the blocks or the table grew.
  void updateNearBitLimit();
  // Probes for `word` from its home slot. Returns the slot that holds it and sets
  // `found`, or returns where its entry would go, with `distance` from home set.
  std::size_t probe(std::string_view word, std::uint64_t hash, bool& found,
                    std::size_t& distance) const;
  // Makes room in the table for `count` more entries, and in the blocks for a word of
  // `length` bytes. Throws std::bad_alloc, leaving everything as it was.
  void makeRoom(std::size_t count, std::size_t length) {
    const bool roomy = (count_ + count) * 4 <= slots_.size() * 3 && !blocks_.empty() &&
                       blocks_.back().used + 1 + length <= BlockSize;
    if (!roomy) grow(count, length);
  }
  // The rest of makeRoom(): starts a block, or grows the table, or both.
  void grow(std::size_t count, std::size_t length);
  // Sizes the table `size` slots, every entry in again from its home. Throws
  // std::bad_alloc, leaving everything as it was.
  void resize(std::size_t size);
  // Copies `word` to the end of the blocks and returns its place; its entry is the
  // caller's to add. REQUIRES: makeRoom(0, word.size()) since the last append.
  std::uint64_t append(std::string_view word);
  // Puts `entry` in at `slot`, `distance` from its home, moving entries nearer their home
  // on; doubles the table when some entry would lie past the probe limit, or marks the
  // table unusable when it may not or cannot.
  void placeEntry(std::size_t slot, std::size_t distance, Slot entry);
  // The rest of placeEntry() when `entry` would lie past the probe limit.
  void onProbeLimitPassed(Slot entry);
  // Checks the oldest pending word, and keeps it unless it repeats one here. REQUIRES:
  // makeRoom(1, its length).
  void checkOldestPending();
  // Checks every pending word. Throws std::bad_alloc, leaving the unchecked ones pending.
  void checkAllPending();

  std::size_t maxBytes_;
  std::uint64_t hashMask_;
  std::uint64_t* steps_;  // Null when the steps are not counted.
  // Each word is its length byte and then its bytes, in the order the words arrived,
  // never across a block's end.
  std::vector<Block> blocks_;
  std::size_t bytes_ = 0;  // Bytes the words take: their lengths plus one each.
  // Words in the blocks: all distinct while the table is usable.
  std::size_t count_ = 0;
  // Size 0 or a power of two; holds an entry for each word in the blocks, in at most 3/4
  // of its slots, and in at least 1/8 once it has grown past an overflow.
  std::vector<Slot, LargeTableAllocator<Slot>> slots_;
  int hashBits_;                // Low bits of a slot that hold the hash; the place is above.
  std::uint64_t hashBitsMask_;  // Those bits.
  // Whether slotHasBitsForOneMoreBlock() may be false for the next words: only past about 2^38 word
  // bytes.
  bool nearBitLimit_ = false;
  std::uint64_t key_ = 0;  // The key of every hash in the table.
  bool unusable_ = false;  // Some entry was dropped: the table cannot be trusted.
  // The words given to add() and not yet checked, oldest at `pendingFirst_`.
  Pending pending_[PendingCapacity];
  std::size_t pendingFirst_ = 0;
  std::size_t pendingCount_ = 0;
  std::size_t pendingBytes_ = 0;  // What the pending words will take in the blocks.
};

template <typename Visit>
void WordHashSet::forEach(Visit visit) const {
  for (const Block& block : blocks_) {
    for (const char* at = block.bytes; at < block.bytes + block.used;) {
      const std::size_t length = static_cast<unsigned char>(*at);
      visit(std::string_view(at + 1, length));
      at += 1 + length;
    }
  }
  for (std::size_t i = 0; i < pendingCount_; ++i) {
    visit(pending_[(pendingFirst_ + i) % PendingCapacity].word());
  }
}

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_WORD_HASH_SET_H_
