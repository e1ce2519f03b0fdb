/*
 * Checks how a reader cuts a stream of bytes into delimited pieces of at most 79 bytes. The input
 * comes from a temporary file, a pipe or a terminal, and each read's result, buffer and end flag
 * are compared with an expected step. Table cases go through one fixture helper that repeats them
 * with several fetch sizes, while the other tests drive a reader by hand where the source itself
 * matters. The steps of a case share one reader and one buffer, so their order counts: each
 * expects the state left by the reads before it. A reader built on a handle leaves the closing to
 * the test; one opened by path closes its own file.
 */
#include "bounded_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace spellcheck {

namespace {

// The three lengths around the limit: 78 bytes leave room for one more, 79 are the longest whole
// line, and 80 overflow with the first 79 stored.
const std::string k78(78, 'a');
const std::string k79(79, 'b');
const std::string k80(80, 'c');

// What one read should give. In the table tests stored is compared over its own length, so it may
// hold zero bytes, and atEnd is asked after the read, not before it.
struct Step {
  ReadResult result;
  std::string stored;
  bool atEnd;
};

// Gives results a name, so that a failed comparison prints "read" against "overflow" and not two
// raw values.
std::string describe(ReadResult result) {
  switch (result) {
    case ReadResult::Read:
      return "read";
    case ReadResult::Nothing:
      return "nothing";
    case ReadResult::Overflow:
      return "overflow";
    case ReadResult::Error:
      return "error";
  }
  // Reached only by a value outside the four results. The switch has no default label, so a
  // compiler can warn when a result is added and not named here.
  return "?";
}

// One input and the reads expected of a fresh reader over it. Bytes that contain a zero need a
// string built with an explicit length, as the conversion from a literal stops at the first zero.
struct ReadCase {
  const char* name;
  std::string bytes;
  char delimiter;
  std::vector<Step> steps;  // One read each; the last is followed by no more checks.
};

class BoundedReaderTest : public ::testing::Test {
 protected:
  // Opens by path, so the returned reader owns the file and closes it. The check is an EXPECT
  // because ASSERT macros return without a value and cannot stand in a function that returns one.
  BoundedReader readerOver(const std::string& bytes) {
    dir_.write("input", bytes);
    std::optional<BoundedReader> reader = BoundedReader::open(dir_.file("input"));
    EXPECT_TRUE(reader.has_value());
    return std::move(*reader);
  }

  // Runs each case through fresh readers that fetch one, two, three and many bytes at a
  // time, so that every byte of a case lies at a fetch boundary.
  void checkReads(const std::vector<ReadCase>& cases, ByteOrderMark mark) {
    for (const ReadCase& c : cases) {
      // A fetch size of 0 is taken as 1.
      for (const std::size_t fetchSize : {std::size_t{0}, std::size_t{1}, std::size_t{2},
                                          std::size_t{3}, BoundedReader::DefaultFetchSize}) {
        SCOPED_TRACE(std::string(c.name) + ", fetches of " + std::to_string(fetchSize));
        dir_.write("input", c.bytes);
        // Opened anew for every fetch size, because the handle's file position is left wherever
        // the reader before it stopped.
        const int handle = ::open(dir_.file("input").c_str(), O_RDONLY);
        ASSERT_GE(handle, 0);
        BoundedReader reader(handle, fetchSize, mark);
        LineBuffer line;
        // Filler that is not zero, so that the terminating zero checked below must have been
        // written by the read and was not there by chance.
        line.fill('?');
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
          SCOPED_TRACE("read " + std::to_string(i));
          const ReadResult result = reader.read(line, c.delimiter);
          EXPECT_EQ(describe(result), describe(c.steps[i].result));
          // The buffer holds the stored bytes and then a terminating zero.
          const std::size_t length = c.steps[i].stored.size();
          // Compared by length and not as a C string: for "a\0b" all 3 bytes count, where a C
          // string comparison would stop after "a".
          EXPECT_EQ(std::string(line.data(), length), c.steps[i].stored);
          EXPECT_EQ(line[length], '\0');
          // The length it tells is that of the text up to its first zero byte.
          EXPECT_EQ(reader.textLength(line), std::string(line.data()).size());
          EXPECT_EQ(reader.atEnd(), c.steps[i].atEnd);
        }
        ::close(handle);
      }
    }
  }

