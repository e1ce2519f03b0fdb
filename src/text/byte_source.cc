#include "byte_source.h"

#include <algorithm>
#include <cstring>

namespace spellcheck {

namespace {

constexpr char ByteOrderMarkBytes[] = "\xEF\xBB\xBF";
constexpr std::size_t ByteOrderMarkSize = 3;

}  // namespace

ByteSource::ByteSource(int handle, std::size_t fetchSize, ByteOrderMark mark,
                       CarriageReturns returns, Platform& system)
    : system_(&system),
      handle_(handle),
      fetchSize_(std::max<std::size_t>(fetchSize, 1)),
      markPending_(mark == ByteOrderMark::Skip),
      dropReturns_(returns == CarriageReturns::Drop) {}

std::size_t ByteSource::sizeHint() const { return system_->sizeHint(handle_); }

long ByteSource::readOnce(char* out, std::size_t room) {
  std::size_t got = 0;
  if (!system_->read(handle_, out, std::min(room, fetchSize_), &got, &failure_)) return -1;
  return static_cast<long>(got);
}

long ByteSource::fetchPastMark(char* out, std::size_t room) {
  markPending_ = false;
  std::size_t have = 0;
  // A short fetch may bring fewer than three bytes: fetch on while they could still be
  // the start of a mark.
  while (have < ByteOrderMarkSize && std::memcmp(out, ByteOrderMarkBytes, have) == 0) {
    const long got = readOnce(out + have, room - have);
    if (got < 0) return -1;
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  if (have >= ByteOrderMarkSize && std::memcmp(out, ByteOrderMarkBytes, ByteOrderMarkSize) == 0) {
    markDropped_ = true;
    have -= ByteOrderMarkSize;
    std::memmove(out, out + ByteOrderMarkSize, have);
    // Nothing after the mark yet: an ordinary fetch tells whether more follows.
    if (have == 0) return readOnce(out, room);
  }
  return static_cast<long>(have);
}

std::size_t ByteSource::fetch(char* out, std::size_t room) {
  if (atEnd_) return 0;
  for (;;) {
    const long got = markPending_ ? fetchPastMark(out, room) : readOnce(out, room);
    if (got <= 0) {
      atEnd_ = true;
      failed_ = got < 0;
      return 0;
    }
    if (!dropReturns_) return static_cast<std::size_t>(got);
    // Most files have no carriage return at all: the library's search finds that quickly.
    char* const end = out + got;
    char* const firstReturn = static_cast<char*>(std::memchr(out, '\r', end - out));
    char* const last = firstReturn == nullptr ? end : std::remove(firstReturn, end, '\r');
    if (last > out) return static_cast<std::size_t>(last - out);
    // A fetch of nothing but carriage returns: fetch again.
  }
}

}  // namespace spellcheck
