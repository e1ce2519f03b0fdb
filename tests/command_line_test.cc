// The arguments the program answers, and the texts it answers them with.
#include "command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace {

// Options match exactly and with case, so "--HELP" and "--help=yes" mean Run, as do an empty
// argument and none. A "--help" after "Other.doc" is not looked at.
TEST(CommandLineTest, OnlyTheFirstArgumentCounts) {
  struct {
    std::vector<const char*> argv;
    Request want;
  } cases[] = {
      {{"spellcheck"}, Request::Run},
      {{"spellcheck", "--help"}, Request::Help},
      {{"spellcheck", "-h", "--version"}, Request::Help},
      {{"spellcheck", "--version"}, Request::Version},
      {{"spellcheck", "-V"}, Request::Version},
      {{"spellcheck", "Other.doc", "--help"}, Request::Run},
      {{"spellcheck", "--HELP"}, Request::Run},
      {{"spellcheck", "-v"}, Request::Run},
      {{"spellcheck", "--help=yes"}, Request::Run},
      {{"spellcheck", ""}, Request::Run},
  };
  for (auto& c : cases) {
    // Must come before the null pointer is appended: after that the size is 2 even without
    // arguments, and argv[1] is null.
    SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "(none)");
    const int argc = static_cast<int>(c.argv.size());
    // Ends the array as main() receives it, with argv[argc] null; argc was taken before and does
    // not count it.
    c.argv.push_back(nullptr);
    EXPECT_EQ(requestFrom(argc, c.argv.data()), c.want);
  }
}

TEST(CommandLineTest, VersionIsOneLineOfThreeNumbers) {
  // regex_match must cover the whole text, so anything after the one line feed fails.
  EXPECT_TRUE(std::regex_match(versionLine(), std::regex("spellcheck [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << versionLine();
}

TEST(CommandLineTest, UsageNamesTheFilesTheOptionsAndTheManual) {
  const std::string usage = usageText();
  for (const char* needed :
       {"Dict.txt", "Input.doc", "--help", "--version", "Exit status", "man spellcheck"}) {
    EXPECT_NE(usage.find(needed), std::string::npos) << needed;
  }
  EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
