// The command line of a correction run (-i): its options, and the usage errors that keep
// it from starting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace spellcheck {

namespace {

// Puts a program name in front, as in main's argv, so a case lists only what follows it. The
// vector is a copy, which leaves the table's rows alone, and it has no closing null pointer: the
// count alone marks its end.
CommandLine parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "spellcheck");
  return parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CorrectOptionsTest, InteractiveTakesFilesAndNoBackup) {
  // The files stand on both sides of the options, and "mine" is the value of -p, so it must not
  // turn up among them.
  const CommandLine line = parse({"-i", "a.txt", "--no-backup", "-p", "mine", "b.txt"});
  ASSERT_EQ(line.request, Request::OptionRun);
  EXPECT_TRUE(line.options.interactive);
  EXPECT_FALSE(line.options.backup);
  EXPECT_EQ(line.options.files, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(parse({"--interactive", "a.txt"}).options.backup);
}

// The order of the checks shows in "-i -a": it names no file either, yet the clash of options is
// what gets reported. The bundled "-il" meets the same clash.
TEST(CorrectOptionsTest, UsageErrors) {
  const struct {
    std::vector<const char*> arguments;
    const char* error;
  } cases[] = {
      {{"-i"}, "option '-i' needs a FILE to correct"},
      {{"-i", "-"}, "option '-i' corrects files, not standard input"},
      {{"-i", "-c", "a.txt"}, "option '-i' cannot be used with '-a', '-c' or '-l'"},
      {{"-il", "a.txt"}, "option '-i' cannot be used with '-a', '-c' or '-l'"},
      {{"-i", "-a"}, "option '-i' cannot be used with '-a', '-c' or '-l'"},
      {{"--no-backup=yes", "-i", "a.txt"}, "option '--no-backup' doesn't allow an argument"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.error);
    const CommandLine line = parse(row.arguments);
    EXPECT_EQ(line.request, Request::UsageError);
    EXPECT_EQ(line.error, row.error);
  }
}

}  // namespace

}  // namespace spellcheck
