// The one locked, synced append of the program, written once above the Platform so that
// every system runs the same steps: a word list gains a whole record or nothing.
#ifndef SPELLCHECK_LOCKED_APPEND_H_
#define SPELLCHECK_LOCKED_APPEND_H_

#include <functional>
#include <string>
#include <string_view>

#include "platform.h"

namespace spellcheck {

// How long an append tries the lock quietly before it calls `waiting`, and how often.
constexpr int QuietLockWaitMilliseconds = 500;
constexpr int LockPollMilliseconds = 20;
// How many times the file is opened and locked before a name that keeps naming another
// file (a list replaced or deleted each time the lock is let go) gets no record.
constexpr int MaxAppendOpenings = 8;

// Appends `bytes` to the file at `path`, creating it when missing, as one step: open,
// refuse anything but a regular file, take the exclusive lock, then with the ending signals
// held (from the name check to the close): check that `path` still names the file locked
// (else let go and open it again), write all of `bytes`, sync, and sync the folder of a
// created file. Returns true once the bytes are on the disk. On false the file holds
// exactly the bytes it held before (it was cut back to its length and synced) and *err
// (when not null) says why: the system's words, or the append's own.
//
// While another program holds the lock, the lock is tried every LockPollMilliseconds;
// once QuietLockWaitMilliseconds have passed, `waiting` (when set) is called, once per
// append: it tells the user and returns whether to go on (false: nothing is added); then
// the append waits for the lock as long as it takes, with the ending signals free to end
// the program. Cost: a few system calls, the wait aside.
bool appendAllOrNothing(Platform& platform, const std::string& path, std::string_view bytes,
                        const std::function<bool()>& waiting, std::string* err);

// Makes the bytes to append from `tail`, the file's last bytes, read under the lock: at
// most TailBytes, enough for a word list's last line and its line end; fewer when the
// file is shorter, none when it is empty.
using RecordMaker = std::function<std::string(std::string_view tail)>;
constexpr std::size_t TailBytes = 128;

// The same step, the bytes written being `record(tail)`: the tail is read (readAt) once the
// length is known under the lock, so that no other run's record can come between.
bool appendAllOrNothing(Platform& platform, const std::string& path, const RecordMaker& record,
                        const std::function<bool()>& waiting, std::string* err);

}  // namespace spellcheck

#endif  // SPELLCHECK_LOCKED_APPEND_H_
