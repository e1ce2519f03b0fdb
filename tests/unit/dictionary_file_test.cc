/*
 * Checks how word lists are read and extended, on two kinds of storage. The fixture's tests write
 * real files in a temporary folder, load them into a word tree and compare the tree's listing, or
 * append a word and compare the file's bytes. The personal list tests work on strings and a fake
 * platform, which can record calls and fail on demand. The two ways of appending differ: one puts
 * CR LF before the word and nothing after it, the other ends the word with a line end that matches
 * the list.
 */
#include "dictionary_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fake_platform.h"
#include "temp_dir.h"
#include "tree_listing.h"

namespace spellcheck {

namespace {

// Each test gets a new fixture, so a folder of its own, but the rows of one table share the folder
// and the line buffer. A load must therefore not depend on what an earlier, longer line left in
// the buffer.
class DictionaryFileTest : public ::testing::Test {
 protected:
  // Loads `bytes` as a word list and returns the tree's listing.
  std::string loadedFrom(const std::string& bytes) {
    dir_.write("Dict.txt", bytes);
    // A new tree for each call keeps the words of one row out of the next row's listing.
    WordTree tree;
    EXPECT_EQ(loadDictionary(dir_.file("Dict.txt"), tree, lineBuffer_), LoadResult::Loaded);
    return listing(tree);
  }

