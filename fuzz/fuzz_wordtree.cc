// Drives a word tree with insert, search and remove of short words taken from the input,
// checking every result and the listing against std::set, and every link against the
// plain tree, now and then and at the end. The first byte picks the tree's tuning: mostly
// small, so that a few words reach the deep paths, split the index's pages and pass the
// byte limit of the words that wait for links.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz_check.h"
#include "reference_tree.h"
#include "tree_listing.h"
#include "wordtree/word_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Few distinct bytes, so that words repeat and every removal case comes up; among them
  // the zero byte, a space, and bytes that sort after ASCII.
  static const char Alphabet[] = {'a', 'b', 'c', 'A', '\0', ' ', '\x80', '\xff'};
  if (size == 0) return 0;
  const std::uint8_t shape = data[0];
  const WordTreeTuning tuning{shape < 224 ? shape % 8 : 64,
                              OrderIndex::MinPageCapacity + (shape >> 3) % 8,
                              std::size_t{1} << (shape % 5 * 4 + 2)};
  WordTree tree(tuning);
  ReferenceTree plain;
  std::set<std::string> model;
  std::size_t i = 1;
  while (i < size) {
    const std::uint8_t op = data[i++];
    std::string word;
    for (std::size_t n = (op >> 2) % 5; n > 0 && i < size; --n) word += Alphabet[data[i++] % 8];
    switch (op & 3) {
      case 0:
        check(tree.insert(word) == static_cast<int>(model.insert(word).second), "insert");
        plain.insert(word);
        break;
      case 3:
        tree.add(word);
        model.insert(word);
        plain.insert(word);
        break;
      case 1:
        check(tree.remove(word) == static_cast<int>(model.erase(word)), "remove");
        plain.remove(word);
        break;
      case 2:
        check(tree.search(word) == static_cast<int>(model.count(word)), "search");
        break;
    }
    // Looking at the links makes them; now and then, so that words also wait in numbers.
    if ((op & 0xc0) == 0xc0) {
      check(firstShapeDifference(tree.rootNode(), plain.rootNode()).empty(), "links");
      check(listing(tree) == listingOf(model), "listing");
    }
  }
  check(firstShapeDifference(tree.rootNode(), plain.rootNode()).empty(), "links at the end");
  check(listing(tree) == listingOf(model), "listing at the end");
  return 0;
}
