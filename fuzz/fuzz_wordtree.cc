// Drives a word tree with insert, add, search and remove of short words taken from the
// input, each checked against std::set and the plain tree (tests/support/checked_tree.h),
// with the links and the listing compared now and then and at the end. The first byte
// picks the tree's tuning: mostly small, so that a few words reach the deep paths, split
// the index's pages and pass the byte limit of the words that wait for links; and now and
// then every word in one slot of the table.
#include <cstdint>
#include <string>
#include <vector>

#include "checked_tree.h"
#include "fuzz_check.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Few distinct bytes, so that words repeat and every removal case comes up; among them
  // the zero byte, a space, and bytes that sort after ASCII.
  static const char Alphabet[] = {'a', 'b', 'c', 'A', '\0', ' ', '\x80', '\xff'};
  using Op = CheckedTree::Op;
  if (size == 0) return 0;
  const std::uint8_t shape = data[0];
  WordTreeTuning tuning{shape < 224 ? shape % 8 : 64,
                        OrderIndex::MinPageCapacity + (shape >> 3) % 8,
                        std::size_t{1} << (shape % 5 * 4 + 2)};
  if (shape % 7 == 0) tuning.hashMask = 0;
  std::vector<CheckedTree::Step> steps;
  std::size_t i = 1;
  while (i < size) {
    const std::uint8_t op = data[i++];
    std::string word;
    for (std::size_t n = (op >> 2) % 5; n > 0 && i < size; --n) word += Alphabet[data[i++] % 8];
    const Op ops[] = {Op::Insert, Op::Remove, Op::Search, Op::Add};
    steps.push_back({ops[op & 3], word});
    // Looking at the links makes them; now and then, so that words also wait in numbers.
    if ((op & 0xc0) == 0xc0) {
      steps.push_back({Op::Links, ""});
      steps.push_back({Op::Listing, ""});
    }
  }
  CheckedTree checked(tuning);
  const std::string difference = checked.run(steps);
  if (!difference.empty()) std::fprintf(stderr, "%s\n", difference.c_str());
  check(difference.empty(), "the steps");
  check(checked.checkAll().empty(), "the words, links and listing at the end");
  return 0;
}
