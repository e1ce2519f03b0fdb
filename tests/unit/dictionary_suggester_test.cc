// Suggestions in a run with a hunspell dictionary: the word list engine's ranking over the
// forms the dictionary makes, then the dictionary's own suggestions.
#include "dictionary_suggester.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "affix_test_util.h"
#include "run_dictionary.h"
#include "word_tree.h"

namespace spellcheck {

namespace {

const char* const Aff =
    "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n"
    "REP 1\nREP f ph\n"
    "NOSUGGEST !\n"
    "SFX S Y 1\nSFX S 0 s .\n"
    "SFX D Y 1\nSFX D 0 ed .\n"
    "PFX U Y 1\nPFX U 0 un .\n";
const char* const Dic = "6\nwalk/SD\npack/SDU\nParis\nNASA\nphone/S\nfoo/!\n";

class DictionarySuggesterTest : public AffixFilesTest {};

TEST_F(DictionarySuggesterTest, RanksTheFormsTheDictionaryMakes) {
  WordTree tree;
  tree.keepCapitalForms();
  RunDictionary dictionaries(tree);
  dictionaries.addAffixDictionary(make(Aff, Dic));
  DictionarySuggester suggester(dictionaries);
  const struct {
    const char* typed;
    const char* first;
  } cases[] = {
      {"walkd", "walked"},       // a form with a suffix, not the stem alone
      {"unpakced", "unpacked"},  // prefix and suffix, a swap
      {"pariss", "Paris"},       // in the dictionary's capitals
      {"nasa", "NASA"},
      {"Walkd", "Walked"},  // in the typed word's, where the dictionary takes them
      {"WALKD", "WALKED"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> got = suggester.suggest(c.typed, 5);
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.first) << c.typed;
    for (const std::string& s : got) {
      EXPECT_TRUE(dictionaries.knows(LookupRule::TextForms, s)) << c.typed << " -> " << s;
      EXPECT_NE(s, "foo") << c.typed;  // NOSUGGEST
    }
  }
  // A word added in the run is a form to rank from then on.
  tree.insert("zorbex");
  suggester.add("zorbex");
  EXPECT_EQ(suggester.suggest("zorbx", 5).front(), "zorbex");
}

// A dictionary that makes more forms than the bound is left to its own suggestions (its
// REP turns "fone" into "phone", which no edit of two would find).
TEST_F(DictionarySuggesterTest, TooManyFormsLeaveTheDictionarysOwnSuggestions) {
  WordTree tree;
  RunDictionary dictionaries(tree);
  dictionaries.addAffixDictionary(make(Aff, Dic));
  DictionarySuggester bounded(dictionaries, 3);
  const std::vector<std::string> got = bounded.suggest("fones", 5);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "phones");
}

}  // namespace

}  // namespace spellcheck
