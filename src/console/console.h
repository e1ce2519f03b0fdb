// The user's console: replies read line by line from the keyboard, messages written to
// the screen. What is written is gathered and handed to the screen in large pieces, and
// always in full before the program waits: before a reply or a key is read, before the
// screen is cleared, and when flushed. A write that fails is remembered: from then on
// nothing is written or read, and the run is to end at once.
#ifndef SPELLCHECK_CONSOLE_CONSOLE_H_
#define SPELLCHECK_CONSOLE_CONSOLE_H_

#include <string>
#include <string_view>

#include "bounded_reader.h"
#include "platform.h"

namespace spellcheck {

class Console {
 public:
  // Reads replies from the input handle `keyboard`, writes messages to the output handle
  // `screen` and trouble to `errors`; none is owned.
  Console(int keyboard, int screen, int errors = platform::StandardError,
          Platform& system = systemPlatform());
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  // Hands the text still gathered to the screen.
  ~Console();

  // Gathers `text` for the screen; does nothing once the screen has failed.
  void write(std::string_view text);
  // Hands every gathered byte to the screen.
  void flush();

  // Flushes, then reads one reply line (carriage returns dropped) into `line`. Once the
  // screen has failed, reads nothing: the reply is an empty line, and Nothing is returned.
  ReadResult readLine(LineBuffer& line);

  // Flushes, then clears the screen when it is a terminal (a console on Windows).
  void clearScreen();
  // Flushes, then waits for a key when the keyboard is a terminal; nothing once the
  // screen has failed.
  void pauseForKey();

  // Whether a write to the screen has failed (a full disk, a closed pipe or handle).
  bool failed() const { return failed_; }
  // Why, in the system's words ("No space left on device"); empty while nothing failed.
  const std::string& failure() const { return failure_; }

  // Writes `line` to the errors handle, after flushing what the screen has been given, so
  // the trouble shows after the report it follows. The one place standard error is
  // written; a failure there is not looked at, since nowhere is left to tell it.
  void complain(std::string_view line);

  // Flushes and gives the exit status: `status` when everything written reached the
  // screen; otherwise, after the line "spellcheck: write error: REASON" on standard
  // error, `failureStatus`.
  int finish(int status, int failureStatus);

 private:
  // Writes `bytes` to the screen, remembering a failure.
  void writeToScreen(std::string_view bytes);

  Platform& system_;
  int keyboard_;
  int screen_;
  int errors_;
  BoundedReader replies_;
  // Text not yet handed to the screen, at most GatherCapacity bytes: a system call for
  // each message would cost more than the rest of the check. Empty once failed_.
  std::string gathered_;
  bool failed_ = false;
  std::string failure_;  // Set with failed_.
};

}  // namespace spellcheck

#endif  // SPELLCHECK_CONSOLE_CONSOLE_H_
