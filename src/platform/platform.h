// The operating system behind one small interface: files, locks, the signals that end the
// program, and the console. systemPlatform() is the real one (posix.cc or windows.cc, chosen
// by the build); tests hand a fake to whatever takes a Platform&.
#ifndef SPELLCHECK_PLATFORM_H_
#define SPELLCHECK_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spellcheck {

// Which file a handle or a name stands for: device and inode on POSIX, volume serial number
// and file index on Windows. Every name of one file gives the same identity.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
};
inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.file == b.file;
}
inline bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }

// While it lives, the signals that would end the program (Ctrl-C, a closed terminal,
// SIGTERM, ...; on Windows the console's Ctrl-C, Ctrl-Break and close events) wait; they take
// effect once the last hold ends. Holds nest. Made by Platform::holdEndingSignals().
class EndingSignalsHold {
 public:
  virtual ~EndingSignalsHold() = default;
  EndingSignalsHold(const EndingSignalsHold&) = delete;
  EndingSignalsHold& operator=(const EndingSignalsHold&) = delete;

 protected:
  EndingSignalsHold() = default;
};

// Every call that can fail returns false and sets *err (when err is not null) to the
// system's words for why ("No space left on device"); on true, *err is left alone. A handle
// is a small number: a file descriptor on POSIX, a C runtime handle on Windows. Each call
// costs one or a few system calls; none keeps state between calls but the handles it opened.
class Platform {
 public:
  Platform() = default;
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Opens `path` for reading bytes as they are. Fails for a missing, unreadable or folder
  // name ("Is a directory" on every system); *missing tells whether nothing is there by that
  // name. REQUIRES: missing is not null.
  virtual bool openForReading(const std::string& path, int* handle, bool* missing,
                              std::string* err) = 0;
  // Reads up to `capacity` bytes, waiting for at least one; *got is 0 at the end of the
  // input. An interrupted read is retried.
  virtual bool read(int handle, char* out, std::size_t capacity, std::size_t* got,
                    std::string* err) = 0;
  // Closes the handle, giving up any lock taken through it.
  virtual void close(int handle) = 0;
  // The size of the regular file open as `handle`, or 0 when it is not one or the size is
  // not known: a hint, since the file can change while it is read.
  virtual std::size_t sizeHint(int handle) = 0;

  // Opens `path` for appending bytes as they are, creating a missing file; *created tells
  // whether this call made it. Never waits: a FIFO without a reader fails at once, one with
  // a reader opens (identifyFile() then tells it is no regular file).
  // With `readable`, the handle reads too (readAt()), unless the file's permissions allow
  // writing alone; a FIFO then opens whether or not it has a reader.
  virtual bool openForAppending(const std::string& path, bool readable, int* handle, bool* created,
                                std::string* err) = 0;
  // Reads up to `capacity` bytes from `offset` on of the file open as `handle` (opened for
  // appending `readable`); *got is fewer at the end of the file. Does not move where
  // appends go.
  virtual bool readAt(int handle, std::uint64_t offset, char* out, std::size_t capacity,
                      std::size_t* got, std::string* err) = 0;
  // Tries to take the exclusive lock on the whole file open as `handle` (a lock that other
  // runs of the program take too). *locked is false when another program holds it.
  virtual bool tryLock(int handle, bool* locked, std::string* err) = 0;
  // Takes that lock, waiting as long as another program holds it; the ending signals are
  // free to end the program meanwhile.
  virtual bool lock(int handle, std::string* err) = 0;
  // The identity of the file open as `handle`, and whether it is a regular file.
  virtual bool identifyFile(int handle, FileIdentity* identity, bool* regular,
                            std::string* err) = 0;
  // The identity of the file that `path` names now (following a symbolic link).
  virtual bool identifyPath(const std::string& path, FileIdentity* identity, std::string* err) = 0;
  // The length in bytes of the file open as `handle`.
  virtual bool fileLength(int handle, std::uint64_t* length, std::string* err) = 0;
  // Writes some of `bytes`, at least one, and sets *wrote to how many (a short write is no
  // failure). An interrupted write is retried. REQUIRES: bytes is not empty.
  virtual bool write(int handle, std::string_view bytes, std::size_t* wrote, std::string* err) = 0;
  // Makes what was written to the file open as `handle` durable on the disk.
  virtual bool sync(int handle, std::string* err) = 0;
  // Cuts the file open as `handle` to `length` bytes.
  virtual bool truncate(int handle, std::uint64_t length, std::string* err) = 0;
  // Makes a new name durable: syncs the folder holding the file `path` resolves to (a
  // symbolic link may place it elsewhere). Where a program cannot sync a folder (Windows),
  // does nothing and returns true.
  virtual bool syncFolderOf(const std::string& path, std::string* err) = 0;

