// The words within PrefixTrie::MaxEdits edits of a typed word, found from both ends: two
// edits cannot both fall in each half of the typed word, so a walk of a trie of the words
// that allows one edit in the first half, and a walk of a trie of the words written
// backwards that allows one edit in the second half, find every such word between them,
// and follow fewer beginnings than one walk allowing two edits from the start.
#ifndef SPELLCHECK_SUGGEST_NEAR_WORDS_H_
#define SPELLCHECK_SUGGEST_NEAR_WORDS_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "prefix_trie.h"

namespace spellcheck {

class NearWords {
 public:
  // No words.
  NearWords() = default;

  // Over `words`, in O(their total length) and about twice the memory of one trie of
  // them; while it is made, 24 bytes a word more at most. Throws std::bad_alloc.
  // REQUIRES: `words` read forwards.
  explicit NearWords(const TrieWords& words);
  // The same from a copy of `words`. REQUIRES: `words` are in byte order, no two equal.
  explicit NearWords(const std::vector<std::string_view>& words);

  // Whether `word` is here.
  bool contains(std::string_view word) const { return forward_.contains(word); }
  // The trie of the words as they are written.
  const PrefixTrie& forward() const { return forward_; }

  // Calls `found(word, edits)` once for each word at most PrefixTrie::MaxEdits edits from
  // `typed`, as PrefixTrie::forEachWithin() counts them, in byte order. Costs the two
  // walks, each at most O(nodes), and the sort of what they found. Throws std::bad_alloc.
  void forEachWithin(std::string_view typed, const PrefixTrie::Found& found) const;

  std::size_t memoryBytes() const { return forward_.memoryBytes() + backward_.memoryBytes(); }

 private:
  // Invariants: both hold the same words, `backward_` each of them written backwards.
  PrefixTrie forward_;
  PrefixTrie backward_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_NEAR_WORDS_H_
