// The words of a tree that has no links yet, in the order they arrived: packed one after
// another in large blocks, with a hash table over them that tells repeats and answers
// lookups. A word list that is only loaded and searched lives here from start to end, in
// little more memory than its own bytes, and no node is made for it.
//
// The table follows robin_hood.h and is keyed at random for each table; its slots take 8
// bytes (a word's place in the blocks and 32 bits of its hash), and a lookup looks at no
// more than ProbeLimit + 1 of them. Where WordLookup leaves out an entry that would have
// to lie further, this table becomes unusable instead: the owner then links the words,
// and its other indexes take over.
#ifndef SPELLCHECK_WORDTREE_WAITING_WORDS_H_
#define SPELLCHECK_WORDTREE_WAITING_WORDS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordtree/word_hash.h"

class WaitingWords {
 public:
  // The longest word kept here; a longer one is refused.
  static constexpr std::size_t MaxWordLength = 255;
  // The most bytes the words may take by default: word places must fit in 32 bits.
  static constexpr std::size_t DefaultMaxBytes = std::size_t{1} << 30;

  // Holds words of at most `maxBytes` bytes in all (each takes its length plus one),
  // clamped to DefaultMaxBytes.
  explicit WaitingWords(std::size_t maxBytes = DefaultMaxBytes);
  WaitingWords(const WaitingWords&) = delete;
  WaitingWords& operator=(const WaitingWords&) = delete;
  ~WaitingWords();

  enum class Answer {
    Found,     // The word is here.
    Absent,    // It is not.
    Unusable,  // The table cannot tell: the owner must link the words.
  };

  // Looks `word` up, looking at no more than ProbeLimit + 1 slots once the words added
  // with add() are checked for repeats, which this does first. Throws std::bad_alloc
  // when memory runs out while it checks them; every word is still here then.
  Answer find(std::string_view word) {
    if (pendingCount_ > 0) settleAll();
    if (unusable_) return Answer::Unusable;
    if (slots_.empty()) return Answer::Absent;
    bool found;
    std::size_t distance;
    probe(word, hashOf(word), found, distance);
    return found ? Answer::Found : Answer::Absent;
  }

  enum class Inserted { Added, Present, Refused };

  // Adds `word` unless an equal word is here. Refused, and nothing changes, when the table
  // is unusable or the word is too long or would pass the byte limit: the owner must then
  // link the words and add the word itself. Throws std::bad_alloc when memory runs out,
  // leaving `word` out.
  Inserted insert(std::string_view word);

  // The same as insert(), for a caller that does not need the result: a repeat is then
  // told a few words later, which lets the table's memory be fetched ahead. Returns false
  // when refused. Throws std::bad_alloc when memory runs out, leaving `word` out.
  bool add(std::string_view word);

  // Makes room in the table for `count` more words. Throws std::bad_alloc when memory
  // runs out, leaving everything as it was.
  void reserve(std::size_t count) {
    makeRoom(pendingCount_ + std::min(count, DefaultMaxBytes), 0);  // No more words fit.
  }

  // How many words are here, repeats added with add() and not yet checked included.
  std::size_t size() const { return count_ + pendingCount_; }

  // Calls `visit(word)` with every word in the order it arrived, repeats added with add()
  // and not yet checked included.
  template <typename Visit>
  void forEach(Visit visit) const;

  // Lets go of every word, and of all memory.
  void clear();

 private:
  // A word's place: its offset in the blocks plus one; zero for a free slot.
  using Place = std::uint32_t;

  struct Slot {
    std::uint32_t hash = 0;  // The low bits of the word's hash: its home, and a quick check.
    Place place = 0;
    bool free() const { return place == 0; }
  };

  // A word added with add() and not yet checked: its home slot has been asked for early.
  struct Pending {
    std::uint32_t hash;
    std::uint8_t length;
    char bytes[MaxWordLength];
    std::string_view word() const { return std::string_view(bytes, length); }
  };
  static constexpr std::size_t PendingCapacity = 16;

  std::string_view wordAt(Place place) const;
  std::uint32_t hashOf(std::string_view word) const {
    return static_cast<std::uint32_t>(hashWord(word, key_));
  }
  // Whether a word of `length` bytes fits the limits, beside the words already here.
  bool fits(std::size_t length) const;
  // Probes for `word` from its home slot. Returns the slot that holds it and sets
  // `found`, or returns where its entry would go, with `distance` from home set.
  std::size_t probe(std::string_view word, std::uint32_t hash, bool& found,
                    std::size_t& distance) const;
  // Makes room in the table for `count` more entries, and in the blocks for a word of
  // `length` bytes. Throws std::bad_alloc, leaving everything as it was.
  void makeRoom(std::size_t count, std::size_t length) {
    const bool roomy = (count_ + count) * 4 <= slots_.size() * 3 && !blocks_.empty() &&
                       blocks_.back().used + 1 + length <= BlockSize;
    if (!roomy) grow(count, length);
  }
  // The rest of makeRoom(): grows the table, or starts a block, or both.
  void grow(std::size_t count, std::size_t length);
  // Copies `word` to the end of the blocks and returns its place; its entry is the
  // caller's to add. REQUIRES: makeRoom(0, word.size()) since the last append.
  Place append(std::string_view word);
  // Puts the entry in at `slot`, `distance` from its home, moving entries nearer their
  // home on; marks the table unusable when some entry would go past the probe limit.
  void placeFrom(std::size_t slot, std::size_t distance, Slot entry);
  // Checks the oldest pending word, and keeps it unless it repeats one here. REQUIRES:
  // makeRoom(1, its length).
  void settleOldest();
  // Checks every pending word. Throws std::bad_alloc, leaving the unchecked ones pending.
  void settleAll();

  // A word's place is an offset below 2^32: BlockSize times the block's number, plus the
  // offset in the block.
  static constexpr std::size_t BlockBits = 16;
  static constexpr std::size_t BlockSize = std::size_t{1} << BlockBits;
  struct Block {
    char* bytes;       // BlockSize bytes from operator new.
    std::size_t used;  // The words are [bytes, bytes + used).
  };

  std::size_t maxBytes_;
  // Each word is its length byte and then its bytes, in the order the words arrived,
  // never across a block's end.
  std::vector<Block> blocks_;
  std::size_t bytes_ = 0;  // Bytes the words take: their lengths plus one each.
  // Words in the blocks: all distinct while the table is usable.
  std::size_t count_ = 0;
  // Size 0 or a power of two; at most 3/4 holds an entry, one for each word in the blocks.
  std::vector<Slot> slots_;
  std::uint64_t key_ = 0;  // The key of every hash in the table.
  bool unusable_ = false;  // Some entry was dropped: the table cannot be trusted.
  // The words added with add() and not yet checked, oldest at `pendingFirst_`.
  Pending pending_[PendingCapacity];
  std::size_t pendingFirst_ = 0;
  std::size_t pendingCount_ = 0;
  std::size_t pendingBytes_ = 0;  // What the pending words will take in the blocks.
};

template <typename Visit>
void WaitingWords::forEach(Visit visit) const {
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

#endif  // SPELLCHECK_WORDTREE_WAITING_WORDS_H_