  // The names in the folder `path` (not "." or ".."), in no particular order.
  virtual bool listFolder(const std::string& path, std::vector<std::string>* names,
                          std::string* err) = 0;
  // Makes the folder `path` unless it is there already; its parent must be there.
  virtual bool makeFolder(const std::string& path, std::string* err) = 0;
  // The folder that holds the running program, or "" when it cannot be told.
  virtual std::string programFolder() = 0;

  // Holds back the ending signals until the returned hold is destroyed. On Windows, the
  // first hold installs the console control handler that makes the events wait.
  virtual std::unique_ptr<EndingSignalsHold> holdEndingSignals() = 0;
  // Waits about `milliseconds`.
  virtual void sleepMilliseconds(int milliseconds) = 0;

  // Makes sure the three standard handles are open, so that no file the program opens
  // takes the number of one: a closed one is opened on the null device for reading only, so
  // that reading it meets the end and writing it fails, as on the closed handle. Puts
  // standard input in byte mode where the system has another one (Windows). Call it before
  // any file is opened.
  virtual void prepareStandardHandles() = 0;
  // Whether the handle is a terminal (on Windows, the C runtime's answer: NUL is one too).
  virtual bool isTerminal(int handle) = 0;
  // Writes all of `bytes` to an output handle, going on after a short or an interrupted
  // write, and (POSIX) waiting while an output another program made non-blocking is full.
  virtual bool writeOutput(int handle, std::string_view bytes, std::string* err) = 0;
  // Clears the console when the output handle `screen` is one, else does nothing. Windows
  // runs the command interpreter's "cls"; POSIX writes the terminal's clear sequence, which
  // is the write that can fail.
  virtual bool clearScreen(int screen, std::string* err) = 0;
  // Waits for a key when `keyboard` is a console; otherwise shows and reads nothing, so a
  // scripted reply is never taken for a key. Windows runs the command interpreter's
  // "pause". POSIX shows "Press any key to continue . . . ", reads one key press without
  // echo or line editing (all of its bytes: an escape sequence or a UTF-8 character), and
  // ends the line; the terminal is put back as it was before any signal that ends or stops
  // the program takes effect, and after a stop the wait goes on in key mode. Fails when
  // writing to `screen` fails.
  virtual bool pauseForKey(int keyboard, int screen, std::string* err) = 0;
};

// The real operating system's platform; lives as long as the program.
Platform& systemPlatform();

namespace platform {

// The standard handles.
constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;
constexpr int StandardError = 2;

// Tells the system that the memory [start, start + bytes), a large table read at random
// places, is best held in large pages (Linux's transparent huge pages), which save the
// processor a page-table walk for most of those reads. Advice only: nothing happens where
// the system takes none. REQUIRES: `start` is aligned to LargePageSize.
void adviseLargePages(void* start, std::size_t bytes);
constexpr std::size_t LargePageSize = std::size_t{2} << 20;

}  // namespace platform

}  // namespace spellcheck

#endif  // SPELLCHECK_PLATFORM_H_
