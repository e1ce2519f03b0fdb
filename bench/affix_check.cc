// affix_check: reads words one a line on standard input and prints those the dictionary
// rejects, one a line (as `hunspell -l` does). Usage:
//   affix_check [-s] [-t] NAME        reads NAME.aff and NAME.dic
//   affix_check [-s] [-t] AFF DIC
// -s prints "word: suggestion, suggestion" for each rejected word instead;
// -t prints load time, stem count, memory and check time to standard error.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "affix_dictionary.h"

int main(int argc, char** argv) {
  bool suggest = false, timing = false;
  std::string paths[2];
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-s") {
      suggest = true;
    } else if (arg == "-t") {
      timing = true;
    } else if (count < 2) {
      paths[count++] = arg;
    }
  }
  if (count == 0) {
    std::cerr << "usage: affix_check [-s] [-t] NAME | AFF DIC\n";
    return 2;
  }
  if (count == 1) {
    paths[1] = paths[0] + ".dic";
    paths[0] += ".aff";
  }
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::string err;
  auto dictionary = spellcheck::AffixDictionary::load(paths[0], paths[1], &err);
  if (!dictionary) {
    std::cerr << "affix_check: " << err << "\n";
    return 1;
  }
  const auto loaded = Clock::now();
  std::ios::sync_with_stdio(false);
  std::string word;
  std::size_t words = 0;
  double checkSeconds = 0;
  while (std::getline(std::cin, word)) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.empty()) continue;
    ++words;
    const auto before = Clock::now();
    const bool ok = dictionary->check(word);
    checkSeconds += std::chrono::duration<double>(Clock::now() - before).count();
    if (ok) continue;
    if (!suggest) {
      std::cout << word << '\n';
      continue;
    }
    std::cout << word << ':';
    const char* separator = " ";
    for (const std::string& s : dictionary->suggest(word, 5)) {
      std::cout << separator << s;
      separator = ", ";
    }
    std::cout << '\n';
  }
  if (timing) {
    std::fprintf(
        stderr,
        "load %.3f s, %zu stems, %zu bytes held, %zu words checked in %.3f s (%.2f us/word)\n",
        std::chrono::duration<double>(loaded - start).count(), dictionary->stemCount(),
        dictionary->memoryBytes(), words, checkSeconds,
        words ? checkSeconds * 1e6 / static_cast<double>(words) : 0.0);
  }
  return 0;
}
