// The one place the program reads its input: bytes from an open file or the keyboard,
// fetched in pieces, with a UTF-8 byte-order mark at the very start dropped and carriage
// returns dropped where the reader asks for it, and the reason of a read error kept.
#ifndef SPELLCHECK_TEXT_BYTE_SOURCE_H_
#define SPELLCHECK_TEXT_BYTE_SOURCE_H_

#include <cstddef>
#include <string>

#include "platform.h"

namespace spellcheck {

// Whether a UTF-8 byte-order mark (EF BB BF) at the very start of the input is dropped.
enum class ByteOrderMark { Keep, Skip };
// Whether every carriage return (0x0D) is dropped as the bytes are fetched.
enum class CarriageReturns { Keep, Drop };

class ByteSource {
 public:
  // Bytes asked of the input at a time.
  static constexpr std::size_t DefaultFetchSize = 64 * 1024;

  // Reads from `handle`, an open input that the caller keeps and closes, asking it for
  // at most `fetchSize` bytes at a time (a size of 0 reads as 1).
  explicit ByteSource(int handle, std::size_t fetchSize = DefaultFetchSize,
                      ByteOrderMark mark = ByteOrderMark::Keep,
                      CarriageReturns returns = CarriageReturns::Keep,
                      Platform& system = systemPlatform());
  ByteSource(ByteSource&&) noexcept = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Fetches the next bytes into `out`, at most min(`room`, fetchSize()) of them, waiting
  // for at least one. Returns the count, or 0 once the input has ended or failed.
  // REQUIRES: `room` >= 3 while the mark may still be pending (the first fetch with Skip).
  std::size_t fetch(char* out, std::size_t room);

  std::size_t fetchSize() const { return fetchSize_; }
  // The size of the input when it is a regular file, 0 when not known: a hint, since the
  // file can change while it is read.
  std::size_t sizeHint() const;
  int handle() const { return handle_; }
  Platform& system() const { return *system_; }

  // True once the byte-order mark at the start has been found and dropped: the bytes
  // fetched lie three bytes further into the input than their count says.
  bool markDropped() const { return markDropped_; }

  // True once a fetch has met the end of the input or a read error.
  bool atEnd() const { return atEnd_; }
  // True once a read error has ended the input: what follows it was never read.
  bool failed() const { return failed_; }
  // Why, in the system's words ("Input/output error"); empty while nothing failed.
  const std::string& failure() const { return failure_; }

 private:
  // Reads once from the input; -1 on a read error, with failure_ set.
  long readOnce(char* out, std::size_t room);
  // The first fetch with the mark pending: reads until the first bytes tell whether they
  // are a mark, and drops it.
  long fetchPastMark(char* out, std::size_t room);

  Platform* system_;  // Never null.
  int handle_;
  std::size_t fetchSize_;
  bool markPending_;
  bool dropReturns_;
  bool markDropped_ = false;
  bool atEnd_ = false;
  bool failed_ = false;
  std::string failure_;  // Set with failed_.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_BYTE_SOURCE_H_
