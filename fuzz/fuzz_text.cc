// Reads arbitrary bytes as a document of ordinary text, in fetches of a size the input
// picks and with a token capacity it picks, and checks every word, line and column against
// the plain model of the reading; then splits the same bytes at line feeds and checks the
// words of each line the same way.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "reference_text.h"
#include "text_document.h"
#include "text_words.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t fetchSize = 1 + (data[0] & 0x3F);  // 1 to 64 bytes a fetch.
  const std::size_t tokenCapacity =
      (data[0] & 0x40) != 0 ? TextDocument::MinTokenCapacity : TextDocument::DefaultTokenCapacity;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const int input = memfd_create("document", 0);
  check(input >= 0, "memfd_create");
  check(write(input, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  lseek(input, 0, SEEK_SET);

  const std::vector<ReferenceWord> want = referenceWords(bytes);
  TextDocument document(input, fetchSize, tokenCapacity);
  std::size_t seen = 0;
  DocumentWord word;
  while (document.next(word)) {
    check(seen < want.size(), "a word the model does not have");
    check(word.word == want[seen].word, "word");
    check(word.line == want[seen].line, "line");
    check(word.column == want[seen].column, "column");
    ++seen;
  }
  check(seen == want.size(), "a word the model has is missing");
  check(!document.readFailed(), "read error");
  close(input);

  // Line by line, as pipe mode reads them.
  std::size_t lineStart = 0;
  while (lineStart <= bytes.size()) {
    std::size_t lineEnd = bytes.find('\n', lineStart);
    if (lineEnd == std::string::npos) lineEnd = bytes.size();
    const std::string line = bytes.substr(lineStart, lineEnd - lineStart);
    // A line is no document: a byte-order mark at its start is part of its first word.
    // The model is given a space before it, so it keeps the mark too.
    const std::size_t shift = line.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 1 : 0;
    const std::vector<ReferenceWord> lineWant = referenceWords(shift ? " " + line : line);
    std::size_t index = 0;
    forEachWordInLine(line, [&](std::string_view word, std::size_t offset) {
      check(index < lineWant.size(), "a word of the line the model does not have");
      check(word == lineWant[index].word, "word of the line");
      check(offset + 1 + shift == lineWant[index].column, "offset in the line");
      ++index;
    });
    check(index == lineWant.size(), "a word of the line the model has is missing");
    lineStart = lineEnd + 1;
  }
  return 0;
}
