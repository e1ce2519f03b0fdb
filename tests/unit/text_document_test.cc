// Reading a document of ordinary text: the words, their lines and columns over LF and
// CR LF line ends, a byte-order mark and tabs, tokens longer than the reader holds, and
// fetches of every size, all against the plain model of the reading.
#include "text_document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "platform.h"
#include "reference_text.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

// One pass over a document: its words in the order they came, as strings of their own, and whether
// the pass was cut short by a failed read.
struct Reading {
  std::vector<ReferenceWord> words;
  bool readFailed = false;
};

// Calls next() on the one `word` until it returns false. The handle belongs to the caller, who
// opens it before the call and closes it after.
Reading readAll(int handle, std::size_t fetchSize, std::size_t tokenCapacity) {
  TextDocument document(handle, fetchSize, tokenCapacity);
  Reading reading;
  DocumentWord word;
  while (document.next(word)) {
    // The bytes are copied out before the next call fills `word` again, so the collected words
    // depend on neither `word` nor the document, which is gone when this returns.
    reading.words.push_back({std::string(word.word), word.line, word.column});
  }
  // next() returns false both at the end of the bytes and at a failed read, so the flag is asked
  // for once the loop is over.
  reading.readFailed = document.readFailed();
  return reading;
}

// Reads `bytes` from a file in every way the reader can meet them: fetches of one byte
// up, and the smallest token capacity, so that tokens cross fetches and get shrunk.
std::vector<Reading> readingsOf(const std::string& bytes) {
  // The file is written once and removed with the directory when this returns; the ten readings,
  // five fetch sizes by two capacities, all go over the same bytes.
  TempDir dir;
  dir.write("doc", bytes);
  std::vector<Reading> readings;
  // The numbers are spelled as std::size_t because the elements of a braced list in a range-for
  // must agree in one type; plain 1, 2 and 3 would be int.
  for (const std::size_t fetchSize : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                      std::size_t{7}, TextDocument::DefaultFetchSize}) {
    for (const std::size_t capacity :
         {TextDocument::MinTokenCapacity, TextDocument::DefaultTokenCapacity}) {
      // Opened anew for each reading, since a handle that has been read to its end would give the
      // next reading an empty document.
      const int handle = platform::openForReading(dir.file("doc"));
      EXPECT_GE(handle, 0);
      readings.push_back(readAll(handle, fetchSize, capacity));
      platform::closeInput(handle);
    }
  }
  return readings;
}

// Writes words as one string, "The@1:1 cat@1:5 " for the first two words of "The cat szat.", so
// that a single comparison covers text, line, column and order, and a failure prints both lists in
// full. No words give an empty string.
std::string shown(const std::vector<ReferenceWord>& words) {
  std::string text;
  for (const ReferenceWord& w : words) {
    text += w.word + "@" + std::to_string(w.line) + ":" + std::to_string(w.column) + " ";
  }
  return text;
}

TEST(TextDocumentTest, EmptyDocumentHasNoWord) {
  for (const Reading& reading : readingsOf("")) {
    EXPECT_TRUE(reading.words.empty());
    EXPECT_FALSE(reading.readFailed);
  }
}

