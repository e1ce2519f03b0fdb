// The correction session's save on the system it was built for (under wine, Windows'):
// the corrected text replaces the file whole, the original stays as FILE.bak, and a file
// changed on disk since it was read is left as it is, its corrected text beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "file_save.h"

namespace spellcheck {
namespace {

// Each test works in a folder of its own: it writes doc.txt, reads it back through readWholeFile
// for the bytes and the stamp, hands both to saveCorrected, then checks the outcome and the files
// left on disk. The stamp has to come from the read that gave the bytes, since it stands for the
// file as the session saw it.
class FileSaveOnThisSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("spellcheck-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Without shuffling the seed is 0, so a later run gets the same folder name; a doc.txt.bak
    // left by a run that was cut short would fail the test that expects none.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const char* name) const { return (folder_ / name).string(); }
  void write(const char* name, const std::string& bytes) const {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next call; binary mode keeps "\n" from becoming "\r\n".
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const char* name) const {
    std::ifstream in(path(name), std::ios::binary);
    // Tells an absent file from an empty one, which reads as "".
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
};

TEST_F(FileSaveOnThisSystemTest, TheCorrectedTextReplacesTheFileAndTheOriginalIsKept) {
  // A byte order mark, CRLF line ends and a byte that is not valid UTF-8 must all survive the
  // save.
  const std::string original = "\xef\xbb\xbfteh cat\r\n\xff sat\r\n";
  write("doc.txt", original);
  std::string bytes, err;
  file_replace::FileStamp stamp;
  ASSERT_TRUE(file_replace::readWholeFile(path("doc.txt"), &bytes, &stamp, &err)) << err;
  ASSERT_EQ(bytes, original);
  const std::string corrected = "\xef\xbb\xbfthe cat\r\n\xff sat\r\n";
  EXPECT_EQ(saveCorrected(path("doc.txt"), stamp, bytes, corrected, true, &err), SaveOutcome::Saved)
      << err;
  EXPECT_EQ(read("doc.txt"), corrected);
  EXPECT_EQ(read("doc.txt.bak"), original);
}

TEST_F(FileSaveOnThisSystemTest, WithoutBackupNoBakIsWritten) {
  write("doc.txt", "teh\n");
  std::string bytes, err;
  file_replace::FileStamp stamp;
  ASSERT_TRUE(file_replace::readWholeFile(path("doc.txt"), &bytes, &stamp, &err)) << err;
  EXPECT_EQ(saveCorrected(path("doc.txt"), stamp, bytes, "the\n", false, &err), SaveOutcome::Saved)
      << err;
  EXPECT_EQ(read("doc.txt"), "the\n");
  EXPECT_EQ(read("doc.txt.bak"), "<missing>");
}

TEST_F(FileSaveOnThisSystemTest, AFileChangedOnDiskIsLeftAndTheTextGoesBesideIt) {
  write("doc.txt", "teh\n");
  std::string bytes, err;
  file_replace::FileStamp stamp;
  ASSERT_TRUE(file_replace::readWholeFile(path("doc.txt"), &bytes, &stamp, &err)) << err;
  // The file grows from 4 bytes to 30, so the change shows in its size and not in its time alone.
  write("doc.txt", "teh, and more typed meanwhile\n");
  EXPECT_EQ(saveCorrected(path("doc.txt"), stamp, bytes, "the\n", true, &err),
            SaveOutcome::SavedBeside);
  EXPECT_EQ(read("doc.txt"), "teh, and more typed meanwhile\n");
  EXPECT_EQ(read("doc.txt.spellcheck-new"), "the\n");
}

}  // namespace
}  // namespace spellcheck
