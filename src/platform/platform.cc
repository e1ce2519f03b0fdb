/*
 * Wraps the single systemPlatform() object in free functions, turning the bool-and-out-parameter
 * results of opening and reading into one number that is -1 on failure.
 */
#include "platform.h"

#include <climits>

namespace spellcheck::platform {

int openForReading(const std::string& path) {
  OpenFailure ignored;
  return openForReading(path, ignored);
}

int openForReading(const std::string& path, OpenFailure& failure) {
  int handle = -1;
  // On success failure.reason keeps its old text, so it means something only after -1.
  if (!systemPlatform().openForReading(path, &handle, &failure.missing, &failure.reason)) {
    return -1;
  }
  return handle;
}

void closeInput(int handle) { systemPlatform().close(handle); }

// 0 covers an empty file and an unknown size alike, so it does not prove there is nothing to read.
std::size_t inputSize(int handle) { return systemPlatform().sizeHint(handle); }

long readInput(int handle, char* out, std::size_t capacity) {
  std::size_t got = 0;
  // Keeps the count within the returned long: where long has 32 bits, a 3 GiB capacity asks for
  // 2147483647 bytes.
  const std::size_t ask = capacity > LONG_MAX ? static_cast<std::size_t>(LONG_MAX) : capacity;
  if (!systemPlatform().read(handle, out, ask, &got, nullptr)) return -1;
  return static_cast<long>(got);
}

void prepareStandardHandles() { systemPlatform().prepareStandardHandles(); }

bool writeOutput(int handle, std::string_view bytes, std::string& reason) {
  return systemPlatform().writeOutput(handle, bytes, &reason);
}

bool isTerminal(int handle) { return systemPlatform().isTerminal(handle); }

bool clearScreen(int screen, std::string& reason) {
  return systemPlatform().clearScreen(screen, &reason);
}

bool pauseForKey(int keyboard, int screen, std::string& reason) {
  return systemPlatform().pauseForKey(keyboard, screen, &reason);
}

}  // namespace spellcheck::platform
