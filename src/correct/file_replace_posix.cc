/*
 * Carries out the file steps of a save with POSIX calls. A stamp always comes from a stat
 * structure through one helper, so the stamp taken while reading and the one taken later can be
 * compared field by field. Failures are turned into text from errno straight after the call that
 * failed, before another call can change it. A new file is written, given its owner and mode,
 * synced and closed in that order, and is removed again if a step other than the owner change
 * fails.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "file_replace.h"

namespace spellcheck::file_replace {

namespace {

// Repeats `call` for as long as a signal interrupts it, and hands back its first other result. A
// negative result leaves errno as the call set it, so callers can read the reason at once.
template <typename Call>
auto retryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

void fill(const struct stat& info, FileStamp* stamp) {
  stamp->size = static_cast<std::uint64_t>(info.st_size);
  // Seconds and nanoseconds are joined in one number: 5 s and 7 ns give 5000000007. Two changes
  // within the same second can thus still differ.
  stamp->modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                    static_cast<std::int64_t>(info.st_mtim.tv_nsec);
  stamp->device = static_cast<std::uint64_t>(info.st_dev);
  stamp->file = static_cast<std::uint64_t>(info.st_ino);
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
  stamp->mode = static_cast<std::uint32_t>(info.st_mode & 07777);
  stamp->owner = static_cast<std::uint32_t>(info.st_uid);
  stamp->group = static_cast<std::uint32_t>(info.st_gid);
}

constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

static_assert(sizeof(sigset_t) <= 256, "the saved signal mask fits");

}  // namespace

const char* const FolderSeparators = "/";

bool resolveLinks(const std::string& path, std::string* resolved, std::string* err) {
  struct stat info;
  // lstat looks at the link itself, where stat would follow it. A path that cannot be examined is
  // passed on unchanged with success, so a missing file is reported by a later step.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    *resolved = path;
    return true;
  }
  // Given a null buffer, realpath allocates the result, which has to be freed here.
  char* const real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    *err = std::strerror(errno);
    return false;
  }
  *resolved = real;
  std::free(real);
  return true;
}

bool readWholeFile(const std::string& path, std::string* bytes, FileStamp* stamp,
                   std::string* err) {
  const int file = retryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
  if (file < 0) {
    *err = std::strerror(errno);
    return false;
  }
  struct stat info;
  // The stamp is taken from the open descriptor, so it belongs to the file being read even if the
  // path is renamed meanwhile. It is taken before the bytes, so that a write during the reading
  // shows up as a newer stamp later.
  bool done = ::fstat(file, &info) == 0;
  if (!done) {
    *err = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    *err = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    done = false;
  } else {
    fill(info, stamp);
    bytes->clear();
    // The size only saves reallocations; the loop reads until read() gives 0, so a file that grew
    // or shrank is still taken to its end.
    bytes->reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
      const ssize_t got = retryInterrupted([&] { return ::read(file, chunk, sizeof chunk); });
      if (got < 0) {
        *err = std::strerror(errno);
        done = false;
        break;
      }
      if (got == 0) break;
      bytes->append(chunk, static_cast<std::size_t>(got));
    }
  }
  ::close(file);
  return done;
}

bool stampOf(const std::string& path, FileStamp* stamp, std::string* err) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    *err = std::strerror(errno);
    return false;
  }
  fill(info, stamp);
  return true;
}

// Needed because rename() asks for rights on the folder, not on the file it replaces: without this
// check a read-only file would be replaced.
bool mayWrite(const std::string& path, std::string* err) {
  // As the effective user, who writes the new file.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    *err = std::strerror(errno);
    return false;
  }
  return true;
}

bool writeNewFile(const std::string& path, std::string_view bytes, const FileStamp& like,
                  std::string* err) {
  const int file = retryInterrupted([&] {
    // O_EXCL makes the call fail if the name exists, even as a symbolic link. Mode 0600 keeps the
    // text from other users until the final mode is set.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  });
  if (file < 0) {
    *err = std::strerror(errno);
    return false;
  }
  bool done = true;
  while (done && !bytes.empty()) {
    const ssize_t wrote =
        retryInterrupted([&] { return ::write(file, bytes.data(), bytes.size()); });
    // A write that takes nothing counts as an I/O error, or the loop might never end.
    if (wrote <= 0) {
      *err = std::strerror(wrote < 0 ? errno : EIO);
      done = false;
    } else {
      // A write may take only part: if 4 of 10 bytes go, the next round offers the other 6.
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }
  // The owner first, since changing it may clear the set-id bits that the mode then sets.
  // Only a privileged process may give the file away, and the others only to a group of
  // theirs; when it cannot be done the file stays the process's own.
  if (done) {
    const int given =
        ::fchown(file, ::geteuid() == 0 ? like.owner : static_cast<uid_t>(-1), like.group);
    static_cast<void>(given);
  }
  if (done && ::fchmod(file, static_cast<mode_t>(like.mode)) != 0) {
    *err = std::strerror(errno);
    done = false;
  }
  // The contents must reach the disk before the caller renames the file, or a crash could leave
  // the name on an incomplete file.
  if (done && ::fsync(file) != 0) {
    *err = std::strerror(errno);
    done = false;
  }
  // The close comes first in the condition so that it happens after a failure too; its own error
  // is reported only when nothing failed earlier.
  if (::close(file) != 0 && done) {
    *err = std::strerror(errno);
    done = false;
  }
  if (!done) ::unlink(path.c_str());
  return done;
}

bool renameReplacing(const std::string& from, const std::string& to, std::string* err) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    *err = std::strerror(errno);
    return false;
  }
  return true;
}

bool syncFolder(const std::string& folder, std::string* err) {
  const int handle =
      retryInterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (handle < 0) {
    *err = std::strerror(errno);
    return false;
  }
  const bool done = ::fsync(handle) == 0;
  if (!done) *err = std::strerror(errno);
  ::close(handle);
  return done;
}

void removeFile(const std::string& path) { ::unlink(path.c_str()); }

std::uint64_t processNumber() { return static_cast<std::uint64_t>(::getpid()); }

EndingSignalsWait::EndingSignalsWait() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : EndingSignals) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(saved_));
}

// Restores the mask saved by the constructor instead of unblocking the list, so signals already
// blocked before stay blocked, and an inner object leaves the outer one's hold in place. Signals
// that arrived meanwhile are delivered now.
EndingSignalsWait::~EndingSignalsWait() {
  ::sigprocmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
}

}  // namespace spellcheck::file_replace
