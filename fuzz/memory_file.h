// In-memory files that stand for the program's inputs and outputs in the fuzz targets.
#ifndef SPELLCHECK_FUZZ_MEMORY_FILE_H_
#define SPELLCHECK_FUZZ_MEMORY_FILE_H_

#include <sys/types.h>
#include <unistd.h>

#include <string>

// Every byte written to the file open as `handle` so far, read from its start.
inline std::string fileBytes(int handle) {
  std::string bytes;
  lseek(handle, 0, SEEK_SET);
  char chunk[65536];
  for (ssize_t got; (got = read(handle, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

#endif  // SPELLCHECK_FUZZ_MEMORY_FILE_H_
