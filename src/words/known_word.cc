#include "known_word.h"

#include <cstring>
#include <string>

#include "ascii.h"
#include "text_words.h"

namespace spellcheck {

namespace {

// Room for a changed copy of a word: on the stack for every word a document can give.
class Scratch {
 public:
  char* copy(std::string_view word) {
    if (word.size() <= sizeof(local_)) {
      std::memcpy(local_, word.data(), word.size());
      return local_;
    }
    large_.assign(word.data(), word.size());
    return large_.data();
  }

 private:
  char local_[MaxWordLength];
  std::string large_;
};

bool writtenInCapitals(std::string_view word) {
  bool capital = false;
  for (const char byte : word) {
    if (ascii::isLower(byte)) return false;
    capital = capital || ascii::isUpper(byte);
  }
  return capital;
}

// The word in the form the word list holds it, in `scratch`. REQUIRES: it is not empty.
std::string_view firstLowered(std::string_view word, Scratch& scratch) {
  char* bytes = scratch.copy(word);
  bytes[0] = ascii::toLower(bytes[0]);
  return std::string_view(bytes, word.size());
}

// The first two forms: as written with the first byte lowered, and all in small letters.
// `asWrittenTried`: the word, which starts with no capital, has been looked up as it is.
bool foundAsWritten(const WordTree& words, std::string_view word, Scratch& scratch,
                    bool asWrittenTried = false) {
  if (word.empty()) return words.search(word) != 0;
  if (!ascii::isUpper(word[0])) {
    if (!asWrittenTried && words.search(word)) return true;
  } else if (words.search(firstLowered(word, scratch))) {
    return true;
  }
  if (!writtenInCapitals(word)) return false;
  char* bytes = scratch.copy(word);
  for (std::size_t at = 0; at < word.size(); ++at) bytes[at] = ascii::toLower(bytes[at]);
  return words.search(std::string_view(bytes, word.size())) != 0;
}

// The length of the possessive ending `word` has, 0 when none: 's or ’s.
std::size_t possessiveLength(std::string_view word) {
  if (word.size() >= 2 && word.substr(word.size() - 2) == "'s") return 2;
  if (word.size() >= 4 && word.substr(word.size() - 4) == "\xE2\x80\x99s") return 4;
  return 0;
}

bool foundAlone(const WordTree& words, std::string_view word, Scratch& scratch,
                bool asWrittenTried = false) {
  if (foundAsWritten(words, word, scratch, asWrittenTried)) return true;
  const std::size_t ending = possessiveLength(word);
  return ending != 0 && foundAsWritten(words, word.substr(0, word.size() - ending), scratch);
}

bool hasLetter(std::string_view part) {
  for (const char byte : part) {
    if (text_bytes::classOf(byte) == text_bytes::Letter) return true;
  }
  return false;
}

// The forms other than the word as it stands, for a word not found so.
bool foundInAnotherForm(const WordTree& words, std::string_view word, bool asWrittenTried) {
  Scratch scratch;
  if (foundAlone(words, word, scratch, asWrittenTried)) return true;
  if (word.find('-') == std::string_view::npos) return false;
  for (std::size_t start = 0; start <= word.size();) {
    std::size_t end = word.find('-', start);
    if (end == std::string_view::npos) end = word.size();
    const std::string_view part = word.substr(start, end - start);
    if (hasLetter(part) && !foundAlone(words, part, scratch)) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool isKnownWord(const WordTree& words, std::string_view word) {
  // Most words start with a small letter and are found as they stand, with no copy.
  const bool asWritten = !word.empty() && !ascii::isUpper(word[0]);
  if (asWritten && words.search(word)) return true;
  return foundInAnotherForm(words, word, asWritten);
}

}  // namespace spellcheck
