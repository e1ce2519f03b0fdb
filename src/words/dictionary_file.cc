/*
 * Reads word lists into a WordTree and adds words at the end of list files. Loading takes one line
 * at a time through the caller's buffer and puts it straight into the tree, so a late failure
 * leaves the earlier words there. The two ways of appending differ in where the line end goes:
 * appendWord() puts it before the word, while appendListWord() checks the word and fits the record
 * to the file's last bytes. Both leave the locking and writing to appendAllOrNothing().
 */
#include "dictionary_file.h"

#include <algorithm>
#include <string>

#include "ascii.h"
#include "locked_append.h"
#include "platform.h"
#include "text_words.h"

namespace spellcheck {

namespace {

constexpr std::size_t MaxReservedWords = std::size_t{1} << 20;

}  // namespace

LoadResult loadDictionary(const std::string& path, WordTree& into, LineBuffer& lineBuffer,
                          std::string* err, bool* missing, ListCase listCase) {
  std::optional<BoundedReader> file = BoundedReader::open(path, err, missing);
  if (!file) return LoadResult::CannotOpen;
  return loadDictionary(*file, into, lineBuffer, err, listCase);
}

LoadResult loadDictionary(BoundedReader& file, WordTree& into, LineBuffer& lineBuffer,
                          std::string* err, ListCase listCase) {
  const bool lowerFirst = listCase == ListCase::FirstLowered;
  // Real word lists take about ten bytes a line. The hint stops at a million words: a
  // file that says it is larger (it may be sparse, or hold long lines) shows it by its
  // words, and the table grows as they come.
  into.reserve(std::min<std::size_t>(file.sizeHint() / 10, MaxReservedWords));
  for (;;) {
    const ReadResult result = file.read(lineBuffer, '\n');
    if (result == ReadResult::Nothing || result == ReadResult::Error) break;
    if (result == ReadResult::Overflow) {
      // Passes over the rest of the long line, so that its tail is not taken for a word of its
      // own.
      file.skipPast('\n');
      continue;
    }
    char* word = lineBuffer.data();
    // Only the first byte changes: `London` is stored as `london`, but `NATO` as `nATO`.
    if (lowerFirst) word[0] = ascii::toLower(word[0]);
    into.add(std::string_view(word, file.textLength(lineBuffer)));
  }
  // The loop ends in the same way at the end of the file and on an error; this tells the two
  // apart.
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

namespace spellcheck {

const char NoPersonalListReason[] =
    "no personal word list: name one with -p, or set HOME or XDG_DATA_HOME";

bool makeFoldersOf(const std::string& path, std::string* err, Platform& platform) {
  // The search starts at 1 so that a leading separator does not yield an empty name.
  // `/home/u/list` makes `/home` and then `/home/u`; the last part is the file and is never made.
  for (std::size_t at = path.find_first_of("/\\", 1); at != std::string::npos;
       at = path.find_first_of("/\\", at + 1)) {
    const std::string folder = path.substr(0, at);
    // A drive ("C:") or a doubled separator is no folder to make.
    if (folder.back() == ':' || folder.back() == '/' || folder.back() == '\\') continue;
    if (!platform.makeFolder(folder, err)) return false;
  }
  return true;
}

bool isListableWord(std::string_view word, std::string* err) {
  const char* why = nullptr;
  if (word.empty()) {
    why = "it is empty";
  } else if (word.size() > MaxWordLength) {
    why = "longer than a word list line holds (79 bytes)";
  } else {
    for (const char byte : word) {
      if (byte == '\0') {
        why = "it holds a NUL byte";
      } else if (byte == '\n' || byte == '\r') {
        why = "it holds a line end";
      } else if (isTextSpace(byte)) {
        why = "it holds whitespace";
      }
      if (why != nullptr) break;
    }
  }
  if (why == nullptr) return true;
  if (err != nullptr) *err = why;
  return false;
}

std::string listRecord(std::string_view tail, std::string_view word) {
  const std::size_t lastEnd = tail.rfind('\n');
  // A tail of "a\r\nb" takes "\r\nc\r\n" for the word `c`, a tail of "a\n" takes "c\n", and an
  // empty one "c\n". The test of lastEnd > 0 guards the read of the byte before it.
  const bool crlf = lastEnd != std::string_view::npos && lastEnd > 0 && tail[lastEnd - 1] == '\r';
  const char* const end = crlf ? "\r\n" : "\n";
  std::string record;
  if (!tail.empty() && tail.back() != '\n') record = end;
  record.append(word);
  record += end;
  return record;
}

bool appendListWord(const std::string& path, std::string_view word,
                    const std::function<bool()>& waiting, std::string* err, Platform& platform) {
  // Refused before the file is touched: a line end within `word` would add two entries instead of
  // one.
  if (!isListableWord(word, err)) return false;
  return appendAllOrNothing(
      platform, path, [word](std::string_view tail) { return listRecord(tail, word); }, waiting,
      err);
}

}  // namespace spellcheck
