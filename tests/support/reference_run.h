// Plain, independent models of what the program does, written from its documented rules
// with string operations only: the bounded read of lines and words, and one whole run.
// Tests and fuzzers compare the real program's bytes against them.
#ifndef SPELLCHECK_TESTS_REFERENCE_RUN_H_
#define SPELLCHECK_TESTS_REFERENCE_RUN_H_

#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console_texts.h"

namespace spellcheck {

// The bounded read over bytes: at most 79 bytes up to the delimiter, carriage returns
// dropped; after a failure every read gives nothing, until skipPast(). A file's reader
// drops a UTF-8 byte-order mark at its very start.
class ReaderModel {
 public:
  enum Result { Read, Nothing, Overflow };

  explicit ReaderModel(const std::string& bytes, bool isFile = false) {
    const bool marked = isFile && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    for (char c : bytes.substr(marked ? 3 : 0)) {
      if (c != '\r') bytes_.push_back(c);
    }
  }

  Result read(char delimiter, std::string& stored) {
    stored.clear();
    if (failed_) return Nothing;
    if (pos_ == bytes_.size()) {
      failed_ = atEnd_ = true;
      return Nothing;
    }
    const std::size_t found = bytes_.find(delimiter, pos_);
    const std::size_t stop = found == std::string::npos ? bytes_.size() : found;
    if (stop - pos_ > 79) {
      stored = bytes_.substr(pos_, 79);
      pos_ += 79;
      failed_ = true;
      return Overflow;
    }
    stored = bytes_.substr(pos_, stop - pos_);
    if (found == std::string::npos) {
      pos_ = bytes_.size();
      atEnd_ = true;
    } else {
      pos_ = found + 1;
    }
    return Read;
  }

  void skipPast(char delimiter) {
    const std::size_t found = bytes_.find(delimiter, pos_);
    if (found == std::string::npos) {
      pos_ = bytes_.size();
      atEnd_ = true;
    } else {
      pos_ = found + 1;
    }
    failed_ = false;
  }

  bool atEnd() const { return atEnd_; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  bool atEnd_ = false;
};

// What one run prints and leaves in the word list, given the word list's bytes (nullopt:
// missing), the document's (nullopt: missing) and the keyboard's. Assumes every append
// succeeds and that neither keyboard nor screen is a terminal.
struct RunModel {
  std::string out;
  std::optional<std::string> dictAfter;
  int exitStatus = 0;
};

inline std::string textOf(const std::string& stored) {
  return stored.substr(0, stored.find('\0'));  // The buffer is read as a C string.
}

inline RunModel modelRun(const std::optional<std::string>& dict,
                         const std::optional<std::string>& doc, const std::string& keyboard) {
  using namespace texts;
  RunModel run;
  run.dictAfter = dict;
  std::set<std::string> dictionary;
  if (dict) {
    ReaderModel lines(*dict, true);
    std::string line;
    for (;;) {
      const ReaderModel::Result result = lines.read('\n', line);
      if (result == ReaderModel::Nothing) break;
      if (result == ReaderModel::Overflow) {
        lines.skipPast('\n');
        continue;
      }
      std::string word = textOf(line);
      if (!word.empty())
        word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
      dictionary.insert(word);
    }
  } else {
    run.out += NoDictionary;
  }
  if (!doc) {
    run.out += NoDocument;
    run.exitStatus = 1;
    return run;
  }

  // The document splits at every space; each part is one token, of which only the
  // first 79 bytes count. A byte-order mark at its start is not part of the first.
  std::set<std::string> misspelledWords;
  std::int64_t count = 0;
  std::string cleaned;
  const bool marked = doc->compare(0, 3, "\xEF\xBB\xBF") == 0;
  for (char c : doc->substr(marked ? 3 : 0)) {
    if (c != '\r') cleaned.push_back(c);
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = cleaned.find(' ', start);
    const std::size_t stop = space == std::string::npos ? cleaned.size() : space;
    std::string token = textOf(cleaned.substr(start, std::min<std::size_t>(stop - start, 79)));
    if (!token.empty()) {
      token[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
      const char last = token.back();
      if (last == '.' || last == ',' || last == '?' || last == '!') {
        token.pop_back();
      } else if (last == 's' && token.size() >= 2 && token[token.size() - 2] == '\'') {
        token.resize(token.size() - 2);
      }
    }
    if (dictionary.count(token) == 0) {
      misspelledWords.insert(token);
      run.out += misspelled(token);
      ++count;
    }
    if (space == std::string::npos) break;
    start = space + 1;
  }
  run.out += texts::count(count);

  // The review.
  ReaderModel replies(keyboard);
  std::string reply;
  auto askYes = [&] {
    replies.read('\n', reply);
    const std::string text = textOf(reply);
    return !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == 'Y';
  };
  run.out += Question;
  while (askYes()) {
    if (misspelledWords.empty()) {
      run.out += EmptyListing;
    } else {
      run.out += "< ";
      for (const std::string& word : misspelledWords) run.out += word + " ";
      run.out += " >\n";
    }
    run.out += WordPrompt;
    replies.read('\n', reply);
    const std::string chosen = textOf(reply);
    if (misspelledWords.count(chosen) == 0) {
      run.out += NotFound;
    } else {
      run.dictAfter = run.dictAfter.value_or("") + "\r\n" + chosen;
      misspelledWords.erase(chosen);
    }
    run.out += Again;
  }
  run.out += Farewell;
  return run;
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TESTS_REFERENCE_RUN_H_
