/*
 * Sends messages to a stdio stream by one of two paths, chosen at construction: a terminal gets
 * each one written and flushed at once, anything else has it gathered in a vector first. Gathered
 * text is older than what comes next, so handOver() runs before the stream is used in another way.
 */
#include "console.h"

#include "platform.h"

namespace {

constexpr std::size_t GatherCapacity = 64 * 1024;

}  // namespace

Console::Console(int keyboard, std::FILE* screen)
    : keyboard_(keyboard),
      screen_(screen),
      screenIsTerminal_(platform::isTerminal(screen)),
      replies_(keyboard) {
  if (!screenIsTerminal_) std::setvbuf(screen_, nullptr, _IOFBF, 64 * 1024);
}

Console::~Console() { handOver(); }

void Console::write(std::string_view text) {
  if (screenIsTerminal_) {
    std::fwrite(text.data(), 1, text.size(), screen_);
    std::fflush(screen_);
    return;
  }
  // Reserved at the first gathered message, so a terminal console never allocates it.
  if (gathered_.capacity() == 0) gathered_.reserve(GatherCapacity);
  if (gathered_.size() + text.size() > gathered_.capacity()) handOver();
  // Such a text also met the test above, so gathered_ is already empty and order holds.
  if (text.size() > gathered_.capacity()) {
    std::fwrite(text.data(), 1, text.size(), screen_);
    return;
  }
  gathered_.insert(gathered_.end(), text.begin(), text.end());
}

void Console::handOver() {
  if (gathered_.empty()) return;
  std::fwrite(gathered_.data(), 1, gathered_.size(), screen_);
  gathered_.clear();
}

std::FILE* Console::screen() {
  handOver();
  return screen_;
}

void Console::wrote() {
  if (screenIsTerminal_) std::fflush(screen_);
}

void Console::flush() {
  handOver();
  std::fflush(screen_);
}

ReadResult Console::readLine(LineBuffer& line) {
  flush();
  return replies_.read(line, '\n');
}

void Console::clearScreen() {
  handOver();
  platform::clearScreen(screen_);
}

void Console::pauseForKey() {
  handOver();
  platform::pauseForKey(keyboard_, screen_);
}
