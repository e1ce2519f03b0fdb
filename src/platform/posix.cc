// The platform on POSIX systems: file descriptors, flock, signal masks and termios.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace spellcheck {

namespace {

// The signals that end a process unless handled; an append holds them back until it is
// over, and a key wait restores the terminal before they take effect.
constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// Blocks the ending signals while it lives; those that arrive meanwhile take effect when
// it ends.
class EndingSignalsHeld : public EndingSignalsHold {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : EndingSignals) sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() override { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_;  // The mask before the hold, put back when it ends.
};

template <typename Call>
auto retryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Sets *err to the system's words for `error` and returns false.
bool fail(std::string* err, int error) {
  if (err != nullptr) *err = std::strerror(error);
  return false;
}

// The key wait's terminal: as it was before, and in key mode. Set before the wait's
// signal handlers are installed, and only read by them.
int pausedTerminal = -1;
struct termios terminalBeforePause;
struct termios terminalInKeyMode;
constexpr std::size_t EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];
struct sigaction actionsBeforePause[EndingSignalCount];
struct sigaction stopActionBeforePause;
struct sigaction stopInKeyMode;

void restoreTerminalAndResignal(int signal) {
  ::tcsetattr(pausedTerminal, TCSANOW, &terminalBeforePause);
  for (std::size_t i = 0; i < EndingSignalCount; ++i) {
    if (EndingSignals[i] == signal) ::sigaction(signal, &actionsBeforePause[i], nullptr);
  }
  // Delivered with its earlier action as soon as this handler returns.
  ::raise(signal);
}

// Ctrl-Z: the shell gets the terminal back as it was, and the wait picks up in key mode
// when the program is continued.
void stopWithTerminalRestored(int) {
  const int savedErrno = errno;
  ::tcsetattr(pausedTerminal, TCSANOW, &terminalBeforePause);
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);  // The program stops here, and goes on from here when continued.
  ::sigprocmask(SIG_BLOCK, &tstp, nullptr);
  ::sigaction(SIGTSTP, &stopInKeyMode, nullptr);
  ::tcsetattr(pausedTerminal, TCSANOW, &terminalInKeyMode);
  errno = savedErrno;
}

// Installs `handler` for `signal` unless the signal was ignored, which it stays; `before`
// receives the earlier action.
void handleUnlessIgnored(int signal, const struct sigaction& handler, struct sigaction& before) {
  ::sigaction(signal, nullptr, &before);
  if (before.sa_handler != SIG_IGN) ::sigaction(signal, &handler, nullptr);
}

long readByte(int keyboard, unsigned char& byte) {
  return retryInterrupted([&] { return ::read(keyboard, &byte, 1); });
}

// Reads one byte within `milliseconds`; false when none came in time or the input failed.
bool readByteWithin(int keyboard, int milliseconds, unsigned char& byte) {
  struct pollfd ready = {keyboard, POLLIN, 0};
  if (retryInterrupted([&] { return ::poll(&ready, 1, milliseconds); }) <= 0) return false;
  return readByte(keyboard, byte) == 1;
}

// Reads one key press: its first byte, waiting as long as it takes, and then the rest of
// it, which the terminal sends right behind: the bytes of an escape sequence (an arrow or
// a function key) or the continuation bytes of a UTF-8 character.
void readOneKey(int keyboard) {
  // Bytes of one key arrive together; 50 ms is far longer than they take even over a
  // slow remote line, and far shorter than a person takes to press the next key.
  constexpr int FollowingByteWait = 50;
  constexpr int MaxKeyLength = 32;
  unsigned char byte;
  if (readByte(keyboard, byte) != 1) return;
  if (byte == 0x1b) {
    for (int i = 1; i < MaxKeyLength && readByteWithin(keyboard, FollowingByteWait, byte); ++i) {
    }
    return;
  }
  const int following = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : byte >= 0xc0 ? 1 : 0;
  for (int i = 0; i < following; ++i) {
    if (!readByteWithin(keyboard, FollowingByteWait, byte) || (byte & 0xc0) != 0x80) return;
  }
}

class PosixPlatform : public Platform {
 public:
  bool openForReading(const std::string& path, int* handle, bool* missing,
                      std::string* err) override {
    const int opened = retryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (opened < 0) {
      const int error = errno;
      *missing = error == ENOENT;
      return fail(err, error);
    }
    struct stat info;
    const bool known = ::fstat(opened, &info) == 0;
    if (!known || S_ISDIR(info.st_mode)) {
      const int error = known ? EISDIR : errno;
      ::close(opened);
      *missing = false;
      return fail(err, error);
    }
    *handle = opened;
    return true;
  }

