// A fixture for the affix tests: writes a .aff and a .dic into a fresh temporary folder
// and loads them, and a helper that runs a table of words against a dictionary.
#ifndef SPELLCHECK_AFFIX_TESTS_AFFIX_TEST_UTIL_H_
#define SPELLCHECK_AFFIX_TESTS_AFFIX_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "affix_dictionary.h"

namespace spellcheck {

class AffixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() /
              ("affix_test_" + std::to_string(seed()) + "_" + std::to_string(seed()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(pathOf(name), std::ios::binary);
    out << bytes;
  }

  // Writes test.aff and test.dic and loads them; fails the test when loading fails.
  std::unique_ptr<AffixDictionary> make(const std::string& aff, const std::string& dic) {
    write("test.aff", aff);
    write("test.dic", dic);
    std::string err;
    auto d = AffixDictionary::load(pathOf("test.aff"), pathOf("test.dic"), &err);
    EXPECT_NE(d, nullptr) << err;
    return d;
  }

  std::filesystem::path folder_;
};

// Checks that each word of `good` is accepted and each of `bad` rejected.
inline void expectVerdicts(const AffixDictionary& d, const std::string& row,
                           const std::vector<std::string>& good,
                           const std::vector<std::string>& bad) {
  for (const std::string& w : good) EXPECT_TRUE(d.check(w)) << row << ": should accept " << w;
  for (const std::string& w : bad) EXPECT_FALSE(d.check(w)) << row << ": should reject " << w;
}

}  // namespace spellcheck

#endif  // SPELLCHECK_AFFIX_TESTS_AFFIX_TEST_UTIL_H_
