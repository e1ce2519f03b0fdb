// A ProseSink for the tests: records what a reading hands over, so that runs can be compared
// and read back as words with their offsets.
#ifndef SPELLCHECK_TEXT_TESTS_RECORDING_SINK_H_
#define SPELLCHECK_TEXT_TESTS_RECORDING_SINK_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reading.h"

namespace spellcheck {

// Records the calls, merging a text call into the one before when it continues it.
class RecordingSink : public ProseSink {
 public:
  struct Event {
    char kind;  // 't' text, 's' stand-in, 'g' gap.
    std::string text;
    std::uint64_t at;
    std::uint64_t length;  // Of the document bytes.
    bool operator==(const Event& o) const {
      return kind == o.kind && text == o.text && at == o.at && length == o.length;
    }
  };

  void text(std::string_view bytes, std::uint64_t at) override {
    checkOrder(at, bytes.size());
    if (!events_.empty() && events_.back().kind == 't' &&
        events_.back().at + events_.back().length == at) {
      events_.back().text.append(bytes);
      events_.back().length += bytes.size();
      return;
    }
    events_.push_back({'t', std::string(bytes), at, bytes.size()});
  }
  void standIn(std::string_view text, std::uint64_t at, std::uint64_t length) override {
    checkOrder(at, length);
    events_.push_back({'s', std::string(text), at, length});
  }
  void gap() override {
    if (events_.empty() || events_.back().kind != 'g') events_.push_back({'g', "", 0, 0});
  }

  const std::vector<Event>& events() const { return events_; }
  // False when an offset went backwards or past `limit` (set by the caller).
  bool ordered() const { return ordered_; }
  std::uint64_t limit = ~std::uint64_t{0};

  // The words handed over, as "word@offset" joined by spaces: a word is a run of ASCII letters,
  // digits and non-ASCII bytes (with ' and - inside it) across text and stand-ins without a gap.
  std::string words() const;
  // The prose as one string with gaps as '|' (for reading test failures).
  std::string prose() const;

 private:
  void checkOrder(std::uint64_t at, std::uint64_t length) {
    if (at < last_ || at + length > limit) ordered_ = false;
    last_ = at + length;
  }
  std::vector<Event> events_;
  std::uint64_t last_ = 0;
  bool ordered_ = true;
};

// Feeds `doc` to a fresh reading of `mode` in pieces of the given sizes (the last piece takes
// the rest; an empty list feeds it whole) and returns the recording.
RecordingSink readInPieces(std::string_view mode, std::string_view doc,
                           const std::vector<std::size_t>& pieces);
// Feeds `doc` whole, byte by byte and in random pieces; returns the words of the whole run, and
// sets *same to whether every run handed over the same events.
std::string wordsEveryWay(std::string_view mode, std::string_view doc, bool* same,
                          std::string* diff);

// A row of a reading's table: a document, and its words as RecordingSink::words() writes
// them.
struct ReadingCase {
  const char* name;
  const char* mode;
  std::string_view doc;
  const char* words;
};

// Checks each row's words, read whole, byte by byte and in random pieces, every way the same.
template <std::size_t N>
void expectWords(const ReadingCase (&cases)[N]) {
  for (const ReadingCase& c : cases) {
    bool same = false;
    std::string diff;
    EXPECT_EQ(wordsEveryWay(c.mode, c.doc, &same, &diff), c.words) << c.name;
    EXPECT_TRUE(same) << c.name << "\n" << diff;
  }
}

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_TESTS_RECORDING_SINK_H_
