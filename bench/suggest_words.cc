// Reads a word list the way the program does, then each line of standard input as one
// typed word, and prints "word: suggestion, suggestion, ..." for it (best first), then the
// time the suggestions took and the suggester's memory on standard error.
//   suggest_words WORDLIST [LIMIT] [WEIGHT=VALUE ...] < words
// WEIGHT is a member of SpellingWeights, for trying other weights.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "bounded_reader.h"
#include "dictionary_file.h"
#include "suggester.h"
#include "word_tree.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

namespace {

bool setWeight(SpellingWeights& weights, const std::string& setting) {
  const std::size_t equals = setting.find('=');
  if (equals == std::string::npos) return false;
  const std::string name = setting.substr(0, equals);
  const int value = std::atoi(setting.c_str() + equals + 1);
#define SPELLCHECK_WEIGHT(member) \
  if (name == #member) {          \
    weights.member = value;       \
    return true;                  \
  }
  SPELLCHECK_WEIGHT(replace)
  SPELLCHECK_WEIGHT(vowelForVowel)
  SPELLCHECK_WEIGHT(soundAlike)
  SPELLCHECK_WEIGHT(neighbourKey)
  SPELLCHECK_WEIGHT(caseOrAccent)
  SPELLCHECK_WEIGHT(missing)
  SPELLCHECK_WEIGHT(extra)
  SPELLCHECK_WEIGHT(missingVowel)
  SPELLCHECK_WEIGHT(extraVowel)
  SPELLCHECK_WEIGHT(doubled)
  SPELLCHECK_WEIGHT(silentLetter)
  SPELLCHECK_WEIGHT(apostrophe)
  SPELLCHECK_WEIGHT(swap)
  SPELLCHECK_WEIGHT(spelling)
  SPELLCHECK_WEIGHT(firstLetter)
  SPELLCHECK_WEIGHT(otherSound)
  SPELLCHECK_WEIGHT(perLengthChange)
  SPELLCHECK_WEIGHT(capitalised)
#undef SPELLCHECK_WEIGHT
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: suggest_words WORDLIST [LIMIT] [WEIGHT=VALUE ...] < words\n");
    return 2;
  }
  std::size_t limit = 10;
  SpellingWeights weights;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.find('=') == std::string::npos) {
      limit = static_cast<std::size_t>(std::atoi(argv[i]));
    } else if (!setWeight(weights, argument)) {
      std::fprintf(stderr, "suggest_words: no weight %s\n", argv[i]);
      return 2;
    }
  }
  WordTree words;
  LineBuffer lineBuffer{};
  if (loadDictionary(argv[1], words, lineBuffer) != LoadResult::Loaded) {
    std::fprintf(stderr, "suggest_words: cannot read %s\n", argv[1]);
    return 2;
  }
  Suggester suggester(words, weights);
  std::string line;
  std::string out;
  const auto start = std::chrono::steady_clock::now();
  std::size_t count = 0;
  while (std::getline(std::cin, line)) {
    out = line + ":";
    const char* separator = " ";
    for (const std::string& suggestion : suggester.suggest(line, limit)) {
      out += separator + suggestion;
      separator = ", ";
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    ++count;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "%zu words in %.3f s (%.1f us a word, build included); index %.1f MiB\n",
               count, seconds, count ? seconds * 1e6 / count : 0.0,
               suggester.memoryBytes() / 1048576.0);
  return 0;
}
