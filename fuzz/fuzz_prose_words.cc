// Feeds arbitrary bytes to ProseWords: whole, in pieces, and as a mix of text, stand-ins
// and gaps. Checks that nothing crashes, every word lies within the input, a word read
// from text alone is the input's own bytes (its lookup form with ’ ʼ as ' and ‐ ‑ as -),
// and that cutting the input into pieces changes no word. Inputs with an odd first byte
// are read with a dictionary's signs, whose words' lookup forms also hold the dots after
// them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "prose_words.h"

namespace {

struct Word {
  std::string word;
  std::string lookup;
  std::uint64_t at;
  std::uint64_t end;
  bool operator==(const Word& o) const {
    return word == o.word && lookup == o.lookup && at == o.at && end == o.end;
  }
};

class Collector : public spellcheck::WordSink {
 public:
  void word(const spellcheck::ProseWord& w) override {
    words.push_back({std::string(w.word), std::string(w.lookup), w.at, w.end});
  }
  std::vector<Word> words;
};

std::string lookupFormOf(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const std::string_view rest = word.substr(i);
    if (rest.substr(0, 3) == "\xE2\x80\x99") {
      out += '\'';
      i += 2;
    } else if (rest.substr(0, 2) == "\xCA\xBC") {
      out += '\'';
      i += 1;
    } else if (rest.substr(0, 3) == "\xE2\x80\x90" || rest.substr(0, 3) == "\xE2\x80\x91") {
      out += '-';
      i += 2;
    } else {
      out += word[i];
    }
  }
  return out;
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  spellcheck::WordSigns signs;
  if (size > 0 && (data[0] & 1) != 0) signs.add("0123456789.-%’_");

  Collector whole;
  {
    spellcheck::ProseWords words(whole, &signs);
    words.text(input, 0);
    words.finish();
  }
  for (const Word& w : whole.words) {
    check(w.at < w.end && w.end <= size);
    const std::string_view bytes = input.substr(w.at, w.end - w.at);
    check(w.word == bytes);
    std::size_t dots = 0;
    if (!signs.empty()) {
      while (w.end + dots < size && input[w.end + dots] == '.') ++dots;
    }
    check(w.lookup == lookupFormOf(bytes) + std::string(dots, '.'));
    check(w.lookup.size() <= spellcheck::ProseWords::MaxLookupBytes);
  }

  // The same bytes in pieces whose sizes come from the bytes themselves.
  Collector pieces;
  {
    spellcheck::ProseWords words(pieces, &signs);
    std::uint32_t state = static_cast<std::uint32_t>(size) * 2654435761u;
    std::size_t at = 0;
    while (at < size) {
      state = state * 1103515245u + 12345u + data[at];
      const std::size_t length = (state >> 16) % 9;
      const std::string_view piece = input.substr(at, length);
      words.text(piece, at);
      at += piece.size();
    }
    words.finish();
  }
  check(pieces.words == whole.words);

  // Text, stand-ins and gaps: byte 0x01 is a gap, 0x02 n starts a stand-in of the next
  // n % 8 bytes that stands for n % 5 document bytes.
  Collector mixed;
  {
    spellcheck::ProseWords words(mixed, &signs);
    std::size_t at = 0;
    while (at < size) {
      if (data[at] == 0x01) {
        words.gap();
        ++at;
      } else if (data[at] == 0x02 && at + 1 < size) {
        const std::size_t length = data[at + 1] % 8;
        const std::string_view text = input.substr(at + 2, length);
        words.standIn(text, at, data[at + 1] % 5);
        at += 2 + text.size();
      } else {
        std::size_t end = at + 1;  // a lone 0x02 at the end is text
        while (end < size && data[end] != 0x01 && data[end] != 0x02) ++end;
        words.text(input.substr(at, end - at), at);
        at = end;
      }
    }
    words.finish();
  }
  for (const Word& w : mixed.words) {
    check(w.at <= w.end && w.end <= size + 4);
    check(!w.word.empty() && w.lookup.size() <= spellcheck::ProseWords::MaxLookupBytes);
  }
  return 0;
}
