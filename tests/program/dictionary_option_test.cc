// The program finding its dictionaries as people have them installed: -d by path or by
// hunspell name in DICPATH, the default order in a controlled environment (DICTIONARY
// unset, the locale, en_US), -D's listing, and the personal list a run writes instead of
// any -d dictionary. Small .aff/.dic pairs are written to the test's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console_texts.h"
#include "pipe_mode.h"
#include "program_runner.h"
#include "temp_dir.h"
#include "version.h"

namespace spellcheck {

namespace {

using namespace texts;

// "walk" takes -s ("walks"); "talk" takes nothing.
const char WalkAff[] = "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\nSFX S Y 1\nSFX S 0 s .\n";
const char WalkDic[] = "2\nwalk/S\ntalk\n";
// Another language, known by its words alone.
const char OtherAff[] = "SET UTF-8\n";
const char OtherDic[] = "2\ncat\nthe\n";

// DICPATH's separator and the separator the program joins a folder and a name with, on the
// system the program under test is built for.
std::string listSeparator() { return programIsWindows() ? ";" : ":"; }
std::string folderSeparator() { return programIsWindows() ? "\\" : "/"; }

// Replaces every "<dir>" in `text` with the test's folder.
std::string inFolder(std::string text, const std::string& folder) {
  for (std::size_t at = text.find("<dir>"); at != std::string::npos;
       at = text.find("<dir>", at + folder.size())) {
    text.replace(at, 5, folder);
  }
  return text;
}

struct DictionaryCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // "<dir>" is the test's folder.
  std::string input;
  std::string wantOut;
  std::string wantErr;
  int wantStatus;
  std::map<std::string, std::string> wantFiles = {};  // Bytes afterwards, by name.
};

// In a folder holding Dict.txt ("the", "cat"), Input.doc, dicts/xx_YY (walk), dicts/zz_ZZ
// (the, cat), dicts/en_US (walk, standing for the system's), and a personal list of xx_YY
// in CR LF in the data folder pre/: each case, with its environment.
void runCases(const std::vector<DictionaryCase>& cases) {
  for (const DictionaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("Dict.txt", "the\ncat\n");
    dir.write("Input.doc", "walks walkz\n");
    std::filesystem::create_directories(dir.file("pre/spellcheck"));
    dir.write("pre/spellcheck/xx_YY.txt", "blorp\r\n");
    std::filesystem::create_directory(dir.file("dicts"));
    dir.write("dicts/xx_YY.aff", WalkAff);
    dir.write("dicts/xx_YY.dic", WalkDic);
    dir.write("dicts/zz_ZZ.aff", OtherAff);
    dir.write("dicts/zz_ZZ.dic", OtherDic);
    dir.write("dicts/en_US.aff", WalkAff);
    dir.write("dicts/en_US.dic", WalkDic);
    ProgramInput input;
    input.parts = {c.input};
    for (const std::string& variable : c.environment) {
      input.environment.push_back(inFolder(variable, dir.path()));
    }
    const ProgramRun run = runSpellcheck(dir.path(), input, c.arguments);
    EXPECT_EQ(run.out, inFolder(c.wantOut, dir.path()));
    EXPECT_EQ(run.err, inFolder(c.wantErr, dir.path()));
    EXPECT_EQ(run.exitStatus, c.wantStatus);
    for (const auto& [name, bytes] : c.wantFiles) EXPECT_EQ(dir.read(name), bytes) << name;
    EXPECT_EQ(dir.read("dicts/xx_YY.dic"), WalkDic);
    EXPECT_EQ(dir.read("Dict.txt"), "the\ncat\n");
  }
}

const std::string Walks = "The cat walks, walkz.\n";

TEST(DictionaryOptionTest, ByPathAndByName) {
  runCases({
      {"a pair by its .dic: a word known through its affix",
       {"-c", "-d", "dicts/xx_YY.dic"},
       {},
       Walks,
       misspelled("The") + misspelled("cat") + misspelled("walkz") + count(3),
       "",
       1},
      {"a pair by its .aff", {"-c", "-d", "dicts/xx_YY.aff"}, {}, "walks\n", count(0), "", 0},
      {"a pair by its path without the extension",
       {"-c", "-d", "dicts/xx_YY"},
       {},
       "walks talks\n",
       misspelled("talks") + count(1),
       "",
       1},
      {"a name found in DICPATH, beside a word list",
       {"-c", "-d", "xx_YY,Dict.txt"},
       {"DICPATH=/nowhere" + listSeparator() + "<dir>/dicts"},
       Walks,
       misspelled("walkz") + count(1),
       "",
       1},
      {"two names, -d twice",
       {"-c", "-d", "zz_ZZ", "-d", "xx_YY"},
       {"DICPATH=<dir>/dicts"},
       Walks,
       misspelled("walkz") + count(1),
       "",
       1},
      {"suggestions come from the hunspell dictionary",
       {"-c", "-s", "-d", "dicts/xx_YY"},
       {},
       "walkz\n",
       "walkz  is misspelled. Suggestions: walks, walk, talk\n" + count(1),
       "",
       1},
      {"a name that is nowhere is a missing word list",
       {"-c", "-d", "qq_QQ"},
       {"DICPATH=<dir>/dicts"},
       Walks,
       "",
       "spellcheck: qq_QQ: No such file or directory\n",
       2},
      {"half a pair cannot be loaded: nothing is checked",
       {"-c", "-d", "dicts/none.dic"},
       {},
       Walks,
       "",
       "spellcheck: dicts/none.aff: No such file or directory\n",
       2},
  });
}

TEST(DictionaryOptionTest, WithoutDTheDefaultOrder) {
  runCases({
      {"DICTIONARY names it",
       {"-c"},
       {"DICTIONARY=dicts/xx_YY"},
       Walks,
       misspelled("The") + misspelled("cat") + misspelled("walkz") + count(3),
       "",
       1},
      {"else the locale's language",
       {"-c"},
       {"DICTIONARY", "DICPATH=<dir>/dicts", "LC_ALL", "LC_MESSAGES", "LANG=zz_ZZ.UTF-8"},
       Walks,
       misspelled("walks") + misspelled("walkz") + count(2),
       "",
       1},
      {"LC_ALL before LANG",
       {"-c"},
       {"DICTIONARY", "DICPATH=<dir>/dicts", "LC_ALL=xx_YY.UTF-8", "LC_MESSAGES",
        "LANG=zz_ZZ.UTF-8"},
       "walks\n",
       count(0),
       "",
       0},
      {"else en_US, the first in the search path",
       {"-c"},
       {"DICTIONARY", "DICPATH=<dir>/dicts", "LC_ALL", "LC_MESSAGES", "LANG=C"},
       "walks cat\n",
       misspelled("cat") + count(1),
       "",
       1},
  });
}

// A dictionary whose WORDCHARS hold digits, dots and the hyphen is read with them: words
// are checked as it writes them, a dot that ends a sentence is no part of the word
// reported, and en_US's digits make `2nd` and `mp3` words to check.
TEST(DictionaryOptionTest, ADictionarysSignsArePartOfTheWordsOfTheDocument) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("dicts"));
  dir.write("dicts/xx_YY.aff", "SET UTF-8\nWORDCHARS 0123456789.-\n");
  dir.write("dicts/xx_YY.dic", "4\nz.B.\nHaus\n1st\nArbeits-\n");
  const std::string text = "z.B. Haus. 1st 2nd mp3 Arbeits- -foo Hasu. OpenOffice.org\n";
  ProgramInput input;
  input.parts = {text};
  input.environment = {"XDG_DATA_HOME=" + dir.file("data")};
  const ProgramRun list = runSpellcheck(dir.path(), input, {"-l", "-d", "dicts/xx_YY"});
  EXPECT_EQ(list.out, "2nd\nmp3\n-foo\nHasu\nOpenOffice.org\n");
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(list.exitStatus, 0);  // -l: 0 unless trouble

  // Pipe mode answers the same words at their offsets, the sentence's dot left out.
  input.parts = {"^Hasu. z.B.\n"};
  const ProgramRun pipe = runSpellcheck(dir.path(), input, {"-a", "-d", "dicts/xx_YY"});
  const std::string banner = pipeBanner(ProgramVersion);
  ASSERT_EQ(pipe.out.substr(0, banner.size()), banner);
  const std::string answers = pipe.out.substr(banner.size());
  EXPECT_TRUE(answers.rfind("# Hasu 0\n*\n\n", 0) == 0 || answers.rfind("& Hasu ", 0) == 0)
      << answers;
  EXPECT_NE(answers.find("\n*\n\n"), std::string::npos) << answers;
}

