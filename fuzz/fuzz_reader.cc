// Reads arbitrary bytes with the bounded reader, a line or a word at a time, in fetches
// of a size the input picks, and checks every read against the plain model: the bytes
// stored, the result, the end of the input and what skipping an over-long line leaves.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bounded_reader.h"
#include "fuzz_check.h"
#include "reference_run.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char delimiter = (data[0] & 1) != 0 ? ' ' : '\n';
  const std::size_t fetchSize = 1 + (data[0] >> 1);  // 1 to 128 bytes a fetch.
  const bool skipLongLines = (data[1] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  const int input = memfd_create("input", 0);
  check(input >= 0, "memfd_create");
  check(write(input, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
  lseek(input, 0, SEEK_SET);

  BoundedReader reader(input, fetchSize);
  ReaderModel model(bytes);
  LineBuffer line;
  std::string stored;
  for (std::size_t reads = 0; reads <= bytes.size() + 2; ++reads) {
    line.fill('?');
    const ReadResult result = reader.read(line, delimiter);
    const ReaderModel::Result want = model.read(delimiter, stored);
    check(static_cast<int>(result) == static_cast<int>(want), "result");
    check(std::memcmp(line.data(), stored.data(), stored.size()) == 0, "stored bytes");
    check(line[stored.size()] == '\0', "terminating zero");
    check(reader.textLength(line) == std::strlen(line.data()), "text length");
    check(reader.atEnd() == model.atEnd(), "end of input");
    if (result == ReadResult::Overflow && skipLongLines) {
      reader.skipPast(delimiter);
      model.skipPast(delimiter);
      check(reader.atEnd() == model.atEnd(), "end of input after skipping");
    }
  }
  close(input);
  return 0;
}
