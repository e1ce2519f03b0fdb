#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "raw_keys.h"

namespace spellcheck {

namespace {

// The signals that end a process unless handled: the terminal is put back before they
// take effect.
constexpr int EndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
constexpr std::size_t EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];

// The terminal in key mode, as it was, and the actions the handlers replaced. Set before
// the handlers are installed, and only read by them. One session at a time has them.
int keyTerminal = -1;
struct termios terminalBefore;
struct termios terminalInKeyMode;
struct sigaction actionsBefore[EndingSignalCount];
struct sigaction stopActionBefore;
struct sigaction continueActionBefore;
struct sigaction resizeActionBefore;
struct sigaction stopInKeyMode;
// Set by a continue or a resize: the screen is to be drawn again.
volatile sig_atomic_t redrawWanted = 0;

void restoreAndResignal(int signal) {
  ::tcsetattr(keyTerminal, TCSANOW, &terminalBefore);
  for (std::size_t i = 0; i < EndingSignalCount; ++i) {
    if (EndingSignals[i] == signal) ::sigaction(signal, &actionsBefore[i], nullptr);
  }
  ::raise(signal);  // Delivered with its earlier action as soon as this handler returns.
}

// Ctrl-Z: the shell gets the terminal as it was; key mode comes back when continued.
void stopWithTerminalRestored(int) {
  const int savedErrno = errno;
  ::tcsetattr(keyTerminal, TCSANOW, &terminalBefore);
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
  ::tcsetattr(keyTerminal, TCSANOW, &terminalInKeyMode);
  redrawWanted = 1;
  errno = savedErrno;
}

void askRedraw(int) { redrawWanted = 1; }

void handleUnlessIgnored(int signal, const struct sigaction& handler, struct sigaction& before) {
  ::sigaction(signal, nullptr, &before);
  if (before.sa_handler != SIG_IGN) ::sigaction(signal, &handler, nullptr);
}

struct sigaction handlerOf(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // No restart: a read waiting for a key returns to draw again.
  return action;
}

// The number of bytes of the UTF-8 character that `lead` starts, 1 for any other byte.
std::size_t characterLength(unsigned char lead) {
  return lead >= 0xf0 && lead <= 0xf4 ? 4
         : lead >= 0xe0               ? (lead <= 0xef ? 3 : 1)
         : lead >= 0xc2               ? 2
                                      : 1;
}

// Bytes of one key arrive together; 50 ms is far longer than they take even over a slow
// remote line, and far shorter than a person takes to press the next key.
constexpr int FollowingByteWait = 50;

}  // namespace

bool hasTerminal(int keyboard, int screen, std::string* why) {
  if (::isatty(keyboard) == 0) {
    *why = "standard input is not one";
    return false;
  }
  if (::isatty(screen) == 0) {
    *why = "standard output is not one";
    return false;
  }
  return true;
}

bool RawKeys::start(int keyboard, int screen, std::string* err) {
  if (!hasTerminal(keyboard, screen, err)) return false;
  if (keyTerminal >= 0) {
    *err = "the terminal is in use";
    return false;
  }
  if (::tcgetattr(keyboard, &terminalBefore) != 0) {
    *err = std::strerror(errno);
    return false;
  }
  keyboard_ = keyboard;
  screen_ = screen;
  sequences_ = true;   // Every terminal the program runs on takes ECMA-48's sequences.
  highSurrogate_ = 0;  // No half key press is held here: a key's bytes stay in buffer_.
  keyTerminal = keyboard;
  terminalInKeyMode = terminalBefore;
  // Signals stay on (Ctrl-C, Ctrl-Z), and output processing (a line feed starts a line).
  terminalInKeyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  terminalInKeyMode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  terminalInKeyMode.c_cc[VMIN] = 1;
  terminalInKeyMode.c_cc[VTIME] = 0;
  const struct sigaction restore = handlerOf(restoreAndResignal);
  for (std::size_t i = 0; i < EndingSignalCount; ++i) {
    handleUnlessIgnored(EndingSignals[i], restore, actionsBefore[i]);
  }
  stopInKeyMode = handlerOf(stopWithTerminalRestored);
  handleUnlessIgnored(SIGTSTP, stopInKeyMode, stopActionBefore);
  const struct sigaction redraw = handlerOf(askRedraw);
  ::sigaction(SIGCONT, &redraw, &continueActionBefore);
  ::sigaction(SIGWINCH, &redraw, &resizeActionBefore);
  ::tcsetattr(keyboard, TCSANOW, &terminalInKeyMode);
  started_ = true;
  return true;
}

