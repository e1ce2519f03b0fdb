// The user's console: replies read line by line from the keyboard, messages written to
// the screen. On a terminal every message shows at once; to a pipe or a file, output is
// buffered and flushed before every read, every platform step and at the end.
#ifndef SPELLCHECK_CONSOLE_H_
#define SPELLCHECK_CONSOLE_H_

#include <cstdio>
#include <string_view>

#include "bounded_reader.h"

class Console {
 public:
  // Reads replies from the input handle `keyboard` and writes to `screen`; neither is
  // owned. Sets up the buffering of `screen`, so it must not have been written yet.
  Console(int keyboard, std::FILE* screen);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void write(std::string_view text);
  // Call after writing to screen() directly: shows the text at once on a terminal.
  void wrote();
  void flush();

  // Flushes the screen, then reads one reply line (carriage returns dropped) into `line`.
  ReadResult readLine(LineBuffer& line);

  void clearScreen();
  void pauseForKey();

  std::FILE* screen() const { return screen_; }

 private:
  int keyboard_;
  std::FILE* screen_;
  bool screenIsTerminal_;
  BoundedReader replies_;
};

#endif  // SPELLCHECK_CONSOLE_H_