  bool read(int handle, char* out, std::size_t capacity, std::size_t* got,
            std::string* err) override {
    const ssize_t count = retryInterrupted([&] { return ::read(handle, out, capacity); });
    if (count < 0) return fail(err, errno);
    *got = static_cast<std::size_t>(count);
    return true;
  }

  void close(int handle) override { ::close(handle); }

  std::size_t sizeHint(int handle) override {
    struct stat info;
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return 0;
    return static_cast<std::size_t>(info.st_size);
  }

  bool openForAppending(const std::string& path, bool readable, int* handle, bool* created,
                        std::string* err) override {
    // Not even an empty file is left behind by a signal here.
    const EndingSignalsHeld held;
    // Without O_CREAT first, to know whether this call made the file. O_NONBLOCK, so that a
    // FIFO of that name is refused instead of waiting for a reader.
    constexpr int WriteFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int Flags = readable ? (WriteFlags & ~O_WRONLY) | O_RDWR : WriteFlags;
    *created = false;
    int file = retryInterrupted([&] { return ::open(path.c_str(), Flags); });
    if (file < 0 && errno == EACCES && readable) {
      // A file that may only be written is opened for writing alone.
      file = retryInterrupted([&] { return ::open(path.c_str(), WriteFlags); });
    }
    if (file < 0 && errno == ENOENT) {
      file = retryInterrupted([&] { return ::open(path.c_str(), Flags | O_CREAT, 0666); });
      *created = file >= 0;
    }
    if (file < 0) return fail(err, errno);
    *handle = file;
    return true;
  }

  bool readAt(int handle, std::uint64_t offset, char* out, std::size_t capacity, std::size_t* got,
              std::string* err) override {
    const ssize_t count = retryInterrupted(
        [&] { return ::pread(handle, out, capacity, static_cast<off_t>(offset)); });
    if (count < 0) return fail(err, errno);
    *got = static_cast<std::size_t>(count);
    return true;
  }

  bool tryLock(int handle, bool* locked, std::string* err) override {
    *locked = retryInterrupted([&] { return ::flock(handle, LOCK_EX | LOCK_NB); }) == 0;
    return *locked || errno == EWOULDBLOCK || fail(err, errno);
  }

  bool lock(int handle, std::string* err) override {
    return retryInterrupted([&] { return ::flock(handle, LOCK_EX); }) == 0 || fail(err, errno);
  }

  bool identifyFile(int handle, FileIdentity* identity, bool* regular, std::string* err) override {
    struct stat info;
    if (::fstat(handle, &info) != 0) return fail(err, errno);
    *identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    *regular = S_ISREG(info.st_mode);
    return true;
  }

  bool identifyPath(const std::string& path, FileIdentity* identity, std::string* err) override {
    struct stat named;
    if (::stat(path.c_str(), &named) != 0) return fail(err, errno);
    *identity = {static_cast<std::uint64_t>(named.st_dev),
                 static_cast<std::uint64_t>(named.st_ino)};
    return true;
  }

  bool fileLength(int handle, std::uint64_t* length, std::string* err) override {
    struct stat info;
    if (::fstat(handle, &info) != 0) return fail(err, errno);
    *length = static_cast<std::uint64_t>(info.st_size);
    return true;
  }

