// The listing a word tree prints, and the listing expected for a set of words.
#ifndef SPELLCHECK_TESTS_TREE_LISTING_H_
#define SPELLCHECK_TESTS_TREE_LISTING_H_

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "wordtree/word_tree.h"

inline std::string listing(const WordTree& tree) {
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* sink = open_memstream(&text, &length);  // In memory: the fuzzer lists often.
  tree.print(sink);
  std::fclose(sink);
  std::string result(text, length);
  std::free(text);
  return result;
}

inline std::string listingOf(const std::set<std::string>& words) {
  if (words.empty()) return "< -NO MISPELLED WORDS- >\n";
  std::string text = "< ";
  for (const std::string& word : words) text += word + " ";
  return text + " >\n";
}

#endif  // SPELLCHECK_TESTS_TREE_LISTING_H_
