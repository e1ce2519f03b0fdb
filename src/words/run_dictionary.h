// The words a run knows: the plain word lists' tree plus zero or more hunspell dictionaries.
// A word is known when any of them knows it; a word added in the run goes into all of them.
#ifndef SPELLCHECK_WORDS_RUN_DICTIONARY_H_
#define SPELLCHECK_WORDS_RUN_DICTIONARY_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "affix_dictionary.h"
#include "known_word.h"
#include "word_signs.h"
#include "word_tree.h"

namespace spellcheck {

// Invariants: `tree_` outlives this object; every entry of `affixes_` is not null. The
// tree holds words as loading stores them (see ListCase); the hunspell dictionaries
// hold their own forms. Owns the hunspell dictionaries, not the tree.
class RunDictionary {
 public:
  // Words of plain lists are looked up in `tree`. REQUIRES: `tree` outlives this object.
  explicit RunDictionary(WordTree& tree) : tree_(tree) {}
  RunDictionary(const RunDictionary&) = delete;
  RunDictionary& operator=(const RunDictionary&) = delete;

  // Adds a hunspell dictionary to those asked. REQUIRES: `dictionary` is not null.
  void addAffixDictionary(std::unique_ptr<AffixDictionary> dictionary);

  // Whether any of the dictionaries knows `word`, a document word's lookup form: the tree
  // by isKnown() with `rule`, each hunspell dictionary by its check() (the bare run's
  // Exact rule asks the tree alone, exactly as it holds its words). With a hunspell
  // dictionary, a word that ends in dots (signs trailing it, see signs()) is also known
  // when it is known without them: `Haus.` ends a sentence, `usw.` is a word. Cost: the tree's
  // lookups plus one check() per hunspell dictionary, stopping at the first that knows
  // it; twice that for a word with such a tail.
  bool knows(LookupRule rule, std::string_view word) const;

  // The signs the hunspell dictionaries count as parts of their words (each one's
  // WORDCHARS, and digits where one's words hold them), for the reading of documents.
  // Empty without a hunspell dictionary.
  const WordSigns& signs() const { return signs_; }

  // Whether the tree holds `stored` exactly (a word in its stored form).
  bool treeHolds(std::string_view stored) const { return tree_.search(stored) == 1; }

  // Puts a word accepted in the run into every dictionary: `stored` (as the tree stores it)
  // into the tree, `typed` (as the user gave it) into each hunspell dictionary.
  void add(std::string_view stored, std::string_view typed);

  bool hasAffixDictionaries() const { return !affixes_.empty(); }

  // Up to `max` suggestions from the hunspell dictionaries, best first: each one's own,
  // taken in turn (the first of each, then the second of each, ...), repeats left out.
  // Empty when there is no hunspell dictionary.
  std::vector<std::string> affixSuggestions(std::string_view word, std::size_t max) const;

  // Calls `visit(form)` with the forms each hunspell dictionary makes of its stems (see
  // AffixDictionary::forEachForm()), dictionary after dictionary, until `visit` returns
  // false. Returns false when it stopped so.
  bool forEachAffixForm(const std::function<bool(std::string_view)>& visit) const;

  WordTree& tree() { return tree_; }
  const WordTree& tree() const { return tree_; }

 private:
  WordTree& tree_;
  std::vector<std::unique_ptr<AffixDictionary>> affixes_;
  WordSigns signs_;  // of affixes_

  bool knowsAsItIs(LookupRule rule, std::string_view word) const;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_RUN_DICTIONARY_H_
