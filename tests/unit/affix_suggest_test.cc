/*
 * Checks suggest() on dictionaries written as small .aff and .dic texts, so that the rules in play
 * stand beside the typos that exercise them. SetUp() loads one general dictionary, used by the
 * tests of common typos, neighbouring keys and withheld words; the other tests build their own
 * with make(), which writes over the same two files in the test's folder. Some cases pin the first
 * suggestion, others only ask whether a word is in the list, and several hand suggestions back to
 * check().
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "affix_dictionary.h"
#include "affix_test_util.h"

namespace spellcheck {
namespace {

class AffixSuggestTest : public AffixFilesTest {
 protected:
  void SetUp() override {
    // The base creates the folder that make() writes into, so it has to run first.
    AffixFilesTest::SetUp();
    // The .dic opens with its entry count, 14 here, to be kept in step with the list. The stems
    // "a" and "lot" are there so that the REP rule's "a_lot", where the underscore stands for a
    // space, is made of known words.
    dictionary_ = make(
        "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\nKEY qwertyuiop|asdfghjkl|zxcvbnm\n"
        "NOSUGGEST !\nFORBIDDENWORD *\n"
        "REP 2\nREP f ph\nREP ^alot$ a_lot\nMAP 1\nMAP uü\n"
        "SFX S Y 1\nSFX S 0 s .\n",
        "14\nhello/S\nParis\nNASA\nphone/S\nnude\nnode\nFrühstück\nwork/S\na\nlot\n"
        "shit/!\nhelo/*\nkitchen\nchicken\n");
    // A fatal failure in SetUp() keeps the test body from running, so the tests use the pointer
    // without checking it.
    ASSERT_NE(dictionary_, nullptr);
  }

  std::unique_ptr<AffixDictionary> dictionary_;
};

TEST_F(AffixSuggestTest, FirstSuggestionFixesTheTypo) {
  struct {
    const char* typed;
    const char* want;
  } cases[] = {
      {"nasa", "NASA"},  {"pariss", "Paris"}, {"Helo", "Hello"},   {"HELO", "HELLO"},
      {"helo", "hello"}, {"fone", "phone"},   {"fones", "phones"}, {"Fruhstuck", "Frühstück"},
      {"wrok", "work"},  {"alot", "a lot"},   {"hellos", nullptr}, {"kitchne", "kitchen"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> got = dictionary_->suggest(c.typed, 5);
    // Null marks a word that is already right: "hellos" is "hello" with the S suffix, so only its
    // acceptance is checked.
    if (c.want == nullptr) {
      EXPECT_TRUE(dictionary_->check(c.typed)) << c.typed;
      continue;
    }
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.want) << c.typed;
  }
}

// On the KEY row "qwertyuiop" the i lies between u and o, so "nide" is one neighbouring key from
// both words. Their order is left open.
TEST_F(AffixSuggestTest, KeyNeighboursAreSuggested) {
  const std::vector<std::string> got = dictionary_->suggest("nide", 5);
  EXPECT_NE(std::find(got.begin(), got.end(), "nude"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "node"), got.end());
}

TEST_F(AffixSuggestTest, SuggestionsAreAcceptedAndNeverNosuggestOrForbidden) {
  // The inputs sit close to the withheld words, "shiz" and "shitt" being one edit from one of
  // them, and include an empty word and one with a hyphen.
  for (const char* typed : {"shiz", "shitt", "helo", "hellp", "xyzzy", "", "a-b", "NASAS"}) {
    const std::vector<std::string> got = dictionary_->suggest(typed, 4);
    EXPECT_LE(got.size(), 4u) << typed;
    for (const std::string& s : got) {
      EXPECT_TRUE(dictionary_->check(s)) << typed << " -> " << s;
      EXPECT_NE(s, "shit") << typed;
      EXPECT_NE(s, "helo") << typed;
    }
  }
  // The two flags differ: a NOSUGGEST word is accepted but not offered, while a FORBIDDENWORD
  // entry is rejected although it is listed.
  EXPECT_TRUE(dictionary_->check("shit"));
  EXPECT_FALSE(dictionary_->check("helo"));
  EXPECT_TRUE(dictionary_->suggest("helo", 0).empty());
}

// With NEEDAFFIX the stem "foobar" is no word by itself, only "foobars" is. "foobarz" is one edit
// from both, so the bare stem is a tempting wrong answer.
TEST_F(AffixSuggestTest, SuggestsFormsNotBareStems) {
  auto d = make("NEEDAFFIX N\nSFX S Y 1\nSFX S 0 s .\nTRY abcdefghijklmnopqrstuvwxyz\n",
                "1\nfoobar/NS\n");
  ASSERT_NE(d, nullptr);
  for (const std::string& s : d->suggest("foobarz", 5)) {
    EXPECT_NE(s, "foobar");
    EXPECT_TRUE(d->check(s)) << s;
  }
  const std::vector<std::string> got = d->suggest("fobars", 5);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "foobars");
}

// The stem has a straight apostrophe; OCONV turns it into the curly one on the way out, and ICONV
// turns it back when check() is given the suggestion.
TEST_F(AffixSuggestTest, OutputConversionAppliesToSuggestions) {
  auto d = make("ICONV 1\nICONV ’ '\nOCONV 1\nOCONV ' ’\nTRY abcdefghijklmnopqrstuvwxyz'\n",
                "1\ndon't\n");
  ASSERT_NE(d, nullptr);
  const std::vector<std::string> got = d->suggest("dont", 3);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "don’t");
  EXPECT_TRUE(d->check(got.front()));
}

// Among thousands of stems, a word three slips from any edit is still found, by the stems
// that share the most runs of letters with it, and so are the forms of such a stem; a stem
// that may not be suggested is not, however alike.
TEST_F(AffixSuggestTest, TheNearestStemsAreFoundAmongThousands) {
  // A fixed seed, used with plain remainders, gives the same stems on every run.
  std::mt19937 random(11);
  std::string dic;
  int count = 0;
  const auto add = [&](const std::string& line) {
    dic += line + "\n";
    ++count;
  };
  const std::string ending = "kmpstvxyz", letters = "abcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < 300; ++i) {  // 300 stems alike enough to fill the list of the nearest
    std::string stem = "wunder";
    for (int k = 0; k < 4; ++k) stem += ending[random() % ending.size()];
    add(stem);
  }
  for (int i = 0; i < 3000; ++i) {
    std::string stem;
    // The length is drawn once, as the loop starts: 5 to 10 letters.
    for (int k = 0, n = 5 + static_cast<int>(random() % 6); k < n; ++k) {
      stem += letters[random() % letters.size()];
    }
    add(stem);
  }
  add("wunderbarlich/S");
  // Three letters dropped from this stem (u and both later a's) also give "wnderbrlch", so it is
  // as near as the wanted one and only its flag keeps it out.
  add("wunderbarlach/!");
  const auto big =
      make("SET UTF-8\nNOSUGGEST !\nSFX S Y 1\nSFX S 0 s .\n", std::to_string(count) + "\n" + dic);
  ASSERT_NE(big, nullptr);
  const struct {
    const char* typed;
    const char* want;
  } cases[] = {{"wnderbrlch", "wunderbarlich"}, {"wnderbrlichs", "wunderbarlichs"}};
  for (const auto& c : cases) {
    const std::vector<std::string> got = big->suggest(c.typed, 10);
    EXPECT_NE(std::find(got.begin(), got.end(), c.want), got.end()) << c.typed;
    EXPECT_EQ(std::find(got.begin(), got.end(), "wunderbarlach"), got.end()) << c.typed;
  }
}

// Compounds are suggested from edits, whose checks share what they find of the parts that
// are no form in some place: a part's place counts.
TEST_F(AffixSuggestTest, SlipsInCompoundsGetTheCompound) {
  // X parts may stand anywhere, "vor" only first and "bau" only last. "tür", "vor" and "bau" have
  // just the three letters COMPOUNDMIN asks for.
  const auto compounds = make(
      "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzü\nCOMPOUNDFLAG X\nCOMPOUNDBEGIN B\n"
      "COMPOUNDEND E\nCOMPOUNDMIN 3\n",
      "5\nhaus/X\ntür/X\nschlüssel/X\nvor/B\nbau/E\n");
  ASSERT_NE(compounds, nullptr);
  const struct {
    const char* typed;
    const char* want;
  } cases[] = {
      {"hausrür", "haustür"}, {"schlüselhaus", "schlüsselhaus"}, {"türschlüsel", "türschlüssel"},
      {"vorbaj", "vorbau"},   {"vortürhaus", "vortürhaus"},      {"baivor", nullptr},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> got = compounds->suggest(c.typed, 5);
    // One edit turns "baivor" into "bauvor", whose parts are both known but each in the wrong
    // place, so it must not be offered.
    if (c.want == nullptr) {
      EXPECT_EQ(std::find(got.begin(), got.end(), "bauvor"), got.end()) << c.typed;
      continue;
    }
    // "vortürhaus" is already a valid compound, with a beginning, a middle and an end part.
    if (std::string(c.typed) == c.want) {
      EXPECT_TRUE(compounds->check(c.typed));
      continue;
    }
    ASSERT_FALSE(got.empty()) << c.typed;
    EXPECT_EQ(got.front(), c.want) << c.typed;
  }
}

}  // namespace
}  // namespace spellcheck
