// Reads a file or the keyboard one line or one token at a time into the run's 80-byte
// line buffer, dropping every carriage return, so CR LF and LF files read the same.
#ifndef SPELLCHECK_TEXT_BOUNDED_READER_H_
#define SPELLCHECK_TEXT_BOUNDED_READER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "byte_source.h"
#include "line_buffer.h"

namespace spellcheck {

enum class ReadResult {
  Read,      // Up to 79 bytes stored, ended by the delimiter (consumed) or the end of input.
  Nothing,   // Nothing stored: the input had ended, or an earlier read failed.
  Overflow,  // 79 bytes stored and the next byte is not the delimiter; the rest is unread.
  Error,     // The input failed before the delimiter; the bytes read before it are stored.
};

class BoundedReader {
 public:
  static constexpr std::size_t DefaultFetchSize = ByteSource::DefaultFetchSize;

  // Reads from `handle`, an open input that the caller keeps and closes, asking it for
  // `fetchSize` bytes at a time, at least one (tests make it small, to cross many fetch
  // boundaries).
  explicit BoundedReader(int handle, std::size_t fetchSize = DefaultFetchSize,
                         ByteOrderMark mark = ByteOrderMark::Keep,
                         Platform& system = systemPlatform());
  // Opens a file for reading, or nothing when it is missing, unreadable or a directory;
  // then `*err` (when given) says why, and `*missing` whether nothing is there by that
  // name. A byte-order mark at its start is dropped. The file is closed when the reader
  // is destroyed.
  static std::optional<BoundedReader> open(const std::string& path, std::string* err = nullptr,
                                           bool* missing = nullptr,
                                           Platform& system = systemPlatform());

  BoundedReader(BoundedReader&& other) noexcept;
  BoundedReader& operator=(BoundedReader&&) = delete;
  BoundedReader(const BoundedReader&) = delete;
  BoundedReader& operator=(const BoundedReader&) = delete;
  ~BoundedReader();

  // Reads the bytes up to `delimiter` into `line` (at most 79, then a zero byte); the
  // delimiter is consumed, never stored. After Nothing, Overflow or Error every later
  // read gives Nothing with an empty line, until skipPast() resumes after an overflow.
  ReadResult read(LineBuffer& line, char delimiter);

  // After an overflow: discards the rest of the over-long line or token, up to and
  // including the next `delimiter`, and lets reading go on after it.
  void skipPast(char delimiter);

  // The length of the text the last read stored in `line`, up to its first zero byte:
  // what lineLength(line.data()) gives, mostly without looking at the bytes again.
  // REQUIRES: `line` is the buffer of the last read, unchanged since.
  std::size_t textLength(const LineBuffer& line) const {
    return sawZero_ ? lineLength(line.data()) : stored_;
  }

  // The size of the input when it is a regular file, 0 when not known: a hint.
  std::size_t sizeHint() const;

  // True once a read has met the end of the input or a read error.
  bool atEnd() const { return source_.atEnd(); }
  // True once a read error has ended the input: what follows it was never read.
  bool readFailed() const { return source_.failed(); }
  // Why, in the system's words; empty while nothing failed.
  const std::string& failure() const { return source_.failure(); }

 private:
  BoundedReader(int handle, bool owned, std::size_t fetchSize, ByteOrderMark mark,
                Platform& system);
  // Fetches more bytes, carriage returns dropped. Returns false at the end of the input
  // or on a read error.
  bool refill();

  ByteSource source_;
  bool owned_;                // Whether the destructor closes the source's handle.
  std::vector<char> buffer_;  // Bytes fetched and not yet read are [next_, end_).
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;     // Set by Nothing, Overflow and Error; reads then store nothing.
  std::size_t stored_ = 0;  // Bytes the last read stored.
  bool sawZero_ = false;    // The last read may have stored a zero byte.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_BOUNDED_READER_H_
