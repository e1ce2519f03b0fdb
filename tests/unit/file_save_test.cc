// Saving a corrected document, in-process: the new bytes under the old name, the original
// as FILE.bak, the mode kept, a symbolic link followed, a file changed on disk left alone,
// and a folder that takes no file leaving everything as it was.
#include "file_save.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "temp_dir.h"

namespace spellcheck {

namespace {

class FileSaveTest : public ::testing::Test {
 protected:
  // Writes `bytes` as `name` and reads it back as a session would.
  file_replace::FileStamp readBack(const std::string& name, const std::string& bytes) {
    dir_.write(name, bytes);
    std::string read, err;
    file_replace::FileStamp stamp;
    EXPECT_TRUE(file_replace::readWholeFile(dir_.file(name), &read, &stamp, &err)) << err;
    EXPECT_EQ(read, bytes);
    return stamp;
  }

  // The names in the folder, sorted, joined by spaces.
  std::string listing() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
    return out;
  }

  TempDir dir_;
};

TEST_F(FileSaveTest, NewTextReplacesTheFileAndTheOriginalIsKept) {
  const std::string original = "\xef\xbb\xbfteh cat\r\n\xff\xfe sta\r\n";
  const file_replace::FileStamp stamp = readBack("doc.txt", original);
  std::string err;
  EXPECT_EQ(saveCorrected(dir_.file("doc.txt"), stamp, original, "new bytes", true, &err),
            SaveOutcome::Saved)
      << err;
  EXPECT_EQ(dir_.read("doc.txt"), "new bytes");
  EXPECT_EQ(dir_.read("doc.txt.bak"), original);
  EXPECT_EQ(listing(), "doc.txt doc.txt.bak");  // No temporary file is left.
}

TEST_F(FileSaveTest, WithoutBackupNoBakIsWrittenAndAnOldOneStays) {
  dir_.write("doc.txt.bak", "older");
  const file_replace::FileStamp stamp = readBack("doc.txt", "teh");
  std::string err;
  EXPECT_EQ(saveCorrected(dir_.file("doc.txt"), stamp, "teh", "the", false, &err),
            SaveOutcome::Saved);
  EXPECT_EQ(dir_.read("doc.txt"), "the");
  EXPECT_EQ(dir_.read("doc.txt.bak"), "older");
}

TEST_F(FileSaveTest, ModeIsKept) {
  for (const mode_t mode : {0600, 0640, 0755, 0664}) {
    SCOPED_TRACE(mode);
    const std::string path = dir_.file("doc.txt");
    std::filesystem::remove(path);
    readBack("doc.txt", "teh");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    file_replace::FileStamp stamp;
    std::string bytes, err;
    ASSERT_TRUE(file_replace::readWholeFile(path, &bytes, &stamp, &err));
    EXPECT_EQ(saveCorrected(path, stamp, "teh", "the", true, &err), SaveOutcome::Saved) << err;
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    ASSERT_EQ(stat((path + ".bak").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
  }
}

TEST_F(FileSaveTest, SymbolicLinkIsFollowedAndStays) {
  std::filesystem::create_directory(dir_.file("real"));
  dir_.write("real/doc.txt", "teh");
  std::filesystem::create_symlink("real/doc.txt", dir_.file("link.txt"));
  std::string bytes, err;
  file_replace::FileStamp stamp;
  ASSERT_TRUE(file_replace::readWholeFile(dir_.file("link.txt"), &bytes, &stamp, &err));
  EXPECT_EQ(saveCorrected(dir_.file("link.txt"), stamp, bytes, "the", true, &err),
            SaveOutcome::Saved)
      << err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("link.txt")));
  EXPECT_EQ(dir_.read("real/doc.txt"), "the");
  EXPECT_EQ(dir_.read("link.txt.bak"), "teh");
  EXPECT_FALSE(std::filesystem::is_symlink(dir_.file("link.txt.bak")));
}

TEST_F(FileSaveTest, FileChangedOnDiskIsLeftAndTheTextGoesBesideIt) {
  const struct {
    const char* name;
    void (*change)(const std::string& path);
  } cases[] = {
      {"grown", [](const std::string& path) { writeFile(path, "teh and more"); }},
      {"replaced by another file",
       [](const std::string& path) {
         writeFile(path + ".other", "teh");
         std::filesystem::rename(path + ".other", path);
       }},
      {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const file_replace::FileStamp stamp = readBack("doc.txt", "teh");
    row.change(dir_.file("doc.txt"));
    const std::string after = dir_.read("doc.txt");
    std::string said;
    EXPECT_EQ(saveCorrected(dir_.file("doc.txt"), stamp, "teh", "the", true, &said),
              SaveOutcome::SavedBeside);
    EXPECT_EQ(said, dir_.file("doc.txt.spellcheck-new"));
    EXPECT_EQ(dir_.read("doc.txt"), after);
    EXPECT_EQ(dir_.read("doc.txt.spellcheck-new"), "the");
    EXPECT_EQ(dir_.read("doc.txt.bak"), "<missing>");
    std::filesystem::remove(dir_.file("doc.txt.spellcheck-new"));
  }
}

// A folder that takes no new file, and a file its user may not write, for a user who may
// not write them (root may write anything, so the save runs as nobody then): everything
// stays as it was, and the reason names what could not be written.
TEST_F(FileSaveTest, WhatCannotBeWrittenIsLeftAsItWas) {
  const struct {
    const char* name;
    mode_t folder;
    mode_t file;
    const char* named;  // In the reason, after the folder's path.
  } cases[] = {
      {"read-only folder", 0555, 0666, ""},
      {"read-only file", 0777, 0444, "/doc.txt"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    chmod(dir_.path().c_str(), 0755);
    std::filesystem::remove(dir_.file("doc.txt"));
    readBack("doc.txt", "teh");
    ASSERT_EQ(chmod(dir_.file("doc.txt").c_str(), row.file), 0);
    ASSERT_EQ(chmod(dir_.path().c_str(), row.folder), 0);
    const std::string expected = dir_.path() + row.named + ": Permission denied";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
      file_replace::FileStamp now;
      std::string err;
      // The stamp of the file as this user sees it, which is the same file.
      if (!file_replace::stampOf(dir_.file("doc.txt"), &now, &err)) _exit(4);
      const SaveOutcome outcome =
          saveCorrected(dir_.file("doc.txt"), now, "teh", "the", true, &err);
      _exit(outcome == SaveOutcome::Failed && err.find(expected) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    chmod(dir_.path().c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir_.read("doc.txt"), "teh");
    EXPECT_EQ(listing(), "doc.txt");
  }
}

}  // namespace

}  // namespace spellcheck

#endif  // _WIN32
