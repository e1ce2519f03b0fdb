// When memory runs out the program says so: a run ends with the status of trouble, and
// one that only lacks the memory for suggestions goes on without them. It never aborts.
// The program runs under a limit on its address space (ulimit -v), found for this build
// by a search: the least under which a check against the list still runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "pipe_mode.h"
#include "program_runner.h"
#include "temp_dir.h"
#include "version.h"
#include "word_names.h"

#if defined(__SANITIZE_ADDRESS__)
#define SPELLCHECK_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPELLCHECK_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace spellcheck {

namespace {

class MemoryLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef SPELLCHECK_UNDER_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    if (programIsWindows()) GTEST_SKIP() << "no ulimit for a Windows program";
    if (std::getenv("SPELLCHECK_PROGRAM") != nullptr) {
      GTEST_SKIP() << "a program run through another (valgrind) needs that one's memory too";
    }
    std::string words;
    for (int i = 0; i < 200000; ++i) words += numbered(i, "listword") + "\n";
    dir_.write("list.txt", words);
  }

  // Runs the program with `arguments` under a limit of `kib` KiB of address space.
  ProgramRun runLimited(long kib, const std::string& input,
                        const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"/bin/sh", "-c",
                                        "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\""};
    for (const std::string& word : programCommand()) command.push_back(word);
    command.insert(command.end(), arguments.begin(), arguments.end());
    ProgramInput given;
    given.parts = {input};
    return runProgram(command, dir_.path(), given);
  }

  // The least limit, to 1 MiB, under which the list mode checks a word against the list.
  long leastLimitForTheCheck() {
    long enough = 4L << 20;  // 4 GiB
    long tooLittle = 1L << 10;
    while (enough - tooLittle > 1024) {
      const long middle = (enough + tooLittle) / 2;
      const ProgramRun run = runLimited(middle, "zzqx\n", {"-l", "-d", "list.txt"});
      if (run.exitStatus == 0 && run.out == "zzqx\n") {
        enough = middle;
      } else {
        tooLittle = middle;
      }
    }
    return enough;
  }

  TempDir dir_;
};

TEST_F(MemoryLimitTest, RunsOutOfMemorySayWhyAndEndWithTrouble) {
  const long least = leastLimitForTheCheck();
  std::cout << "the check of 200,000 words runs in " << least << " KiB of address space\n";
  // The suggestions' index of 200,000 words takes tens of MiB more than the check.
  const ProgramRun pipe = runLimited(least + 4096, "helo\nzzqx\n", {"-a", "-d", "list.txt"});
  EXPECT_EQ(pipe.err, "spellcheck: not enough memory for suggestions\n");
  EXPECT_EQ(pipe.out, pipeBanner(ProgramVersion) + "# helo 0\n\n# zzqx 0\n\n");
  EXPECT_EQ(pipe.exitStatus, 2);
  EXPECT_EQ(pipe.signal, 0);
  // Below the least, the run itself has too little: said, never an abort.
  for (const long kib : {least - 1024, least * 3 / 4}) {
    SCOPED_TRACE(kib);
    const ProgramRun check = runLimited(kib, "zzqx\n", {"-l", "-d", "list.txt"});
    EXPECT_EQ(check.signal, 0);
    EXPECT_EQ(check.exitStatus, 2);
    EXPECT_EQ(check.err, "spellcheck: not enough memory\n");
  }
}

}  // namespace

}  // namespace spellcheck
