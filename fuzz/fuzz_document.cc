// Reads arbitrary bytes as a document of a kind the input picks, through its reading and
// the words of prose, in fetches of a size the input picks, and checks what a report and
// a correction rely on: every word lies in the file in order, its line and column are
// those of its first byte, and the words are those of the same document read in one
// fetch. Half the inputs are read with a dictionary's signs (digits, dots, hyphens, ...).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "prose_document.h"
#include "reading.h"
#include "text_reading.h"
#include "word_signs.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

namespace {

const char* const Modes[] = {"text",  "markdown", "html",        "xml",        "tex",
                             "nroff", "code:c",   "code:python", "code:shell", "code:js"};

struct Found {
  std::string word;
  std::uint64_t at, end;
  std::size_t line, column;
  bool operator==(const Found& other) const {
    return word == other.word && at == other.at && end == other.end && line == other.line &&
           column == other.column;
  }
};

std::vector<Found> wordsOf(const std::string& bytes, const char* mode, std::size_t fetchSize,
                           const WordSigns* signs) {
  const int input = memfd_create("document", 0);
  check(input >= 0, "memfd_create");
  check(write(input, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  lseek(input, 0, SEEK_SET);
  std::unique_ptr<Reading> reading = makeReading(mode);
  if (!reading) reading = std::make_unique<TextReading>();
  ProseDocument document(input, std::move(reading), ProseDocument::Positions::Counted, fetchSize,
                         signs);
  std::vector<Found> found;
  DocumentWord word;
  while (document.next(word)) {
    found.push_back({std::string(word.word), word.at, word.end, word.line, word.column});
  }
  check(!document.readFailed(), "read error");
  close(input);
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char* mode = Modes[data[0] % (sizeof Modes / sizeof Modes[0])];
  const std::size_t fetchSize = 1 + data[1] % 97;
  WordSigns signs;
  if (data[1] & 0x80) signs.add("0123456789.-%’_€");
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const std::vector<Found> words = wordsOf(bytes, mode, fetchSize, &signs);
  std::uint64_t last = 0;
  for (const Found& w : words) {
    check(w.at >= last && w.at < w.end && w.end <= bytes.size(), "a word's bytes lie in order");
    last = w.at;
    // Its line and column, counted from the file itself.
    std::size_t line = 1;
    std::uint64_t lineStart = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (std::uint64_t at = 0; at < w.at; ++at) {
      if (bytes[at] == '\n') {
        ++line;
        lineStart = at + 1;
      }
    }
    check(w.line == line, "line");
    check(w.column == w.at - lineStart + 1, "column");
  }
  check(words == wordsOf(bytes, mode, 1 << 16, &signs), "the fetch size changes no word");
  return 0;
}
