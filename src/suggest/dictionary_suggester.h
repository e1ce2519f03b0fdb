// Suggestions when the run has hunspell dictionaries: the tuned ranking of the word list
// engine (Suggester) over the forms the dictionaries make of their stems, each kept only
// when the run's dictionaries accept it, then the dictionaries' own suggestions (their
// REP, MAP and compounds, two words) to fill the list.
//
// The forms are gathered at the first suggest(), at most MaxForms of them: a dictionary
// that makes more (German and French, with their many endings) is left to its own
// suggestions, so that memory stays bounded (about 110 bytes a form while suggesting).
#ifndef SPELLCHECK_SUGGEST_DICTIONARY_SUGGESTER_H_
#define SPELLCHECK_SUGGEST_DICTIONARY_SUGGESTER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "run_dictionary.h"
#include "suggester.h"
#include "word_tree.h"

namespace spellcheck {

class DictionarySuggester {
 public:
  // The most forms ranked; past it, only the dictionaries' own suggestions are given.
  static constexpr std::size_t MaxForms = 300000;

  // REQUIRES: `dictionaries` outlives this object.
  explicit DictionarySuggester(const RunDictionary& dictionaries, std::size_t maxForms = MaxForms)
      : dictionaries_(dictionaries), maxForms_(maxForms) {}
  DictionarySuggester(const DictionarySuggester&) = delete;
  DictionarySuggester& operator=(const DictionarySuggester&) = delete;

  // Up to `max` suggestions for `word`, best first, each one the run's dictionaries know.
  // Throws std::bad_alloc when memory runs out (a later call tries again).
  std::vector<std::string> suggest(std::string_view word, std::size_t max);

  // Makes `word`, accepted in the run, a form to rank.
  void add(std::string_view word);

 private:
  void build();

  const RunDictionary& dictionaries_;
  const std::size_t maxForms_;
  bool built_ = false;
  // Null until built, and when the dictionaries make more than MaxForms forms.
  std::unique_ptr<WordTree> forms_;
  std::unique_ptr<Suggester> ranked_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_SUGGEST_DICTIONARY_SUGGESTER_H_
