#include "suggester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "known_word.h"
#include "phonetic_key.h"
#include "suggest_model.h"
#include "word_tree.h"

namespace spellcheck {

namespace {

using Words = std::vector<std::string>;

// A few hundred everyday words and their near neighbours, first bytes lowered as the word
// list is loaded.
const char* const EverydayWords[] = {
    "the",         "then",         "they",     "tea",       "tee",        "ten",       "toe",
    "hello",       "hell",         "help",     "halo",      "hall",       "hero",      "paris",
    "accommodate", "accommodated", "separate", "separated", "desperate",  "phonetic",  "phonetics",
    "fanatic",     "receive",      "received", "recede",    "definitely", "defiantly", "necessary",
    "beginning",   "believe",      "relieve",  "their",     "there",      "tier",      "thief",
    "address",     "adders",       "occurred", "occur",     "until",      "tomorrow",  "weird",
    "wired",       "friend",       "fiend",    "cat",       "cart",       "coat",      "scat",
    "physics",     "knight",       "night",    "city",      "nation",
};

void fill(WordTree& tree, const Words& words) {
  for (const std::string& word : words) tree.insert(word);
}

Words everyday() { return Words(std::begin(EverydayWords), std::end(EverydayWords)); }

TEST(SuggesterTest, EmptyListOrEmptyWordGivesNothing) {
  WordTree empty;
  Suggester none(empty);
  EXPECT_TRUE(none.suggest("word").empty());
  EXPECT_TRUE(none.suggest("").empty());

  WordTree tree;
  fill(tree, {"", "a", "word"});  // The empty word is never offered.
  Suggester suggester(tree);
  EXPECT_TRUE(suggester.suggest("").empty());
  EXPECT_EQ(suggester.suggest("b"), (Words{"a"}));
  EXPECT_TRUE(suggester.suggest("word", 0).empty());
}

TEST(SuggesterTest, NothingIsBuiltUntilTheFirstSuggestion) {
  WordTree tree;
  fill(tree, everyday());
  Suggester suggester(tree);
  suggester.add("cat");
  EXPECT_EQ(suggester.memoryBytes(), 0u);
  suggester.suggest("kat");
  EXPECT_GT(suggester.memoryBytes(), 0u);
}

// The right word first for the slips people make: the row names the slip.
TEST(SuggesterTest, PutsTheWordMeantFirstForCommonSlips) {
  WordTree tree;
  fill(tree, everyday());
  Suggester suggester(tree);
  const struct {
    const char* typed;
    const char* want;
  } cases[] = {
      {"teh", "the"},                // swapped letters
      {"acomodate", "accommodate"},  // doubled letters typed once
      {"seperate", "separate"},      // one vowel for another
      {"recieve", "receive"},        // ie for ei
      {"definately", "definitely"},  // a vowel, as it sounds
      {"fonetik", "phonetic"},       // three edits away, but it sounds the same
      {"nesessary", "necessary"},    // c as s, and a doubled letter
      {"begining", "beginning"},     // doubled letter typed once
      {"occured", "occurred"},       // doubled letter typed once
      {"untill", "until"},           // single letter typed twice
      {"tommorrow", "tomorrow"},     // doubled in the wrong place
      {"wierd", "weird"},            // swapped vowels
      {"freind", "friend"},          // swapped vowels
      {"helo", "hello"},             // a letter left out
      {"nite", "night"},             // as it sounds
  };
  for (const auto& c : cases) {
    const Words got = suggester.suggest(c.typed);
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.want) << c.typed;
  }
}

// The list's words as written, adapted to the typed word's capitals only where the list
// word accepts the result: every suggestion is a word the check would pass.
// A word typed in small letters is rather a common word than a name: `tel` is `teal`
// before `Tell`, whose one doubled letter costs less; typed with a capital, the name comes
// first. A name typed in small letters is still found first.
TEST(SuggesterTest, ASmallWordIsRatherACommonWordThanAName) {
  WordTree tree;
  fill(tree, {"Tell", "teal", "Bali", "bale"});
  Suggester suggester(tree);
  const struct {
    const char* typed;
    const char* want;
  } cases[] = {{"tel", "teal"}, {"Tel", "Tell"}, {"bali", "Bali"}};
  for (const auto& c : cases) {
    const Words got = suggester.suggest(c.typed);
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.want) << c.typed;
  }
}

