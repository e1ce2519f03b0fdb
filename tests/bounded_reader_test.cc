/*
 * Checks how a BoundedReader cuts its input into pieces of at most 79 bytes, what it leaves in the
 * caller's buffer and when it reports the end. The table test opens the input itself and repeats
 * each case with several fetch sizes; the other tests that read go through the fixture, which
 * writes the bytes to a temporary file and opens a reader on it. After an overflow, reads give
 * nothing until skipPast() has passed the next delimiter.
 */
#include "bounded_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

// Lengths on both sides of the limit: 78 and 79 bytes fit, 80 is the first length that overflows.
const std::string k78(78, 'a');
const std::string k79(79, 'b');
const std::string k80(80, 'c');

// What one read must give. The stored bytes are checked for failed reads too: the first 79 bytes
// after an overflow, none after kNothing.
struct Step {
  ReadResult result;
  std::string stored;
  // True also for a successful read that was ended by the end of the input and not by a delimiter,
  // as "zebra" in "ab\nzebra".
  bool atEnd;
};

// Turns a result into a word, so that a failed comparison prints "overflow" and not a bare enum
// value.
std::string describe(ReadResult result) {
  switch (result) {
    case ReadResult::kRead:
      return "read";
    case ReadResult::kNothing:
      return "nothing";
    case ReadResult::kOverflow:
      return "overflow";
  }
  return "?";
}

struct ReadCase {
  const char* name;
  std::string bytes;
  char delimiter;
  std::vector<Step> steps;  // One read each; the last is followed by no more checks.
};

class BoundedReaderTest : public ::testing::Test {
 protected:
  // Every call writes the same file name, so a second call in one test replaces the first input.
  // The check is an EXPECT because ASSERT macros cannot be used in a function that returns a
  // value.
  BoundedReader readerOver(const std::string& bytes) {
    dir_.write("input", bytes);
    std::optional<BoundedReader> reader = BoundedReader::open(dir_.file("input"));
    EXPECT_TRUE(reader.has_value());
    return std::move(*reader);
  }

  TempDir dir_;
};

TEST_F(BoundedReaderTest, ReadsUpToTheDelimiterWithinTheLimit) {
  const std::vector<ReadCase> cases = {
      {"empty input fails at once", "", '\n', {{ReadResult::kNothing, "", true}}},
      {"two lines with LF",
       "ab\ncd\n",
       '\n',
       {{ReadResult::kRead, "ab", false},
        {ReadResult::kRead, "cd", false},
        {ReadResult::kNothing, "", true}}},
      {"CR LF reads as LF and a lone CR is dropped",
       "a\r\nb\rc\r\n",
       '\n',
       {{ReadResult::kRead, "a", false}, {ReadResult::kRead, "bc", false}}},
      {"input of carriage returns only is empty",
       "\r\r\r",
       '\n',
       {{ReadResult::kNothing, "", true}}},
      {"last line without line feed",
       "ab\nzebra",
       '\n',
       {{ReadResult::kRead, "ab", false}, {ReadResult::kRead, "zebra", true}}},
      {"empty lines are read as empty",
       "\n\nx",
       '\n',
       {{ReadResult::kRead, "", false},
        {ReadResult::kRead, "", false},
        {ReadResult::kRead, "x", true}}},
      {"78 bytes at the end", k78, '\n', {{ReadResult::kRead, k78, true}}},
      {"79 bytes then the delimiter",
       k79 + "\nx",
       '\n',
       {{ReadResult::kRead, k79, false}, {ReadResult::kRead, "x", true}}},
      {"79 bytes at the end are a whole line", k79, '\n', {{ReadResult::kRead, k79, true}}},
      {"79 bytes then CR LF", k79 + "\r\n", '\n', {{ReadResult::kRead, k79, false}}},
      {"80 bytes overflow and later reads fail",
       k80 + "\nx\n",
       '\n',
       {{ReadResult::kOverflow, k80.substr(0, 79), false},
        {ReadResult::kNothing, "", false},
        {ReadResult::kNothing, "", false}}},
      {"after the end every read fails",
       "a",
       '\n',
       {{ReadResult::kRead, "a", true},
        {ReadResult::kNothing, "", true},
        {ReadResult::kNothing, "", true}}},
      {"space delimiter keeps line feeds in the token",
       "the cat\nsat",
       ' ',
       {{ReadResult::kRead, "the", false}, {ReadResult::kRead, "cat\nsat", true}}},
      {"two spaces give an empty token, a trailing space another",
       "a  b ",
       ' ',
       {{ReadResult::kRead, "a", false},
        {ReadResult::kRead, "", false},
        {ReadResult::kRead, "b", false},
        {ReadResult::kNothing, "", true}}},
      {"zero bytes are stored",
       std::string("a\0b\n", 4),
       '\n',
       {{ReadResult::kRead, std::string("a\0b", 3), false}}},
  };
  // Fetches of one and three bytes put every byte of a case at a fetch boundary.
  for (const ReadCase& c : cases) {
    for (const std::size_t fetchSize :
         {std::size_t{1}, std::size_t{3}, BoundedReader::DefaultFetchSize}) {
      SCOPED_TRACE(std::string(c.name) + ", fetches of " + std::to_string(fetchSize));
      dir_.write("input", c.bytes);
      // Opened here and not through readerOver(), because the fetch size is passed to the
      // constructor that takes a descriptor. The test closes the descriptor after the last read of
      // each round.
      const int handle = ::open(dir_.file("input").c_str(), O_RDONLY);
      ASSERT_GE(handle, 0);
      BoundedReader reader(handle, fetchSize);
      LineBuffer line;
      // With no zero in the buffer beforehand, the terminating zero found below must come from a
      // read. The buffer is not refilled between steps, so a shorter piece must also end properly
      // over a longer one.
      line.fill('?');
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        const ReadResult result = reader.read(line, c.delimiter);
        EXPECT_EQ(describe(result), describe(c.steps[i].result));
        // The buffer holds the stored bytes and then a terminating zero.
        const std::size_t length = c.steps[i].stored.size();
        // Built with an explicit length, so that a zero byte inside the piece, as in "a\0b", is
        // compared and does not cut the text short.
        EXPECT_EQ(std::string(line.data(), length), c.steps[i].stored);
        EXPECT_EQ(line[length], '\0');
        EXPECT_EQ(reader.atEnd(), c.steps[i].atEnd);
      }
      ::close(handle);
    }
  }
}

