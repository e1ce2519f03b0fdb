// The capitals of a word of a plain word list, as a hunspell dictionary without flags reads
// its words (Unicode's case mappings):
// - a word in small letters (`paris`) accepts itself, Capitalised (`Paris`) and in
//   capitals (`PARIS`);
// - a Capitalised word (`Paris`) accepts itself and `PARIS`, not `paris`;
// - a word with capitals inside (`iPod`, `McDonald`) or in capitals (`NASA`) accepts only
//   itself and its all-capitals form.
#ifndef SPELLCHECK_WORDS_WORD_CASE_H_
#define SPELLCHECK_WORDS_WORD_CASE_H_

#include <string>
#include <string_view>

namespace spellcheck {

enum class WordCase {
  Lower,        // no capital: `paris`, `don't`, `42`
  Capitalised,  // a capital first and no other: `Paris`, `Über`, `A`
  Capitals,     // capitals and no small letter: `NASA`, `ÉCOLE`
  Mixed,        // capitals inside beside small letters: `iPod`, `McDonald`
};

// By the case mappings, not the categories: a letter with no capital of its own (ß)
// counts as neither small nor capital.
WordCase wordCaseOf(std::string_view word);

// The other forms of a typed word that a list word may have and still accept it, in
// turn: none for a word in small letters or with capitals inside; its all-small form for
// a Capitalised word; its all-small and its Capitalised form for one in capitals (whose
// form of a word with capitals inside is found with WordTree::holdsCapitalForm()).
// Writes them to `forms` and returns how many there are.
std::size_t caseFormsOf(std::string_view typed, std::string (&forms)[2]);

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_WORD_CASE_H_
