// A plain, independent model of how a run with options reads ordinary text, written from
// its documented rules with string operations only, the whole document in memory. Tests
// and the fuzzer compare the program's reading against it.
#ifndef SPELLCHECK_TESTS_REFERENCE_TEXT_H_
#define SPELLCHECK_TESTS_REFERENCE_TEXT_H_

#include <cstddef>
#include <string>
#include <vector>

namespace spellcheck {

struct ReferenceWord {
  std::string word;
  std::size_t line;
  std::size_t column;
  bool operator==(const ReferenceWord& other) const {
    return word == other.word && line == other.line && column == other.column;
  }
};

// The word of `token` by the rules, or "" when it has none; `start` is set to where it
// starts in the token.
inline std::string referenceWordOf(const std::string& token, std::size_t& start) {
  static const char* const marks[] = {"\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C",
                                      "\xE2\x80\x9D", "\xE2\x80\x93", "\xE2\x80\x94",
                                      "\xE2\x80\xA6"};
  static const std::string punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  std::string word = token;
  start = 0;
  for (bool changed = true; changed && !word.empty();) {
    changed = false;
    if (punctuation.find(word.front()) != std::string::npos) {
      word.erase(0, 1);
      start += 1;
      changed = true;
      continue;
    }
    for (const char* mark : marks) {
      if (word.rfind(mark, 0) == 0) {
        word.erase(0, 3);
        start += 3;
        changed = true;
        break;
      }
    }
  }
  for (bool changed = true; changed && !word.empty();) {
    changed = false;
    if (punctuation.find(word.back()) != std::string::npos) {
      word.pop_back();
      changed = true;
      continue;
    }
    for (const char* mark : marks) {
      if (word.size() >= 3 && word.compare(word.size() - 3, 3, mark) == 0) {
        word.erase(word.size() - 3);
        changed = true;
        break;
      }
    }
  }
  if (word.size() > 79) return "";
  for (const char c : word) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte >= 0x80) return word;
  }
  return "";
}

// Every word of `document` in order, with its line and column.
inline std::vector<ReferenceWord> referenceWords(std::string document) {
  if (document.rfind("\xEF\xBB\xBF", 0) == 0) document.erase(0, 3);
  static const std::string whitespace = " \t\n\v\f\r";
  std::vector<ReferenceWord> words;
  std::size_t line = 1;
  std::size_t lineStart = 0;
  std::size_t at = 0;
  while (at < document.size()) {
    if (whitespace.find(document[at]) != std::string::npos) {
      if (document[at] == '\n') {
        ++line;
        lineStart = at + 1;
      }
      ++at;
      continue;
    }
    std::size_t end = document.find_first_of(whitespace, at);
    if (end == std::string::npos) end = document.size();
    const std::string token = document.substr(at, end - at);
    std::size_t start = 0;
    const std::string word = referenceWordOf(token, start);
    if (!word.empty()) {
      words.push_back({word, line, at + start - lineStart + 1});
    }
    at = end;
  }
  return words;
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_REFERENCE_TEXT_H_
