// What a run with options is made of, in-process on a fake platform and an environment of
// the test's own: which word lists and hunspell dictionaries it loads, and where its added
// words go (never to a -d dictionary).
#include "run_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_platform.h"

namespace spellcheck {

namespace {

Environment environmentOf(const std::map<std::string, std::string>& variables) {
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

// The run's dictionaries in one line: each word list (a "?" after a personal one that may
// be missing), each hunspell pair by its .dic, then "-> " where words go and "+" when the
// folders on the way are made.
std::string shown(const RunConfig& config) {
  std::string text;
  for (const WordListFile& list : config.wordLists) {
    text += list.path + (list.missingIsEmpty ? "? " : " ");
  }
  for (const AffixFiles& files : config.affixDictionaries) text += files.dic + " ";
  return text + "-> " + config.addTo + (config.makeAddFolders ? " +" : "");
}

TEST(RunConfigTest, DictionariesAndThePersonalListOfARunWithOptions) {
  const struct {
    const char* name;
    std::vector<std::string> dictionaries;
    const char* personal;  // -p, or nullptr.
    std::map<std::string, std::string> variables;
    std::string want;  // "" when no dictionary is found.
  } cases[] = {
      {"the default from DICTIONARY; the personal list of its name",
       {},
       nullptr,
       {{"DICTIONARY", "Dict.txt"}, {"XDG_DATA_HOME", "/data"}},
       "Dict.txt /data/spellcheck/Dict.txt? -> /data/spellcheck/Dict.txt +"},
      {"a pair by name, and a word list: the first names the personal list",
       {"en_US", "Dict.txt"},
       nullptr,
       {{"DICPATH", "/d"}, {"HOME", "/home/ann"}},
       "Dict.txt /home/ann/.local/share/spellcheck/en_US.txt? /d/en_US.dic -> "
       "/home/ann/.local/share/spellcheck/en_US.txt +"},
      {"-p: loaded when there, takes the words, and its folders are not made",
       {"/d/en_US.dic"},
       "mine.txt",
       {{"HOME", "/home/ann"}},
       "mine.txt? /d/en_US.dic -> mine.txt"},
      {"nowhere for a personal list: none loaded, no place for words",
       {"Dict.txt"},
       nullptr,
       {},
       "Dict.txt -> "},
      {"no dictionary at all", {}, nullptr, {{"LANG", "C"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake;
    fake.setFile("Dict.txt", "the\n");
    fake.setFile("/d/en_US.aff", "SET UTF-8\n");
    fake.setFile("/d/en_US.dic", "1\nwalk\n");
    Options options;
    options.dictionaries = c.dictionaries;
    if (c.personal != nullptr) options.personal = c.personal;
    RunConfig config;
    const bool found = optionRunConfig(options, environmentOf(c.variables), fake, &config);
    EXPECT_EQ(found ? shown(config) : "", c.want);
    if (found) {
      EXPECT_EQ(config.addRecord, AddRecord::ListLine);
    }
  }
}

TEST(RunConfigTest, TheBareRunKeepsItsOwnListAndRecords) {
  const RunConfig config = bareRunConfig("");
  EXPECT_EQ(shown(config), "Dict.txt -> Dict.txt");
  EXPECT_EQ(config.addRecord, AddRecord::BareLine);
  EXPECT_EQ(config.lookup, LookupRule::Exact);
  EXPECT_TRUE(config.affixDictionaries.empty());
}

}  // namespace

}  // namespace spellcheck
