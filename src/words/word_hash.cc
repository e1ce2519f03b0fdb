#include "word_hash.h"

#include <chrono>
#include <random>

namespace spellcheck {

namespace {

// A value no one can know before the run: from the system's random source, or where it
// has none, from the clock and the address of the stack.
std::uint64_t unpredictableSeed() {
  try {
    std::random_device source;
    return (std::uint64_t{source()} << 32) ^ source();
  } catch (...) {  // No random source on this system.
    const int onTheStack = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return word_hash::finish(static_cast<std::uint64_t>(now) ^
                             reinterpret_cast<std::uintptr_t>(&onTheStack));
  }
}

}  // namespace

std::uint64_t newHashKey() {
  static const std::uint64_t seed = unpredictableSeed();
  static std::uint64_t keysGiven = 0;
  return word_hash::finish(seed + ++keysGiven * word_hash::Golden);
}

}  // namespace spellcheck
