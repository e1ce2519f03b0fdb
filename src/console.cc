#include "console.h"

#include "platform.h"

Console::Console(int keyboard, std::FILE* screen)
    : keyboard_(keyboard),
      screen_(screen),
      screenIsTerminal_(platform::isTerminal(screen)),
      replies_(keyboard) {
  if (!screenIsTerminal_) std::setvbuf(screen_, nullptr, _IOFBF, 64 * 1024);
}

void Console::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), screen_);
  wrote();
}

void Console::wrote() {
  if (screenIsTerminal_) std::fflush(screen_);
}

void Console::flush() { std::fflush(screen_); }

ReadResult Console::readLine(LineBuffer& line) {
  flush();
  return replies_.read(line, '\n');
}

void Console::clearScreen() { platform::clearScreen(screen_); }

void Console::pauseForKey() { platform::pauseForKey(keyboard_, screen_); }
