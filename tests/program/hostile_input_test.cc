// Large and hostile inputs, end to end: the program must end with exactly the output of
// the plain model of a run, write nothing to standard error, and leave the word list as
// the model says. Fixtures are generated here, not checked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console_texts.h"
#include "program_runner.h"
#include "reference_run.h"
#include "temp_dir.h"
#include "word_names.h"

namespace spellcheck {

namespace {

using namespace texts;

struct HostileCase {
  std::string name;
  std::optional<std::string> dict;
  std::string doc;
  std::string input;
};

// Runs one case and checks it against the model; returns the program's output.
std::string runAgainstModel(const HostileCase& c) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  if (c.dict) dir.write("Dict.txt", *c.dict);
  dir.write("Input.doc", c.doc);
  const ProgramRun run = runSpellcheck(dir.path(), c.input);
  const RunModel want = modelRun(c.dict, c.doc, c.input);
  EXPECT_EQ(run.exitStatus, want.exitStatus);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out == want.out) << "output differs from the model; " << run.out.size()
                                   << " bytes, expected " << want.out.size();
  EXPECT_TRUE(dir.read("Dict.txt") == want.dictAfter.value_or("<missing>"))
      << "word list differs from the model";
  return run.out;
}

TEST(HostileInputTest, MillionDeepWordListsSortedAndReversed) {
  constexpr int Words = 1000000;
  for (const bool reversed : {false, true}) {
    std::string dict;
    dict.reserve(Words * 9);
    for (int i = 0; i < Words; ++i) dict += numbered(reversed ? Words - 1 - i : i, "w") + "\n";
    const std::string out = runAgainstModel(
        {reversed ? "reversed" : "sorted", dict,
         numbered(0, "w") + " " + numbered(Words - 1, "w") + " W0500000 x " + numbered(Words, "w"),
         "y\nx\nn\n"});
    EXPECT_EQ(out.substr(0, out.find(Question)),
              misspelled("x") + misspelled(numbered(Words, "w")) + count(2));
  }
}

TEST(HostileInputTest, ReviewOfTwoHundredThousandUnknownWords) {
  constexpr int Words = 200000;
  std::vector<std::string> words;
  for (int i = 0; i < Words; ++i) words.push_back(numbered(i, "u"));
  std::shuffle(words.begin(), words.end(), std::mt19937(7));
  std::string doc;
  for (const std::string& word : words) doc += word + " ";
  doc.pop_back();
  // The last, a middle and the first word of the listing.
  const std::string input = "y\n" + numbered(Words - 1, "u") + "\ny\n" + numbered(Words / 2, "u") +
                            "\ny\n" + numbered(0, "u") + "\nn\n";
  const std::string out = runAgainstModel({"two hundred thousand", "the\r\n", doc, input});
  EXPECT_NE(out.find(count(Words)), std::string::npos);
}

TEST(HostileInputTest, TwentyMegabyteToken) {
  const std::string huge(20 * 1024 * 1024, 'x');
  const std::string out = runAgainstModel({"20 MB token", "cat\n", "cat " + huge + " dgo", "n\n"});
  EXPECT_EQ(out,
            misspelled(std::string(79, 'x')) + misspelled("dgo") + count(2) + Question + Farewell);
}

TEST(HostileInputTest, MillionEmptyLines) {
  const std::string out =
      runAgainstModel({"million empty lines", std::string(1000000, '\n'), "a  b", ""});
  EXPECT_EQ(out, misspelled("a") + misspelled("b") + count(2) + Question + Farewell);
}

TEST(HostileInputTest, RandomBytes) {
  // Bytes that matter: NUL, CR, LF, space, the trailing marks, the reply letter, and
  // bytes from 0x80 up.
  const std::string alphabet = std::string("\0\r\n  .'sYyab\x80\xff", 15);
  std::mt19937 random(2024);
  auto randomBytes = [&](std::size_t length, const std::string& from) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += from[random() % from.size()];
    return bytes;
  };
  for (int round = 0; round < 40; ++round) {
    std::string input = randomBytes(random() % 60, alphabet);
    if (round % 2 == 0) input = "y\n" + input;  // Into the review, mostly.
    const std::string anyByte = [] {
      std::string all;
      for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
      return all;
    }();
    runAgainstModel({"round " + std::to_string(round),
                     randomBytes(random() % 400, round % 3 == 0 ? anyByte : alphabet),
                     randomBytes(random() % 400, round % 3 == 1 ? anyByte : alphabet), input});
  }
}

TEST(HostileInputTest, StandardInputClosedAtEachPrompt) {
  // The full conversation, cut after each reply.
  const std::vector<std::string> replies = {"y\n", "helo\n",  "y\n", "Helo\n",
                                            "y\n", "wrold\n", "n\n"};
  std::string input;
  for (std::size_t cut = 0; cut <= replies.size(); ++cut) {
    runAgainstModel(
        {"closed after " + std::to_string(cut) + " replies", "the\r\n", "helo wrold the", input});
    if (cut < replies.size()) input += replies[cut];
  }
}

}  // namespace

}  // namespace spellcheck