TEST_F(BoundedReaderTest, SkipPastResumesAfterTheOverlongLine) {
  BoundedReader reader = readerOver(k80 + "tail\nnext\n" + k80);
  LineBuffer line;
  EXPECT_EQ(describe(reader.read(line, '\n')), "overflow");
  // The overflow left the 80th byte and "tail" unread; skipping through the line feed makes "next"
  // the start of the following read.
  reader.skipPast('\n');
  EXPECT_EQ(describe(reader.read(line, '\n')), "read");
  EXPECT_STREQ(line.data(), "next");
  EXPECT_EQ(describe(reader.read(line, '\n')), "overflow");
  // The 80th byte is the last of the input, but the read stopped on the overflow before it could
  // meet the end.
  EXPECT_FALSE(reader.atEnd());
  reader.skipPast('\n');  // Meets the end of the input inside the skipped bytes.
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(describe(reader.read(line, '\n')), "nothing");
}

TEST_F(BoundedReaderTest, ReadsAcrossFetchBoundaries) {
  // More than one fetch of input, with CR LF line ends split across fetches.
  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 0; bytes.size() < 300000; ++i) {
    // Lengths run from 0 to 79 and start over, so the longest line that fits is followed by an
    // empty one.
    lines.push_back(std::string(static_cast<std::size_t>(i % 80), 'a' + i % 26));
    bytes += lines.back() + "\r\n";
  }
  BoundedReader reader = readerOver(bytes);
  LineBuffer line;
  for (const std::string& want : lines) {
    ASSERT_EQ(describe(reader.read(line, '\n')), want.size() <= 79 ? "read" : "overflow");
    // Compares up to the first zero byte, so leftovers of a longer earlier line would show as a
    // difference.
    ASSERT_EQ(line.data(), want.substr(0, 79));
    if (want.size() > 79) reader.skipPast('\n');
  }
  EXPECT_EQ(describe(reader.read(line, '\n')), "nothing");
}

TEST_F(BoundedReaderTest, OpenRefusesMissingFilesAndFolders) {
  EXPECT_FALSE(BoundedReader::open(dir_.file("missing")).has_value());
  // POSIX lets a folder be opened for reading, so a successful open() alone does not prove that
  // there is a file to read.
  EXPECT_FALSE(BoundedReader::open(dir_.path()).has_value());
}

}  // namespace