// Lines and columns count from 1, and columns count bytes. In "café au" the é takes two bytes, so
// the first word fills columns 1 to 5, the space is column 6 and "au" starts at 7. A mark at the
// start of the document is left out of the count, while the same bytes later on count as three.
TEST(TextDocumentTest, WordsLinesAndColumns) {
  // Kept as a string of its own because a hex escape takes in every hex digit after it: written in
  // one literal with "b", the last escape would read as \xBFb.
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<ReferenceWord> want;
  } cases[] = {
      {"one line", "The cat szat.", {{"The", 1, 1}, {"cat", 1, 5}, {"szat", 1, 9}}},
      {"LF line ends", "one\ntwo  three\n", {{"one", 1, 1}, {"two", 2, 1}, {"three", 2, 6}}},
      {"CR LF line ends", "one\r\ntwo  three\r\n", {{"one", 1, 1}, {"two", 2, 1}, {"three", 2, 6}}},
      {"no line end at the end", "a\nend", {{"a", 1, 1}, {"end", 2, 1}}},
      {"empty lines", "\n\n\nx\r\n\r\ny", {{"x", 4, 1}, {"y", 6, 1}}},
      {"byte-order mark not counted", bom + "Helo world", {{"Helo", 1, 1}, {"world", 1, 6}}},
      {"byte-order mark alone", bom, {}},
      {"byte-order mark before a line end", bom + "\nx", {{"x", 2, 1}}},
      {"byte-order mark later is a letter", "a " + bom + "b", {{"a", 1, 1}, {bom + "b", 1, 3}}},
      {"half a byte-order mark",
       "\xEF\xBB"
       "a",
       {{"\xEF\xBB"
         "a",
         1, 1}}},
      {"a tab is one byte", "\tword\t\tnext", {{"word", 1, 2}, {"next", 1, 8}}},
      {"every whitespace byte separates",
       "a\vb\fc\rd",
       {{"a", 1, 1}, {"b", 1, 3}, {"c", 1, 5}, {"d", 1, 7}}},
      {"the column is the word's", "(Helo) \"x\"", {{"Helo", 1, 2}, {"x", 1, 9}}},
      {"marks are three bytes", "‘quoted’ so", {{"quoted", 1, 4}, {"so", 1, 14}}},
      {"the column counts bytes", "café au", {{"café", 1, 1}, {"au", 1, 7}}},
      {"tokens with no word", "1984 -- ... (42) x", {{"x", 1, 18}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The hand-written expectation is held against the model too. The random test below has only
    // the model to go by, so a mistake there has to show here.
    EXPECT_EQ(shown(referenceWords(c.bytes)), shown(c.want)) << "the model disagrees";
    for (const Reading& reading : readingsOf(c.bytes)) {
      EXPECT_EQ(shown(reading.words), shown(c.want));
      EXPECT_FALSE(reading.readFailed);
    }
  }
}

// Tokens far longer than the reader holds: what their word can depend on is kept.
TEST(TextDocumentTest, LongTokens) {
  // Three bytes in UTF-8, so the 2000 quotes put together below are 6000 bytes and a word right
  // after them starts at column 6001.
  const std::string quote = "’";
  std::string manyQuotes;
  for (int i = 0; i < 2000; ++i) manyQuotes += quote;
  // A word may have 79 bytes at most. The rows below take this one as it is and then with one more
  // "w", which at 80 bytes is no word, whatever marks stand around it.
  const std::string w79(79, 'w');
  const struct {
    const char* name;
    std::string bytes;
    std::vector<ReferenceWord> want;
  } cases[] = {
      {"a hundred kilobytes of letters have no word",
       std::string(100000, 'a') + " next",
       {{"next", 1, 100002}}},
      {"a word inside thousands of brackets",
       std::string(5000, '(') + "word" + std::string(5000, ')') + " tail",
       {{"word", 1, 5001}, {"tail", 1, 10006}}},
      {"brackets then a letter make it too long",
       std::string(5000, '(') + "word" + std::string(5000, ')') + "x",
       {}},
      {"the longest word among quotes", manyQuotes + w79 + manyQuotes, {{w79, 1, 6001}}},
      {"one byte longer", manyQuotes + w79 + "w" + manyQuotes, {}},
      {"a word after quotes, then a mark's first bytes",
       manyQuotes + "s" + manyQuotes + "\xE2\x80",
       {}},
      {"marks only", manyQuotes + manyQuotes + ".", {}},
      {"letters after a long run of marks", "ab" + manyQuotes + "c", {}},
      {"a short word after a long run of marks",
       manyQuotes + "ab" + quote + "c" + quote,
       {{"ab" + quote + "c", 1, 6001}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown(referenceWords(c.bytes)), shown(c.want)) << "the model disagrees";
    for (const Reading& reading : readingsOf(c.bytes)) {
      EXPECT_EQ(shown(reading.words), shown(c.want));
    }
  }
}

// Random documents made of the bytes that matter, against the model.
TEST(TextDocumentTest, RandomDocumentsReadAsTheModelReads) {
  // Marks come whole and also as loose first bytes, so that joining pieces makes cut marks as well
  // as full ones. Two of the 40-letter pieces side by side give 80 letters, one more than a word
  // may have.
  const std::vector<std::string> pieces = {"a",
                                           "Z",
                                           "'",
                                           "-",
                                           ".",
                                           "(",
                                           " ",
                                           "\n",
                                           "\r\n",
                                           "\t",
                                           "’",
                                           "“",
                                           "…",
                                           "\xE2",
                                           "\x80",
                                           "\xE2\x80",
                                           "\xEF\xBB\xBF",
                                           "7",
                                           "s",
                                           std::string(40, 'q'),
                                           std::string(60, '('),
                                           "é"};
  // The fixed seed gives the same documents in every run, so a failure can be repeated. The raw
  // numbers are reduced with % because the standard fixes what the engine yields but not what its
  // distributions make of it.
  std::mt19937 random(16);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int count = static_cast<int>(random() % 200);
    for (int i = 0; i < count; ++i) bytes += pieces[random() % pieces.size()];
    SCOPED_TRACE(bytes);
    const std::string want = shown(referenceWords(bytes));
    for (const Reading& reading : readingsOf(bytes)) EXPECT_EQ(shown(reading.words), want);
    // EXPECT_EQ does not leave the loop, so without this one fault could be reported for ten
    // readings in each of the remaining rounds.
    if (HasFailure()) break;
  }
}

// A directory opened for reading fails at its first read, as a failing disk would.
TEST(TextDocumentTest, ReadErrorEndsTheDocument) {
  TempDir dir;
  const int handle = ::open(dir.path().c_str(), O_RDONLY);
  // ASSERT, not EXPECT: with no valid handle the read would fail for another reason, and the
  // checks below would pass without a directory ever being read.
  ASSERT_GE(handle, 0);
  const Reading reading =
      readAll(handle, TextDocument::DefaultFetchSize, TextDocument::DefaultTokenCapacity);
  ::close(handle);
  EXPECT_TRUE(reading.words.empty());
  // An empty document gives no words either; this flag is what tells the two endings apart.
  EXPECT_TRUE(reading.readFailed);
}

}  // namespace

}  // namespace spellcheck
