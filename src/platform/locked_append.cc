#include "locked_append.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace spellcheck {

namespace {

// The append's own reasons, where the system gives none.
constexpr char NotRegular[] = "Not a regular file";
constexpr char GaveUpWaiting[] = "Another program holds the lock";
constexpr char KeptBeingReplaced[] = "Replaced each time it was locked";

// Takes the lock on `file`: tried every LockPollMilliseconds for QuietLockWaitMilliseconds,
// then, unless `told` says the user knows already, `waiting` is asked (and `told` set), and
// then the lock is waited for as long as it takes.
bool takeLock(Platform& platform, int file, const std::function<bool()>& waiting, bool& told,
              std::string* err) {
  for (int waited = 0;; waited += LockPollMilliseconds) {
    bool locked = false;
    if (!platform.tryLock(file, &locked, err)) return false;
    if (locked) return true;
    if (waited >= QuietLockWaitMilliseconds) break;
    platform.sleepMilliseconds(LockPollMilliseconds);
  }
  if (!told) {
    told = true;
    if (waiting && !waiting()) {
      *err = GaveUpWaiting;
      return false;
    }
  }
  return platform.lock(file, err);
}

// Writes all of `bytes`, going on after a short write, and syncs them.
bool writeAllAndSync(Platform& platform, int file, std::string_view bytes, std::string* err) {
  while (!bytes.empty()) {
    std::size_t wrote = 0;
    if (!platform.write(file, bytes, &wrote, err)) return false;
    bytes.remove_prefix(std::min(wrote, bytes.size()));
  }
  return platform.sync(file, err);
}

}  // namespace

bool appendAllOrNothing(Platform& platform, const std::string& path, std::string_view bytes,
                        const std::function<bool()>& waiting, std::string* err) {
  std::string reason;
  std::string* const why = err != nullptr ? err : &reason;
  std::string ignored;  // The reasons of the steps whose failure changes nothing.
  bool told = false;
  for (int opening = 0; opening < MaxAppendOpenings; ++opening) {
    int file = -1;
    bool created = false;
    if (!platform.openForAppending(path, &file, &created, why)) return false;
    FileIdentity opened;
    bool regular = false;
    if (!platform.identifyFile(file, &opened, &regular, why)) {
      platform.close(file);
      return false;
    }
    if (!regular) {
      platform.close(file);
      *why = NotRegular;
      return false;
    }
    if (!takeLock(platform, file, waiting, told, why)) {
      platform.close(file);
      return false;
    }
    // From here to the close, a signal cannot cut the step short.
    const std::unique_ptr<EndingSignalsHold> held = platform.holdEndingSignals();
    FileIdentity named;
    if (!platform.identifyPath(path, &named, &ignored) || named != opened) {
      // Replaced or deleted while this run waited: let go, and open what the name holds now.
      platform.close(file);
      continue;
    }
    // Under the lock no other run writes, so the length is where this record starts.
    std::uint64_t length = 0;
    if (!platform.fileLength(file, &length, why)) {
      platform.close(file);
      return false;
    }
    const bool done = writeAllAndSync(platform, file, bytes, why);
    if (!done) {
      platform.truncate(file, length, &ignored);
      platform.sync(file, &ignored);
    } else if (created) {
      // The record is on the disk either way; a folder that cannot be synced only puts the
      // new name at risk in a power loss, and cutting the file back would not undo it.
      platform.syncFolderOf(path, &ignored);
    }
    platform.close(file);  // Also gives up the lock.
    return done;
  }
  *why = KeptBeingReplaced;
  return false;
}

}  // namespace spellcheck
