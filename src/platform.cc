#include "platform.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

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
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

int openForReading(const std::string& path) {
  const int handle = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (handle < 0) return -1;
  struct _stat64 info;
  if (_fstat64(handle, &info) != 0 || (info.st_mode & _S_IFDIR) != 0) {
    _close(handle);
    return -1;
  }
  return handle;
}

void closeInput(int handle) { _close(handle); }

long readInput(int handle, char* out, std::size_t capacity) {
  const unsigned int ask = capacity > INT_MAX ? INT_MAX : static_cast<unsigned int>(capacity);
  for (;;) {
    const int got = _read(handle, out, ask);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool isTerminal(int handle) { return _isatty(handle) != 0; }
bool isTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void prepareStandardInput() { _setmode(StandardInput, _O_BINARY); }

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
void clearScreen(std::FILE* screen) {
  std::fflush(screen);
  if (isConsole(_fileno(screen))) std::system("cls");
}

void pauseForKey(int keyboard, std::FILE* screen) {
  std::fflush(screen);
  if (isConsole(keyboard)) std::system("pause");
}

#else  // POSIX

int openForReading(const std::string& path) {
  int handle;
  do {
    handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return -1;
  struct stat info;
  if (::fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(handle);
    return -1;
  }
  return handle;
}

void closeInput(int handle) { ::close(handle); }

long readInput(int handle, char* out, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(handle, out, capacity);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

bool isTerminal(int handle) { return ::isatty(handle) != 0; }
bool isTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

void prepareStandardInput() {}

void clearScreen(std::FILE* screen) {
  std::fflush(screen);
  if (!isTerminal(screen)) return;
  std::fputs("\x1b[H\x1b[2J", screen);  // Cursor home, then erase the whole screen.
  std::fflush(screen);
}

namespace {

// What a signal during the key wait must put back before it ends the program.
constexpr int PauseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
int pausedTerminal = -1;
struct termios terminalBeforePause;
struct sigaction actionsBeforePause[sizeof PauseSignals / sizeof PauseSignals[0]];

void restoreTerminalAndResignal(int signal) {
  ::tcsetattr(pausedTerminal, TCSANOW, &terminalBeforePause);
  for (std::size_t i = 0; i < sizeof PauseSignals / sizeof PauseSignals[0]; ++i) {
    if (PauseSignals[i] == signal) ::sigaction(signal, &actionsBeforePause[i], nullptr);
  }
  // Delivered with its earlier action as soon as this handler returns.
  ::raise(signal);
}

}  // namespace

void pauseForKey(int keyboard, std::FILE* screen) {
  std::fflush(screen);
  if (!isTerminal(keyboard)) return;

  // Key mode first, so a key pressed as soon as the prompt shows is neither echoed nor
  // held back until a line end.
  struct termios keyMode;
  const bool haveMode = ::tcgetattr(keyboard, &terminalBeforePause) == 0;
  if (haveMode) {
    pausedTerminal = keyboard;
    struct sigaction restore = {};
    restore.sa_handler = restoreTerminalAndResignal;
    sigemptyset(&restore.sa_mask);
    for (std::size_t i = 0; i < sizeof PauseSignals / sizeof PauseSignals[0]; ++i) {
      ::sigaction(PauseSignals[i], nullptr, &actionsBeforePause[i]);
      if (actionsBeforePause[i].sa_handler != SIG_IGN) {
        ::sigaction(PauseSignals[i], &restore, nullptr);
      }
    }
    keyMode = terminalBeforePause;
    keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    ::tcsetattr(keyboard, TCSANOW, &keyMode);
  }
  std::fputs("Press any key to continue . . . ", screen);
  std::fflush(screen);

  char key;
  readInput(keyboard, &key, 1);

  if (haveMode) {
    ::tcsetattr(keyboard, TCSANOW, &terminalBeforePause);
    for (std::size_t i = 0; i < sizeof PauseSignals / sizeof PauseSignals[0]; ++i) {
      ::sigaction(PauseSignals[i], &actionsBeforePause[i], nullptr);
    }
    pausedTerminal = -1;
  }
  std::fputs("\n", screen);
  std::fflush(screen);
}

#endif

}  // namespace platform