TEST(DictionaryOptionTest, ListDictionariesPrintsTheSearchPathAndThePairs) {
  for (const char* option : {"-D", "--list-dictionaries"}) {
    SCOPED_TRACE(option);
    TempDir dir;
    std::filesystem::create_directory(dir.file("dicts"));
    dir.write("dicts/xx_YY.aff", WalkAff);
    dir.write("dicts/xx_YY.dic", WalkDic);
    dir.write("dicts/lone.dic", WalkDic);
    ProgramInput input;
    input.environment = {"DICPATH=" + dir.file("dicts"), "XDG_DATA_HOME=" + dir.file("data")};
    const ProgramRun run = runSpellcheck(dir.path(), input, {option});
    // Then the system's folders: /usr/share's two, or the program's and %APPDATA%'s.
    const std::string head = "Search path:\n" + dir.file("dicts") + "\n" + dir.file("data") +
                             folderSeparator() + "hunspell\n";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    if (!programIsWindows()) {
      EXPECT_NE(run.out.find("\n/usr/share/hunspell\n/usr/share/myspell\nDictionaries:\n"),
                std::string::npos);
    }
    EXPECT_NE(run.out.find("\nxx_YY " + dir.file("dicts") + folderSeparator() + "xx_YY\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("lone"), std::string::npos);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

// Added words go to the personal list named after the first dictionary, in the user's data
// folder, made when missing; never to the dictionary.
TEST(DictionaryOptionTest, AddedWordsGoToThePersonalListOfTheFirstDictionary) {
  const std::string banner = pipeBanner(ProgramVersion);
  runCases({
      {"the review of a run with a pair",
       {"-d", "dicts/xx_YY", "Input.doc"},
       {},
       "y\nwalkz\nn\n",
       misspelled("walkz") + count(1) + Question + "< walkz  >\n" + WordPrompt + Again + Farewell,
       "",
       1,
       {{"data/spellcheck/xx_YY.txt", "walkz\n"}}},
      {"pipe mode: *WORD, known from then on, in the data folder",
       {"-a", "-d", "dicts/xx_YY"},
       {},
       "*walkz\n^walkz walks\n",
       banner + "*\n*\n\n",
       "",
       0,
       {{"data/spellcheck/xx_YY.txt", "walkz\n"}}},
      {"pipe mode: a personal list there already is read, and keeps its CR LF",
       {"-a", "-d", "dicts/xx_YY"},
       {"XDG_DATA_HOME=<dir>/pre"},
       "^blorp walkz\n*zork\n",
       banner + "*\n& walkz 3 7: walks, walk, talk\n\n",
       "",
       0,
       {{"pre/spellcheck/xx_YY.txt", "blorp\r\nzork\r\n"}}},
  });
  // Wine keeps its own files under HOME, so it cannot run without one; and a Windows
  // program looks in %APPDATA% instead.
  if (programIsWindows()) return;
  runCases({
      {"HOME's data folder when XDG_DATA_HOME is unset",
       {"-a", "-d", "Dict.txt"},
       {"XDG_DATA_HOME", "HOME=<dir>/home"},
       "*zork\n",
       banner,
       "",
       0,
       {{"home/.local/share/spellcheck/Dict.txt", "zork\n"}}},
      {"no place for a personal list: the add is refused, and said why",
       {"-a", "-d", "Dict.txt"},
       {"XDG_DATA_HOME", "HOME"},
       "*zork\n^zork\n",
       banner + "*\n\n",
       "spellcheck: cannot add 'zork': no personal word list: name one with -p, or set HOME or "
       "XDG_DATA_HOME\n",
       2},
  });
}

}  // namespace

}  // namespace spellcheck
