#include "platform.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#ifdef _WIN32
// The C runtime expands wildcards in the arguments (spellcheck -c docs\*.txt), since
// Windows' command interpreters leave that to the program, as a POSIX shell does not.
extern "C" {
int _dowildcard = -1;
}
#endif

namespace spellcheck::platform {

int openForReading(const std::string& path) {
  OpenFailure ignored;
  return openForReading(path, ignored);
}

#ifdef _WIN32

int openForReading(const std::string& path, OpenFailure& failure) {
  const int handle = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (handle < 0) {
    // A folder cannot be opened at all here; say so as POSIX does.
    const int error = errno;
    struct _stat64 folder;
    const bool isFolder =
        error == EACCES && _stat64(path.c_str(), &folder) == 0 && (folder.st_mode & _S_IFDIR) != 0;
    failure.reason = std::strerror(isFolder ? EISDIR : error);
    failure.missing = error == ENOENT;
    return -1;
  }
  struct _stat64 info;
  const bool known = _fstat64(handle, &info) == 0;
  if (!known || (info.st_mode & _S_IFDIR) != 0) {
    failure.reason = std::strerror(known ? EISDIR : errno);
    _close(handle);
    return -1;
  }
  return handle;
}

void closeInput(int handle) { _close(handle); }

std::size_t inputSize(int handle) {
  struct _stat64 info;
  if (_fstat64(handle, &info) != 0 || (info.st_mode & _S_IFREG) == 0 || info.st_size < 0) return 0;
  return static_cast<std::size_t>(info.st_size);
}

long readInput(int handle, char* out, std::size_t capacity) {
  const unsigned int ask = capacity > INT_MAX ? INT_MAX : static_cast<unsigned int>(capacity);
  for (;;) {
    const int got = _read(handle, out, ask);
    if (got >= 0 || errno != EINTR) return got;
  }
}

namespace {

// Held by the program while an append writes, syncs and cuts back; the console control
// handler waits for it, so Ctrl-C, Ctrl-Break and a closed console take effect only once
// the step is over, as the blocked signals do on POSIX.
CRITICAL_SECTION* appendStep = nullptr;

BOOL WINAPI endOnceTheAppendIsOver(DWORD) {
  // Runs on a thread of its own. Once the step is over, the next handler (the system's:
  // it ends the program) takes the event.
  EnterCriticalSection(appendStep);
  LeaveCriticalSection(appendStep);
  return FALSE;
}

class ConsoleEventsHeld {
 public:
  ConsoleEventsHeld() {
    static CRITICAL_SECTION* const section = [] {
      auto* made = new CRITICAL_SECTION;
      InitializeCriticalSection(made);
      appendStep = made;
      SetConsoleCtrlHandler(endOnceTheAppendIsOver, TRUE);
      return made;
    }();
    EnterCriticalSection(section);
  }
  ~ConsoleEventsHeld() { LeaveCriticalSection(appendStep); }
  ConsoleEventsHeld(const ConsoleEventsHeld&) = delete;
  ConsoleEventsHeld& operator=(const ConsoleEventsHeld&) = delete;
};

// Takes the exclusive lock on `handle`, trying without blocking every few tens of
// milliseconds, so that Ctrl-C still ends the program while another one holds it. Once it
// has waited QuietLockWaitMilliseconds, and unless `told` says the user knows already,
// asks `waiting`, and sets `told`. Returns false when the lock cannot be had or `waiting`
// says to give up.
bool lockWaitingAsLongAsItTakes(HANDLE handle, const std::function<bool()>& waiting, bool& told) {
  constexpr int PollMilliseconds = 25;
  for (int waited = 0;; waited += PollMilliseconds) {
    OVERLAPPED whole = {};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole)) {
      return true;
    }
    if (GetLastError() != ERROR_LOCK_VIOLATION) return false;
    if (waited >= QuietLockWaitMilliseconds && !told) {
      told = true;
      if (waiting && !waiting()) return false;
    }
    Sleep(static_cast<DWORD>(PollMilliseconds));
  }
}

// Whether `path` names the file open as `handle`: the same volume and file index.
bool stillNamed(const std::string& path, HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION opened, named;
  if (!GetFileInformationByHandle(handle, &opened)) return false;
  const HANDLE again =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (again == INVALID_HANDLE_VALUE) return false;
  const bool same = GetFileInformationByHandle(again, &named) &&
                    named.dwVolumeSerialNumber == opened.dwVolumeSerialNumber &&
                    named.nFileIndexHigh == opened.nFileIndexHigh &&
                    named.nFileIndexLow == opened.nFileIndexLow;
  CloseHandle(again);
  return same;
}

}  // namespace

