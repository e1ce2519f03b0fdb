// Single key presses from the terminal for a correction session, one file per platform
// (raw_keys_posix.cc, raw_keys_windows.cc): the terminal is in key mode (no echo, no
// line editing, no Enter needed) while a RawKeys lives, and as it was before at every
// way out: its end, a signal that ends the program, and a stop (Ctrl-Z), after which key
// mode comes back when the program is continued.
#ifndef SPELLCHECK_CORRECT_RAW_KEYS_H_
#define SPELLCHECK_CORRECT_RAW_KEYS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace spellcheck {

// The sequences a screen is written with (ECMA-48): the cursor home and the whole screen
// erased, and reverse video on and off.
constexpr const char* ClearScreen = "\x1b[H\x1b[2J";
constexpr const char* ReverseVideoOn = "\x1b[7m";
constexpr const char* ReverseVideoOff = "\x1b[27m";

struct Key {
  enum class Kind {
    Character,  // A character typed: `bytes` holds it (one byte, or a UTF-8 character).
    Enter,
    Escape,
    Backspace,
    Other,   // Anything else (an arrow, a function key, a control key): it means nothing.
    Redraw,  // No key: the program was continued after a stop, or the window resized.
    End,     // The keyboard has gone (a closed terminal) or failed.
  };
  Kind kind = Kind::End;
  std::string bytes;
};

class RawKeys {
 public:
  // Puts the terminal of `keyboard` in key mode, the screen being `screen`. Returns
  // false, with `err` set, when they are no terminal (see hasTerminal) or key mode cannot
  // be had.
  bool start(int keyboard, int screen, std::string* err);
  RawKeys() = default;
  // Puts the terminal back as it was, for good.
  void stop();
  ~RawKeys();
  RawKeys(const RawKeys&) = delete;
  RawKeys& operator=(const RawKeys&) = delete;

  // Waits for the next key press and returns it whole: every byte of an escape sequence
  // or of a UTF-8 character is part of one key.
  Key next();
  // Whether a key press has arrived and not been read: the screen need not be drawn for
  // a word that the next key answers at once.
  bool pending();
  // Waits up to `milliseconds` for a key press; returns whether one has arrived.
  bool waitForKey(int milliseconds);
  // The screen's width in columns, 80 when it is not known.
  std::size_t width() const;
  // Whether the screen takes the terminal's sequences for reverse video and clearing.
  bool takesSequences() const;
  // Writes `screen`, which may hold ClearScreen, ReverseVideoOn and ReverseVideoOff and no
  // other sequence, to the screen: as it is where the screen takes the sequences, else
  // (an older Windows console) with the console's own calls in their place. Returns
  // false, with `err` set, when the screen fails.
  bool show(std::string_view screen, std::string* err);

 private:
  // Reads more bytes into buffer_, waiting up to `milliseconds` (-1: as long as it
  // takes). Returns false when none came; sets `ended_` when the keyboard has gone.
  bool fill(int milliseconds);

  int keyboard_ = -1;
  int screen_ = -1;
  bool started_ = false;
  bool ended_ = false;
  bool sequences_ = true;
  // Bytes read and not yet taken as keys, from buffered_ on.
  std::string buffer_;
  std::size_t buffered_ = 0;
  // On Windows, the first half of a character beyond the 16-bit range.
  unsigned highSurrogate_ = 0;
};

// Whether standard input and standard output are both a terminal; when not, `why` says
// which is not ("standard input is not one").
bool hasTerminal(int keyboard, int screen, std::string* why);

}  // namespace spellcheck

#endif  // SPELLCHECK_CORRECT_RAW_KEYS_H_
