#include "bare_tokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "word_tree.h"

namespace spellcheck {

namespace {

TEST(NormalizeTokenTest, LowersFirstByteAndDropsOneTrailingMark) {
  const struct {
    std::string token;
    std::string want;
  } cases[] = {
      {"", ""},
      {"Hello", "hello"},
      {"HELLO", "hELLO"},                          // Only the first byte is lowered.
      {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // Bytes from 0x80 up are not letters.
      {"szat.", "szat"},
      {"end!.", "end!"},  // The rule applies once.
      {"why?", "why"},
      {"so,", "so"},
      {"dog's", "dog"},
      {"dog's.", "dog's"},
      {"Dog's", "dog"},
      {"'s", ""},
      {"s", "s"},
      {"S", "s"},
      {"'S", "'S"},  // Only a small s after the apostrophe.
      {"its", "its"},
      {".", ""},
      {"going.\n", "going.\n"},  // The last byte is the line feed.
      {"cat\nsat", "cat\nsat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("token '" + c.token + "'");
    std::string bytes = c.token;
    bytes.push_back('\0');
    EXPECT_EQ(std::string(normalizeToken(bytes.data())), c.want);
  }
}

TEST(NormalizeTokenTest, TextEndsAtAZeroByte) {
  char token[] = "Ab\0cd.";
  EXPECT_EQ(std::string(normalizeToken(token)), "ab");
}

// An empty token has no last byte: the byte before it, here a full stop, is not its own.
TEST(NormalizeTokenTest, EmptyTokenLooksAtNothingBeforeIt) {
  char bytes[] = ".\0";
  EXPECT_EQ(normalizeToken(bytes + 1).size(), 0u);
  EXPECT_EQ(bytes[0], '.');
}

// The tokens come in document order, as looked up; those the word list lacks are the ones
// the bare run reports.
TEST(BareTokensTest, GivesTheUnknownTokensInOrder) {
  WordTree dictionary;
  for (const char* word : {"the", "cat", "sat"}) dictionary.insert(word);
  const std::string r80(80, 'r');
  const struct {
    const char* name;
    std::string document;
    std::vector<std::string> want;
  } cases[] = {
      {"empty document: one empty token", "", {""}},
      {"all known", "The cat sat", {}},
      {"in order, repeats each time", "dgo The szat. dgo", {"dgo", "szat", "dgo"}},
      {"a line end joins two words", "the cat\nsat", {"cat\nsat"}},
      {"two spaces and a trailing one", "cat  sat ", {"", ""}},
      {"an over-long token is cut, the rest skipped",
       r80 + " cat dgo",
       {std::string(79, 'r'), "dgo"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("doc", c.document);
    std::optional<BoundedReader> document = BoundedReader::open(dir.file("doc"));
    ASSERT_TRUE(document);
    LineBuffer lineBuffer{};
    BareTokens tokens(*document, lineBuffer);
    std::vector<std::string> got;
    DocumentWord token;
    while (tokens.next(token)) {
      if (!dictionary.search(token.word)) got.emplace_back(token.word);
    }
    EXPECT_EQ(got, c.want);
    EXPECT_FALSE(tokens.readFailed());
  }
}

}  // namespace

}  // namespace spellcheck
