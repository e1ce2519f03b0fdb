// The user's console: replies read line by line from the keyboard, messages written to
// the screen. On a terminal every message shows at once; to a pipe or a file, output is
// buffered and flushed before every read, every platform step and at the end.
#ifndef SPELLCHECK_CONSOLE_H_
#define SPELLCHECK_CONSOLE_H_

#include <cstdio>
#include <string_view>
#include <vector>

#include "bounded_reader.h"

class Console {
 public:
  // Reads replies from the input handle `keyboard` and writes to `screen`; neither is
  // owned. Sets up the buffering of `screen`, so it must not have been written yet.
  Console(int keyboard, std::FILE* screen);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  // Hands the text still gathered to the screen, unflushed.
  ~Console();

  void write(std::string_view text);
  // Call after writing to screen() directly: shows the text at once on a terminal.
  void wrote();
  // Hands every written byte to the screen and flushes it.
  void flush();

  // Flushes the screen, then reads one reply line (carriage returns dropped) into `line`.
  ReadResult readLine(LineBuffer& line);

  void clearScreen();
  void pauseForKey();

  // The screen, for writing to it directly; the text written so far is handed to it first.
  std::FILE* screen();

 private:
  // Hands the gathered text to the screen.
  void handOver();

  int keyboard_;
  std::FILE* screen_;
  bool screenIsTerminal_;
  BoundedReader replies_;
  // To a pipe or a file, text is gathered here and handed to the screen in large pieces:
  // a stdio call for each message would cost more than the rest of the check.
  std::vector<char> gathered_;
};

#endif  // SPELLCHECK_CONSOLE_H_
