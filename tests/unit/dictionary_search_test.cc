// Finding dictionaries in-process, on a fake platform and an environment of the test's
// own: the search path a system's variables make, -d by path and by name, the default
// order, what -D prints, and where the personal list lives.
#include "dictionary_search.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_platform.h"

namespace spellcheck {

namespace {

using Variables = std::map<std::string, std::string>;

// An environment holding exactly `variables`.
Environment environmentOf(const Variables& variables) {
  // The map is captured by value, so the returned Environment owns the strings. The pointer it
  // hands out stays good while that environment lives, even once the caller's map is gone.
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    // An unset variable gives nullptr, while one set to nothing gives "". The cases with an empty
    // DICTIONARY or LC_ALL need that difference.
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

// A hunspell pair NAME.aff + NAME.dic at `base`.
void putPair(FakePlatform& fake, const std::string& base) {
  fake.setFile(base + ".aff", "SET UTF-8\n");
  // The first line of a .dic is its count of words, here 1.
  fake.setFile(base + ".dic", "1\nwalk\n");
}

// What was found, in one line: "affix NAME AFF DIC" or "list NAME PATH".
std::string shown(const FoundDictionary& found) {
  if (found.isAffix()) return "affix " + found.name + " " + found.aff + " " + found.dic;
  return "list " + found.name + " " + found.wordList;
}

// The order is DICPATH's folders, then the user's, then the system's. "/a::/b:" splits into "/a",
// "", "/b" and "", and the empty parts drop out. "/data/" gives "/data/hunspell", with a single
// slash between.
TEST(DictionarySearchTest, FoldersComeFromDicpathTheUserAndTheSystem) {
  FakePlatform fake;
  const struct {
    const char* name;
    Variables variables;
    // Passed in rather than taken from the build, so both sets of rules are tested on any host.
    bool windows;
    std::vector<std::string> want;
  } cases[] = {
      {"nothing set: the system's folders",
       {},
       false,
       {"/usr/share/hunspell", "/usr/share/myspell"}},
      {"HOME: its data folder first",
       {{"HOME", "/home/ann"}},
       false,
       {"/home/ann/.local/share/hunspell", "/usr/share/hunspell", "/usr/share/myspell"}},
      {"XDG_DATA_HOME wins over HOME; DICPATH's folders, empty ones left out, first",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data/"}, {"DICPATH", "/a::/b:"}},
       false,
       {"/a", "/b", "/data/hunspell", "/usr/share/hunspell", "/usr/share/myspell"}},
      {"a folder named twice comes once, where it first comes",
       {{"DICPATH", "/usr/share/myspell:/a:/a"}},
       false,
       {"/usr/share/myspell", "/a", "/usr/share/hunspell"}},
      {"Windows: semicolons, the program's folder and %APPDATA%",
       {{"DICPATH", "C:\\a;D:\\b"}, {"APPDATA", "C:\\Users\\ann\\AppData\\Roaming"}},
       true,
       {"C:\\a", "D:\\b", "/program", "C:\\Users\\ann\\AppData\\Roaming\\hunspell"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Vectors compare in order, so a folder in the wrong place fails as a missing one does. In the
    // Windows case no variable supplies "/program"; it has to come from the platform.
    EXPECT_EQ(dictionaryFolders(environmentOf(c.variables), fake, c.windows), c.want);
  }
}

TEST(DictionarySearchTest, FindsByPathAndByName) {
  FakePlatform fake;
  fake.setFile("words.txt", "walk\n");
  fake.setFile("/lists/words", "walk\n");
  putPair(fake, "here/en_GB");
  // The same name is in both folders, so only the order of the search can decide between them.
  putPair(fake, "/first/xx_YY");
  putPair(fake, "/second/xx_YY");
  putPair(fake, "/second/zz_ZZ");
  // A .dic with no .aff beside it. The request falls through to a word list of that name.
  fake.setFile("/first/half_only.dic", "1\nwalk\n");
  // "here" and "/lists" are left out, so what lies there can be found only by its path.
  const std::vector<std::string> folders = {"/first", "/second"};
  const struct {
    const char* name;
    std::string request;
    std::string want;
  } cases[] = {
      {"a word list by its path", "words.txt", "list words words.txt"},
      {"a word list without an extension", "/lists/words", "list words /lists/words"},
      {"a pair by its .dic", "here/en_GB.dic", "affix en_GB here/en_GB.aff here/en_GB.dic"},
      {"a pair by its .aff", "here/en_GB.aff", "affix en_GB here/en_GB.aff here/en_GB.dic"},
      {"a pair by its path without the extension", "here/en_GB",
       "affix en_GB here/en_GB.aff here/en_GB.dic"},
      {"a name: the first folder that holds it", "xx_YY",
       "affix xx_YY /first/xx_YY.aff /first/xx_YY.dic"},
      {"a name further down the path", "zz_ZZ", "affix zz_ZZ /second/zz_ZZ.aff /second/zz_ZZ.dic"},
      {"a name with half a pair is not found", "half_only", "list half_only half_only"},
      {"a path is never searched for", "other/xx_YY", "list xx_YY other/xx_YY"},
      {"nothing by that name: the word list, which then fails to load", "nosuch.txt",
       "list nosuch nosuch.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A request that matches nothing still comes back as a word list whose path is the request
    // itself. Its name is the last part without the extension: "other/xx_YY" gives xx_YY,
    // "nosuch.txt" gives nosuch.
    EXPECT_EQ(shown(findDictionary(c.request, folders, fake, false)), c.want);
  }
}

// The locale loses its encoding and modifier before the search: "xx_YY.UTF-8" looks for xx_YY and
// "de_DE@euro" for de_DE. The first variable with a value decides alone, so LC_ALL=POSIX leads to
// en_US although LANG names xx_YY, which the folder holds.
TEST(DictionarySearchTest, TheDefaultIsDictionaryThenTheLocaleThenEnUsThenTheWordList) {
  const struct {
    const char* name;
    Variables variables;
    bool enUs;         // The folder holds en_US.
    bool words;        // /usr/share/dict/words is there.
    std::string want;  // "" when none is found.
  } cases[] = {
      {"DICTIONARY first, as -d takes it",
       {{"DICTIONARY", "Dict.txt"}, {"LANG", "xx_YY"}},
       true,
       true,
       "list Dict Dict.txt"},
      {"an empty DICTIONARY counts as unset",
       {{"DICTIONARY", ""}, {"LANG", "xx_YY.UTF-8"}},
       true,
       true,
       "affix xx_YY /d/xx_YY.aff /d/xx_YY.dic"},
      {"LC_ALL before LC_MESSAGES before LANG",
       {{"LC_ALL", "de_DE@euro"}, {"LC_MESSAGES", "xx_YY"}, {"LANG", "en_US"}},
       true,
       true,
       "affix de_DE /d/de_DE.aff /d/de_DE.dic"},
      {"an empty one is passed over",
       {{"LC_ALL", ""}, {"LC_MESSAGES", "xx_YY.UTF-8"}},
       true,
       true,
       "affix xx_YY /d/xx_YY.aff /d/xx_YY.dic"},
      {"C names none: en_US",
       {{"LANG", "C.UTF-8"}},
       true,
       true,
       "affix en_US /d/en_US.aff /d/en_US.dic"},
      {"POSIX names none",
       {{"LC_ALL", "POSIX"}, {"LANG", "xx_YY"}},
       true,
       true,
       "affix en_US /d/en_US.aff /d/en_US.dic"},
      {"a locale without a dictionary: en_US",
       {{"LANG", "fr_FR.UTF-8"}},
       true,
       true,
       "affix en_US /d/en_US.aff /d/en_US.dic"},
      {"no en_US: the system's word list",
       {{"LANG", "fr_FR.UTF-8"}},
       false,
       true,
       "list words /usr/share/dict/words"},
      {"nothing at all", {}, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new platform for each case, since enUs and words change which files exist and one case's
    // files must not reach the next.
    FakePlatform fake;
    fake.setFile("Dict.txt", "walk\n");
    putPair(fake, "/d/xx_YY");
    // No case adds fr_FR, so that locale has to fall back.
    putPair(fake, "/d/de_DE");
    if (c.enUs) putPair(fake, "/d/en_US");
    if (c.words) fake.setFile("/usr/share/dict/words", "walk\n");
    FoundDictionary found;
    const bool any = defaultDictionary(environmentOf(c.variables), {"/d"}, fake, &found, false);
    // The result is read only when the call returned true; otherwise "" stands for none found, as
    // in the table.
    EXPECT_EQ(any ? shown(found) : "", c.want);
  }
}

TEST(DictionarySearchTest, TheListingShowsThePathAndThePairsSortedByName) {
  FakePlatform fake;
  putPair(fake, "/a/zz_ZZ");
  putPair(fake, "/a/de_DE");
  // de_DE is in both folders and both are listed, in the order of the path, though a search by
  // name would take only the first.
  putPair(fake, "/b/de_DE");
  putPair(fake, "/b/aa_AA");
  // Neither half a pair nor a file of another kind may appear among the dictionaries.
  fake.setFile("/b/lone.dic", "1\nwalk\n");
  fake.setFile("/b/notes.txt", "");
  // "/missing" holds nothing, yet it is still shown in the search path.
  EXPECT_EQ(dictionaryListing({"/a", "/missing", "/b"}, fake, false),
            "Search path:\n/a\n/missing\n/b\n"
            "Dictionaries:\n"
            "aa_AA /b/aa_AA\n"
            "de_DE /a/de_DE\n"
            "de_DE /b/de_DE\n"
            "zz_ZZ /a/zz_ZZ\n");
  // With no folders both headings are still printed.
  EXPECT_EQ(dictionaryListing({}, fake, false), "Search path:\nDictionaries:\n");
}

// An empty path means there is no place for the list. The Windows cases set HOME as well, to show
// that it is not used there, even when APPDATA is unset.
TEST(DictionarySearchTest, ThePersonalListLivesInTheUsersDataFolder) {
  const struct {
    const char* name;
    Variables variables;
    bool windows;
    std::string want;
  } cases[] = {
      {"XDG_DATA_HOME",
       {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}},
       false,
       "/data/spellcheck/en_US.txt"},
      {"else HOME's",
       {{"HOME", "/home/ann"}},
       false,
       "/home/ann/.local/share/spellcheck/en_US.txt"},
      {"nowhere", {}, false, ""},
      {"Windows: %APPDATA%",
       {{"APPDATA", "C:\\Users\\ann\\AppData\\Roaming"}, {"HOME", "/h"}},
       true,
       "C:\\Users\\ann\\AppData\\Roaming\\spellcheck\\en_US.txt"},
      {"Windows without it: nowhere", {{"HOME", "/h"}}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dictionary's name becomes the file's name, so en_US gives en_US.txt in the spellcheck
    // folder.
    EXPECT_EQ(personalListPath(environmentOf(c.variables), "en_US", c.windows), c.want);
  }
}

}  // namespace

}  // namespace spellcheck