  bool write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) override {
    const ssize_t count =
        retryInterrupted([&] { return ::write(handle, bytes.data(), bytes.size()); });
    if (count <= 0) return fail(err, count < 0 ? errno : EIO);
    *wrote = static_cast<std::size_t>(count);
    return true;
  }

  bool sync(int handle, std::string* err) override {
    return ::fsync(handle) == 0 || fail(err, errno);
  }

  bool truncate(int handle, std::uint64_t length, std::string* err) override {
    return retryInterrupted([&] { return ::ftruncate(handle, static_cast<off_t>(length)); }) == 0 ||
           fail(err, errno);
  }

  bool syncFolderOf(const std::string& path, std::string* err) override {
    char* const resolved = ::realpath(path.c_str(), nullptr);
    const std::string file = resolved != nullptr ? std::string(resolved) : path;
    std::free(resolved);
    const std::size_t slash = file.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : file.substr(0, slash == 0 ? 1 : slash);
    const int handle = retryInterrupted(
        [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (handle < 0) return fail(err, errno);
    const bool synced = ::fsync(handle) == 0;
    const int error = errno;
    ::close(handle);
    return synced || fail(err, error);
  }

  bool listFolder(const std::string& path, std::vector<std::string>* names,
                  std::string* err) override {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) return fail(err, errno);
    names->clear();
    while (const struct dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names->push_back(name);
    }
    ::closedir(folder);
    return true;
  }

  bool makeFolder(const std::string& path, std::string* err) override {
    if (::mkdir(path.c_str(), 0777) == 0) return true;
    const int error = errno;
    struct stat info;
    if (error == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    return fail(err, error);
  }

  std::string programFolder() override {
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    const std::string program(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash == 0 ? 1 : slash);
  }

  std::unique_ptr<EndingSignalsHold> holdEndingSignals() override {
    return std::make_unique<EndingSignalsHeld>();
  }

  void sleepMilliseconds(int milliseconds) override { ::poll(nullptr, 0, milliseconds); }

  void prepareStandardHandles() override {
    for (int handle :
         {platform::StandardInput, platform::StandardOutput, platform::StandardError}) {
      if (::fcntl(handle, F_GETFD) != -1 || errno != EBADF) continue;
      // The lowest free number: this one, since the lower ones are open by now.
      const int null = retryInterrupted([] { return ::open("/dev/null", O_RDONLY); });
      if (null >= 0 && null != handle) {
        ::dup2(null, handle);
        ::close(null);
      }
    }
  }

  bool isTerminal(int handle) override { return ::isatty(handle) != 0; }

  bool writeOutput(int handle, std::string_view bytes, std::string* err) override {
    while (!bytes.empty()) {
      const ssize_t wrote =
          retryInterrupted([&] { return ::write(handle, bytes.data(), bytes.size()); });
      if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // An output another program made non-blocking (a shared pipe or terminal): full
        // for now, so wait until it takes bytes again.
        struct pollfd room = {handle, POLLOUT, 0};
        if (retryInterrupted([&] { return ::poll(&room, 1, -1); }) >= 0) continue;
      }
      if (wrote <= 0) return fail(err, wrote < 0 ? errno : EIO);
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
  }

  bool clearScreen(int screen, std::string* err) override {
    if (!isTerminal(screen)) return true;
    return writeOutput(screen, "\x1b[H\x1b[2J", err);  // Cursor home, then erase it all.
  }

  bool pauseForKey(int keyboard, int screen, std::string* err) override {
    if (!isTerminal(keyboard)) return true;

    // Key mode first, so a key pressed as soon as the prompt shows is neither echoed nor
    // held back until a line end.
    const bool haveMode = ::tcgetattr(keyboard, &terminalBeforePause) == 0;
    if (haveMode) {
      pausedTerminal = keyboard;
      terminalInKeyMode = terminalBeforePause;
      terminalInKeyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      terminalInKeyMode.c_cc[VMIN] = 1;
      terminalInKeyMode.c_cc[VTIME] = 0;
      struct sigaction restore = {};
      restore.sa_handler = restoreTerminalAndResignal;
      sigemptyset(&restore.sa_mask);
      for (std::size_t i = 0; i < EndingSignalCount; ++i) {
        handleUnlessIgnored(EndingSignals[i], restore, actionsBeforePause[i]);
      }
      stopInKeyMode = {};
      stopInKeyMode.sa_handler = stopWithTerminalRestored;
      sigemptyset(&stopInKeyMode.sa_mask);
      handleUnlessIgnored(SIGTSTP, stopInKeyMode, stopActionBeforePause);
      ::tcsetattr(keyboard, TCSANOW, &terminalInKeyMode);
    }
    // No key is waited for when the prompt cannot be shown.
    const bool shown = writeOutput(screen, "Press any key to continue . . . ", err);
    if (shown) readOneKey(keyboard);

    if (haveMode) {
      ::tcsetattr(keyboard, TCSANOW, &terminalBeforePause);
      for (std::size_t i = 0; i < EndingSignalCount; ++i) {
        ::sigaction(EndingSignals[i], &actionsBeforePause[i], nullptr);
      }
      ::sigaction(SIGTSTP, &stopActionBeforePause, nullptr);
      pausedTerminal = -1;
    }
    return shown && writeOutput(screen, "\n", err);
  }
};

}  // namespace

Platform& systemPlatform() {
  static PosixPlatform* const system = new PosixPlatform;  // Never destroyed: used to the end.
  return *system;
}

void platform::adviseLargePages(void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  madvise(start, bytes, MADV_HUGEPAGE);  // Refused where there are none: no matter.
#else
  (void)start;
  (void)bytes;
#endif
}

}  // namespace spellcheck
