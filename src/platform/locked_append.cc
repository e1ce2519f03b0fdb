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

// Reads the last bytes of the file open as `file`, `length` bytes long, into `tail`.
bool readTail(Platform& platform, int file, std::uint64_t length, std::string& tail,
              std::string* err) {
  const std::uint64_t from = length - std::min<std::uint64_t>(length, TailBytes);
  tail.assign(static_cast<std::size_t>(length - from), '\0');
  for (std::size_t have = 0; have < tail.size();) {
    std::size_t got = 0;
    if (!platform.readAt(file, from + have, &tail[have], tail.size() - have, &got, err)) {
      return false;
    }
    if (got == 0) {
      tail.resize(have);  // Shorter than it said: what is there is the end.
      break;
    }
    have += got;
  }
  return true;
}

// The step, with the bytes given (`record` null) or made from the file's tail.
bool appendStep(Platform& platform, const std::string& path, std::string_view bytes,
                const RecordMaker* record, const std::function<bool()>& waiting, std::string* err) {
  std::string reason;
  std::string* const why = err != nullptr ? err : &reason;
  std::string ignored;  // The reasons of the steps whose failure changes nothing.
  bool told = false;
  for (int opening = 0; opening < MaxAppendOpenings; ++opening) {
    int file = -1;
    bool created = false;
    if (!platform.openForAppending(path, record != nullptr, &file, &created, why)) return false;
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
    std::string made;
    if (record != nullptr) {
      std::string tail;
      if (!readTail(platform, file, length, tail, why)) {
        platform.close(file);
        return false;
      }
      made = (*record)(tail);
      bytes = made;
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

}  // namespace

bool appendAllOrNothing(Platform& platform, const std::string& path, std::string_view bytes,
                        const std::function<bool()>& waiting, std::string* err) {
  return appendStep(platform, path, bytes, nullptr, waiting, err);
}

bool appendAllOrNothing(Platform& platform, const std::string& path, const RecordMaker& record,
                        const std::function<bool()>& waiting, std::string* err) {
  return appendStep(platform, path, std::string_view(), &record, waiting, err);
}

}  // namespace spellcheck
