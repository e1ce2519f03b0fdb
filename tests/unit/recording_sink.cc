// The recording sink of the tests and the ways of feeding a document.
#include "recording_sink.h"

namespace spellcheck {

namespace {

bool isWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

// Whether the UTF-8 character starting at s[i] is a letter for the tests' word splitting: all
// but the Latin-1 signs, the general punctuation block and the no-break space.
bool isLetterAt(const std::string& s, std::size_t i) {
  unsigned char c = s[i];
  if (c < 0x80) return isWordByte(c);
  if (c == 0xC2) return false;  // U+0080..U+00BF
  if (c == 0xE2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x81)
    return false;  // U+2000..U+207F
  return true;
}

// Text "cat" at offset 4 comes out as "t[cat]@4+3 ", and a gap as a bare "|".
std::string describe(const std::vector<RecordingSink::Event>& events) {
  std::string s;
  for (const auto& e : events) {
    if (e.kind == 'g') {
      s += "|";
    } else {
      s += e.kind;
      s += "[" + e.text + "]@" + std::to_string(e.at) + "+" + std::to_string(e.length) + " ";
    }
  }
  return s;
}

}  // namespace

std::string RecordingSink::words() const {
  std::string out;
  std::string word;
  std::uint64_t start = 0;
  bool joiner = false;  // The word ends in ' or - that only a following letter keeps.
  // Closes the word being gathered. An empty one adds nothing, so it may be called on each
  // separator, and a trailing ' or - is dropped: "it's -x-" gives "it's@0 x@6".
  auto end = [&] {
    if (joiner) word.pop_back();
    if (!word.empty()) {
      if (!out.empty()) out += ' ';
      out += word + "@" + std::to_string(start);
    }
    word.clear();
    joiner = false;
  };
  for (const Event& e : events_) {
    if (e.kind == 'g') {
      end();
      continue;
    }
    for (std::size_t i = 0; i < e.text.size(); ++i) {
      unsigned char c = e.text[i];
      // A continuation byte, 0x80 to 0xBF. After a letter's lead byte it joins the word; after a
      // sign's lead byte the word has just been ended, so the rest of the sign is skipped.
      if (c >= 0x80 && (c & 0xC0) != 0xC0) {
        if (!word.empty() && !joiner) word += char(c);  // The rest of a letter.
        continue;
      }
      if (isLetterAt(e.text, i)) {
        if (word.empty()) start = e.kind == 't' ? e.at + i : e.at;
        word += char(c);
        joiner = false;
      } else if ((c == '\'' || c == '-') && !word.empty() && !joiner) {
        word += char(c);
        joiner = true;
      } else {
        end();
      }
    }
  }
  end();
  return out;
}

std::string RecordingSink::prose() const { return describe(events_); }

RecordingSink readInPieces(std::string_view mode, std::string_view doc,
                           const std::vector<std::size_t>& pieces) {
  RecordingSink sink;
  // Makes ordered() false when an event reaches past the end of the document.
  sink.limit = doc.size();
  std::unique_ptr<Reading> reading = makeReading(mode);
  if (!reading) return sink;
  std::size_t at = 0;
  for (std::size_t piece : pieces) {
    if (at >= doc.size()) break;
    // The sizes may add up to more than the document, so the piece is cut to what is left. A size
    // of 0 still makes a read call, with no bytes.
    std::size_t n = std::min(piece, doc.size() - at);
    reading->read(doc.substr(at, n), at, sink);
    at += n;
  }
  if (at < doc.size()) reading->read(doc.substr(at), at, sink);
  reading->finish(sink);
  return sink;
}

std::string wordsEveryWay(std::string_view mode, std::string_view doc, bool* same,
                          std::string* diff) {
  RecordingSink whole = readInPieces(mode, doc, {});
  *same = whole.ordered();
  if (!whole.ordered()) *diff = "offsets out of order: " + whole.prose();
  std::vector<std::vector<std::size_t>> ways;
  // Pieces of one byte split every multibyte character and every piece of markup.
  ways.push_back(std::vector<std::size_t>(doc.size(), 1));
  std::mt19937 rng(42);
  for (int k = 0; k < 8; ++k) {
    std::vector<std::size_t> pieces;
    // Sizes from 0 to 7 are drawn until they cover the document. For 10 bytes, 7, 0 and 6 do, and
    // readInPieces cuts the 6 to 3.
    for (std::size_t total = 0; total < doc.size();) {
      std::size_t n = std::uniform_int_distribution<std::size_t>(0, 7)(rng);
      pieces.push_back(n);
      total += n;
    }
    ways.push_back(pieces);
  }
  for (const auto& pieces : ways) {
    RecordingSink part = readInPieces(mode, doc, pieces);
    // Events can be compared directly because the sink merges adjoining text calls, so where the
    // pieces were cut leaves no trace in them.
    if (!(part.events() == whole.events()) || !part.ordered()) {
      *same = false;
      *diff = "whole: " + whole.prose() + "\npieces: " + part.prose();
      break;
    }
  }
  return whole.words();
}

}  // namespace spellcheck