bool appendAllOrNothing(const std::string& path, std::string_view bytes,
                        const std::function<bool()>& waiting) {
  // Enough for an editor that saves by renaming a new file over the list each time it is
  // let go; a path that keeps changing under the lock gets no word at all.
  constexpr int MaxOpenings = 8;
  bool told = false;
  for (int opening = 0; opening < MaxOpenings; ++opening) {
    const int file =
        _open(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file < 0) return false;
    struct _stat64 info;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (_fstat64(file, &info) != 0 || (info.st_mode & _S_IFREG) == 0 ||
        !lockWaitingAsLongAsItTakes(handle, waiting, told)) {
      _close(file);
      return false;
    }
    OVERLAPPED whole = {};
    if (!stillNamed(path, handle)) {
      UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &whole);
      _close(file);
      continue;
    }
    bool done;
    {
      const ConsoleEventsHeld held;
      const __int64 length = _filelengthi64(file);
      done = length >= 0;
      for (std::size_t written = 0; done && written < bytes.size();) {
        const std::size_t left = bytes.size() - written;
        const int wrote = _write(file, bytes.data() + written,
                                 static_cast<unsigned int>(left > INT_MAX ? INT_MAX : left));
        done = wrote > 0;
        if (done) written += static_cast<std::size_t>(wrote);
      }
      done = done && _commit(file) == 0;
      if (!done && length >= 0) _chsize_s(file, length);
    }
    UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &whole);
    _close(file);
    return done;
  }
  return false;
}

bool isTerminal(int handle) { return _isatty(handle) != 0; }

void prepareStandardHandles() {
  for (int handle : {StandardInput, StandardOutput, StandardError}) {
    if (_get_osfhandle(handle) == -1) {
      const int null = _open("NUL", _O_RDONLY | _O_BINARY);
      if (null >= 0 && null != handle) {
        _dup2(null, handle);
        _close(null);
      }
    }
  }
  _setmode(StandardInput, _O_BINARY);
}

