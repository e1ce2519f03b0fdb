// Pipe mode in-process: the lines an editor sends, and every byte answered, written to
// the personal list and said on standard error. Suggestions come from a fixed table, so
// the answers show the protocol and not the ranking. The answers were checked against
// `aspell -a` and `hunspell -a` where they agree (offsets, blank lines, commands).
#include "pipe_mode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dictionary_file.h"
#include "exit_status.h"
#include "platform.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

const std::string Banner = pipeBanner("1.2.3");

// What was written to `file`'s handle.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string bytes;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.append(chunk, got);
  }
  return bytes;
}

struct PipeRun {
  std::string out;     // Standard output after the banner.
  std::string errors;  // Standard error.
  int status = -1;
  std::vector<std::string> learned;  // What the suggestions were told of.
};

class PipeModeTest : public ::testing::Test {
 protected:
  // Loads `dict` and, when given, the personal list `personal` (the file is left missing
  // when nullopt), then runs pipe mode on `input` with pieces of `capacity` bytes.
  PipeRun run(const std::string& dict, const std::optional<std::string>& personal,
              const std::string& input, std::size_t capacity = LinePieceReader::DefaultCapacity) {
    dir_.write("Dict.txt", dict);
    if (personal) dir_.write("personal.txt", *personal);
    WordTree words;
    LineBuffer lineBuffer{};
    EXPECT_EQ(loadDictionary(dir_.file("Dict.txt"), words, lineBuffer), LoadResult::Loaded);
    loadDictionary(addPath_, words, lineBuffer);
    dir_.write("input", input);
    const int handle = ::open(dir_.file("input").c_str(), O_RDONLY);
    std::FILE* screen = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    PipeRun result;
    {
      Console console(handle, fileno(screen), fileno(errors));
      LinePieceReader reader(handle, capacity);
      RunDictionary dictionary(words);
      PipeSetup setup{dictionary, addPath_,
                      [&](std::string_view word) {
                        const auto found = Suggestions.find(std::string(word));
                        return found == Suggestions.end() ? std::vector<std::string>()
                                                          : found->second;
                      },
                      [&](std::string_view word) { result.learned.emplace_back(word); }, ""};
      const bool fine = runPipeMode(reader, console, setup, "1.2.3");
      result.status = finishRun(console, StatusRule::TroubleOnly, Outcome{!fine, false});
    }
    ::close(handle);
    const std::string out = contents(screen);
    EXPECT_EQ(out.substr(0, Banner.size()), Banner);
    result.out = out.substr(std::min(out.size(), Banner.size()));
    result.errors = contents(errors);
    std::fclose(screen);
    std::fclose(errors);
    return result;
  }

  const std::map<std::string, std::vector<std::string>> Suggestions = {
      {"teh", {"the", "ten"}}, {"Teh", {"The", "Ten"}}, {"wrold", {"world"}}};
  TempDir dir_;
  std::string addPath_ = dir_.file("personal.txt");
};

TEST_F(PipeModeTest, EmptyInputGivesTheBannerAlone) {
  const PipeRun got = run("the", std::nullopt, "");
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.errors, "");
  EXPECT_EQ(got.status, 0);
}

TEST(PipeBannerTest, NamesIspellsVersionAndThisProgram) {
  EXPECT_EQ(Banner.rfind("@(#) International Ispell Version 3.1.20 (but really spellcheck ", 0),
            0u);
  EXPECT_EQ(Banner.substr(Banner.size() - 2), ")\n");
}