RawKeys::~RawKeys() { stop(); }

void RawKeys::stop() {
  if (!started_) return;
  started_ = false;
  ::tcsetattr(keyboard_, TCSANOW, &terminalBefore);
  for (std::size_t i = 0; i < EndingSignalCount; ++i) {
    ::sigaction(EndingSignals[i], &actionsBefore[i], nullptr);
  }
  ::sigaction(SIGTSTP, &stopActionBefore, nullptr);
  ::sigaction(SIGCONT, &continueActionBefore, nullptr);
  ::sigaction(SIGWINCH, &resizeActionBefore, nullptr);
  keyTerminal = -1;
}

bool RawKeys::fill(int milliseconds) {
  if (ended_) return false;
  struct pollfd ready = {keyboard_, POLLIN, 0};
  const int polled = ::poll(&ready, 1, milliseconds);
  if (polled == 0 || (polled < 0 && errno == EINTR)) return false;
  char chunk[256];
  const ssize_t got = polled < 0 ? -1 : ::read(keyboard_, chunk, sizeof chunk);
  if (got < 0 && errno == EINTR) return false;
  if (got <= 0) {
    ended_ = true;
    return false;
  }
  if (buffered_ > 0) {
    buffer_.erase(0, buffered_);
    buffered_ = 0;
  }
  buffer_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

bool RawKeys::pending() {
  if (buffered_ < buffer_.size()) return true;
  struct pollfd ready = {keyboard_, POLLIN, 0};
  return !ended_ && ::poll(&ready, 1, 0) > 0;
}

bool RawKeys::waitForKey(int milliseconds) {
  if (buffered_ < buffer_.size()) return true;
  struct pollfd ready = {keyboard_, POLLIN, 0};
  return !ended_ && ::poll(&ready, 1, milliseconds) > 0;
}

Key RawKeys::next() {
  Key key;
  while (buffered_ >= buffer_.size()) {
    if (redrawWanted) {
      redrawWanted = 0;
      key.kind = Key::Kind::Redraw;
      return key;
    }
    if (ended_) return key;
    fill(-1);
  }
  // The byte `at` places after the key's first, waiting a moment for it when it has not
  // arrived yet. fill() moves what is held to the front, so places count from buffered_.
  auto byteAt = [this](std::size_t at, int& byte) {
    while (buffered_ + at >= buffer_.size()) {
      if (!fill(FollowingByteWait)) return false;
    }
    byte = static_cast<unsigned char>(buffer_[buffered_ + at]);
    return true;
  };
  const unsigned char lead = static_cast<unsigned char>(buffer_[buffered_]);
  std::size_t length = 1;
  int byte = 0;
  if (lead == 0x1b) {
    key.kind = Key::Kind::Escape;
    if (byteAt(1, byte)) {
      key.kind = Key::Kind::Other;
      length = 2;
      if (byte == '[' || byte == 'O') {
        // CSI: parameters, then a final byte from '@' to '~'; SS3: one more byte.
        const bool csi = byte == '[';
        constexpr std::size_t MaxSequence = 32;
        while (length < MaxSequence && byteAt(length, byte)) {
          ++length;
          if (!csi || (byte >= 0x40 && byte <= 0x7e)) break;
        }
      }
    }
  } else if (lead == '\r' || lead == '\n') {
    key.kind = Key::Kind::Enter;
  } else if (lead == 0x7f || lead == 0x08) {
    key.kind = Key::Kind::Backspace;
  } else if (lead < 0x20) {
    key.kind = Key::Kind::Other;
  } else {
    key.kind = Key::Kind::Character;
    const std::size_t want = characterLength(lead);
    while (length < want && byteAt(length, byte) && (byte & 0xc0) == 0x80) ++length;
    if (length < want || (lead >= 0x80 && want == 1)) key.kind = Key::Kind::Other;
  }
  length = std::min(length, buffer_.size() - buffered_);
  key.bytes = buffer_.substr(buffered_, length);
  buffered_ += length;
  return key;
}

std::size_t RawKeys::width() const {
  struct winsize size = {};
  if (::ioctl(screen_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool RawKeys::takesSequences() const { return sequences_; }

bool RawKeys::show(std::string_view screen, std::string* err) {
  while (!screen.empty()) {
    const ssize_t wrote = ::write(screen_, screen.data(), screen.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd room = {screen_, POLLOUT, 0};
      ::poll(&room, 1, -1);
      continue;
    }
    if (wrote <= 0) {
      *err = std::strerror(wrote < 0 ? errno : EIO);
      return false;
    }
    screen.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

}  // namespace spellcheck
