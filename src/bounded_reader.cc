/*
 * Serves lines or tokens from a block of fetched bytes. A refill replaces the block once it is
 * used up and squeezes out the carriage returns; reading copies from it until the delimiter, the
 * end of input or a full line. An overflow blocks further reads until the rest of the line is
 * skipped, while the end of input is final: the handle is not asked again.
 */
#include "bounded_reader.h"

#include <algorithm>
#include <cstring>

#include "platform.h"

BoundedReader::BoundedReader(int handle, std::size_t fetchSize)
    : BoundedReader(handle, false, fetchSize) {}

// A size of 0 is raised to 1, since a fetch into an empty buffer could bring no bytes and would
// pass for the end of the input.
BoundedReader::BoundedReader(int handle, bool owned, std::size_t fetchSize)
    : handle_(handle), owned_(owned), buffer_(fetchSize > 0 ? fetchSize : 1) {}

BoundedReader::BoundedReader(BoundedReader&& other) noexcept
    : handle_(other.handle_),
      owned_(other.owned_),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      end_(other.end_),
      atEnd_(other.atEnd_),
      failed_(other.failed_) {
  // Just one reader may close the handle. Without this, the temporary that open() returns from
  // would close the file under the reader moved out of it.
  other.owned_ = false;
}

BoundedReader::~BoundedReader() {
  if (owned_) platform::closeInput(handle_);
}

std::optional<BoundedReader> BoundedReader::open(const std::string& path) {
  const int handle = platform::openForReading(path);
  if (handle < 0) return std::nullopt;
  return BoundedReader(handle, true, DefaultFetchSize);
}

bool BoundedReader::refill() {
  if (atEnd_) return false;
  for (;;) {
    const long got = platform::readInput(handle_, buffer_.data(), buffer_.size());
    if (got <= 0) {
      atEnd_ = true;
      next_ = end_ = 0;
      return false;
    }
    char* first = buffer_.data();
    // The kept bytes move forward in place: the 4 bytes "a", CR, LF, "b" become 3, and end_ is 3.
    char* last = std::remove(first, first + got, '\r');
    next_ = 0;
    end_ = static_cast<std::size_t>(last - first);
    if (end_ > 0) return true;  // A fetch of nothing but carriage returns: fetch again.
  }
}

ReadResult BoundedReader::read(LineBuffer& line, char delimiter) {
  line[0] = '\0';
  if (failed_) return ReadResult::kNothing;
  std::size_t stored = 0;
  for (;;) {
    // Refilling comes before the full-line test below, so that test has a byte to look at; 79
    // bytes followed by the end of input are thus a normal read.
    if (next_ == end_ && !refill()) {
      if (stored == 0) {
        failed_ = true;
        return ReadResult::kNothing;
      }
      return ReadResult::kRead;  // The last line or token, ended by the end of the input.
    }
    const char* from = buffer_.data() + next_;
    // With 79 bytes stored, a delimiter next gives kRead; an 80th byte of text gives kOverflow and
    // stays unread for skipPast().
    if (stored == MaxReadLength) {
      // The buffer is full: the read succeeds only if the delimiter comes next.
      if (*from != delimiter) {
        failed_ = true;
        return ReadResult::kOverflow;
      }
      ++next_;
      return ReadResult::kRead;
    }
    // Bounded by both the fetched bytes and the room left: with 70 stored and 100 waiting, 9 are
    // searched. A delimiter found at once gives an empty line and kRead.
    const std::size_t span = std::min(end_ - next_, MaxReadLength - stored);
    const char* found = static_cast<const char*>(std::memchr(from, delimiter, span));
    const std::size_t take = found != nullptr ? static_cast<std::size_t>(found - from) : span;
    std::memcpy(line.data() + stored, from, take);
    stored += take;
    line[stored] = '\0';
    next_ += take;
    if (found != nullptr) {
      ++next_;
      return ReadResult::kRead;
    }
  }
}

// Meant for use after kOverflow only; after a normal read it would discard the following line.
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
  // The input ended inside the skipped bytes; the next read reports the end.
  failed_ = false;
}