  TempDir dir_;
};

// The end flag tells that a read met the end, not that no bytes are left. After "cd" of "ab\ncd\n"
// nothing remains, yet the flag stays false until the third read finds nothing; "zebra", with no
// line feed behind it, meets the end in its own read, so the flag is true at once. A dropped
// carriage return does not count towards the limit: 79 bytes and CR LF are still a whole line.
TEST_F(BoundedReaderTest, ReadsUpToTheDelimiterWithinTheLimit) {
  // The sizes given to strings with zero bytes must fit their literals: 41 is 21 + 1 for the first
  // line, 3 + 1 for the second and 14 + 1 for the third.
  const std::vector<ReadCase> cases = {
      {"empty input fails at once", "", '\n', {{ReadResult::Nothing, "", true}}},
      {"two lines with LF",
       "ab\ncd\n",
       '\n',
       {{ReadResult::Read, "ab", false},
        {ReadResult::Read, "cd", false},
        {ReadResult::Nothing, "", true}}},
      {"CR LF reads as LF and a lone CR is dropped",
       "a\r\nb\rc\r\n",
       '\n',
       {{ReadResult::Read, "a", false}, {ReadResult::Read, "bc", false}}},
      {"input of carriage returns only is empty",
       "\r\r\r",
       '\n',
       {{ReadResult::Nothing, "", true}}},
      {"last line without line feed",
       "ab\nzebra",
       '\n',
       {{ReadResult::Read, "ab", false}, {ReadResult::Read, "zebra", true}}},
      {"empty lines are read as empty",
       "\n\nx",
       '\n',
       {{ReadResult::Read, "", false},
        {ReadResult::Read, "", false},
        {ReadResult::Read, "x", true}}},
      {"78 bytes at the end", k78, '\n', {{ReadResult::Read, k78, true}}},
      {"79 bytes then the delimiter",
       k79 + "\nx",
       '\n',
       {{ReadResult::Read, k79, false}, {ReadResult::Read, "x", true}}},
      {"79 bytes at the end are a whole line", k79, '\n', {{ReadResult::Read, k79, true}}},
      {"79 bytes then CR LF", k79 + "\r\n", '\n', {{ReadResult::Read, k79, false}}},
      {"80 bytes overflow and later reads fail",
       k80 + "\nx\n",
       '\n',
       {{ReadResult::Overflow, k80.substr(0, 79), false},
        {ReadResult::Nothing, "", false},
        {ReadResult::Nothing, "", false}}},
      {"after the end every read fails",
       "a",
       '\n',
       {{ReadResult::Read, "a", true},
        {ReadResult::Nothing, "", true},
        {ReadResult::Nothing, "", true}}},
      {"space delimiter keeps line feeds in the token",
       "the cat\nsat",
       ' ',
       {{ReadResult::Read, "the", false}, {ReadResult::Read, "cat\nsat", true}}},
      {"two spaces give an empty token, a trailing space another",
       "a  b ",
       ' ',
       {{ReadResult::Read, "a", false},
        {ReadResult::Read, "", false},
        {ReadResult::Read, "b", false},
        {ReadResult::Nothing, "", true}}},
      {"zero bytes are stored",
       std::string("a\0b\n", 4),
       '\n',
       {{ReadResult::Read, std::string("a\0b", 3), false}}},
      {"zero bytes past the first eight, and just past a delimiter",
       std::string("abcdefghijk\0mnopqrstu\nabc\n\0defghijklmnop\n", 41),
       '\n',
       {{ReadResult::Read, std::string("abcdefghijk\0mnopqrstu", 21), false},
        {ReadResult::Read, "abc", false},
        {ReadResult::Read, std::string("\0defghijklmnop", 14), false}}},
      {"lines of seven, eight, nine and sixteen bytes",
       "abcdefg\nabcdefgh\nabcdefghi\nabcdefghijklmnop\n",
       '\n',
       {{ReadResult::Read, "abcdefg", false},
        {ReadResult::Read, "abcdefgh", false},
        {ReadResult::Read, "abcdefghi", false},
        {ReadResult::Read, "abcdefghijklmnop", false}}},
  };
  checkReads(cases, ByteOrderMark::Keep);
}

