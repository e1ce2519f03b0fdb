// The decisions of a correction session, in-process: what is asked, in which order, and
// what the corrected text holds, for scripts of answers.
#include "correction_session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace spellcheck {

namespace {

// The runs of ASCII letters of `text` that `known` lacks, as places (line and column are
// not looked at by the session).
std::vector<WordPlace> unknownPlaces(const std::string& text, const std::set<std::string>& known) {
  std::vector<WordPlace> places;
  for (std::size_t at = 0; at < text.size();) {
    if (!std::isalpha(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    if (known.count(text.substr(at, end - at)) == 0) {
      places.push_back({at, static_cast<std::uint32_t>(end - at), 1, at + 1});
    }
    at = end;
  }
  return places;
}

// Plays `script` (answers separated by spaces: "s" skip, "a" accept, "b" back, "r=TEXT"
// replace, "R=TEXT" replace every one) and returns the words asked, each before its
// answer, joined by commas, then "|" and "done" or the word still asked.
std::string play(CorrectionSession& session, const std::string& script) {
  std::string asked;
  std::istringstream answers(script);
  std::string answer;
  while (answers >> answer) {
    if (session.done() && answer != "b") return asked + "|answered after the end";
    asked += session.done() ? std::string("<end>,") : std::string(session.word()) + ",";
    if (answer == "s") {
      session.skip();
    } else if (answer == "a") {
      session.accept();
    } else if (answer == "b") {
      if (!session.back()) asked += "<nothing to go back to>,";
    } else if (answer.rfind("r=", 0) == 0) {
      session.replace(answer.substr(2));
    } else if (answer.rfind("R=", 0) == 0) {
      session.replaceEvery(answer.substr(2));
    }
  }
  return asked + "|" + (session.done() ? std::string("done") : std::string(session.word()));
}

const std::set<std::string> Known = {"the", "cat", "sat", "on", "mat", "a", "hat", "in"};

TEST(CorrectionSessionTest, EmptyDocumentIsDoneAtOnce) {
  CorrectionSession session("", {}, nullptr);
  EXPECT_TRUE(session.done());
  EXPECT_FALSE(session.changed());
  EXPECT_FALSE(session.back());
  EXPECT_EQ(session.correctedText(), "");
}

TEST(CorrectionSessionTest, ScriptsOfAnswers) {
  const struct {
    const char* name;
    const char* text;
    const char* script;
    const char* asked;  // As play() gives it.
    const char* corrected;
  } cases[] = {
      {"skip every word", "teh cat sta", "s s", "teh,sta,|done", "teh cat sta"},
      {"replace by a known word", "teh cat sta", "r=the r=sat", "teh,sta,|done", "the cat sat"},
      {"a replacement that is unknown is asked again", "teh cat", "r=thw r=the", "teh,thw,|done",
       "the cat"},
      {"skipping an unknown replacement keeps it", "teh cat", "r=thw s", "teh,thw,|done",
       "thw cat"},
      {"replace every later one", "teh cat teh mat teh", "R=the", "teh,|done",
       "the cat the mat the"},
      {"replace every one leaves earlier ones", "teh cat teh mat teh", "s R=the", "teh,teh,|done",
       "teh cat the mat the"},
      {"replace every one with an unknown word asks it", "teh teh", "R=thw s s",
       "teh,thw,thw,|done", "thw thw"},
      {"a chain of replacements everywhere", "teh teh teh", "R=thw R=the", "teh,thw,|done",
       "the the the"},
      {"accept for the rest", "teh cat teh sta teh", "a s", "teh,sta,|done", "teh cat teh sta teh"},
      {"accept is exact", "teh Teh", "a s", "teh,Teh,|done", "teh Teh"},
      {"back undoes a replacement", "teh sta", "r=the b s s", "teh,sta,teh,sta,|done", "teh sta"},
      {"back at the start", "teh", "b s", "teh,<nothing to go back to>,teh,|done", "teh"},
      {"back undoes accept", "teh sta teh", "a b s s s", "teh,sta,teh,sta,teh,|done",
       "teh sta teh"},
      {"back undoes replace every one", "teh teh", "R=the b s s", "teh,<end>,teh,teh,|done",
       "teh teh"},
      {"back over a re-asked replacement", "teh", "r=thw b r=the", "teh,thw,teh,|done", "the"},
      {"back twice", "aa bb cc", "s s b b r=a", "aa,bb,cc,bb,aa,|bb", "a bb cc"},
      {"back after the last word", "aa bb", "s s b r=a", "aa,bb,<end>,bb,|done", "aa a"},
      {"only the word's bytes change", "teh,\r\n\xff(sta)!", "r=the r=sat", "teh,sta,|done",
       "the,\r\n\xff(sat)!"},
      {"a longer and a shorter replacement", "xx yyyy zz", "r=hat r=a r=in", "xx,yyyy,zz,|done",
       "hat a in"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::string text = row.text;
    std::set<std::string> known = Known;
    CorrectionSession session(text, unknownPlaces(text, known), [&known](std::string_view word) {
      return known.count(std::string(word)) != 0;
    });
    EXPECT_EQ(play(session, row.script), row.asked);
    EXPECT_EQ(session.correctedText(), row.corrected);
  }
}

TEST(CorrectionSessionTest, LeftCountsTheWordsStillToAsk) {
  const std::string text = "aa bb aa cc aa";
  CorrectionSession session(text, unknownPlaces(text, {}), nullptr);
  EXPECT_EQ(session.left(), 4u);
  session.skip();  // aa
  EXPECT_EQ(session.word(), "bb");
  EXPECT_EQ(session.left(), 3u);
  session.skip();    // bb
  session.accept();  // aa: the last one is no longer to come.
  EXPECT_EQ(session.word(), "cc");
  EXPECT_EQ(session.left(), 0u);
  session.back();
  EXPECT_EQ(session.word(), "aa");
  EXPECT_EQ(session.left(), 2u);
  session.replaceEvery("dd");
  EXPECT_EQ(session.word(), "dd");  // Unknown too: asked again.
  EXPECT_EQ(session.left(), 1u);
  session.skip();
  EXPECT_EQ(session.word(), "cc");
  session.skip();
  EXPECT_EQ(session.word(), "dd");  // The last aa, replaced by an unknown word.
  session.skip();
  EXPECT_TRUE(session.done());
  EXPECT_EQ(session.left(), 0u);
  EXPECT_EQ(session.correctedText(), "aa bb dd cc dd");
}

// A word added to the word list during the session (the caller's `known` learns it) is no
// longer asked anywhere, and the word just asked stays as it is.
TEST(CorrectionSessionTest, WordKnownFromNowOnIsNotAskedAgain) {
  const std::string text = "teh sta Teh teh";
  std::set<std::string> known;
  CorrectionSession session(text, unknownPlaces(text, known), [&known](std::string_view word) {
    return known.count(std::string(word)) != 0;
  });
  known.insert("teh");
  session.accept();
  EXPECT_EQ(session.word(), "sta");
  session.skip();
  EXPECT_EQ(session.word(), "Teh");  // The list's lookup decides; here it is exact.
  session.skip();
  EXPECT_TRUE(session.done());
}

TEST(CorrectionSessionTest, ChoicesCarryOverToTheNextDocument) {
  const std::string first = "teh sta";
  const auto known = [](std::string_view word) { return word == "the"; };
  CorrectionSession one(first, unknownPlaces(first, {}), known);
  one.replaceEvery("the");
  one.accept();
  EXPECT_TRUE(one.done());
  const std::string second = "sta teh teh xx";
  CorrectionSession two(second, unknownPlaces(second, {}), known, one.choices());
  EXPECT_EQ(two.word(), "xx");
  EXPECT_EQ(two.left(), 0u);
  EXPECT_FALSE(two.back());  // Nothing decided in this document.
  two.skip();
  EXPECT_EQ(two.correctedText(), "sta the the xx");
}

TEST(CorrectionSessionTest, CorrectedAroundShowsTheReplacementsMadeSoFar) {
  const std::string text = "xx teh sta yy\nzz";
  std::set<std::string> known = {"the", "sat"};
  CorrectionSession session(text, unknownPlaces(text, {}), [&known](std::string_view word) {
    return known.count(std::string(word)) != 0;
  });
  session.skip();           // xx
  session.replace("the");   // teh
  session.replace("stat");  // sta, asked again
  std::size_t at = 99;
  EXPECT_EQ(session.correctedAround(0, text.size(), &at), "xx the stat yy\nzz");
  EXPECT_EQ(at, 7u);
  EXPECT_EQ(session.correctedAround(3, 10, &at), "the stat");
  EXPECT_EQ(at, 4u);
  session.replace("sat");
  EXPECT_EQ(session.correctedAround(0, text.size(), &at), "xx the sat yy\nzz");  // yy asked.
  EXPECT_EQ(at, 11u);
}

// A document still being read: its places come in batches, and a session that had run out
// of words goes on with the first new one that needs asking.
TEST(CorrectionSessionTest, PlacesAddedWhileTheDocumentIsRead) {
  const std::string text = "aa bb aa cc";
  std::vector<WordPlace> all = unknownPlaces(text, {});
  CorrectionSession session(text, {all[0]}, nullptr);
  EXPECT_EQ(session.word(), "aa");
  EXPECT_EQ(session.left(), 0u);
  session.accept();
  EXPECT_TRUE(session.done());
  session.append({all[1], all[2]});  // The second aa is accepted already.
  EXPECT_EQ(session.word(), "bb");
  EXPECT_EQ(session.left(), 0u);
  session.append({all[3]});
  EXPECT_EQ(session.left(), 1u);
  session.skip();
  EXPECT_EQ(session.word(), "cc");
  session.skip();
  EXPECT_TRUE(session.done());
  session.back();
  session.back();
  EXPECT_EQ(session.word(), "bb");
  EXPECT_EQ(session.left(), 1u);
}

// A long document answered with a skip for each word: the bookkeeping stays a few dozen
// bytes a word, and back() works all the way to the start.
TEST(CorrectionSessionTest, ManyWordsSkippedAndUndone) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "w" + std::to_string(i % 977) + "x ";
  std::vector<WordPlace> places;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(' ', at);
    places.push_back({at, static_cast<std::uint32_t>(end - at), 1, at + 1});
    at = end + 1;
  }
  CorrectionSession session(text, std::move(places), nullptr);
  std::size_t asked = 0;
  while (!session.done()) {
    session.skip();
    ++asked;
  }
  EXPECT_EQ(asked, 100000u);
  EXPECT_EQ(session.decisions(), 100000u);
  while (session.back()) {
  }
  EXPECT_EQ(session.place().offset, 0u);
  EXPECT_EQ(session.left(), 99999u);
  EXPECT_EQ(session.correctedText(), text);
}

}  // namespace

}  // namespace spellcheck