TEST(SuggesterTest, WritesSuggestionsWithTheCapitalsTyped) {
  WordTree tree;
  tree.keepCapitalForms();
  fill(tree, {"hello", "Paris", "McDonald", "NASA", "iPod", "école", "us"});
  Suggester suggester(tree);
  const struct {
    const char* typed;
    const char* want;
  } cases[] = {
      {"helo", "hello"},        {"Helo", "Hello"},        {"HELO", "HELLO"},
      {"hELO", "hello"},  // Neither: as listed.
      {"pariss", "Paris"},      {"Pari", "Paris"},        {"PARI", "PARIS"},
      {"nasa", "NASA"},         {"Nasa", "NASA"},         {"mcdonlad", "McDonald"},
      {"McDonlad", "McDonald"}, {"MCDONLAD", "MCDONALD"}, {"ipdo", "iPod"},
      {"Ipdo", "iPod"},         {"IPDO", "IPOD"},         {"ECOLLE", "ÉCOLE"},
  };
  for (const auto& c : cases) {
    const Words got = suggester.suggest(c.typed);
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.want) << c.typed;
    for (const std::string& suggestion : got) {
      EXPECT_TRUE(isKnownWord(tree, suggestion)) << c.typed << " -> " << suggestion;
    }
  }
  // "us" and a list word "uS" would both be "US": offered once.
  WordTree twice;
  fill(twice, {"us", "uS"});
  Suggester both(twice);
  EXPECT_EQ(both.suggest("UZ"), (Words{"US"}));
}

// Against the plain table on random lists: with room for all, every list word within two
// edits of the typed word (its first byte lowered, as the list is) is offered, and nothing
// else but words that sound alike (phonetic keys at most one edit apart); each once, in the same
// order from a suggester over the same words given in another order, and the first ten are the
// first ten of all.
TEST(SuggesterTest, OffersWhatTheModelFindsAndNothingElse) {
  std::mt19937 random(29);
  const std::string_view alphabets[] = {"abcde", "aeiostnrAE", "bcdkqsxz\x80"};
  for (int round = 0; round < 150; ++round) {
    const std::string_view alphabet = alphabets[round % 3];
    Words list;
    for (int i = 0; i < 2 + round; ++i) {
      std::string word = randomWord(random, alphabet, 8);
      if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z') word[0] += 32;
      list.push_back(word);
    }
    WordTree tree, shuffled;
    tree.keepCapitalForms();  // As a run with options keeps its lists.
    shuffled.keepCapitalForms();
    fill(tree, list);
    std::shuffle(list.begin(), list.end(), random);
    fill(shuffled, list);
    Suggester suggester(tree), other(shuffled);
    for (int probe = 0; probe < 10; ++probe) {
      std::string typed = randomWord(random, alphabet, 9);
      if (typed.empty()) continue;
      SCOPED_TRACE("round " + std::to_string(round) + ", typed " + typed);
      std::string form = typed;
      form[0] = static_cast<char>(form[0] >= 'A' && form[0] <= 'Z' ? form[0] + 32 : form[0]);
      const bool allCapitals =
          std::count_if(typed.begin(), typed.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) >=
              2 &&
          std::none_of(typed.begin(), typed.end(), [](char c) { return c >= 'a' && c <= 'z'; });
      const bool capital = typed[0] >= 'A' && typed[0] <= 'Z';

      const Words all = suggester.suggest(typed, 100000);
      EXPECT_EQ(other.suggest(typed, 100000), all);
      const Words first = suggester.suggest(typed);
      EXPECT_EQ(first, Words(all.begin(), all.begin() + std::min<std::size_t>(10, all.size())));

      // Written back as the list has them, to compare with the list.
      std::set<std::string> offered;
      for (const std::string& suggestion : all) {
        EXPECT_TRUE(isKnownWord(tree, suggestion)) << suggestion;  // Never one it would report.
        bool listed = false;
        for (const std::string& word : list) {
          // A capital first only for a list word with none: `aEsio` accepts no `AEsio`.
          const bool hasCapital =
              std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
          std::string written = word;
          if (allCapitals) {
            for (char& c : written) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
          } else if (capital && !hasCapital && !written.empty() && written[0] >= 'a' &&
                     written[0] <= 'z') {
            written[0] = static_cast<char>(written[0] - 32);
          }
          if (written == suggestion) {
            listed = true;
            ASSERT_TRUE(modelEdits(form, word) <= 2 ||
                        modelEdits(phoneticKey(word), phoneticKey(form)) <= 1)
                << word;
            offered.insert(word);
          }
        }
        ASSERT_TRUE(listed) << suggestion;
      }
      ASSERT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
      if (!allCapitals) {
        for (const std::string& word : list) {
          if (!word.empty() && modelEdits(form, word) <= 2) {
            ASSERT_EQ(offered.count(word), 1u) << word;
          }
        }
      }
    }
  }
}