// With fetches of one or two bytes the mark itself is split, so a reader has to hold a partial
// match across fetches and give it back when it fails: EF BB and then the end reads as those two
// bytes. The match is on raw bytes, before carriage returns are dropped, which is why EF CR BB BF
// is no mark though its stored bytes look like one.
TEST_F(BoundedReaderTest, DropsAByteOrderMarkAtTheVeryStartOnly) {
  // Joined to the texts at run time. In one literal, a letter such as the "a" after \xBF would be
  // taken as a further hex digit of the escape.
  const std::string mark = "\xEF\xBB\xBF";
  const std::vector<ReadCase> cases = {
      {"mark alone is an empty input", mark, '\n', {{ReadResult::Nothing, "", true}}},
      {"mark before the first line",
       mark + "the\ncat",
       '\n',
       {{ReadResult::Read, "the", false}, {ReadResult::Read, "cat", true}}},
      {"mark then a line end is the empty line",
       mark + "\r\nx",
       '\n',
       {{ReadResult::Read, "", false}, {ReadResult::Read, "x", true}}},
      {"mark then 79 bytes", mark + k79, '\n', {{ReadResult::Read, k79, true}}},
      {"a second mark is ordinary",
       mark + mark + "a",
       '\n',
       {{ReadResult::Read, mark + "a", true}}},
      {"the mark's bytes later are ordinary",
       "a " + mark,
       ' ',
       {{ReadResult::Read, "a", false}, {ReadResult::Read, mark, true}}},
      {"two bytes of a mark are ordinary",
       "\xEF\xBB",
       '\n',
       {{ReadResult::Read, "\xEF\xBB", true}}},
      {"a near mark is ordinary",
       "\xEF\xBB\xBE.",
       '\n',
       {{ReadResult::Read, "\xEF\xBB\xBE.", true}}},
      {"carriage returns inside a mark break it",
       "\xEF\r\xBB\xBF",
       '\n',
       {{ReadResult::Read, "\xEF\xBB\xBF", true}}},
  };
  checkReads(cases, ByteOrderMark::Skip);

  // Standard input keeps the bytes as they come.
  checkReads({{"mark kept unless asked", mark + "a", '\n', {{ReadResult::Read, mark + "a", true}}}},
             ByteOrderMark::Keep);
}

// A non-blocking pipe with nothing more in it fails the next read (EAGAIN): a read error
// after the bytes written so far.
TEST_F(BoundedReaderTest, ReadErrorEndsTheInputAndIsToldFromTheEnd) {
  // An error is told once, together with the bytes that came before it; the next read gives
  // nothing. Whole tokens read earlier are not affected: "ab cd e" gives two plain reads and then
  // the error with "e".
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Step> steps;
  } cases[] = {
      {"error at once", "", {{ReadResult::Error, "", true}, {ReadResult::Nothing, "", true}}},
      {"whole tokens, then one cut by the error",
       "ab cd e",
       {{ReadResult::Read, "ab", false},
        {ReadResult::Read, "cd", false},
        {ReadResult::Error, "e", true},
        {ReadResult::Nothing, "", true}}},
      {"error right after a delimiter",
       "ab ",
       {{ReadResult::Read, "ab", false}, {ReadResult::Error, "", true}}},
      {"error after 79 bytes", k79, {{ReadResult::Error, k79, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The write end stays open during the reads. A blocking read end would therefore wait for ever
    // on the empty pipe, and a closed write end would give an ordinary end of input in place of an
    // error.
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(::write(ends[1], c.bytes.data(), c.bytes.size()),
              static_cast<ssize_t>(c.bytes.size()));
    BoundedReader reader(ends[0], 2);
    LineBuffer line;
    for (const Step& step : c.steps) {
      EXPECT_EQ(describe(reader.read(line, ' ')), describe(step.result));
      EXPECT_STREQ(line.data(), step.stored.c_str());
      EXPECT_EQ(reader.atEnd(), step.atEnd);
    }
    // Still true after a later read has given nothing, so a caller can ask once, when its loop is
    // over.
    EXPECT_TRUE(reader.readFailed());
    ::close(ends[0]);
    ::close(ends[1]);
  }
}

TEST_F(BoundedReaderTest, EndOfInputIsNotAReadError) {
  BoundedReader reader = readerOver("a b");
  LineBuffer line;
  while (reader.read(line, ' ') == ReadResult::Read) {
  }
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.readFailed());
}

// The first read stores 79 of the 80 bytes and overflows. The skip then drops what is left of that
// line, "tail" and its line feed included, so reading resumes exactly at "next".
TEST_F(BoundedReaderTest, SkipPastResumesAfterTheOverlongLine) {
  BoundedReader reader = readerOver(k80 + "tail\nnext\n" + k80);
  LineBuffer line;
  EXPECT_EQ(describe(reader.read(line, '\n')), "overflow");
  reader.skipPast('\n');
  EXPECT_EQ(describe(reader.read(line, '\n')), "read");
  EXPECT_STREQ(line.data(), "next");
  EXPECT_EQ(describe(reader.read(line, '\n')), "overflow");
  // It was a further byte, not the end, that told the overflow, so the end has not been met yet.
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
    lines.push_back(std::string(static_cast<std::size_t>(i % 80), 'a' + i % 26));
    bytes += lines.back() + "\r\n";
  }
  BoundedReader reader = readerOver(bytes);
  LineBuffer line;
  for (const std::string& want : lines) {
    ASSERT_EQ(describe(reader.read(line, '\n')), want.size() <= 79 ? "read" : "overflow");
    ASSERT_EQ(line.data(), want.substr(0, 79));
    if (want.size() > 79) reader.skipPast('\n');
  }
  // The last line had its own line end, so only this read meets the end of the input.
  EXPECT_EQ(describe(reader.read(line, '\n')), "nothing");
}

