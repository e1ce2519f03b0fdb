#include "document_scan.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