TEST(SuggesterTest, AddedWordsAreSuggestedBeforeAndAfterTheBuild) {
  WordTree tree;
  fill(tree, everyday());
  Suggester suggester(tree);
  tree.insert("zebra");  // Before the build: the build reads the tree.
  suggester.add("zebra");
  EXPECT_EQ(suggester.suggest("zebar").front(), "zebra");
  const Words before = suggester.suggest("girafe");  // Kept as a recent answer...
  EXPECT_EQ(suggester.suggest("girafe"), before);
  EXPECT_EQ(std::find(before.begin(), before.end(), "giraffe"), before.end());
  tree.insert("giraffe");  // ... which an added word makes stale.
  suggester.add("giraffe");
  suggester.add("giraffe");
  EXPECT_EQ(suggester.suggest("girafe").front(), "giraffe");
  EXPECT_EQ(suggester.suggest("girafe", 100).size(), 1u);
  // Enough words that the index is made anew with them, more than once.
  for (int i = 0; i < 1000; ++i) {
    const std::string word = "qx" + std::to_string(i) + "word";
    tree.insert(word);
    suggester.add(word);
  }
  for (int i = 0; i < 1000; i += 37) {
    const std::string word = "qx" + std::to_string(i) + "word";
    const Words got = suggester.suggest("qx" + std::to_string(i) + "wrod", 100);
    EXPECT_NE(std::find(got.begin(), got.end(), word), got.end()) << word;
  }
  EXPECT_EQ(suggester.suggest("girafe").front(), "giraffe");
  EXPECT_EQ(suggester.suggest("teh").front(), "the");
}

// A base large enough that the words added after the build get an index of their own
// (every 256 of them) until they pass a quarter of the base, when all go into a new base:
// added words are suggested, by their spelling and by their sound, from each place.
TEST(SuggesterTest, AddedWordsAreSuggestedFromTheirOwnIndexAndAfterTheMerge) {
  // Five letters from a number, far enough apart that a swap makes no other list word.
  const auto spelt = [](const char* start, int number) {
    std::string word = start;
    for (int i = 0; i < 5; ++i, number /= 7)
      word.push_back(static_cast<char>('b' + number % 7 * 3));
    return word;
  };
  const auto swapped = [](std::string word) {
    std::swap(word[word.size() - 1], word[word.size() - 2]);
    return word;
  };
  WordTree tree;
  constexpr int BaseWords = 2000;  // 256 added words are less than a quarter of it, 512 more.
  for (int i = 0; i < BaseWords; ++i) tree.insert(spelt("base", i));
  Suggester suggester(tree);
  EXPECT_EQ(suggester.suggest(swapped(spelt("base", 7))).front(), spelt("base", 7));

  std::vector<std::string> added = {"phonograph"};  // Found by its sound: "fonograf".
  for (int i = 0; added.size() < 300; ++i) added.push_back(spelt("more", i));
  const auto expectAddedFound = [&](const char* when) {
    for (std::size_t i = 0; i < added.size(); i += 13) {
      const Words got = suggester.suggest(swapped(added[i]));
      ASSERT_FALSE(got.empty()) << added[i] << " " << when;
      EXPECT_EQ(got.front(), added[i]) << when;
    }
    EXPECT_EQ(suggester.suggest("fonograf").front(), "phonograph") << when;
    EXPECT_EQ(suggester.suggest(swapped(spelt("base", 1999))).front(), spelt("base", 1999)) << when;
  };
  for (const std::string& word : added) {
    tree.insert(word);
    suggester.add(word);
  }
  // The first 256 in an index of their own, the rest looked at one by one.
  expectAddedFound("in the index of added words");
  while (added.size() < 600) {
    added.push_back(spelt("last", static_cast<int>(added.size())));
    tree.insert(added.back());
    suggester.add(added.back());
  }
  // 512 added words passed a quarter of the base: all went into a new one.
  expectAddedFound("after the merge");
}

