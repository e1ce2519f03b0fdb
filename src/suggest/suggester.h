// Suggestions for an unknown word: the words of the list (and those added during the run)
// it was most likely meant to be, best first, written with the capitals it was typed with.
//
// Candidates are every word within PrefixTrie::MaxEdits (2) edits of the typed word
// (insert, delete or replace a byte, or swap two neighbours; ASCII letters compared without
// regard to case) and the words that sound alike: whose phoneticKey() is at most one edit
// from the typed word's. They are ranked by SpellingCost (the usual typing and spelling
// slips cost less), plus a price for each edit between the phonetic keys, then by their
// plain edit count, then in byte order, so the same input always gives the same list.
//
// Costs. Nothing is built until the first suggest(): a run that asks for none pays
// nothing. The first one copies the words and builds a trie over them, a trie of their
// phonetic keys and the tables of costs, in O(total bytes + n log n) time. Each suggest()
// after that keeps no memory but its answer, among the last MaxRecent (a repeat is
// answered at once), and its time is bounded whatever the word: a word longer than
// MaxTypedLength gets no suggestions; each walk works on every node at most once; at most
// MaxSoundAlikes words are ranked for their sound, and fewer than MaxAddedWords added
// words are looked at one by one; each candidate costs O(|word| x |candidate|).
#ifndef SPELLCHECK_SUGGEST_SUGGESTER_H_
#define SPELLCHECK_SUGGEST_SUGGESTER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "near_words.h"
#include "prefix_trie.h"
#include "spelling_cost.h"
#include "word_tree.h"

namespace spellcheck {

// What a run says, once, when memory runs out while the suggestions are looked for; it
// goes on without them.
constexpr std::string_view NoMemoryForSuggestions =
    "spellcheck: not enough memory for suggestions\n";

class Suggester {
 public:
  // Typed words longer than this get no suggestions.
  static constexpr std::size_t MaxTypedLength = 100;
  // The most words that sound like the typed word, beyond the edits, that are ranked: words
  // whose phonetic key is at most one edit from the typed word's, and whose length is
  // within SoundAlikeLength of its length; those whose key is the same come first, each
  // key's words in byte order (of the base index, then of the added words' index).
  static constexpr std::size_t MaxSoundAlikes = 64;
  static constexpr std::size_t SoundAlikeLength = 3;

  // Suggests from the words of `words`, read at the first suggest(). REQUIRES: `words`
  // outlives the suggester.
  explicit Suggester(const WordTree& words, const SpellingWeights& weights = SpellingWeights());
  Suggester(const Suggester&) = delete;
  Suggester& operator=(const Suggester&) = delete;

  // Up to `limit` words the typed `word` may have been meant to be, best first, each
  // written as the word was: all in capitals when it was (`HELO` gives `HELLO`), with a
  // capital first letter when it had one (`Helo` gives `Hello`), else as in the list. The
  // empty word is never suggested. Throws std::bad_alloc when memory runs out (the
  // suggester stays usable).
  std::vector<std::string> suggest(std::string_view word, std::size_t limit = 10);

  // Makes `word` a candidate from now on: a word added to the list or accepted during the
  // run. Does nothing before the build (which reads the tree, where the caller has put
  // the word too). After it, costs O(MaxAddedWords x its length), and every MaxAddedWords
  // words an index of the words added since the build, or, once those pass a quarter of
  // the words indexed at the last full build, an index of all words. Throws
  // std::bad_alloc, leaving the word out.
  void add(std::string_view word);

  // The bytes the suggester takes, the recent answers aside (at most MaxRecent of them):
  // 0 until the first suggest() builds the index.
  std::size_t memoryBytes() const;

 private:
  // A word to rank; its bytes are in the scratch of one suggest().
  struct Candidate {
    int score;
    int edits;  // Its plain edit count, or MaxEdits + 1 for a word found by its sound.
    std::uint32_t at;
    std::uint32_t length;
  };
  // Words added since the last index was made are looked through one by one; past this
  // many, an index is made for them.
  static constexpr std::size_t MaxAddedWords = 256;
  // The most recent answers kept: a report repeats its unknown words, and an editor asks
  // for the same ones again and again. All are let go when there are this many more.
  static constexpr std::size_t MaxRecent = 1024;

  // The words within two edits and the words by sound, of some words. Invariants: `near`
  // holds the words, `keyTrie` their distinct phonetic keys; for the key that ends at node
  // k of keyTrie, soundWords[keyWords[k], keyWords[k + 1]) are the nodes of its words in
  // near.forward(), in the words' byte order (none for a node that ends no key), and
  // keyWords has one entry more than keyTrie has nodes.
  struct Index {
    NearWords near;
    PrefixTrie keyTrie;
    std::vector<std::uint32_t> keyWords;
    std::vector<std::uint32_t> soundWords;

    // An index of `words`, which it lets go of as soon as the tries are made: the tries, the
    // phonetic keys and the words never all take room at once. Throws std::bad_alloc.
    // REQUIRES: `words` in byte order, no two equal.
    static Index of(WordStore words);
    std::size_t memoryBytes() const;
  };

  // The answer of suggest(), worked out.
  std::vector<std::string> rank(std::string_view word, std::size_t limit) const;

  void build();
  // Forgets every word: as before the build.
  void clear();
  // The words of the tree and the added ones, sorted, each once. Throws std::bad_alloc.
  WordStore allWords() const;
  // The added words, sorted, each once. Throws std::bad_alloc.
  WordStore addedWords() const;

  // Invariants: before `built_`, every container is empty and `cost_` is null. Once built,
  // `base_` indexes the tree's words at the last full build (`baseWords_` of them, never
  // the empty word), and `addedStore_` holds the words added since, in the order they
  // came; `added_` indexes the first `indexed_` of them, and the rest are fewer than
  // MaxAddedWords. When the added words come to more than a quarter of the base's, they
  // all go into a new base: the base is made anew only when it has grown by a quarter,
  // not for each MaxAddedWords words.
  const WordTree& words_;
  SpellingWeights weights_;
  std::unique_ptr<SpellingCost> cost_;  // Made by the build, with its tables.
  bool built_ = false;
  Index base_;
  std::size_t baseWords_ = 0;
  Index added_;
  WordStore addedStore_;
  std::size_t indexed_ = 0;
  // Typed words and the limit and answer of the last suggest() for each, since the last
  // add: at most MaxRecent of them.
  std::unordered_map<std::string, std::pair<std::size_t, std::vector<std::string>>> recent_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_SUGGESTER_H_
