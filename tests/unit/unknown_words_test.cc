// Finding a document's unknown words for a correction session: the words and their byte
// offsets in the text read whole, as a run with options finds them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "correct_run.h"
#include "platform.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

// Each row's text goes both to the file and to the call as a string, and the places found are
// checked by cutting that string at them. With the byte-order mark, "teh" starts at byte 3, so the
// mark's bytes must count in the offset.
TEST(UnknownWordsTest, OffsetsPointAtTheWordsBytes) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"plain", "teh cat\nsta mat\n"},
      {"CR LF and punctuation", "(teh), cat\r\n\r\n\"sta!\"\r\n"},
      {"byte-order mark", "\xef\xbb\xbfteh cat\nsta\n"},
      {"invalid bytes around", "\xff teh \xfe\n\tsta"},
  };
  WordTree words;
  words.insert("cat");
  words.insert("mat");
  TempDir dir;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    dir.write("doc.txt", row.text);
    const int handle = ::open(dir.file("doc.txt").c_str(), O_RDONLY);
    ASSERT_GE(handle, 0);
    std::vector<WordPlace> places;
    std::string err;
    EXPECT_TRUE(findUnknownWords(row.text, handle, "notes.txt", "", words, &places, &err)) << err;
    ::close(handle);
    std::vector<std::string> found;
    for (const WordPlace& place : places) {
      const std::string word = row.text.substr(place.offset, place.length);
      // Other places are ignored, but an offset one byte out loses its word: in the plain row
      // "sta" is at 8, and a cut at 7 gives "\nst".
      if (word == "teh" || word == "sta") found.push_back(word);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"teh", "sta"}));
  }
}

TEST(UnknownWordsTest, TextThatIsNotTheFilesIsTold) {
  TempDir dir;
  // Same length and same "teh" at byte 3 as the string passed below, so only comparing the bytes
  // before the word tells them apart.
  dir.write("doc.txt", "xx teh\n");
  const int handle = ::open(dir.file("doc.txt").c_str(), O_RDONLY);
  ASSERT_GE(handle, 0);
  WordTree words;
  std::vector<WordPlace> places;
  std::string err;
  EXPECT_FALSE(findUnknownWords("yy teh\n", handle, "notes.txt", "", words, &places, &err));
  EXPECT_EQ(err, "changed while it was read");
  ::close(handle);
}

}  // namespace

}  // namespace spellcheck