  TempDir dir_;
  LineBuffer lineBuffer_{};
};

TEST_F(DictionaryFileTest, MissingFileOrFolderCannotBeLoaded) {
  WordTree tree;
  EXPECT_EQ(loadDictionary(dir_.file("Dict.txt"), tree, lineBuffer_), LoadResult::CannotOpen);
  // A folder now has the list's name; it must give the same result as no file at all.
  std::filesystem::create_directory(dir_.file("Dict.txt"));
  EXPECT_EQ(loadDictionary(dir_.file("Dict.txt"), tree, lineBuffer_), LoadResult::CannotOpen);
  EXPECT_EQ(tree.rootNode(), nullptr);
}

TEST_F(DictionaryFileTest, LoadsOneWordPerLine) {
  // The longest line that loads has 79 bytes without its line end; 80 is the first length skipped,
  // and 100 is well past it.
  const std::string k79(79, 'x'), k80(80, 'y'), k100(100, 'z');
  const struct {
    const char* name;
    std::string bytes;
    // An empty word shows as one more space after "<". "apple\nBanana\n\n" has an empty third line
    // and gives "<  apple banana  >", while a list that just ends with its last line end gets no
    // empty word.
    std::string want;  // The listing of the loaded words.
  } cases[] = {
      {"empty file", "", "< -NO MISPELLED WORDS- >\n"},
      {"LF lines, first byte lowered, empty line", "apple\nBanana\n\n", "<  apple banana  >\n"},
      {"CR LF lines", "apple\r\nBanana\r\n", "< apple banana  >\n"},
      {"last line without line feed", "apple\nzebra", "< apple zebra  >\n"},
      {"only the first byte is lowered", "PARIS\n", "< pARIS  >\n"},
      {"spaces are part of a word", "ice cream\n", "< ice cream  >\n"},
      {"duplicates are harmless", "a\na\nA\n", "< a  >\n"},
      {"79-byte line with line feed", k79 + "\nb\n", "< b " + k79 + "  >\n"},
      {"79-byte last line without line feed", "b\n" + k79, "< b " + k79 + "  >\n"},
      {"80-byte line is skipped, the rest loads", "a\n" + k80 + "\nb\n", "< a b  >\n"},
      {"long CR LF line is skipped", "a\r\n" + k100 + "\r\nb", "< a b  >\n"},
      {"long last line is skipped", "a\n" + k100, "< a  >\n"},
      {"zero byte ends the word", std::string("ab\0cd\nz\n", 8), "< ab z  >\n"},
      {"byte-order mark before the first word", "\xEF\xBB\xBFthe\ncat", "< cat the  >\n"},
      {"byte-order mark alone", "\xEF\xBB\xBF", "< -NO MISPELLED WORDS- >\n"},
      {"byte-order mark and a line end: the empty word", "\xEF\xBB\xBF\r\nA", "<  a  >\n"},
      {"the mark's bytes later are ordinary", "a\n\xEF\xBB\xBFthe\n", "< a \xEF\xBB\xBFthe  >\n"},
      {"part of a mark is ordinary", "\xEF\xBBthe\n", "< \xEF\xBBthe  >\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loadedFrom(c.bytes), c.want);
  }
}

// The CR LF is written whatever the file ends with, so a list that already ends with one gets an
// empty line before the new word.
TEST_F(DictionaryFileTest, AppendWritesCrLfThenTheWord) {
  const struct {
    const char* name;
    const char* before;  // Null: no file.
    std::string after;
  } cases[] = {
      {"file ending with CR LF", "apple\r\n", "apple\r\n\r\ncolour"},
      {"file without a final line end", "apple", "apple\r\ncolour"},
      {"missing file is created", nullptr, "\r\ncolour"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the file the row before left, or the row for a missing file would append to that
    // one.
    std::filesystem::remove(dir_.file("Dict.txt"));
    if (c.before != nullptr) dir_.write("Dict.txt", c.before);
    EXPECT_TRUE(appendWord(dir_.file("Dict.txt"), "colour"));
    EXPECT_EQ(dir_.read("Dict.txt"), c.after);
  }
}

TEST_F(DictionaryFileTest, NextLoadReadsTheEmptyLineBeforeAnAppendedWord) {
  EXPECT_TRUE(appendWord(dir_.file("Dict.txt"), "colour"));
  EXPECT_TRUE(appendWord(dir_.file("Dict.txt"), "Grey"));
  EXPECT_EQ(dir_.read("Dict.txt"), "\r\ncolour\r\nGrey");
  // Both appends start with CR LF, so the file's first line is empty and loads as the empty word.
  // "Grey" is stored as given and lowered only by the load.
  EXPECT_EQ(loadedFrom(dir_.read("Dict.txt")), "<  colour grey  >\n");
}

// Every read of /proc/self/mem at its start fails (EIO): the list is there but cannot be
// read, which is not the same as an empty list.
TEST_F(DictionaryFileTest, ReadErrorIsReportedNotTakenForTheEnd) {
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  WordTree tree;
  EXPECT_EQ(loadDictionary("/proc/self/mem", tree, lineBuffer_), LoadResult::ReadError);
  EXPECT_EQ(tree.rootNode(), nullptr);
}

TEST_F(DictionaryFileTest, AppendReportsFailure) {
  std::filesystem::create_directory(dir_.file("Dict.txt"));
  EXPECT_FALSE(appendWord(dir_.file("Dict.txt"), "colour"));
  // The failed append must leave the folder in place, not put a file there.
  EXPECT_TRUE(std::filesystem::is_directory(dir_.file("Dict.txt")));
  // Every write to /dev/full fails for want of space.
  EXPECT_FALSE(appendWord("/dev/full", "colour"));
  // This append makes no folders on the way; for a personal list that is the work of
  // makeFoldersOf.
  EXPECT_FALSE(appendWord(dir_.file("no-such-folder/Dict.txt"), "colour"));
}

// A list that may be written but not read still takes words. Root may read any file,
// so this shows only for another user.
TEST_F(DictionaryFileTest, WriteOnlyFileTakesAWord) {
  dir_.write("Dict.txt", "apple");
  std::filesystem::permissions(dir_.file("Dict.txt"), std::filesystem::perms::owner_write);
  EXPECT_TRUE(appendWord(dir_.file("Dict.txt"), "colour"));
  // Reading is allowed again before the check, which has to read the file itself.
  std::filesystem::permissions(dir_.file("Dict.txt"), std::filesystem::perms::owner_all);
  EXPECT_EQ(dir_.read("Dict.txt"), "apple\r\ncolour");
}

// A personal list's record: the word and a line end, of the kind the list's last line
// end is; a list whose last byte is not a line end gets one first.
TEST(PersonalListTest, RecordFollowsTheListsLineEnds) {
  // Two separate choices: the last byte decides whether a line end comes first, the last line end
  // decides its kind. In "the\r\ncat" the final "t" calls for one and the CR LF before "cat" sets
  // the kind, giving "\r\nword\r\n". With no line end to copy, LF is used.
  const struct {
    const char* name;
    std::string tail;
    std::string want;
  } cases[] = {
      {"empty list", "", "word\n"},
      {"LF list", "the\ncat\n", "word\n"},
      {"CR LF list", "the\r\ncat\r\n", "word\r\n"},
      {"LF list without its last line end", "the\ncat", "\nword\n"},
      {"CR LF list without its last line end", "the\r\ncat", "\r\nword\r\n"},
      {"one line without a line end", "cat", "\nword\n"},
      {"the last line end decides", "a\r\nb\n", "word\n"},
      {"a lone CR is no line end", "cat\r", "\nword\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(listRecord(c.tail, "word"), c.want);
  }
}

TEST(PersonalListTest, WordsThatCannotBeALineAreRefusedWithTheReason) {
  const struct {
    // A std::string with a given length, so that the row with a NUL byte keeps all 7 bytes.
    std::string word;
    const char* want;  // nullptr: listable.
  } cases[] = {
      {"colour", nullptr},
      {std::string(79, 'x'), nullptr},
      {"", "it is empty"},
      {std::string(80, 'x'), "longer than a word list line holds (79 bytes)"},
      {std::string("col\0our", 7), "it holds a NUL byte"},
      {"col\nour", "it holds a line end"},
      {"colour\r", "it holds a line end"},
      {"two words", "it holds whitespace"},
      {"tab\tbed", "it holds whitespace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::string err;
    EXPECT_EQ(isListableWord(c.word, &err), c.want == nullptr);
    EXPECT_EQ(err, c.want == nullptr ? "" : c.want);
    FakePlatform fake;
    fake.setFile("mine.txt", "a\n");
    err.clear();
    // Appending has to apply the same rules by itself: the list gains a line for a listable word
    // and stays "a\n" for a refused one.
    EXPECT_EQ(appendListWord("mine.txt", c.word, {}, &err, fake), c.want == nullptr);
    EXPECT_EQ(fake.contents("mine.txt"), c.want == nullptr ? "a\n" + c.word + "\n" : "a\n");
    // A refused word opens nothing.
    if (c.want != nullptr) {
      EXPECT_TRUE(fake.events().empty());
    }
  }
}

TEST(PersonalListTest, TheFoldersOnTheWayAreMade) {
  FakePlatform fake;
  // Only /home exists at first, so the four folders from ann down to spellcheck have to be made.
  // The list itself comes with the append, and being empty it gets no line end before "colour".
  fake.makeFolder("/home", nullptr);
  std::string err;
  EXPECT_TRUE(makeFoldersOf("/home/ann/.local/share/spellcheck/en_US.txt", &err, fake)) << err;
  EXPECT_TRUE(fake.hasFolder("/home/ann/.local/share/spellcheck"));
  EXPECT_TRUE(
      appendListWord("/home/ann/.local/share/spellcheck/en_US.txt", "colour", {}, &err, fake));
  EXPECT_EQ(fake.contents("/home/ann/.local/share/spellcheck/en_US.txt"), "colour\n");
  // The text set for the failure must come back in err unchanged.
  fake.failCall(Call::MakeFolder, 7, "Permission denied");
  EXPECT_FALSE(makeFoldersOf("/home/bob/x/en_US.txt", &err, fake));
  EXPECT_EQ(err, "Permission denied");
}

}  // namespace

}  // namespace spellcheck
