/*
 * Ranks the dictionaries' affix forms, gathered on first use, then tops the list up with their own
 * suggestions; words added later join the same tree and ranking.
 */
#include "dictionary_suggester.h"

#include <algorithm>

namespace spellcheck {

void DictionarySuggester::build() {
  auto forms = std::make_unique<WordTree>();
  forms->keepCapitalForms();
  std::size_t count = 0;
  const bool all = dictionaries_.forEachAffixForm([&](std::string_view form) {
    forms->add(form);
    // A limit of 2 lets two forms through; the third returns false.
    return ++count <= maxForms_;
  });
  if (all) {
    ranked_ = std::make_unique<Suggester>(*forms);
    // The tree keeps its address, so ranked_ still refers to it.
    forms_ = std::move(forms);
  }
  built_ = true;
}

std::vector<std::string> DictionarySuggester::suggest(std::string_view word, std::size_t max) {
  if (!built_) build();
  std::vector<std::string> out;
  if (ranked_) {
    for (std::string& s : ranked_->suggest(word, max)) {
      if (dictionaries_.knows(LookupRule::TextForms, s)) out.push_back(std::move(s));
    }
  }
  if (out.size() < max) {
    // Asks for max again, since some may repeat words already in out.
    for (std::string& s : dictionaries_.affixSuggestions(word, max)) {
      if (out.size() == max) break;
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    }
  }
  return out;
}

void DictionarySuggester::add(std::string_view word) {
  if (!forms_) return;
  if (forms_->insert(word) == 1) ranked_->add(word);
}

}  // namespace spellcheck