// How many files this process has open.
int openFiles() {
  // The folder has one entry for each open descriptor, besides "." and ".." and the one opendir
  // itself uses. These extras are in every count, so only the difference between two counts means
  // anything.
  int count = 0;
  DIR* listing = ::opendir("/proc/self/fd");
  while (listing != nullptr && ::readdir(listing) != nullptr) ++count;
  if (listing != nullptr) ::closedir(listing);
  return count;
}

TEST_F(BoundedReaderTest, ClosesTheFileItOpenedAndNoOther) {
  dir_.write("input", "a\n");
  const int before = openFiles();
  // Three rounds, each ending the life of both readers: a file left open each time would raise the
  // count by three.
  for (int i = 0; i < 3; ++i) {
    std::optional<BoundedReader> reader = BoundedReader::open(dir_.file("input"));
    ASSERT_TRUE(reader.has_value());
    BoundedReader moved = std::move(*reader);  // Only the last owner closes it.
    LineBuffer line;
    EXPECT_EQ(describe(moved.read(line, '\n')), "read");
  }
  EXPECT_EQ(openFiles(), before);
}

// On a terminal the end of the input (Ctrl-D) is not the end of the terminal: a reader
// that met it must not read on, or it would wait for the user again.
TEST(BoundedReaderTerminalTest, TheEndOfTheInputIsFinal) {
  // What is written to master arrives at terminal as if typed. With no settings given, the
  // terminal keeps its usual line mode, where \x04 hands over what was typed so far, or ends the
  // input when nothing was.
  int master;
  int terminal;
  ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  // A line cut short by Ctrl-D, a Ctrl-D at the start of a line (the end), and more.
  const std::string typed =
      "abc\x04\x04"
      "def\n";
  // Everything is typed before the first read, so "def" is already waiting: a reader that went on
  // past the end would return it here and fail the test rather than hang.
  ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  BoundedReader reader(terminal);
  LineBuffer line;
  EXPECT_EQ(describe(reader.read(line, '\n')), "read");
  EXPECT_STREQ(line.data(), "abc");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(describe(reader.read(line, '\n')), "nothing");
  EXPECT_STREQ(line.data(), "");
  ::close(terminal);
  ::close(master);
}

// On Linux a folder can be opened for reading and fails only when it is read, so refusing one
// takes more than a failed open call.
TEST_F(BoundedReaderTest, OpenRefusesMissingFilesAndFolders) {
  EXPECT_FALSE(BoundedReader::open(dir_.file("missing")).has_value());
  EXPECT_FALSE(BoundedReader::open(dir_.path()).has_value());
}

}  // namespace

}  // namespace spellcheck
