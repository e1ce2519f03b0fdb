// The keyed hash of a word's bytes that the word tree's tables use: fast, not
// cryptographic, and keyed with a value drawn at random for each table, so words that
// collide cannot be prepared in advance.
#ifndef SPELLCHECK_WORDS_WORD_HASH_H_
#define SPELLCHECK_WORDS_WORD_HASH_H_

#include <cstdint>
#include <cstring>
#include <string_view>

namespace spellcheck {

namespace word_hash {

constexpr std::uint64_t Multiplier = 0x9fb21c651e98df25ULL;
constexpr std::uint64_t Golden = 0x9e3779b97f4a7c15ULL;

// Spreads every input bit over the whole word (the finaliser of MurmurHash3).
inline std::uint64_t finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

}  // namespace word_hash

// The hash of a word's bytes under `key`. Inline: every lookup starts with it.
inline std::uint64_t hashWord(std::string_view word, std::uint64_t key) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(word.data());
  std::size_t left = word.size();
  std::uint64_t h = key ^ (left * word_hash::Golden);
  for (; left >= 8; bytes += 8, left -= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, bytes, 8);
    h = (h ^ chunk) * word_hash::Multiplier;
    h ^= h >> 29;
  }
  // The last bytes in at most two loads: for a given length (which is in `h`), different
  // bytes give a different tail.
  std::uint64_t tail = 0;
  if (left >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, bytes, 4);
    std::memcpy(&last, bytes + left - 4, 4);
    tail = std::uint64_t{first} << 32 | last;
  } else if (left > 0) {
    tail = std::uint64_t{bytes[0]} | std::uint64_t{bytes[left / 2]} << 8 |
           std::uint64_t{bytes[left - 1]} << 16;
  }
  return word_hash::finish(h ^ tail);
}

// A key for a new table: random for each run, and different for each table.
std::uint64_t newHashKey();

}  // namespace spellcheck

#endif  // SPELLCHECK_WORDS_WORD_HASH_H_
