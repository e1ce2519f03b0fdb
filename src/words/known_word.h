// Whether the word list accepts a word of ordinary text. A word list holds its words with
// the first byte lowered; a word of a document is looked up in a few forms, so that
// capitals at the start of a sentence, a heading in capitals, a possessive and a
// hyphenated compound pass when the words they are made of are listed.
#ifndef SPELLCHECK_KNOWN_WORD_H_
#define SPELLCHECK_KNOWN_WORD_H_

#include <string_view>

#include "word_tree.h"

namespace spellcheck {

// True when `words` holds `word` in one of these forms, tried in turn:
// - the word with its first byte lowered (A-Z only, as the word list is loaded);
// - for a word written in capitals (ASCII letters, none of them small), the word with
//   every ASCII letter lowered;
// - when the word ends in 's or ’s, the word without it, in either form above;
// - for a word holding a hyphen, each of its parts between hyphens, by the rules above;
//   a part with no letter (a number, nothing between two hyphens) needs no finding.
bool isKnownWord(const WordTree& words, std::string_view word);

// How a run decides whether a word of its document is known.
enum class LookupRule {
  Exact,      // The bare run: the token, already normalised, exactly as the list holds it.
  TextForms,  // The other runs: isKnownWord()'s forms.
};

inline bool isKnown(const WordTree& words, LookupRule rule, std::string_view word) {
  return rule == LookupRule::Exact ? words.search(word) != 0 : isKnownWord(words, word);
}

}  // namespace spellcheck

#endif  // SPELLCHECK_KNOWN_WORD_H_
