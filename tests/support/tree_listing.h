// The listing a word tree prints, and the listing expected for a set of words.
#ifndef SPELLCHECK_TESTS_TREE_LISTING_H_
#define SPELLCHECK_TESTS_TREE_LISTING_H_

#include <set>
#include <string>
#include <string_view>

#include "word_tree.h"

namespace spellcheck {

inline std::string listing(const WordTree& tree) {
  std::string text;
  tree.print([&text](std::string_view piece) { text.append(piece); });
  return text;
}

inline std::string listingOf(const std::set<std::string>& words) {
  if (words.empty()) return "< -NO MISPELLED WORDS- >\n";
  std::string text = "< ";
  for (const std::string& word : words) text += word + " ";
  return text + " >\n";
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_TREE_LISTING_H_
