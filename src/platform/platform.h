// The few things the program needs from the operating system: raw input and output
// handles, the terminal test, and the console's "clear the screen" and "press a key" steps.
// Everything that differs between POSIX and Windows lives behind this header.
#ifndef SPELLCHECK_PLATFORM_H_
#define SPELLCHECK_PLATFORM_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace spellcheck {

namespace platform {

// The standard handles.
constexpr int StandardInput = 0;
constexpr int StandardOutput = 1;
constexpr int StandardError = 2;

// Makes sure the three standard handles are open, so that no file the program opens takes
// the number of one: a closed one is opened on the null device for reading only, so that
// reading it meets the end and writing it fails, as on the closed handle. Puts standard
// input in byte mode, where the platform has another one (Windows), so the program's own
// reader sees every byte. Call it before any file is opened.
void prepareStandardHandles();

// Writes all of `bytes` to the output handle `handle`, going on after a short or an
// interrupted write. Returns true once they are written; on an error, false, with
// `reason` set to the system's words for it ("No space left on device").
bool writeOutput(int handle, std::string_view bytes, std::string& reason);

// Opens `path` for reading bytes as they are. Returns a handle, or -1 when the file is
// missing, unreadable or a directory.
int openForReading(const std::string& path);
// Why a file could not be opened.
struct OpenFailure {
  std::string reason;    // The system's words for it ("Is a directory").
  bool missing = false;  // Nothing is there by that name.
};
// The same, with `failure` telling why it failed.
int openForReading(const std::string& path, OpenFailure& failure);
void closeInput(int handle);

// The size in bytes of the regular file open as `handle`, or 0 when it is not one or the
// size is not known: a hint, since the file can change while it is read.
std::size_t inputSize(int handle);

// Reads up to `capacity` bytes, waiting for at least one. Returns the count, 0 at the end
// of the input, or -1 on a read error. An interrupted read is retried.
long readInput(int handle, char* out, std::size_t capacity);

// How long an append waits for the lock before it says that it waits.
constexpr int QuietLockWaitMilliseconds = 500;

// Appends `bytes` to the file at `path`, creating it when missing, as one step: under an
// exclusive advisory lock that other runs of the program take too, the bytes are written
// and synced to the disk. Returns true once they are on the disk. On any failure the file
// is cut back to the length it had, so it holds exactly its old bytes, and false is
// returned. Refuses anything but a regular file.
//
// While another program holds the lock, the append waits for it, and a signal (Ctrl-C,
// Ctrl-Break, a closed console on Windows) still ends the program, with nothing written;
// once the wait has lasted QuietLockWaitMilliseconds, `waiting` is called, once: it tells
// the user, and returns whether to go on waiting (false: nothing is added). Once the lock
// is held, the path must still name the file opened, or the file is let go and the path
// opened again (a list replaced or deleted meanwhile), a few times at most before false is
// returned. From then on, until the step is over, signals that would end the program wait.
bool appendAllOrNothing(const std::string& path, std::string_view bytes,
                        const std::function<bool()>& waiting);

// Whether the handle is a terminal.
bool isTerminal(int handle);

// Clears the console when the output handle `screen` is one, else does nothing. On
// Windows, runs the command interpreter's "cls" and waits; on POSIX, writes the
// terminal's clear sequence. Returns false, with `reason` set, when that write fails.
bool clearScreen(int screen, std::string& reason);

// Waits for a key when `keyboard` is a console; otherwise shows and reads nothing, so a
// scripted reply is never taken for a key. On Windows, runs the command interpreter's
// "pause" and waits. On POSIX: shows "Press any key to continue . . . ", reads one key
// press without echo or line editing (all of its bytes: an escape sequence or a UTF-8
// character), and ends the line. The terminal is put back as it was before any signal
// that ends or stops the program takes effect; after a stop, the wait goes on in key
// mode when the program is continued. Returns false, with `reason` set, when writing to
// `screen` fails.
bool pauseForKey(int keyboard, int screen, std::string& reason);

}  // namespace platform

}  // namespace spellcheck

#endif  // SPELLCHECK_PLATFORM_H_
