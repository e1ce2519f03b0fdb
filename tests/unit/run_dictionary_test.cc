// The run's words in-process: a word list's tree beside hunspell dictionaries written to a
// temporary folder; a word known by either, added words going into both, suggestions
// merged from the hunspell ones.
#include "run_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace spellcheck {

namespace {

// A stem with an -s ending and one without: "walk", "walks", "talk".
const char WalkAff[] = "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\nSFX S Y 1\nSFX S 0 s .\n";
const char WalkDic[] = "2\nwalk/S\ntalk\n";

std::unique_ptr<AffixDictionary> loadPair(const TempDir& dir, const std::string& name,
                                          const std::string& aff, const std::string& dic) {
  dir.write(name + ".aff", aff);
  dir.write(name + ".dic", dic);
  std::string err;
  std::unique_ptr<AffixDictionary> loaded =
      AffixDictionary::load(dir.file(name + ".aff"), dir.file(name + ".dic"), &err);
  EXPECT_NE(loaded, nullptr) << err;
  return loaded;
}

TEST(RunDictionaryTest, AWordIsKnownWhenAnyDictionaryKnowsIt) {
  TempDir dir;
  WordTree tree;
  tree.insert("cat");
  RunDictionary words(tree);
  EXPECT_FALSE(words.hasAffixDictionaries());
  words.addAffixDictionary(loadPair(dir, "walk", WalkAff, WalkDic));
  EXPECT_TRUE(words.hasAffixDictionaries());
  const struct {
    const char* word;
    bool textForms;  // Known by the runs with options.
    bool exact;      // Known by the bare run's exact lookup, which asks the tree alone.
  } cases[] = {
      {"cat", true, true},      {"Cat", true, false},  {"walks", true, false},
      {"Walks", true, false},   {"talk", true, false}, {"talks", false, false},
      {"walker", false, false}, {"dog", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(words.knows(LookupRule::TextForms, c.word), c.textForms);
    EXPECT_EQ(words.knows(LookupRule::Exact, c.word), c.exact);
  }
}

TEST(RunDictionaryTest, DictionariesNameTheSignsOfTheirWordsAndDotsMayEndThem) {
  TempDir dir;
  WordTree tree;
  tree.insert("cat");
  RunDictionary words(tree);
  EXPECT_TRUE(words.signs().empty());
  words.addAffixDictionary(loadPair(dir, "dots", "WORDCHARS .-\n", "2\nusw.\nHaus\n"));
  words.addAffixDictionary(loadPair(dir, "ordinals", "WORDCHARS 0123456789\n", "1\n1st\n"));
  EXPECT_TRUE(words.signs().holds('.'));
  EXPECT_TRUE(words.signs().holds('-'));
  EXPECT_TRUE(words.signs().digits());
  EXPECT_FALSE(words.signs().holds('%'));
  const struct {
    const char* word;
    bool known;
  } cases[] = {
      {"usw.", true},   {"Haus.", true}, {"Haus...", true}, {"cat.", true},  {"1st.", true},
      {"Hau.s", false}, {".", false},    {"dog.", false},   {"Haus-", true},  // hunspell's default
                                                                              // BREAK takes a
                                                                              // hyphen off either
                                                                              // end
      {"Ha-us", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(words.knows(LookupRule::TextForms, c.word), c.known) << c.word;
  }
  // The bare run's lookup is exact.
  EXPECT_FALSE(words.knows(LookupRule::Exact, "cat."));
}

TEST(RunDictionaryTest, AnAddedWordGoesIntoTheTreeAndEveryHunspellDictionary) {
  TempDir dir;
  WordTree tree;
  RunDictionary words(tree);
  words.addAffixDictionary(loadPair(dir, "walk", WalkAff, WalkDic));
  EXPECT_FALSE(words.knows(LookupRule::TextForms, "Zork"));
  words.add("zork", "Zork");
  EXPECT_TRUE(words.treeHolds("zork"));
  EXPECT_TRUE(words.knows(LookupRule::TextForms, "Zork"));
  EXPECT_TRUE(words.knows(LookupRule::Exact, "zork"));
  words.add("zork", "Zork");  // Once in the tree.
  EXPECT_EQ(tree.search("zork"), 1);
  // The hunspell dictionary has it too: it suggests it.
  const std::vector<std::string> offered = words.affixSuggestions("Zorkk", 5);
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Zork"), offered.end());
}

TEST(RunDictionaryTest, SuggestionsAreMergedInTurnWithoutRepeats) {
  TempDir dir;
  WordTree tree;
  RunDictionary words(tree);
  EXPECT_TRUE(words.affixSuggestions("walkk", 5).empty());
  words.addAffixDictionary(loadPair(dir, "walk", WalkAff, WalkDic));
  words.addAffixDictionary(loadPair(dir, "more", WalkAff, "2\nwalk/S\nwalkie\n"));
  const std::vector<std::string> got = words.affixSuggestions("walkk", 10);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "walk");
  for (std::size_t i = 0; i < got.size(); ++i) {
    for (std::size_t j = i + 1; j < got.size(); ++j) EXPECT_NE(got[i], got[j]);
  }
  EXPECT_EQ(words.affixSuggestions("walkk", 1), std::vector<std::string>{"walk"});
}

}  // namespace

}  // namespace spellcheck
