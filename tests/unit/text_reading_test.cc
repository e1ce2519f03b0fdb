/*
 * Checks that ordinary text is handed over byte for byte as prose, with a byte-order mark at the
 * very start turned into a gap. A recorder writes the calls it receives into one string, and a
 * helper feeds the document in pieces, finishes the reading and joins text that follows on. The
 * result so depends on the bytes and not on where they were cut, and one expectation serves for
 * every piece size.
 */
#include "text_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace spellcheck {
namespace {

// Writes down what a reading hands over: text as "[at:bytes]", gaps as "|".
class Recorder : public ProseSink {
 public:
  void text(std::string_view bytes, std::uint64_t at) override {
    record += "[" + std::to_string(at) + ":" + std::string(bytes) + "]";
  }
  void standIn(std::string_view text, std::uint64_t at, std::uint64_t length) override {
    record +=
        "{" + std::to_string(at) + "+" + std::to_string(length) + ":" + std::string(text) + "}";
  }
  void gap() override { record += "|"; }
  std::string record;
};

// What the reading hands over, joined: consecutive text calls merged when they follow on.
std::string readWhole(std::string_view document, std::size_t pieceSize) {
  TextReading reading;
  Recorder prose;
  // The second condition gives an empty document one read() of an empty piece before finish().
  for (std::size_t at = 0; at < document.size() || at == 0; at += pieceSize) {
    reading.read(document.substr(at, pieceSize), at, prose);
    if (document.empty()) break;
  }
  reading.finish(prose);
  // Merge "[a:x][b:y]" where b follows on, so that every cutting reads the same.
  std::string merged;
  std::string& r = prose.record;
  std::size_t i = 0;
  std::uint64_t next = 0;
  bool inText = false;
  while (i < r.size()) {
    if (r[i] == '[') {
      const std::size_t colon = r.find(':', i);
      const std::uint64_t at = std::stoull(r.substr(i + 1, colon - i - 1));
      const std::size_t close = r.find(']', colon);  // test documents hold no ']'
      const std::string bytes = r.substr(colon + 1, close - colon - 1);
      if (inText && at == next) {
        // Goes in before the closing bracket: "[0:pl]" followed by "[2:ai]" becomes "[0:plai]",
        // since 2 is where the first text ended.
        merged.insert(merged.size() - 1, bytes);
      } else {
        merged += "[" + std::to_string(at) + ":" + bytes + "]";
      }
      inText = true;
      next = at + bytes.size();
      i = close + 1;
    } else {
      merged += r[i++];
      inText = false;
    }
  }
  return merged;
}

TEST(TextReadingTest, EveryByteIsProseButALeadingByteOrderMark) {
  struct {
    const char* document;
    const char* want;
  } cases[] = {
      {"", ""},
      {"plain words", "[0:plain words]"},
      {"\xEF\xBB\xBFwords", "|[3:words]"},
      {"\xEF\xBB\xBF", "|"},
      {"\xEF\xBB", "[0:\xEF\xBB]"},
      {"\xEF", "[0:\xEF]"},
      {"\xEF\xBBx", "[0:\xEF\xBBx]"},
      {"x\xEF\xBB\xBF", "[0:x\xEF\xBB\xBF]"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", "|[3:\xEF\xBB\xBF]"},
  };
  for (const auto& row : cases) {
    // Pieces of one and two bytes cut the three-byte mark itself; 100 takes each document whole.
    for (std::size_t pieceSize : {1, 2, 3, 100}) {
      EXPECT_EQ(readWhole(row.document, pieceSize), row.want)
          << "document: " << row.document << ", pieces of " << pieceSize;
    }
  }
}

// The first document ends inside a mark, and finish() hands those two bytes over as text. Had
// anything of them been kept, the second document's mark would not be seen as leading.
TEST(TextReadingTest, ReadingIsReadyForANewDocumentAfterFinish) {
  TextReading reading;
  Recorder prose;
  reading.read("\xEF\xBB", 0, prose);
  reading.finish(prose);
  reading.read("\xEF\xBB\xBFx", 0, prose);
  reading.finish(prose);
  EXPECT_EQ(prose.record, "[0:\xEF\xBB]|[3:x]");
}

}  // namespace
}  // namespace spellcheck
