// The reading of ordinary text: which word a token holds, if any, and where the words of
// a line start.
#include "text_words.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reference_text.h"

namespace spellcheck {

namespace {

// The word of `token`, or "<none>".
std::string wordOf(const std::string& token) {
  const std::optional<WordSpan> span = wordIn(token);
  return span ? token.substr(span->start, span->length) : "<none>";
}

const std::string Quote = "’";

TEST(TextWordsTest, TokenToWord) {
  const std::string w79(79, 'w');
  const struct {
    std::string token;
    std::string want;
  } cases[] = {
      {"", "<none>"},
      {"cat", "cat"},
      {"Helo", "Helo"},  // As it stands: no byte lowered.
      {"cat.", "cat"},
      {"end!.", "end"},
      {"(cat)", "cat"},
      {"\"Cat,\"", "Cat"},
      {"[1]cat", "1]cat"},  // A digit is not punctuation.
      {"‘cat’", "cat"},
      {"“Helo,”", "Helo"},
      {"wait…", "wait"},
      {"—so–", "so"},
      {"don't", "don't"},  // Inside, an apostrophe stays,
      {"dog" + Quote + "s", "dog" + Quote + "s"},
      {"dogs'", "dogs"},  // and at the end it goes.
      {"well-known", "well-known"},
      {"-x-", "x"},
      {"e.g.", "e.g"},
      {"C++", "C"},
      {"3rd", "3rd"},
      {"café", "café"},     // A byte from 0x80 up is a letter.
      {"¡Hola!", "¡Hola"},  // ¡ is not one of the marks.
      {"€5", "€5"},
      {"\xE2\x80", "\xE2\x80"},  // The start of a mark alone is no mark.
      {"x\xE2\x80", "x\xE2\x80"},
      {Quote + "s", "s"},
      // No letter: no word.
      {"123", "<none>"},
      {"12.5%", "<none>"},
      {"--", "<none>"},
      {"-", "<none>"},
      {"—", "<none>"},
      {"……", "<none>"},
      {"(1984)", "<none>"},
      {"1-2", "<none>"},
      {"'", "<none>"},
      {Quote + Quote + Quote, "<none>"},
      // The longest word the word list can hold, and one byte more.
      {w79, w79},
      {"(" + w79 + ").", w79},
      {Quote + w79 + Quote, w79},
      {w79 + "w", "<none>"},
      {"(" + w79 + "w)", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("token '" + c.token + "'");
    EXPECT_EQ(wordOf(c.token), c.want);
    std::size_t start = 0;
    const std::string model = referenceWordOf(c.token, start);
    EXPECT_EQ(model.empty() ? "<none>" : model, c.want) << "the model disagrees";
  }
}

TEST(TextWordsTest, MarksAtEitherEnd) {
  const struct {
    std::string text;
    std::size_t atStart;
    std::size_t atEnd;
  } cases[] = {
      {"", 0, 0},  {"a", 0, 0},        {".a,", 1, 1}, {"“a”", 3, 3},
      {"’", 3, 3}, {"\xE2\x80", 0, 0}, {"‚", 0, 0},  // A low quotation mark is not one of them.
      {"~", 1, 1}, {" ", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    EXPECT_EQ(markAtStart(c.text), c.atStart);
    EXPECT_EQ(markAtEnd(c.text), c.atEnd);
  }
}

}  // namespace

}  // namespace spellcheck
