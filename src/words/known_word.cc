#include "known_word.h"

#include <cstring>
#include <string>

#include "text_words.h"
#include "word_case.h"

namespace spellcheck {

namespace {

// The first form, the word as it stands, and those its capitals allow (see word_case.h).
// `asWrittenTried`: the word has been looked up as it stands.
bool foundAsWritten(const WordTree& words, std::string_view word, bool asWrittenTried = false) {
  if (!asWrittenTried && words.search(word)) return true;
  std::string forms[2];
  const std::size_t count = caseFormsOf(word, forms);
  for (std::size_t k = 0; k < count; ++k) {
    if (words.search(forms[k])) return true;
  }
  return count == 2 && words.holdsCapitalForm(word);  // `IPOD` for `iPod`
}

// The length of the possessive ending `word` has, 0 when none: 's or ’s.
std::size_t possessiveLength(std::string_view word) {
  if (word.size() >= 2 && word.substr(word.size() - 2) == "'s") return 2;
  if (word.size() >= 4 && word.substr(word.size() - 4) == "\xE2\x80\x99s") return 4;
  return 0;
}

bool foundAlone(const WordTree& words, std::string_view word, bool asWrittenTried = false) {
  if (foundAsWritten(words, word, asWrittenTried)) return true;
  const std::size_t ending = possessiveLength(word);
  return ending != 0 && foundAsWritten(words, word.substr(0, word.size() - ending));
}

bool hasLetter(std::string_view part) {
  for (const char byte : part) {
    if (text_bytes::classOf(byte) == text_bytes::Letter) return true;
  }
  return false;
}

// The forms other than the word as it stands, for a word not found so.
bool foundInAnotherForm(const WordTree& words, std::string_view word, bool asWrittenTried) {
  if (foundAlone(words, word, asWrittenTried)) return true;
  if (word.find('-') == std::string_view::npos) return false;
  for (std::size_t start = 0; start <= word.size();) {
    std::size_t end = word.find('-', start);
    if (end == std::string_view::npos) end = word.size();
    const std::string_view part = word.substr(start, end - start);
    if (hasLetter(part) && !foundAlone(words, part)) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool isKnownWord(const WordTree& words, std::string_view word) {
  // Most words are found as they stand, with no copy.
  if (words.search(word)) return true;
  return foundInAnotherForm(words, word, true);
}

}  // namespace spellcheck
