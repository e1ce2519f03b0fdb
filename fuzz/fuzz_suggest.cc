// Suggestions against the plain edit count: the input's first line is the typed word, the
// other lines the list. The words found within two edits, from both ends, must be exactly
// those the full table finds, with its counts; the suggestions must be words of the list
// (with the typed word's capitals), near in edits or in sound, each once, at most as many
// as asked for, and every list word within two edits must be among them when all may be.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "near_words.h"
#include "phonetic_key.h"
#include "suggest_model.h"
#include "suggester.h"
#include "unicode.h"
#include "word_tree.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= input.size() && lines.size() < 200;) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    lines.emplace_back(input.substr(start, std::min<std::size_t>(end - start, 40)));
    start = end + 1;
  }
  const std::string typed = lines.front();
  std::vector<std::string> list(lines.begin() + 1, lines.end());
  for (std::string& word : list) {
    if (!word.empty()) word[0] = lower(word[0]);  // As the word list is loaded.
  }
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());

  // Both ends against the full table.
  const NearWords near(std::vector<std::string_view>(list.begin(), list.end()));
  std::vector<std::pair<std::string, int>> found, want;
  near.forEachWithin(typed, [&found](std::string_view word, int edits) {
    found.emplace_back(std::string(word), edits);
  });
  for (const std::string& word : list) {
    const int edits = modelEdits(typed, word);
    if (edits <= PrefixTrie::MaxEdits) want.emplace_back(word, edits);
  }
  check(found == want, "the words within two edits are those of the full table");

  // The suggester over the same words, with room for all of them and with the default.
  WordTree tree;
  for (const std::string& word : list) tree.insert(word);
  Suggester suggester(tree);
  const std::vector<std::string> all = suggester.suggest(typed, 1000);
  const std::vector<std::string> first = suggester.suggest(typed);
  check(first.size() <= 10, "at most ten by default");
  check(std::equal(first.begin(), first.end(), all.begin()), "the first ten lead the rest");
  check(std::set<std::string>(all.begin(), all.end()).size() == all.size(), "each once");
  if (typed.empty() || typed.size() > Suggester::MaxTypedLength) {
    check(all.empty(), "nothing for the empty word or a long one");
    return 0;
  }
  std::string form = typed;
  form[0] = lower(form[0]);
  std::set<std::string> offered;
  for (const std::string& suggestion : all) {
    bool listed = false;
    for (const std::string& word : list) {
      // As the list writes it, or in capitals, or with a capital first (Unicode's).
      if (word.empty() || (suggestion != word && suggestion != unicode::toUpperSimpleUtf8(word) &&
                           suggestion != unicode::toTitleUtf8(word))) {
        continue;
      }
      if (modelEdits(form, word) <= 2 || modelEdits(phoneticKey(word), phoneticKey(form)) <= 1 ||
          modelEdits(typed, word) <= 2) {
        listed = true;
        offered.insert(word);
      }
    }
    check(listed, "each suggestion is a near word of the list");
  }
  const bool capitals =
      std::any_of(typed.begin(), typed.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (!capitals) {
    for (const std::string& word : list) {
      if (!word.empty() && modelEdits(form, word) <= 2) {
        check(offered.count(word) == 1, "every word within two edits is offered");
      }
    }
  }
  return 0;
}