bool writeOutput(int handle, std::string_view bytes, std::string& reason) {
  while (!bytes.empty()) {
    const unsigned int ask =
        bytes.size() > INT_MAX ? INT_MAX : static_cast<unsigned int>(bytes.size());
    const int wrote = _write(handle, bytes.data(), ask);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      reason = std::strerror(wrote < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

namespace {

// Whether the handle is a real console. _isatty alone also says yes for the NUL device;
// only a console has a console mode.
bool isConsole(int handle) {
  const intptr_t osHandle = _get_osfhandle(handle);
  if (osHandle == -1) return false;
  DWORD mode;
  return GetConsoleMode(reinterpret_cast<HANDLE>(osHandle), &mode) != 0;
}

}  // namespace

// "cls" and "pause" act on the console the interpreter inherits. Redirected, "cls" would
// write a form feed into the file, and "pause" would take a byte of the replies that
// follow, so both run only on a console.
bool clearScreen(int screen, std::string&) {
  if (isConsole(screen)) std::system("cls");
  return true;
}

bool pauseForKey(int keyboard, int, std::string&) {
  if (isConsole(keyboard)) std::system("pause");
  return true;
}

#else  // POSIX

int openForReading(const std::string& path, OpenFailure& failure) {
  int handle;
  do {
    handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) {
    failure.reason = std::strerror(errno);
    failure.missing = errno == ENOENT;
    return -1;
  }
  struct stat info;
  const bool known = ::fstat(handle, &info) == 0;
  if (!known || S_ISDIR(info.st_mode)) {
    failure.reason = std::strerror(known ? EISDIR : errno);
    ::close(handle);
    return -1;
  }
  return handle;
}

void closeInput(int handle) { ::close(handle); }

std::size_t inputSize(int handle) {
  struct stat info;
  if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return 0;
  return static_cast<std::size_t>(info.st_size);
}

long readInput(int handle, char* out, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(handle, out, capacity);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

namespace {

// The signals that end a process unless handled; an append holds them back until it is
// over, and a key wait restores the terminal before they take effect.
constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// Blocks the ending signals while it lives; those that arrive meanwhile take effect when
// it ends.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : EndingSignals) sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

template <typename Call>
auto retryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Writes all of `bytes`, going on after a short write. Returns false on an error.
bool writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote =
        retryInterrupted([&] { return ::write(file, bytes.data(), bytes.size()); });
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// Makes a newly created file's name durable, by syncing the folder that holds it: the
// folder of the file the path resolves to, which a symbolic link may place elsewhere.
void syncFolderOf(const std::string& path) {
  char* const resolved = ::realpath(path.c_str(), nullptr);
  const std::string file = resolved != nullptr ? std::string(resolved) : path;
  std::free(resolved);
  const std::size_t slash = file.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : file.substr(0, slash == 0 ? 1 : slash);
  const int handle =
      retryInterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (handle < 0) return;
  ::fsync(handle);
  ::close(handle);
}

// Opens `path` for appending, creating the file when it is missing; `created` tells
// whether this call made it. Returns the handle, or -1.
int openForAppending(const std::string& path, bool& created) {
  // Not even an empty file is left behind by a signal here.
  const EndingSignalsHeld held;
  // Without O_CREAT first, to know whether this step made the file. O_NONBLOCK, so that a
  // FIFO of that name is refused below instead of waiting for a reader.
  constexpr int Flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  created = false;
  int file = retryInterrupted([&] { return ::open(path.c_str(), Flags); });
  if (file < 0 && errno == ENOENT) {
    file = retryInterrupted([&] { return ::open(path.c_str(), Flags | O_CREAT, 0666); });
    created = file >= 0;
  }
  return file;
}

// Takes the exclusive lock on `file`, waiting for it with the ending signals free to end
// the program. Once it has waited QuietLockWaitMilliseconds, and unless `told` says that
// the user knows already, asks `waiting`, and sets `told`. Returns false when the lock
// cannot be had or `waiting` says to give up.
bool lockWaitingAsLongAsItTakes(int file, const std::function<bool()>& waiting, bool& told) {
  // Checked this often until the quiet wait is over, then waited for without a check.
  constexpr int PollMilliseconds = 20;
  for (int waited = 0;; waited += PollMilliseconds) {
    if (retryInterrupted([&] { return ::flock(file, LOCK_EX | LOCK_NB); }) == 0) return true;
    if (errno != EWOULDBLOCK) return false;
    if (waited >= QuietLockWaitMilliseconds) break;
    ::poll(nullptr, 0, PollMilliseconds);
  }
  if (!told) {
    told = true;
    if (waiting && !waiting()) return false;
  }
  return retryInterrupted([&] { return ::flock(file, LOCK_EX); }) == 0;
}

// Whether `path` names the file whose identity is `opened`: not replaced nor deleted.
bool stillNamed(const std::string& path, const struct stat& opened) {
  struct stat named;
  return ::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

}  // namespace

bool appendAllOrNothing(const std::string& path, std::string_view bytes,
                        const std::function<bool()>& waiting) {
  // Enough for an editor that saves by renaming a new file over the list each time it is
  // let go; a path that keeps changing under the lock gets no word at all.
  constexpr int MaxOpenings = 8;
  bool told = false;
  for (int opening = 0; opening < MaxOpenings; ++opening) {
    bool created;
    const int file = openForAppending(path, created);
    if (file < 0) return false;
    struct stat info;
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) ||
        !lockWaitingAsLongAsItTakes(file, waiting, told)) {
      ::close(file);
      return false;
    }
    const EndingSignalsHeld held;
    if (!stillNamed(path, info)) {
      ::close(file);
      continue;
    }
    // Under the lock no other run writes, so the length is where this record starts.
    if (::fstat(file, &info) != 0) {
      ::close(file);
      return false;
    }
    const off_t length = info.st_size;
    const bool done = writeAll(file, bytes) && ::fsync(file) == 0;
    if (!done) {
      retryInterrupted([&] { return ::ftruncate(file, length); });
      ::fsync(file);
    } else if (created) {
      syncFolderOf(path);
    }
    ::close(file);  // Also gives up the lock.
    return done;
  }
  return false;
}

bool isTerminal(int handle) { return ::isatty(handle) != 0; }

void prepareStandardHandles() {
  for (int handle : {StandardInput, StandardOutput, StandardError}) {
    if (::fcntl(handle, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, since the lower ones are open by now.
    const int null = retryInterrupted([] { return ::open("/dev/null", O_RDONLY); });
    if (null >= 0 && null != handle) {
      ::dup2(null, handle);
      ::close(null);
    }
  }
}

bool writeOutput(int handle, std::string_view bytes, std::string& reason) {
  while (!bytes.empty()) {
    const ssize_t wrote =
        retryInterrupted([&] { return ::write(handle, bytes.data(), bytes.size()); });
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // An output another program made non-blocking (a shared pipe or terminal): full
      // for now, so wait until it takes bytes again.
      struct pollfd room = {handle, POLLOUT, 0};
      if (retryInterrupted([&] { return ::poll(&room, 1, -1); }) >= 0) continue;
    }
    if (wrote <= 0) {
      reason = std::strerror(wrote < 0 ? errno : EIO);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

bool clearScreen(int screen, std::string& reason) {
  if (!isTerminal(screen)) return true;
  return writeOutput(screen, "\x1b[H\x1b[2J", reason);  // Cursor home, then erase it all.
}

namespace {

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

// Reads one byte within `milliseconds`; false when none came in time or the input failed.
bool readByteWithin(int keyboard, int milliseconds, unsigned char& byte) {
  struct pollfd ready = {keyboard, POLLIN, 0};
  if (retryInterrupted([&] { return ::poll(&ready, 1, milliseconds); }) <= 0) return false;
  return readInput(keyboard, reinterpret_cast<char*>(&byte), 1) == 1;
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
  if (readInput(keyboard, reinterpret_cast<char*>(&byte), 1) != 1) return;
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

}  // namespace

bool pauseForKey(int keyboard, int screen, std::string& reason) {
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
  const bool shown = writeOutput(screen, "Press any key to continue . . . ", reason);
  if (shown) readOneKey(keyboard);

  if (haveMode) {
    ::tcsetattr(keyboard, TCSANOW, &terminalBeforePause);
    for (std::size_t i = 0; i < EndingSignalCount; ++i) {
      ::sigaction(EndingSignals[i], &actionsBeforePause[i], nullptr);
    }
    ::sigaction(SIGTSTP, &stopActionBeforePause, nullptr);
    pausedTerminal = -1;
  }
  return shown && writeOutput(screen, "\n", reason);
}

#endif

}  // namespace spellcheck::platform
