// Runs the built program with options in a fresh folder, as a script, a CI job or an
// editor would, and checks every byte it writes, its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_texts.h"
#include "program_runner.h"
#include "temp_dir.h"

namespace {

using namespace texts;

const std::string Dict = "the\r\ncat\r\nsat";

// A usage error: two lines on standard error, status 2, nothing on standard output, and
// no file read, written or created.
TEST(OptionRunTest, UsageErrorsTouchNoFile) {
  const struct {
    std::vector<std::string> arguments;
    const char* wantFirstLine;
  } cases[] = {
      {{"--frobnicate"}, "spellcheck: unknown option '--frobnicate'\n"},
      {{"-c", "-x", "Input.doc"}, "spellcheck: unknown option '-x'\n"},
      {{"Input.doc", "-d"}, "spellcheck: option requires an argument -- 'd'\n"},
      {{"-c", "--personal"}, "spellcheck: option '--personal' requires an argument\n"},
      {{"--list=yes"}, "spellcheck: option '--list' doesn't allow an argument\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wantFirstLine);
    TempDir dir;
    dir.write("Input.doc", "cat dgo");
    const ProgramRun run = runSpellcheck(dir.path(), "y\ndgo\nn\n", c.arguments);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              std::string(c.wantFirstLine) + "Try 'spellcheck --help' for more information.\n");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(dir.read("Dict.txt"), "<missing>");
    EXPECT_EQ(dir.read("Input.doc"), "cat dgo");
  }
}

}  // namespace
