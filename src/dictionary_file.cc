#include "dictionary_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>

bool loadDictionary(const std::string& path, WordTree& into, LineBuffer& lineBuffer) {
  std::optional<BoundedReader> file = BoundedReader::open(path);
  if (!file) return false;
  for (;;) {
    const ReadResult result = file->read(lineBuffer, '\n');
    if (result == ReadResult::kNothing) break;
    if (result == ReadResult::kOverflow) {
      file->skipPast('\n');
      continue;
    }
    char* word = lineBuffer.data();
    word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    into.insert(std::string_view(word, std::strlen(word)));
  }
  return true;
}

bool appendWord(const std::string& path, std::string_view word) {
  // "a+b" opens for reading and writing, creates a missing file, never truncates, and
  // puts every write at the end. Binary, so the line end is CR LF on every platform.
  std::FILE* file = std::fopen(path.c_str(), "a+b");
  if (file == nullptr) return false;
  bool written = std::fwrite("\r\n", 1, 2, file) == 2;
  written = written && std::fwrite(word.data(), 1, word.size(), file) == word.size();
  written = std::fflush(file) == 0 && written;
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
