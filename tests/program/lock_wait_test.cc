// Runs the program while another program holds the lock on the word list: the review
// says that it waits, a signal still ends it with the list untouched, and once the lock
// is let go the word goes to the file the path names then, even when the list was
// replaced or deleted during the wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console_texts.h"
#include "held_lock.h"
#include "program_runner.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

using namespace texts;

const std::string Waiting = "\nAnother program is using Dict.txt; waiting until it is done.\n";
const std::string Replies = "y\nszat\nn\n";

class LockWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("Dict.txt", "the");
    dir_.write("Input.doc", "szat");
  }

  // Runs the review of "szat" with the list locked by another program, and calls
  // `duringTheWait` with the program's process id once it says that it waits.
  ProgramRun runWhileLocked(const std::function<void(HeldLock&, int pid)>& duringTheWait) {
    HeldLock lock(dir_.file("Dict.txt"));
    ProgramInput input;
    input.parts = {Replies};
    input.whenShown = "waiting until it is done.";  // A Windows program ends lines in CR LF.
    input.then = [&](int pid) { duringTheWait(lock, pid); };
    ProgramRun run = runSpellcheck(dir_.path(), input);
    lock.letGo();
    return run;
  }

  TempDir dir_;
};

const std::string ReviewUntilTheWait =
    misspelled("szat") + count(1) + Question + "< szat  >\n" + WordPrompt + Waiting;

TEST_F(LockWaitTest, HeldLockIsWaitedForAndTheWordAddedOnceItIsLetGo) {
  const ProgramRun run = runWhileLocked([](HeldLock& lock, int) { lock.letGo(); });
  EXPECT_EQ(run.out, ReviewUntilTheWait + Again + Farewell);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(dir_.read("Dict.txt"), "the\r\nszat");
}

// What the path names once the lock is had is where the word goes: an editor that saves
// by renaming a new file over the list, or a list deleted, loses no word.
TEST_F(LockWaitTest, ListReplacedOrDeletedDuringTheWaitGetsTheWord) {
  struct {
    const char* name;
    std::optional<std::string> replacement;  // nullopt: the list is deleted.
    std::string want;
  } cases[] = {
      {"replaced", std::string("the\r\ncat"), "the\r\ncat\r\nszat"},
      {"deleted", std::nullopt, "\r\nszat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("Dict.txt", "the");
    std::filesystem::remove(dir_.file("old.txt"));
    std::filesystem::create_hard_link(dir_.file("Dict.txt"), dir_.file("old.txt"));
    const ProgramRun run = runWhileLocked([&](HeldLock& lock, int) {
      if (c.replacement) {
        dir_.write("new.txt", *c.replacement);
        std::filesystem::rename(dir_.file("new.txt"), dir_.file("Dict.txt"));
      } else {
        std::filesystem::remove(dir_.file("Dict.txt"));
      }
      lock.letGo();
    });
    EXPECT_EQ(run.out, ReviewUntilTheWait + Again + Farewell);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(dir_.read("Dict.txt"), c.want);
    EXPECT_EQ(dir_.read("old.txt"), "the");  // The file that was locked is as it was.
  }
}

// Wine turns SIGINT into Ctrl-C for a Windows program, which ends it (with a status of
// wine's choosing).
TEST_F(LockWaitTest, SignalDuringTheWaitEndsTheProgramWithNothingWritten) {
  const std::vector<int> signals = programIsWindows()
                                       ? std::vector<int>{SIGINT}
                                       : std::vector<int>{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    const ProgramRun run = runWhileLocked([signal](HeldLock&, int pid) { kill(pid, signal); });
    EXPECT_EQ(run.out, ReviewUntilTheWait);
    if (!programIsWindows()) {
      EXPECT_EQ(run.signal, signal);
    }
    EXPECT_EQ(dir_.read("Dict.txt"), "the");
  }
}

// A screen that fails while the program says it waits ends the wait: nothing is added.
TEST_F(LockWaitTest, ScreenGoneDuringTheWaitAddsNothing) {
  HeldLock lock(dir_.file("Dict.txt"));
  ProgramInput input;
  // The word is typed only once the reader has gone, right after the word prompt.
  input.parts = {"y\n", "szat\n", "n\n"};
  input.awaits = {Question, WordPrompt};
  input.leaveOutputAfter = WordPrompt;
  input.pipeSignalIgnored = true;
  const ProgramRun run = runSpellcheck(dir_.path(), input);
  EXPECT_EQ(run.err.rfind("spellcheck: write error: ", 0), 0u) << run.err;
  EXPECT_EQ(run.exitStatus, 1);
  lock.letGo();
  EXPECT_EQ(dir_.read("Dict.txt"), "the");
}

}  // namespace

}  // namespace spellcheck
