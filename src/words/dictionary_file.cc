#include "dictionary_file.h"

#include <algorithm>
#include <string>

#include "ascii.h"
#include "locked_append.h"
#include "platform.h"

namespace spellcheck {

namespace {

constexpr std::size_t MaxReservedWords = std::size_t{1} << 20;

}  // namespace

LoadResult loadDictionary(const std::string& path, WordTree& into, LineBuffer& lineBuffer,
                          std::string* err, bool* missing) {
  std::optional<BoundedReader> file = BoundedReader::open(path, err, missing);
  if (!file) return LoadResult::CannotOpen;
  return loadDictionary(*file, into, lineBuffer, err);
}

LoadResult loadDictionary(BoundedReader& file, WordTree& into, LineBuffer& lineBuffer,
                          std::string* err) {
  // Real word lists take about ten bytes a line. The hint stops at a million words: a
  // file that says it is larger (it may be sparse, or hold long lines) shows it by its
  // words, and the table grows as they come.
  into.reserve(std::min<std::size_t>(file.sizeHint() / 10, MaxReservedWords));
  for (;;) {
    const ReadResult result = file.read(lineBuffer, '\n');
    if (result == ReadResult::Nothing || result == ReadResult::Error) break;
    if (result == ReadResult::Overflow) {
      file.skipPast('\n');
      continue;
    }
    char* word = lineBuffer.data();
    word[0] = ascii::toLower(word[0]);
    into.add(std::string_view(word, file.textLength(lineBuffer)));
  }
  if (!file.readFailed()) return LoadResult::Loaded;
  if (err != nullptr) *err = file.failure();
  return LoadResult::ReadError;
}

bool appendWord(const std::string& path, std::string_view word,
                const std::function<bool()>& waiting, std::string* err) {
  // Binary, so the line end is CR LF on every platform.
  std::string record = "\r\n";
  record.append(word);
  return appendAllOrNothing(systemPlatform(), path, record, waiting, err);
}

}  // namespace spellcheck
