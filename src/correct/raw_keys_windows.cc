/*
 * Runs key mode on the Windows console. start() saves the console's modes and output code page in
 * variables shared by the whole process, then switches them; stop() and the control handler both
 * restore them through putBack(). next() turns console input events into keys, joining surrogate
 * pairs into UTF-8, while pending() and waitForKey() only look ahead for a key press. show()
 * writes UTF-8 directly, or replaces the three known sequences with console calls when start()
 * found that the console refuses them.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include "raw_keys.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
// For SDK headers that lack the name; whether the console accepts the mode is found out in
// start().
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace spellcheck {

namespace {

HANDLE consoleOf(int handle) {
  const intptr_t os = _get_osfhandle(handle);
  return os == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(os);
}

// GetConsoleMode succeeds only on a console handle, so a file or a pipe fails here.
bool isConsole(int handle) {
  DWORD mode;
  const HANDLE console = consoleOf(handle);
  return console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode) != 0;
}

// The console as it was, put back by the control handler before Ctrl-C, Ctrl-Break or a
// closed window ends the program, and at the end of the session.
HANDLE keyboardConsole = INVALID_HANDLE_VALUE;
HANDLE screenConsole = INVALID_HANDLE_VALUE;
DWORD keyboardModeBefore = 0;
DWORD screenModeBefore = 0;
// 0 when the page could not be read; putBack() then leaves the page alone.
UINT outputPageBefore = 0;
// True while a session holds the console: it refuses a second start() and tells putBack() that the
// saved values are valid.
bool active = false;

void putBack() {
  if (!active) return;
  SetConsoleMode(keyboardConsole, keyboardModeBefore);
  SetConsoleMode(screenConsole, screenModeBefore);
  if (outputPageBefore != 0) SetConsoleOutputCP(outputPageBefore);
}

// Windows calls this on a thread of its own and passes it no session, which is why the saved state
// is global.
BOOL WINAPI putBackThenEnd(DWORD) {
  putBack();
  return FALSE;  // The next handler, in the end the system's, ends the program.
}

// Example: 0xe9 takes the two-byte branch and gives 0xc3 0xa9.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

}  // namespace

bool hasTerminal(int keyboard, int screen, std::string* why) {
  if (!isConsole(keyboard)) {
    *why = "standard input is not one";
    return false;
  }
  if (!isConsole(screen)) {
    *why = "standard output is not one";
    return false;
  }
  return true;
}

bool RawKeys::start(int keyboard, int screen, std::string* err) {
  if (!hasTerminal(keyboard, screen, err)) return false;
  if (active) {
    *err = "the console is in use";
    return false;
  }
  keyboardConsole = consoleOf(keyboard);
  screenConsole = consoleOf(screen);
  GetConsoleMode(keyboardConsole, &keyboardModeBefore);
  GetConsoleMode(screenConsole, &screenModeBefore);
  outputPageBefore = GetConsoleOutputCP();
  active = true;
  // Installed once the old state is saved and active is set, but before any mode changes, so a
  // Ctrl-C from here on finds the right values to restore.
  SetConsoleCtrlHandler(putBackThenEnd, TRUE);
  // Ctrl-C stays a signal; no line editing, no echo.
  const DWORD keyMode =
      (keyboardModeBefore & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
      ENABLE_PROCESSED_INPUT;
  if (!SetConsoleMode(keyboardConsole, keyMode)) {
    *err = "the console takes no key mode";
    // Must come before active is cleared, since putBack() does nothing without it.
    putBack();
    active = false;
    SetConsoleCtrlHandler(putBackThenEnd, FALSE);
    return false;
  }
  // A refusal is no error: sequences_ becomes false and show() uses the console's calls instead.
  sequences_ = SetConsoleMode(screenConsole, screenModeBefore | ENABLE_PROCESSED_OUTPUT |
                                                 ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  SetConsoleOutputCP(CP_UTF8);  // The screen's text is UTF-8, as the documents are.
  keyboard_ = keyboard;
  screen_ = screen;
  started_ = true;
  return true;
}

RawKeys::~RawKeys() { stop(); }

void RawKeys::stop() {
  // Makes a second call harmless, such as the destructor's after an explicit stop(), and keeps an
  // object that never started from ending another's session.
  if (!started_) return;
  started_ = false;
  putBack();
  active = false;
  SetConsoleCtrlHandler(putBackThenEnd, FALSE);
}

// Nothing to do here: next() takes whole key events from the console, so no bytes are held in
// buffer_.
bool RawKeys::fill(int) { return false; }

bool RawKeys::pending() {
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(keyboardConsole, &count)) return false;
  INPUT_RECORD records[64];
  DWORD seen = 0;
  // Peeking leaves the events in the queue for next(), and looks at no more than the first 64.
  if (count == 0 || !PeekConsoleInputW(keyboardConsole, records, 64, &seen)) return false;
  for (DWORD i = 0; i < seen; ++i) {
    if (records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown) return true;
  }
  return false;
}

bool RawKeys::waitForKey(int milliseconds) {
  const auto start = GetTickCount64();
  for (;;) {
    if (pending()) return true;
    const auto waited = GetTickCount64() - start;
    // The time left shrinks over repeated wakes: of 500 ms, 120 already waited leave 380 for the
    // next wait. With 0 the queue is looked at once.
    if (waited >= static_cast<ULONGLONG>(milliseconds)) return false;
    // Woken by any console event, a key release among them, so pending() looks again.
    if (WaitForSingleObject(keyboardConsole, static_cast<DWORD>(milliseconds - waited)) !=
        WAIT_OBJECT_0) {
      return false;
    }
    if (!pending()) {
      // Events that are no key press are taken off, so the wait does not spin on them.
      INPUT_RECORD record;
      DWORD got = 0;
      PeekConsoleInputW(keyboardConsole, &record, 1, &got);
      // Checked again on the very event at the front, so that a key press is left for next().
      if (got == 1 && !(record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)) {
        ReadConsoleInputW(keyboardConsole, &record, 1, &got);
      }
    }
  }
}

Key RawKeys::next() {
  Key key;
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (ended_ || !ReadConsoleInputW(keyboardConsole, &record, 1, &got) || got == 0) {
      // Lasting: every later call returns End at once, the kind a new Key starts with.
      ended_ = true;
      return key;
    }
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      key.kind = Key::Kind::Redraw;
      return key;
    }
    // Releases are skipped, or each press would count twice.
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& press = record.Event.KeyEvent;
    const unsigned code = press.uChar.UnicodeChar;
    // The key is looked at before its character: Enter, Escape and Backspace carry control
    // characters, which the test further down would turn into Other.
    switch (press.wVirtualKeyCode) {
      case VK_RETURN:
        key.kind = Key::Kind::Enter;
        return key;
      case VK_ESCAPE:
        key.kind = Key::Kind::Escape;
        return key;
      case VK_BACK:
        key.kind = Key::Kind::Backspace;
        return key;
      case VK_SHIFT:
      case VK_CONTROL:
      case VK_MENU:
      case VK_CAPITAL:
        continue;  // Not a key press of their own.
      default:
        break;
    }
    // A character beyond 16 bits comes as two events; the first half is held until the second
    // arrives.
    if (code >= 0xd800 && code <= 0xdbff) {
      highSurrogate_ = code;
      continue;
    }
    if (code >= 0xdc00 && code <= 0xdfff) {
      // A second half with no first stands for no character and is dropped.
      if (highSurrogate_ == 0) continue;
      // Example: 0xd83d then 0xde00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600.
      const unsigned full = 0x10000 + ((highSurrogate_ - 0xd800) << 10) + (code - 0xdc00);
      highSurrogate_ = 0;
      key.kind = Key::Kind::Character;
      appendUtf8(key.bytes, full);
      return key;
    }
    // An ordinary character breaks the pair, so a stale half cannot join a later one.
    highSurrogate_ = 0;
    // Arrows and function keys have character 0 and so end up here too.
    if (code < 0x20 || code == 0x7f) {
      key.kind = Key::Kind::Other;
      return key;
    }
    key.kind = Key::Kind::Character;
    appendUtf8(key.bytes, code);
    return key;
  }
}

std::size_t RawKeys::width() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(screenConsole, &info)) {
    // The visible window, not the buffer, which may be wider. Both edges are inclusive: 0 to 119
    // is 120 columns.
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return static_cast<std::size_t>(columns);
  }
  return 80;
}

bool RawKeys::takesSequences() const { return sequences_; }

namespace {

bool writeAll(HANDLE screen, std::string_view bytes, std::string* err) {
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const DWORD piece = bytes.size() > 65536 ? 65536 : static_cast<DWORD>(bytes.size());
    // Writing nothing counts as failure, or the loop would never end.
    if (!WriteFile(screen, bytes.data(), piece, &wrote, nullptr) || wrote == 0) {
      *err = "cannot write to the console";
      return false;
    }
    bytes.remove_prefix(wrote);
  }
  return true;
}

}  // namespace

bool RawKeys::show(std::string_view screen, std::string* err) {
  if (sequences_) return writeAll(screenConsole, screen, err);
  // An older console: the sequences become its own calls.
  CONSOLE_SCREEN_BUFFER_INFO info;
  // Read before anything is written, so plain holds the colours in use before any reversal; for
  // 0x07 the reverse is 0x70.
  const bool known = GetConsoleScreenBufferInfo(screenConsole, &info) != 0;
  const WORD plain = known ? info.wAttributes : static_cast<WORD>(0x07);
  // Reverse video: the foreground and background colours swapped.
  const WORD reverse =
      static_cast<WORD>((plain & 0xff00) | ((plain & 0x0f) << 4) | ((plain & 0xf0) >> 4));
  while (!screen.empty()) {
    const std::size_t escape = screen.find('\x1b');
    // Text before the escape goes out first, to keep its place among the colour changes. With no
    // escape left, substr takes the whole rest.
    if (!writeAll(screenConsole, screen.substr(0, escape), err)) return false;
    if (escape == std::string_view::npos) break;
    screen.remove_prefix(escape);
    const std::string_view clear = ClearScreen, on = ReverseVideoOn, off = ReverseVideoOff;
    if (screen.substr(0, clear.size()) == clear) {
      screen.remove_prefix(clear.size());
      if (known) {
        const COORD home = {0, 0};
        // The whole buffer, including what is scrolled out of view.
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        DWORD done = 0;
        FillConsoleOutputCharacterA(screenConsole, ' ', cells, home, &done);
        FillConsoleOutputAttribute(screenConsole, plain, cells, home, &done);
        SetConsoleCursorPosition(screenConsole, home);
      }
    } else if (screen.substr(0, on.size()) == on) {
      screen.remove_prefix(on.size());
      SetConsoleTextAttribute(screenConsole, reverse);
    } else if (screen.substr(0, off.size()) == off) {
      screen.remove_prefix(off.size());
      SetConsoleTextAttribute(screenConsole, plain);
    } else {
      // Dropping the escape byte moves the loop on; otherwise it would find the same one forever.
      screen.remove_prefix(1);  // No other sequence is written.
    }
  }
  // Text that ends in reverse video does not leave the console reversed.
  SetConsoleTextAttribute(screenConsole, plain);
  return true;
}

}  // namespace spellcheck
