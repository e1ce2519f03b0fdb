// Reads a file or the keyboard one line or one token at a time into the run's 80-byte
// line buffer, dropping every carriage return, so CR LF and LF files read the same.
#ifndef SPELLCHECK_BOUNDED_READER_H_
#define SPELLCHECK_BOUNDED_READER_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Bytes in the line buffer: at most 79 read bytes and the terminating zero.
constexpr std::size_t LineCapacity = 80;
constexpr std::size_t MaxReadLength = LineCapacity - 1;
using LineBuffer = std::array<char, LineCapacity>;

enum class ReadResult {
  kRead,      // Up to 79 bytes stored, ended by the delimiter (consumed) or the end of input.
  kNothing,   // Nothing stored: the input had ended, or an earlier read failed.
  kOverflow,  // 79 bytes stored and the next byte is not the delimiter; the rest is unread.
};

class BoundedReader {
 public:
  // Bytes asked of the input at a time.
  static constexpr std::size_t DefaultFetchSize = 64 * 1024;

  // Reads from `handle`, an open input that the caller keeps and closes, asking it for
  // `fetchSize` bytes at a time (tests make it small, to cross many fetch boundaries).
  explicit BoundedReader(int handle, std::size_t fetchSize = DefaultFetchSize);
  // Opens a file for reading, or nothing when it is missing, unreadable or a directory.
  // The file is closed when the reader is destroyed.
  static std::optional<BoundedReader> open(const std::string& path);

  BoundedReader(BoundedReader&& other) noexcept;
  BoundedReader& operator=(BoundedReader&&) = delete;
  BoundedReader(const BoundedReader&) = delete;
  BoundedReader& operator=(const BoundedReader&) = delete;
  ~BoundedReader();

  // Reads the bytes up to `delimiter` into `line` (at most 79, then a zero byte); the
  // delimiter is consumed, never stored. After kNothing or kOverflow every later read
  // gives kNothing with an empty line, until skipPast() resumes after an overflow.
  ReadResult read(LineBuffer& line, char delimiter);

  // After an overflow: discards the rest of the over-long line or token, up to and
  // including the next `delimiter`, and lets reading go on after it.
  void skipPast(char delimiter);

  // True once a read has met the end of the input (or a read error, taken as the end).
  bool atEnd() const { return atEnd_; }

 private:
  BoundedReader(int handle, bool owned, std::size_t fetchSize);
  // Fetches more bytes, carriage returns dropped. Returns false at the end of the input.
  bool refill();

  int handle_;
  bool owned_;                // Whether the destructor closes `handle_`.
  std::vector<char> buffer_;  // Bytes fetched and not yet read are [next_, end_).
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;  // Set by kNothing and kOverflow; reads then store nothing.
};

#endif  // SPELLCHECK_BOUNDED_READER_H_
