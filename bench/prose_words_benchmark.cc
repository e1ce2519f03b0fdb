// How fast ProseWords splits prose: ASCII prose and prose with accented letters, fed in
// 64 KiB pieces as a reading would. Prints MB/s for each. Usage: prose_words_benchmark [MB]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "prose_words.h"

namespace {

class CountingSink : public spellcheck::WordSink {
 public:
  void word(const spellcheck::ProseWord& word) override {
    ++count;
    bytes += word.lookup.size();
  }
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
};

// The seed is fixed, so every run and every build measures the same text. The last word and
// separator may pass size by a few bytes, which the extra 64 reserved bytes hold.
std::string makeProse(std::size_t size, const char* const* words, std::size_t wordCount) {
  std::string prose;
  prose.reserve(size + 64);
  std::uint32_t state = 12345;
  while (prose.size() < size) {
    // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat after short
    // periods, so the word and the separator are picked from higher ones.
    state = state * 1103515245u + 12345u;
    prose += words[(state >> 8) % wordCount];
    // Of the 16 values, 0 gives a comma, 1 ends the sentence and the line, and the other 14 give a
    // plain space.
    const unsigned after = (state >> 20) % 16;
    prose += after == 0 ? ", " : after == 1 ? ".\n" : " ";
  }
  return prose;
}

void run(const char* name, const std::string& prose) {
  CountingSink sink;
  spellcheck::ProseWords words(sink);
  const std::size_t piece = 64 * 1024;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < prose.size(); at += piece) {
    // Pieces are cut by bytes, so one may end inside a word or a multi-byte letter.
    words.text(std::string_view(prose).substr(at, piece), at);
  }
  // Still inside the timed span, so the work left for the end of the prose counts too.
  words.finish();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-10s %8.1f MB/s  (%llu words in %.1f MB)\n", name,
              static_cast<double>(prose.size()) / 1e6 / seconds,
              static_cast<unsigned long long>(sink.count), static_cast<double>(prose.size()) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0, and so empty prose.
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const char* const ascii[] = {"the",   "quick",      "brown",      "fox",     "jumps",
                               "over",  "lazy",       "dog",        "and",     "a",
                               "don't", "well-known", "spelling",   "checker", "words",
                               "of",    "(prose)",    "\"quoted\"", "is",      "in"};
  const char* const accented[] = {"café", "naïve", "über", "straße", "don’t", "élève",
                                  "the",  "and",   "año",  "ǅemal",  "Σοφία", "word"};
  // sizeof counts the elements only here, where the array type is known; makeProse sees a mere
  // pointer and needs the count passed.
  run("ascii", makeProse(megabytes * 1000000, ascii, sizeof(ascii) / sizeof(ascii[0])));
  run("accented", makeProse(megabytes * 1000000, accented, sizeof(accented) / sizeof(accented[0])));
  return 0;
}
