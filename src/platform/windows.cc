// The platform on Windows: C runtime handles, LockFileEx, the console control handler, and
// the command interpreter's "cls" and "pause".
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "locked_append.h"
#include "platform.h"
#include "windows_console_events.h"

// The C runtime expands wildcards in the arguments (spellcheck -c docs\*.txt), since
// Windows' command interpreters leave that to the program, as a POSIX shell does not.
extern "C" {
int _dowildcard = -1;
}

namespace spellcheck {

namespace windows {

namespace {

// Held by the program while an append holds the ending signals; the console control
// handler waits for it. Made, with the handler installed, by the first hold.
CRITICAL_SECTION* appendStep = nullptr;

}  // namespace

BOOL WINAPI endOnceTheAppendIsOver(DWORD) {
  EnterCriticalSection(appendStep);
  LeaveCriticalSection(appendStep);
  return FALSE;
}

}  // namespace windows

namespace {

class ConsoleEventsHeld : public EndingSignalsHold {
 public:
  ConsoleEventsHeld() {
    static CRITICAL_SECTION* const section = [] {
      auto* made = new CRITICAL_SECTION;
      InitializeCriticalSection(made);
      windows::appendStep = made;
      SetConsoleCtrlHandler(windows::endOnceTheAppendIsOver, TRUE);
      return made;
    }();
    EnterCriticalSection(section);
  }
  ~ConsoleEventsHeld() override { LeaveCriticalSection(windows::appendStep); }
};

// Sets *err to the C runtime's words for `error` and returns false.
bool fail(std::string* err, int error) {
  if (err != nullptr) *err = std::strerror(error);
  return false;
}

// Sets *err to the system's words for the Win32 error `error` and returns false.
bool failWin32(std::string* err, DWORD error) {
  if (err == nullptr) return false;
  char words[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, words, sizeof words, nullptr);
  while (length > 0 && (words[length - 1] == '\r' || words[length - 1] == '\n' ||
                        words[length - 1] == '.' || words[length - 1] == ' ')) {
    --length;
  }
  *err = length > 0 ? std::string(words, length) : "Error " + std::to_string(error);
  return false;
}

HANDLE systemHandle(int handle) { return reinterpret_cast<HANDLE>(_get_osfhandle(handle)); }

// Whether the handle is a real console. _isatty alone also says yes for the NUL device;
// only a console has a console mode.
bool isConsole(int handle) {
  const intptr_t osHandle = _get_osfhandle(handle);
  if (osHandle == -1) return false;
  DWORD mode;
  return GetConsoleMode(reinterpret_cast<HANDLE>(osHandle), &mode) != 0;
}

bool identify(HANDLE handle, FileIdentity* identity, std::string* err) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return failWin32(err, GetLastError());
  *identity = {info.dwVolumeSerialNumber,
               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

class WindowsPlatform : public Platform {
 public:
  bool openForReading(const std::string& path, int* handle, bool* missing,
                      std::string* err) override {
    const int opened = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (opened < 0) {
      // A folder cannot be opened at all here; say so as POSIX does.
      const int error = errno;
      struct _stat64 folder;
      const bool isFolder = error == EACCES && _stat64(path.c_str(), &folder) == 0 &&
                            (folder.st_mode & _S_IFDIR) != 0;
      *missing = error == ENOENT;
      return fail(err, isFolder ? EISDIR : error);
    }
    struct _stat64 info;
    const bool known = _fstat64(opened, &info) == 0;
    if (!known || (info.st_mode & _S_IFDIR) != 0) {
      const int error = known ? EISDIR : errno;
      _close(opened);
      *missing = false;
      return fail(err, error);
    }
    *handle = opened;
    return true;
  }

  bool read(int handle, char* out, std::size_t capacity, std::size_t* got,
            std::string* err) override {
    const unsigned int ask = capacity > INT_MAX ? INT_MAX : static_cast<unsigned int>(capacity);
    for (;;) {
      const int count = _read(handle, out, ask);
      if (count >= 0) {
        *got = static_cast<std::size_t>(count);
        return true;
      }
      if (errno != EINTR) return fail(err, errno);
    }
  }

  void close(int handle) override {
    // Windows may keep a lock for a while after its handle is closed, so it is let go first.
    const HANDLE file = systemHandle(handle);
    if (file != INVALID_HANDLE_VALUE) {
      OVERLAPPED whole = {};
      UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    }
    _close(handle);
  }

  std::size_t sizeHint(int handle) override {
    struct _stat64 info;
    if (_fstat64(handle, &info) != 0 || (info.st_mode & _S_IFREG) == 0 || info.st_size < 0) {
      return 0;
    }
    return static_cast<std::size_t>(info.st_size);
  }

  bool openForAppending(const std::string& path, bool readable, int* handle, bool* created,
                        std::string* err) override {
    // Without _O_CREAT first, to know whether this call made the file.
    constexpr int WriteFlags = _O_WRONLY | _O_APPEND | _O_BINARY;
    const int Flags = readable ? _O_RDWR | _O_APPEND | _O_BINARY : WriteFlags;
    *created = false;
    int file = _open(path.c_str(), Flags);
    if (file < 0 && errno == EACCES && readable) file = _open(path.c_str(), WriteFlags);
    if (file < 0 && errno == ENOENT) {
      file = _open(path.c_str(), Flags | _O_CREAT, _S_IREAD | _S_IWRITE);
      *created = file >= 0;
    }
    if (file < 0) return fail(err, errno);
    *handle = file;
    return true;
  }

  bool readAt(int handle, std::uint64_t offset, char* out, std::size_t capacity, std::size_t* got,
              std::string* err) override {
    if (_lseeki64(handle, static_cast<__int64>(offset), SEEK_SET) < 0) return fail(err, errno);
    const unsigned int most = capacity > INT_MAX ? INT_MAX : static_cast<unsigned int>(capacity);
    const int count = _read(handle, out, most);
    if (count < 0) return fail(err, errno);
    *got = static_cast<std::size_t>(count);
    return true;
  }

  bool tryLock(int handle, bool* locked, std::string* err) override {
    OVERLAPPED whole = {};
    *locked = LockFileEx(systemHandle(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                         0, MAXDWORD, MAXDWORD, &whole) != 0;
    if (*locked) return true;
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || failWin32(err, error);
  }

  // Tried every LockPollMilliseconds rather than waited for in LockFileEx, so that the
  // console control handler's ending of the program never meets a thread inside the call.
  bool lock(int handle, std::string* err) override {
    for (;;) {
      bool locked = false;
      if (!tryLock(handle, &locked, err)) return false;
      if (locked) return true;
      Sleep(static_cast<DWORD>(LockPollMilliseconds));
    }
  }

  bool identifyFile(int handle, FileIdentity* identity, bool* regular, std::string* err) override {
    struct _stat64 info;
    if (_fstat64(handle, &info) != 0) return fail(err, errno);
    *regular = (info.st_mode & _S_IFREG) != 0;
    return identify(systemHandle(handle), identity, err);
  }

  bool identifyPath(const std::string& path, FileIdentity* identity, std::string* err) override {
    const HANDLE named =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE) return failWin32(err, GetLastError());
    const bool known = identify(named, identity, err);
    CloseHandle(named);
    return known;
  }

  bool fileLength(int handle, std::uint64_t* length, std::string* err) override {
    const __int64 bytes = _filelengthi64(handle);
    if (bytes < 0) return fail(err, errno);
    *length = static_cast<std::uint64_t>(bytes);
    return true;
  }

  bool write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) override {
    const unsigned int ask =
        bytes.size() > INT_MAX ? INT_MAX : static_cast<unsigned int>(bytes.size());
    const int count = _write(handle, bytes.data(), ask);
    if (count <= 0) return fail(err, count < 0 ? errno : EIO);
    *wrote = static_cast<std::size_t>(count);
    return true;
  }

  bool sync(int handle, std::string* err) override {
    return _commit(handle) == 0 || fail(err, errno);
  }

  bool truncate(int handle, std::uint64_t length, std::string* err) override {
    const errno_t error = _chsize_s(handle, static_cast<__int64>(length));
    return error == 0 || fail(err, error);
  }

  // A program cannot sync a folder on Windows; NTFS keeps the new name in its journal.
  bool syncFolderOf(const std::string&, std::string*) override { return true; }

  bool listFolder(const std::string& path, std::vector<std::string>* names,
                  std::string* err) override {
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return failWin32(err, GetLastError());
    names->clear();
    do {
      const std::string name = entry.cFileName;
      if (name != "." && name != "..") names->push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return true;
  }

  bool makeFolder(const std::string& path, std::string* err) override {
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    const DWORD kind = GetFileAttributesA(path.c_str());
    if (error == ERROR_ALREADY_EXISTS && kind != INVALID_FILE_ATTRIBUTES &&
        (kind & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return true;
    }
    return failWin32(err, error);
  }

  std::string programFolder() override {
    char buffer[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    const std::string program(buffer, length);
    const std::size_t slash = program.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
  }

  std::unique_ptr<EndingSignalsHold> holdEndingSignals() override {
    return std::make_unique<ConsoleEventsHeld>();
  }

  void sleepMilliseconds(int milliseconds) override {
    Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds));
  }

  void prepareStandardHandles() override {
    for (int handle :
         {platform::StandardInput, platform::StandardOutput, platform::StandardError}) {
      if (_get_osfhandle(handle) == -1) {
        const int null = _open("NUL", _O_RDONLY | _O_BINARY);
        if (null >= 0 && null != handle) {
          _dup2(null, handle);
          _close(null);
        }
      }
    }
    _setmode(platform::StandardInput, _O_BINARY);
  }

  bool isTerminal(int handle) override { return _isatty(handle) != 0; }

  bool writeOutput(int handle, std::string_view bytes, std::string* err) override {
    while (!bytes.empty()) {
      const unsigned int ask =
          bytes.size() > INT_MAX ? INT_MAX : static_cast<unsigned int>(bytes.size());
      const int wrote = _write(handle, bytes.data(), ask);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return fail(err, wrote < 0 ? errno : EIO);
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
  }

  // "cls" and "pause" act on the console the interpreter inherits. Redirected, "cls" would
  // write a form feed into the file, and "pause" would take a byte of the replies that
  // follow, so both run only on a console.
  bool clearScreen(int screen, std::string*) override {
    if (isConsole(screen)) std::system("cls");
    return true;
  }

  bool pauseForKey(int keyboard, int, std::string*) override {
    if (isConsole(keyboard)) std::system("pause");
    return true;
  }
};

}  // namespace

Platform& systemPlatform() {
  static WindowsPlatform* const system = new WindowsPlatform;  // Never destroyed: used to the end.
  return *system;
}

// Windows gives large pages only to memory allocated for them, with a privilege users
// seldom hold: no advice is taken.
void platform::adviseLargePages(void*, std::size_t) {}

}  // namespace spellcheck