// The same words give the same suggestions in whatever order the list holds them, even
// where more words sound like the typed one than are ranked (MaxSoundAlikes): the first in
// byte order are, and ties go to the word first in byte order.
TEST(SuggesterTest, TheListsOrderDoesNotChangeTheSuggestions) {
  Words words = everyday();
  // 125 words that all sound as "baalaataar" does (the vowels left out), none of them
  // within two edits of it.
  const char vowels[] = "aeiou";
  for (const char a : std::string(vowels)) {
    for (const char b : std::string(vowels)) {
      for (const char c : std::string(vowels)) words.push_back({'b', a, 'l', b, 't', c, 'r'});
    }
  }
  ASSERT_EQ(phoneticKey("baalaataar"), phoneticKey("balatar"));
  Words sorted = words;
  std::sort(sorted.begin(), sorted.end());
  Words shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
  const Words reversed(sorted.rbegin(), sorted.rend());
  WordTree inOrder, mixed, backwards;
  fill(inOrder, sorted);
  fill(mixed, shuffled);
  fill(backwards, reversed);
  Suggester fromInOrder(inOrder), fromMixed(mixed), fromBackwards(backwards);
  for (const char* typed : {"baalaataar", "boolootoor", "teh", "recieve", "fonetik", "kat"}) {
    const Words want = fromInOrder.suggest(typed);
    EXPECT_FALSE(want.empty()) << typed;
    EXPECT_EQ(fromMixed.suggest(typed), want) << typed;
    EXPECT_EQ(fromBackwards.suggest(typed), want) << typed;
  }
}

// Whatever is typed, the answer comes, short and from the list.
TEST(SuggesterTest, HostileWordsGetBoundedAnswers) {
  WordTree tree;
  Words list = everyday();
  list.push_back("caf\xc3\xa9");
  list.push_back(std::string(79, 'a'));
  fill(tree, list);
  Suggester suggester(tree);
  std::string junk;
  for (int i = 0; i < 79; ++i) junk.push_back(static_cast<char>(i * 37 % 256));
  EXPECT_LE(suggester.suggest(junk).size(), 10u);
  EXPECT_EQ(suggester.suggest("cafe").front(), "caf\xc3\xa9");
  EXPECT_EQ(suggester.suggest(std::string(78, 'a')).front(), std::string(79, 'a'));
  // Up to MaxTypedLength bytes a word is looked at, past it not.
  const std::string longest(Suggester::MaxTypedLength, 'b');
  tree.insert(longest);
  tree.insert(longest + "b");
  Suggester late(tree);
  EXPECT_EQ(late.suggest(longest.substr(1) + "c"), (Words{longest, longest + "b"}));
  EXPECT_TRUE(late.suggest(longest + "c").empty());
  EXPECT_TRUE(suggester.suggest(std::string(1000000, '\xff')).empty());
  for (const char* word : {"'", "''''", "\x80", "\xff\xfe", "-", "\xc3\xa9"}) {
    for (const std::string& suggestion : suggester.suggest(word)) {
      EXPECT_NE(std::find(list.begin(), list.end(), suggestion), list.end()) << word;
    }
  }
  // Many distinct unknown words leave nothing behind.
  const std::size_t memory = suggester.memoryBytes();
  std::mt19937 random(5);
  for (int i = 0; i < 100000; ++i)
    suggester.suggest(randomWord(random, "abcdefghijklmnopqrstuvwxyz", 12));
  EXPECT_EQ(suggester.memoryBytes(), memory);
}

}  // namespace

}  // namespace spellcheck
