/*
 * Asks the tree first and then the hunspell dictionaries in the order they were added, so a lookup
 * ends at the first yes. Additions, form visits and suggestions walk that same list. A dictionary
 * added later therefore takes part only in calls made after it joined.
 */
#include "run_dictionary.h"

#include <algorithm>
#include <utility>

namespace spellcheck {

void RunDictionary::addAffixDictionary(std::unique_ptr<AffixDictionary> dictionary) {
  // The signs are read before the move below, which leaves `dictionary` null.
  signs_.add(dictionary->wordChars());
  if (dictionary->digitsInWords()) signs_.add("0");
  affixes_.push_back(std::move(dictionary));
}

bool RunDictionary::knows(LookupRule rule, std::string_view word) const {
  if (!affixes_.empty() && rule != LookupRule::Exact && !word.empty() && word.back() == '.') {
    // Without the dots first: most end a sentence, and the other lookup is the dearer.
    std::size_t end = word.size();
    while (end > 0 && word[end - 1] == '.') --end;
    // A word of dots alone leaves `end` at 0 and is looked up only whole.
    if (end > 0 && knowsAsItIs(rule, word.substr(0, end))) return true;
  }
  return knowsAsItIs(rule, word);
}

bool RunDictionary::knowsAsItIs(LookupRule rule, std::string_view word) const {
  if (isKnown(tree_, rule, word)) return true;
  if (rule == LookupRule::Exact) return false;
  for (const std::unique_ptr<AffixDictionary>& affix : affixes_) {
    if (affix->check(word)) return true;
  }
  return false;
}

void RunDictionary::add(std::string_view stored, std::string_view typed) {
  if (!treeHolds(stored)) tree_.insert(stored);
  for (const std::unique_ptr<AffixDictionary>& affix : affixes_) affix->add(typed);
}

bool RunDictionary::forEachAffixForm(const std::function<bool(std::string_view)>& visit) const {
  for (const std::unique_ptr<AffixDictionary>& affix : affixes_) {
    if (!affix->forEachForm(visit)) return false;
  }
  return true;
}

std::vector<std::string> RunDictionary::affixSuggestions(std::string_view word,
                                                         std::size_t max) const {
  std::vector<std::vector<std::string>> lists;
  lists.reserve(affixes_.size());
  for (const std::unique_ptr<AffixDictionary>& affix : affixes_) {
    lists.push_back(affix->suggest(word, max));
  }
  std::vector<std::string> merged;
  // With lists {a, b} and {a, c} and `max` 3, rank 0 gives a, rank 1 gives b and c.
  for (std::size_t rank = 0; merged.size() < max; ++rank) {
    bool any = false;
    for (const std::vector<std::string>& list : lists) {
      if (rank >= list.size()) continue;
      // Set before the repeat check, so a rank holding only repeats does not end the merge.
      any = true;
      if (merged.size() < max &&
          std::find(merged.begin(), merged.end(), list[rank]) == merged.end()) {
        merged.push_back(list[rank]);
      }
    }
    if (!any) break;
  }
  return merged;
}

}  // namespace spellcheck
