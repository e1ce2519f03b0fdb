// Whether the word lists accept a word of ordinary text. In the runs with options a list
// holds its words as written, and a word of a document is looked up in a few forms, so
// that capitals at the start of a sentence, a heading in capitals, a possessive and a
// hyphenated compound pass when the words they are made of are listed, as a hunspell
// dictionary without flags would take them (see word_case.h).
#ifndef SPELLCHECK_KNOWN_WORD_H_
#define SPELLCHECK_KNOWN_WORD_H_

#include <string_view>

#include "word_tree.h"

namespace spellcheck {

// True when `words` holds `word` in one of these forms, tried in turn:
// - the word as it stands, then the forms its capitals allow (caseFormsOf(): `the` for
//   `The` or `THE`, `Paris` for `PARIS`, and `iPod` for `IPOD` when the tree keeps
//   capital forms);
// - when the word ends in 's or ’s, the word without it, in those forms;
// - for a word holding a hyphen, each of its parts between hyphens, by the rules above;
//   a part with no letter (a number, nothing between two hyphens) needs no finding.
bool isKnownWord(const WordTree& words, std::string_view word);

enum class LookupRule {
  Exact,      // The bare run: the token, already normalised, exactly as the list holds it.
  TextForms,  // The other runs: isKnownWord()'s forms.
};

inline bool isKnown(const WordTree& words, LookupRule rule, std::string_view word) {
  return rule == LookupRule::Exact ? words.search(word) != 0 : isKnownWord(words, word);
}

}  // namespace spellcheck

#endif  // SPELLCHECK_KNOWN_WORD_H_
