// The listing a word tree prints, and the listing expected for a set of words.
#ifndef SPELLCHECK_TESTS_TREE_LISTING_H_
#define SPELLCHECK_TESTS_TREE_LISTING_H_

#include <cstdio>
#include <set>
#include <string>

#include "wordtree/word_tree.h"

inline std::string listing(const WordTree& tree) {
  std::FILE* sink = std::tmpfile();
  tree.print(sink);
  std::string text(static_cast<std::size_t>(std::ftell(sink)), '\0');
  std::rewind(sink);
  text.resize(std::fread(text.data(), 1, text.size(), sink));
  std::fclose(sink);
  return text;
}

inline std::string listingOf(const std::set<std::string>& words) {
  if (words.empty()) return "< -NO MISPELLED WORDS- >\n";
  std::string text = "< ";
  for (const std::string& word : words) text += word + " ";
  return text + " >\n";
}

#endif  // SPELLCHECK_TESTS_TREE_LISTING_H_
