#include "bounded_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace spellcheck {

namespace {

// Copies the bytes at `from` up to the first `delimiter` or `span` bytes, whichever comes
// first, to `to`, and returns how many it copied. Lines and tokens are short: eight bytes
// at a time, while all eight lie within `span`, beats a library call to find the end and
// another to copy, and a loop over bytes that ends at a hard-to-guess length.
// Sets `sawZero` when a zero byte may be among them (it can also be one just after).
std::size_t copyUpTo(char* to, const char* from, std::size_t span, char delimiter, bool& sawZero) {
  std::size_t take = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && defined(__GNUC__)
  constexpr std::uint64_t Ones = 0x0101010101010101ULL;
  constexpr std::uint64_t Highs = 0x8080808080808080ULL;
  const std::uint64_t pattern = Ones * static_cast<unsigned char>(delimiter);
  for (; take + 8 <= span; take += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, from + take, 8);
    std::memcpy(to + take, &chunk, 8);
    // A byte of `differs` is zero where the chunk holds the delimiter; the lowest set bit
    // of `hits` is in the first such byte.
    const std::uint64_t differs = chunk ^ pattern;
    const std::uint64_t hits = (differs - Ones) & ~differs & Highs;
    if (((chunk - Ones) & ~chunk & Highs) != 0) sawZero = true;
    if (hits != 0) return take + static_cast<std::size_t>(__builtin_ctzll(hits)) / 8;
  }
#endif
  while (take < span && from[take] != delimiter) {
    if (from[take] == '\0') sawZero = true;
    to[take] = from[take];
    ++take;
  }
  return take;
}

}  // namespace

BoundedReader::BoundedReader(int handle, std::size_t fetchSize, ByteOrderMark mark,
                             Platform& system)
    : BoundedReader(handle, false, fetchSize, mark, system) {}

BoundedReader::BoundedReader(int handle, bool owned, std::size_t fetchSize, ByteOrderMark mark,
                             Platform& system)
    : source_(handle, fetchSize, mark, CarriageReturns::Drop, system),
      owned_(owned),
      // Room for the first bytes of a mark, whatever the fetch size.
      buffer_(std::max<std::size_t>(source_.fetchSize(), 3)) {}

BoundedReader::BoundedReader(BoundedReader&& other) noexcept
    : source_(std::move(other.source_)),
      owned_(other.owned_),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      end_(other.end_),
      failed_(other.failed_),
      stored_(other.stored_),
      sawZero_(other.sawZero_) {
  other.owned_ = false;
}

BoundedReader::~BoundedReader() {
  if (owned_) source_.system().close(source_.handle());
}

std::optional<BoundedReader> BoundedReader::open(const std::string& path, std::string* err,
                                                 bool* missing, Platform& system) {
  int handle = -1;
  bool nothingThere = false;
  if (!system.openForReading(path, &handle, &nothingThere, err)) {
    if (missing != nullptr) *missing = nothingThere;
    return std::nullopt;
  }
  return BoundedReader(handle, true, DefaultFetchSize, ByteOrderMark::Skip, system);
}

std::size_t BoundedReader::sizeHint() const { return source_.sizeHint(); }

bool BoundedReader::refill() {
  next_ = 0;
  end_ = source_.fetch(buffer_.data(), buffer_.size());
  return end_ > 0;
}

ReadResult BoundedReader::read(LineBuffer& line, char delimiter) {
  line[0] = '\0';
  // Kept in locals while bytes are stored: a store through `line` could change any member,
  // as far as the compiler can tell.
  std::size_t stored = 0;
  bool sawZero = false;
  auto finish = [&](ReadResult result) {
    stored_ = stored;
    sawZero_ = sawZero;
    return result;
  };
  if (failed_) return finish(ReadResult::Nothing);
  for (;;) {
    if (next_ == end_ && !refill()) {
      if (source_.failed()) {
        failed_ = true;
        return finish(ReadResult::Error);
      }
      if (stored == 0) {
        failed_ = true;
        return finish(ReadResult::Nothing);
      }
      return finish(ReadResult::Read);  // The last line or token, ended by the end of the input.
    }
    const std::size_t next = next_;
    const char* from = buffer_.data() + next;
    if (stored == MaxWordLength) {
      // The buffer is full: the read succeeds only if the delimiter comes next.
      if (*from != delimiter) {
        failed_ = true;
        return finish(ReadResult::Overflow);
      }
      next_ = next + 1;
      return finish(ReadResult::Read);
    }
    const std::size_t span = std::min(end_ - next, MaxWordLength - stored);
    const std::size_t take = copyUpTo(line.data() + stored, from, span, delimiter, sawZero);
    stored += take;
    line[stored] = '\0';
    if (take < span) {
      next_ = next + take + 1;  // Past the delimiter.
      return finish(ReadResult::Read);
    }
    next_ = next + take;
  }
}

void BoundedReader::skipPast(char delimiter) {
  while (next_ != end_ || refill()) {
    const char* from = buffer_.data() + next_;
    const void* found = std::memchr(from, delimiter, end_ - next_);
    if (found != nullptr) {
      next_ += static_cast<const char*>(found) - from + 1;
      failed_ = false;
      return;
    }
    next_ = end_;
  }
  // The input ended inside the skipped bytes; the next read reports the end, and
  // readFailed() tells a read error from the end of the file.
  failed_ = false;
}

}  // namespace spellcheck