// Lines checked word by word: offsets from the start of the line as sent, in characters
// when the line is valid UTF-8 and in bytes otherwise.
TEST_F(PipeModeTest, AnswersEachWordOfALineThenABlankLine) {
  const std::string longLine = std::string(3000, ' ') + "teh";
  const struct {
    const char* name;
    std::string input;
    std::string want;
  } cases[] = {
      {"known words", "the cat\n", "*\n*\n\n"},
      {"unknown with and without suggestions", "teh cat blorp wrold\n",
       "& teh 2 0: the, ten\n*\n# blorp 8\n& wrold 1 14: world\n\n"},
      {"punctuation around words is not counted in the word", "\"Teh,\" said (wrold).\n",
       "& Teh 2 1: The, Ten\n*\n& wrold 1 13: world\n\n"},
      {"an empty line", "\n", "\n"},
      {"a line with no word", "... -- 42 !?\n", "\n"},
      {"spaces and tabs before a word", "  \t teh\n", "& teh 2 4: the, ten\n\n"},
      {"a caret is counted in the offset", "^teh cat\n", "& teh 2 1: the, ten\n*\n\n"},
      {"a caret protects a command character", "^*teh\n", "& teh 2 2: the, ten\n\n"},
      {"a caret alone", "^\n", "\n"},
      {"a caret after a caret", "^^teh\n", "& teh 2 2: the, ten\n\n"},
      {"CR LF line ends", "teh\r\ncat\r\n", "& teh 2 0: the, ten\n\n*\n\n"},
      {"a carriage return inside a line separates words", "cat\rteh\n",
       "*\n& teh 2 4: the, ten\n\n"},
      {"the last line without a line end", "cat\nteh", "*\n\n& teh 2 0: the, ten\n\n"},
      {"a long line", longLine + "\n", "& teh 2 3000: the, ten\n\n"},
      {"several lines", "cat\n\nteh\n", "*\n\n\n& teh 2 0: the, ten\n\n"},
      // c a f é, a no-break space, n a ï v e, then "teh": 4 + 1 + 5 + 1 characters before it.
      {"UTF-8 counts characters", "caf\xC3\xA9\xC2\xA0na\xC3\xAFve teh\n",
       "# caf\xC3\xA9 0\n# na\xC3\xAFve 5\n& teh 2 11: the, ten\n\n"},
      {"a line that is not UTF-8 counts bytes", "caf\xE9 teh\n",
       "# caf 0\n& teh 2 5: the, ten\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PipeRun got = run("the\ncat\nsaid", std::nullopt, c.input);
    EXPECT_EQ(got.out, c.want);
    EXPECT_EQ(got.errors, "");
    EXPECT_EQ(got.status, 0);
    EXPECT_FALSE(std::filesystem::exists(addPath_));
  }
}

// Every command, and what it leaves in the personal list. Commands have no answer.
TEST_F(PipeModeTest, ObeysEachCommand) {
  const struct {
    const char* name;
    std::optional<std::string> personal;  // Before the run; nullopt: missing.
    std::string input;
    std::string want;
    std::string wantPersonal;  // "<missing>" when still missing.
    std::vector<std::string> wantLearned;
  } cases[] = {
      {"*WORD adds the word, and creates a missing personal list",
       std::nullopt,
       "blorp\n*blorp\nblorp Blorp\n",
       "# blorp 0\n\n*\n*\n\n",
       "blorp\n",
       {"blorp"}},
      {"*WORD keeps the capitals, in the file and in the run",
       std::nullopt,
       "*Blorp\nBlorp BLORP blorp\n",
       "*\n*\n# blorp 12\n\n",
       "Blorp\n",
       {"Blorp"}},
      {"*WORD appends to an existing personal list",
       "zork",
       "*blorp\nzork blorp\n",
       "*\n*\n\n",
       "zork\nblorp\n",
       {"blorp"}},
      {"&WORD adds it in lower case",
       std::nullopt,
       "&BLorP\nblorp Blorp\n",
       "*\n*\n\n",
       "blorp\n",
       {"blorp"}},
      {"@WORD accepts it for the run only",
       std::nullopt,
       "@blorp\nblorp\n",
       "*\n\n",
       "<missing>",
       {"blorp"}},
      {"*WORD after @WORD writes it",
       std::nullopt,
       "@blorp\n*blorp\n*blorp\nblorp\n",
       "*\n\n",
       "blorp\n",
       {"blorp"}},
      {"a word already known is not written again", "zork", "*the\n*zork\n&The\n", "", "zork", {}},
      {"the word is taken as the reading finds it",
       std::nullopt,
       "*  \"blorp,\" \t\nblorp\n",
       "*\n\n",
       "blorp\n",
       {"blorp"}},
      {"an empty command adds nothing", std::nullopt, "*\n&  \n@\n", "", "<missing>", {}},
      {"# saves, which has nothing left to do",
       std::nullopt,
       "*blorp\n#\nblorp\n",
       "*\n\n",
       "blorp\n",
       {"blorp"}},
      {"! is terse: no line for a known word",
       std::nullopt,
       "!\nthe teh\nthe\n",
       "& teh 2 4: the, ten\n\n\n",
       "<missing>",
       {}},
      {"% ends terse mode", std::nullopt, "!\n%\nthe\n", "*\n\n", "<missing>", {}},
      {"+ - ~ and ` are accepted and change nothing",
       std::nullopt,
       "+\n-\n~tex\n+tex\n`\nthe teh\n",
       "*\n& teh 2 4: the, ten\n\n",
       "<missing>",
       {}},
      {"a command's line end may be CR LF",
       std::nullopt,
       "*blorp\r\nblorp\r\n",
       "*\n\n",
       "blorp\n",
       {"blorp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(addPath_);
    const PipeRun got = run("the\ncat", c.personal, c.input);
    EXPECT_EQ(got.out, c.want);
    EXPECT_EQ(got.errors, "");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(dir_.read("personal.txt"), c.wantPersonal);
    EXPECT_EQ(got.learned, c.wantLearned);
  }
}

// A word that cannot be added is said on standard error and makes the exit status 2;
// the run goes on, and an add that failed on the disk still accepts the word for the run.
TEST_F(PipeModeTest, SaysWhatCouldNotBeAdded) {
  const std::string k80(80, 'k');
  const struct {
    const char* name;
    std::string input;
    std::string want;
    std::string wantErrors;
  } cases[] = {
      {"two words", "*qqa qqb\nqqa\n", "# qqa 0\n\n",
       "spellcheck: cannot add 'qqa qqb': not one word\n"},
      {"no letter", "@...\n", "", "spellcheck: cannot accept '...': not a word\n"},
      {"longer than a word list line", "&" + k80 + "\n", "",
       "spellcheck: cannot add '" + k80 + "': longer than a word list line holds (79 bytes)\n"},
      {"a NUL byte, which would end the word where it is", std::string("*zq\0xyz\n", 8), "",
       std::string("spellcheck: cannot add 'zq\0xyz': it holds a NUL byte\n", 53)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PipeRun got = run("the", std::nullopt, c.input);
    EXPECT_EQ(got.out, c.want);
    EXPECT_EQ(got.errors, c.wantErrors);
    EXPECT_EQ(got.status, 2);
    EXPECT_FALSE(std::filesystem::exists(addPath_));
  }
}

TEST_F(PipeModeTest, AFailedAddAcceptsTheWordForTheRun) {
  addPath_ = dir_.file("no-such-folder/personal.txt");
  const PipeRun got = run("the", std::nullopt, "*blorp\nblorp\n");
  EXPECT_EQ(got.out, "*\n\n");
  EXPECT_EQ(got.errors,
            "spellcheck: " + addPath_ + ": cannot add 'blorp': No such file or directory\n");
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.learned, std::vector<std::string>{"blorp"});
}

TEST_F(PipeModeTest, AddsToAPersonalListThatIsAFolderFail) {
  std::filesystem::create_directory(addPath_);
  const PipeRun got = run("the", std::nullopt, "&Blorp\nblorp\n");
  EXPECT_EQ(got.out, "*\n\n");
  EXPECT_EQ(got.errors, "spellcheck: " + addPath_ + ": cannot add 'blorp': Is a directory\n");
  EXPECT_EQ(got.status, 2);
  EXPECT_TRUE(std::filesystem::is_directory(addPath_));
}

// Lines longer than a piece: the offsets run on over the whole line, one blank line ends
// it, and a command line too long to hold is refused.
TEST_F(PipeModeTest, LinesLongerThanAPieceAreAnsweredWhole) {
  const struct {
    const char* name;
    std::string input;
    std::string want;
    std::string wantErrors;
  } cases[] = {
      {"words across pieces", "the cat teh the wrold\n",
       "*\n*\n& teh 2 8: the, ten\n*\n& wrold 1 16: world\n\n", ""},
      {"a caret only counts on the first piece", "^the cat teh\n", "*\n*\n& teh 2 9: the, ten\n\n",
       ""},
      {"a token longer than a piece is answered as its first bytes", "cat blorpblorpblorp teh\n",
       "*\n# blorpblo 4\n& teh 2 20: the, ten\n\n", ""},
      {"a command line longer than a piece", "*blorp      x\nblorp\n", "# blorp 0\n\n",
       "spellcheck: cannot add 'blorp': line too long\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PipeRun got = run("the\ncat", std::nullopt, c.input, 8);
    EXPECT_EQ(got.out, c.want);
    EXPECT_EQ(got.errors, c.wantErrors);
  }
}

}  // namespace

}  // namespace spellcheck
