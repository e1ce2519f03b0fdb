// A library to preload into the program (LD_PRELOAD) that makes one call on a regular file,
// or one write to standard output, fail or come up short, as a full disk, a failing drive
// or a screen that has gone would. Other calls on pipes and terminals are never touched,
// so the console works as usual.
//
//   SPELLCHECK_FAULT=<call>:<n>:<kind>   the n-th <call> (read, write, fsync, ftruncate or
//                                        flock) on a regular file, the n-th write to
//                                        standard output (<call> "stdout"), whatever it
//                                        is, or the n-th stat of a path; <kind> is "error"
//                                        (the call fails: EIO for reads, syncs and
//                                        standard output, ENOSPC for writes, ENOLCK for
//                                        locks, ENOENT for stat, nothing done), "short"
//                                        (a read or write moves half the bytes) or "full"
//                                        (a write moves half the bytes, and every later
//                                        one of that kind fails with ENOSPC, as on a disk
//                                        that has just filled up; every stat from the
//                                        n-th on fails, as for a path that is always gone)
//   SPELLCHECK_FAULT_LOG=<path>          a line is appended here when the fault happens
//   SPELLCHECK_SYNC_LOG=<path>           the path of each folder synced is appended here,
//                                        a line each
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Fault {
  char call[16] = "";
  long at = 0;  // The count of the faulty call; 0: no fault.
  bool shortens = false;
  bool fills = false;  // "full": writes fail once the fault has happened.
  bool full = false;   // The disk has filled up.
  long seen = 0;       // Calls of that kind on regular files so far.
};

Fault& fault() {
  static Fault configured = [] {
    Fault f;
    const char* setting = std::getenv("SPELLCHECK_FAULT");
    char kind[16] = "";
    if (setting != nullptr &&
        std::sscanf(setting, "%15[a-z]:%ld:%15[a-z]", f.call, &f.at, kind) == 3) {
      f.fills = std::strcmp(kind, "full") == 0;
      f.shortens = f.fills || std::strcmp(kind, "short") == 0;
    } else {
      f.at = 0;
    }
    return f;
  }();
  return configured;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

ssize_t realWrite(int fd, const void* buffer, size_t count) {
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  return real(fd, buffer, count);
}

bool isRegularFile(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Whether a call of `call` on `fd` is one the fault counts.
bool counted(const char* call, int fd) {
  if (std::strcmp(call, "stat") == 0) return true;
  return std::strcmp(call, "stdout") == 0 ? fd == STDOUT_FILENO : isRegularFile(fd);
}

// Appends `line` to the file named by the environment variable `variable`, if set.
void logLine(const char* variable, const char* line, size_t length) {
  const char* log = std::getenv(variable);
  if (log == nullptr) return;
  const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) return;
  (void)!realWrite(out, line, length);
  ::close(out);
}

// Counts this call and says whether it is the faulty one.
bool strikes(const char* call, int fd) {
  Fault& f = fault();
  if (f.at == 0 || std::strcmp(f.call, call) != 0 || !counted(call, fd)) return false;
  if (++f.seen != f.at) return false;
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%s %ld\n", call, f.at);
  if (length > 0) logLine("SPELLCHECK_FAULT_LOG", line, static_cast<size_t>(length));
  return true;
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t count) {
  static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
  if (strikes("read", fd)) {
    if (!fault().shortens) {
      errno = EIO;
      return -1;
    }
    if (count > 1) count /= 2;
  }
  return real(fd, buffer, count);
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t /*bufferSize*/) {
  return read(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  const bool toScreen = fd == STDOUT_FILENO && std::strcmp(fault().call, "stdout") == 0;
  const char* call = toScreen ? "stdout" : "write";
  if (fault().full && std::strcmp(fault().call, call) == 0 && counted(call, fd)) {
    errno = ENOSPC;
    return -1;
  }
  if (strikes(call, fd)) {
    fault().full = fault().fills;
    if (!fault().shortens) {
      errno = toScreen ? EIO : ENOSPC;
      return -1;
    }
    if (count > 1) count /= 2;
  }
  return realWrite(fd, buffer, count);
}

int fsync(int fd) {
  static auto real = next<int (*)(int)>("fsync");
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    char link[64], folder[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, folder, sizeof folder - 1);
    if (length > 0) {
      folder[length] = '\n';
      logLine("SPELLCHECK_SYNC_LOG", folder, static_cast<size_t>(length) + 1);
    }
  }
  if (strikes("fsync", fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int ftruncate(int fd, off_t length) {
  static auto real = next<int (*)(int, off_t)>("ftruncate");
  if (strikes("ftruncate", fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd, length);
}

int stat(const char* path, struct stat* info) noexcept {
  static auto real = next<int (*)(const char*, struct stat*)>("stat");
  const bool gone = std::strcmp(fault().call, "stat") == 0 && fault().full;
  if (gone || strikes("stat", -1)) {
    fault().full = fault().fills;
    errno = ENOENT;
    return -1;
  }
  return real(path, info);
}

int flock(int fd, int operation) {
  static auto real = next<int (*)(int, int)>("flock");
  if (strikes("flock", fd)) {
    errno = ENOLCK;
    return -1;
  }
  return real(fd, operation);
}

}  // extern "C"
