/*
 * Gathers messages in one string and passes them to the platform in large pieces. The first failed
 * write, clear or pause sets failed_ and its reason, which stops later screen output and reads;
 * finish() turns it into the exit status.
 */
#include "console.h"

#include "platform.h"

namespace spellcheck {

namespace {

constexpr std::size_t GatherCapacity = 64 * 1024;

}  // namespace

Console::Console(int keyboard, int screen, int errors, Platform& system)
    : system_(system),
      keyboard_(keyboard),
      screen_(screen),
      errors_(errors),
      replies_(keyboard, BoundedReader::DefaultFetchSize, ByteOrderMark::Keep, system) {
  gathered_.reserve(GatherCapacity);
}

Console::~Console() { flush(); }

void Console::write(std::string_view text) {
  // With 65,000 bytes gathered, 600 more would pass 65,536, so the 65,000 go out first. That flush
  // may fail, hence the check after it.
  if (gathered_.size() + text.size() > GatherCapacity) flush();
  if (failed_) return;
  if (text.size() > GatherCapacity) {
    writeToScreen(text);
    return;
  }
  gathered_.append(text);
}

void Console::flush() {
  if (gathered_.empty()) return;
  writeToScreen(gathered_);
  // Cleared after a failed write too, so the bytes are not tried again.
  gathered_.clear();
}

void Console::writeToScreen(std::string_view bytes) {
  if (failed_) return;
  if (!system_.writeOutput(screen_, bytes, &failure_)) failed_ = true;
}

ReadResult Console::readLine(LineBuffer& line) {
  flush();
  if (failed_) {
    line[0] = '\0';
    return ReadResult::Nothing;
  }
  return replies_.read(line, '\n');
}

void Console::clearScreen() {
  flush();
  if (!failed_ && !system_.clearScreen(screen_, &failure_)) failed_ = true;
}

void Console::pauseForKey() {
  flush();
  if (!failed_ && !system_.pauseForKey(keyboard_, screen_, &failure_)) failed_ = true;
}

void Console::complain(std::string_view line) {
  flush();
  system_.writeOutput(errors_, line, nullptr);
}

int Console::finish(int status, int failureStatus) {
  flush();
  if (!failed_) return status;
  // Goes to the errors handle, which failed_ does not block.
  complain("spellcheck: write error: " + failure_ + "\n");
  return failureStatus;
}

}  // namespace spellcheck
