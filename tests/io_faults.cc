// A library to preload into the program (LD_PRELOAD) that makes one call on a regular file
// fail or come up short, as a full disk or a failing drive would. Calls on pipes and
// terminals are never touched, so the console works as usual.
//
//   SPELLCHECK_FAULT=<call>:<n>:<kind>   the n-th <call> (read, write, fsync, ftruncate or
//                                        flock) on a regular file; <kind> is "error" (the
//                                        call fails: EIO for reads and syncs, ENOSPC for
//                                        writes, ENOLCK for locks, nothing done),
//                                        "short" (a read or write moves half the bytes)
//                                        or "full" (a write moves half the bytes, and
//                                        every later write fails with ENOSPC, as on a
//                                        disk that has just filled up)
//   SPELLCHECK_FAULT_LOG=<path>          a line is appended here when the fault happens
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

// Counts this call and says whether it is the faulty one.
bool strikes(const char* call, int fd) {
  Fault& f = fault();
  if (f.at == 0 || std::strcmp(f.call, call) != 0 || !isRegularFile(fd)) return false;
  if (++f.seen != f.at) return false;
  if (const char* log = std::getenv("SPELLCHECK_FAULT_LOG")) {
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (out >= 0) {
      char line[64];
      const int length = std::snprintf(line, sizeof line, "%s %ld\n", call, f.at);
      if (length > 0) (void)!realWrite(out, line, static_cast<size_t>(length));
      ::close(out);
    }
  }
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
  if (fault().full && isRegularFile(fd)) {
    errno = ENOSPC;
    return -1;
  }
  if (strikes("write", fd)) {
    fault().full = fault().fills;
    if (!fault().shortens) {
      errno = ENOSPC;
      return -1;
    }
    if (count > 1) count /= 2;
  }
  return realWrite(fd, buffer, count);
}

int fsync(int fd) {
  static auto real = next<int (*)(int)>("fsync");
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

int flock(int fd, int operation) {
  static auto real = next<int (*)(int, int)>("flock");
  if (strikes("flock", fd)) {
    errno = ENOLCK;
    return -1;
  }
  return real(fd, operation);
}

}  // extern "C"
