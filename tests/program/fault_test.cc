// Runs the program while the machine misbehaves: a read, write, sync or lock that fails or
// comes up short, a full disk, a file that cannot be read, a list that may only be
// written, and many runs adding words at once. The word list must always hold either its
// old bytes or its old bytes and whole records, an error must be reported exactly when a
// word was not added, and a read error is never taken for the end of a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console_texts.h"
#include "program_runner.h"
#include "small_disk.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

using namespace texts;

const std::string NoRead = "Could not read the file!!\n";
const std::string DictionaryUnreadable = "ERROR: Unable to read file\n";

class FaultTest : public ::testing::Test {
 protected:
  // Runs the program with the fault `which` ("<call>:<n>:<kind>", as io_faults.cc reads
  // it) on its calls on regular files. Sets `fired` to whether the fault happened.
  // REQUIRES: the program is not a Windows one, whose calls the library cannot reach.
  ProgramRun runWithFault(const std::string& which, const std::string& input, bool& fired) {
    const std::string log = dir_.file("fault.log");
    std::filesystem::remove(log);
    ProgramInput feed;
    feed.parts = {input};
    feed.environment = {"LD_PRELOAD=" SPELLCHECK_IO_FAULTS, "SPELLCHECK_FAULT=" + which,
                        "SPELLCHECK_FAULT_LOG=" + log,
                        // A sanitizer build lets the fault library load first.
                        asanOptions()};
    ProgramRun run = runSpellcheck(dir_.path(), feed);
    fired = std::filesystem::exists(log);
    return run;
  }

  static std::string asanOptions() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
           ":verify_asan_link_order=0";
  }

  TempDir dir_;
};

// The review adds two words in turn; the first is tried again if it was not added.
const std::string List = "\xEF\xBB\xBFthe\r\ncat";
const std::string Document = "The cat szat dgo";
const std::string Replies = "y\nszat\ny\ndgo\nn\n";

// What the word list must hold after a review in which each word of `added` was stored.
std::string listAfter(const std::vector<std::string>& added) {
  std::string bytes = List;
  for (const std::string& word : added) bytes += "\r\n" + word;
  return bytes;
}

TEST_F(FaultTest, AppendIsAllOrNothingWhateverCallFails) {
  if (programIsWindows()) GTEST_SKIP() << "the faults are made on POSIX calls";
  for (const char* fault :
       {"write:%d:error", "write:%d:short", "write:%d:full", "fsync:%d:error", "flock:%d:error"}) {
    bool fired = true;
    for (int at = 1; fired; ++at) {
      char which[32];
      std::snprintf(which, sizeof which, fault, at);
      SCOPED_TRACE(which);
      dir_.write("Dict.txt", List);
      dir_.write("Input.doc", Document);
      const ProgramRun run = runWithFault(which, Replies, fired);
      ASSERT_EQ(run.exitStatus, 0) << run.out;
      ASSERT_LT(at, 20) << "the fault never stops firing";

      // Each answer to the word prompt either adds its word silently or says it was not.
      std::vector<std::string> added;
      const std::string words[] = {"szat", "dgo"};
      std::size_t at_reply = run.out.find(WordPrompt);
      for (const std::string& word : words) {
        ASSERT_NE(at_reply, std::string::npos) << run.out;
        const std::size_t after = at_reply + WordPrompt.size();
        const bool refused = run.out.compare(after, NotAdded.size(), NotAdded) == 0;
        if (!refused) {
          EXPECT_EQ(run.out.compare(after, Again.size(), Again), 0) << run.out;
          added.push_back(word);
        }
        at_reply = run.out.find(WordPrompt, after);
      }
      EXPECT_EQ(dir_.read("Dict.txt"), listAfter(added)) << run.out;
      const std::string kind = std::strchr(fault + std::strlen(fault) - 6, ':') + 1;
      if (kind == "short") {
        EXPECT_EQ(added.size(), 2u) << "a short write is not a failure";
      } else if (kind == "full" && fired) {
        EXPECT_EQ(added.size(), static_cast<std::size_t>(at - 1)) << "the disk stays full";
      } else if (fired) {
        EXPECT_EQ(added.size(), 1u) << "one fault costs one word";
      }
    }
  }
}

TEST_F(FaultTest, ReadErrorIsAlwaysReportedAndNeverFollowedByACount) {
  if (programIsWindows()) GTEST_SKIP() << "the faults are made on POSIX calls";
  dir_.write("Dict.txt", List);
  dir_.write("Input.doc", Document);
  bool fired = false;
  const ProgramRun clean = runWithFault("read:0:error", "n\n", fired);
  ASSERT_FALSE(fired);
  ASSERT_EQ(clean.out, misspelled("szat") + misspelled("dgo") + count(2) + Question + Farewell);

  fired = true;
  for (int at = 1; fired; ++at) {
    SCOPED_TRACE("read " + std::to_string(at));
    ASSERT_LT(at, 20);
    const ProgramRun run = runWithFault("read:" + std::to_string(at) + ":error", "n\n", fired);
    if (!fired) {
      EXPECT_EQ(run.out, clean.out);
      break;
    }
    const bool inList = run.out.rfind(DictionaryUnreadable, 0) == 0;
    const bool inDocument =
        run.out.size() >= NoRead.size() &&
        run.out.compare(run.out.size() - NoRead.size(), NoRead.size(), NoRead) == 0;
    EXPECT_NE(inList, inDocument) << run.out;
    if (inDocument) {
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.out.find("Amount"), std::string::npos) << run.out;
    } else {
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_NE(run.out.find("Amount"), std::string::npos) << run.out;
    }
    EXPECT_EQ(dir_.read("Dict.txt"), List);
  }

  // Short reads are ordinary: the run is the same.
  fired = true;
  for (int at = 1; fired; ++at) {
    SCOPED_TRACE("short read " + std::to_string(at));
    ASSERT_LT(at, 20);
    const ProgramRun run = runWithFault("read:" + std::to_string(at) + ":short", "n\n", fired);
    EXPECT_EQ(run.out, clean.out);
  }
}

// A write to the screen that fails ends the run there: a word is added exactly when its
// prompt reached the screen (its reply was read before the failure), the error is on
// standard error, and the status is 1. A short write is not a failure.
TEST_F(FaultTest, FailedWriteToTheScreenEndsTheRunThere) {
  if (programIsWindows()) GTEST_SKIP() << "the faults are made on POSIX calls";
  dir_.write("Dict.txt", List);
  dir_.write("Input.doc", Document);
  bool fired = false;
  const ProgramRun clean = runWithFault("stdout:0:error", Replies, fired);
  ASSERT_EQ(clean.exitStatus, 0);
  ASSERT_EQ(dir_.read("Dict.txt"), listAfter({"szat", "dgo"}));
  for (const char* kind : {"error", "full", "short"}) {
    fired = true;
    for (int at = 1; fired; ++at) {
      const std::string which = "stdout:" + std::to_string(at) + ":" + kind;
      SCOPED_TRACE(which);
      ASSERT_LT(at, 20) << "the fault never stops firing";
      dir_.write("Dict.txt", List);
      const ProgramRun run = runWithFault(which, Replies, fired);
      if (!fired || std::string(kind) == "short") {
        EXPECT_EQ(run.out, clean.out);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(dir_.read("Dict.txt"), listAfter({"szat", "dgo"}));
        continue;
      }
      EXPECT_EQ(clean.out.rfind(run.out, 0), 0u) << "not a start of the whole output: " << run.out;
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_EQ(run.err, std::string("spellcheck: write error: ") +
                             (std::string(kind) == "error" ? "Input/output error"
                                                           : "No space left on device") +
                             "\n");
      std::vector<std::string> added;
      const std::string words[] = {"szat", "dgo"};
      for (std::size_t at_prompt = run.out.find(WordPrompt); at_prompt != std::string::npos;
           at_prompt = run.out.find(WordPrompt, at_prompt + 1)) {
        added.push_back(words[added.size()]);
      }
      EXPECT_EQ(dir_.read("Dict.txt"), listAfter(added));
    }
  }
}

// Once the lock is had, the name must still name the file locked. A name that once
// seems gone is opened again and gets the word once; one that never names the file
// locked gets no word after a few tries, and the run goes on.
TEST_F(FaultTest, ListThatIsNotTheFileLockedIsOpenedAgainAFewTimes) {
  if (programIsWindows()) GTEST_SKIP() << "the faults are made on POSIX calls";
  const struct {
    const char* fault;
    std::vector<std::string> added;
  } cases[] = {
      {"stat:1:error", {"szat", "dgo"}},
      {"stat:1:full", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    dir_.write("Dict.txt", List);
    dir_.write("Input.doc", Document);
    bool fired = false;
    const ProgramRun run = runWithFault(c.fault, Replies, fired);
    EXPECT_TRUE(fired);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(dir_.read("Dict.txt"), listAfter(c.added));
    EXPECT_EQ(run.out.find(NotAdded) == std::string::npos, c.added.size() == 2) << run.out;
  }
}

// A list created through a symbolic link is a new name in the folder that holds the file
// itself, so that folder is the one synced.
TEST_F(FaultTest, ListCreatedThroughALinkSyncsTheFolderOfTheFile) {
  if (programIsWindows()) GTEST_SKIP() << "no folder is synced on Windows";
  std::filesystem::create_directory(dir_.file("other"));
  std::filesystem::create_directory(dir_.file("run"));
  std::filesystem::create_symlink("../other/words.txt", dir_.file("run/Dict.txt"));
  dir_.write("run/Input.doc", "szat");
  const std::string log = dir_.file("syncs.log");
  ProgramInput feed;
  feed.parts = {"y\nszat\nn\n"};
  feed.environment = {"LD_PRELOAD=" SPELLCHECK_IO_FAULTS, "SPELLCHECK_SYNC_LOG=" + log,
                      asanOptions()};
  const ProgramRun run = runSpellcheck(dir_.file("run"), feed);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(dir_.read("other/words.txt"), "\r\nszat");
  EXPECT_EQ(readFile(log), std::filesystem::canonical(dir_.file("other")).string() + "\n");
}

// Every read at the start of /proc/self/mem fails with EIO, as on a failing drive.
TEST_F(FaultTest, UnreadableFilesAreReported) {
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
  std::filesystem::create_symlink("/proc/self/mem", dir_.file("Dict.txt"));
  dir_.write("Input.doc", "The cat");
  ProgramRun run = runSpellcheck(dir_.path(), "n\n");
  EXPECT_EQ(run.out, DictionaryUnreadable + misspelled("the") + misspelled("cat") + count(2) +
                         Question + Farewell);
  EXPECT_EQ(run.exitStatus, 0);

  std::filesystem::remove(dir_.file("Dict.txt"));
  std::filesystem::remove(dir_.file("Input.doc"));
  dir_.write("Dict.txt", "the");
  std::filesystem::create_symlink("/proc/self/mem", dir_.file("Input.doc"));
  run = runSpellcheck(dir_.path(), "y\nx\nn\n");
  EXPECT_EQ(run.out, NoRead);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(dir_.read("Dict.txt"), "the");
}

// A real full disk: a tmpfs of three pages, one for the document and two for the list,
// which fills them to each level in turn. Needs root, to mount it.
TEST_F(FaultTest, FullDiskLeavesTheListAsItWas) {
  const std::string disk = dir_.file("disk");
  const SmallDisk mounted(disk);
  if (!mounted.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  dir_.write("disk/Input.doc", "szat");
  int refused = 0, added = 0;
  for (std::size_t size = 8192 - 12; size <= 8192; ++size) {
    SCOPED_TRACE("list of " + std::to_string(size) + " bytes");
    std::string list(size, 'a');
    for (std::size_t i = 50; i < size; i += 51) list[i] = '\n';
    std::filesystem::remove(disk + "/Dict.txt");
    writeFile(disk + "/Dict.txt", list);
    ASSERT_EQ(readFile(disk + "/Dict.txt"), list);
    const ProgramRun run = runSpellcheck(disk, "y\nszat\nn\n");
    const std::string after = readFile(disk + "/Dict.txt");
    if (run.out.find(NotAdded) != std::string::npos) {
      EXPECT_EQ(after, list);
      ++refused;
    } else {
      EXPECT_EQ(after, list + "\r\nszat");
      ++added;
    }
  }
  EXPECT_GT(refused, 0);  // The last page filled up.
  EXPECT_GT(added, 0);
}

// A list the user may write but not read (mode 0200) takes words all the same. Root
// reads any file, so the program runs as "nobody" when the test runs as root.
TEST_F(FaultTest, WriteOnlyListTakesWords) {
  if (programIsWindows()) GTEST_SKIP() << "wine takes a POSIX mode for Windows attributes";
  std::vector<std::string> arguments;
  ProgramInput feed;
  feed.parts = {"y\nszat\nn\n"};
  dir_.write("Dict.txt", "the");
  dir_.write("Input.doc", "szat");
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv";
    ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
    ASSERT_EQ(chown(dir_.file("Dict.txt").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(dir_.file("Dict.txt").c_str(), 0200), 0);
  std::vector<std::string> command = programCommand();
  if (geteuid() == 0) {
    command.insert(command.begin(),
                   {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  const ProgramRun run = runProgram(command, dir_.path(), feed);
  EXPECT_EQ(run.out, NoDictionary + misspelled("szat") + count(1) + Question + "< szat  >\n" +
                         WordPrompt + Again + Farewell);
  ASSERT_EQ(chmod(dir_.file("Dict.txt").c_str(), 0600), 0);
  EXPECT_EQ(dir_.read("Dict.txt"), "the\r\nszat");
}

// Sixteen runs at once, each adding its own words to one list: every record arrives
// whole and once.
TEST_F(FaultTest, RunsAddingWordsAtOnceKeepEveryRecord) {
  constexpr int Runs = 16, WordsEach = 8;
  std::string document;
  std::vector<std::string> replies(Runs);
  std::multiset<std::string> want = {"the"};
  for (int run = 0; run < Runs; ++run) {
    for (int i = 0; i < WordsEach; ++i) {
      const std::string word = "r" + std::to_string(run) + "w" + std::to_string(i) +
                               std::string(static_cast<std::size_t>(run + i * 7), 'x');
      document += word + " ";
      replies[run] += "y\n" + word + "\n";
      want.insert(word);
    }
    replies[run] += "n\n";
  }
  dir_.write("Dict.txt", "the");
  dir_.write("Input.doc", document);
  std::vector<std::thread> runs;
  std::vector<ProgramRun> results(Runs);
  for (int run = 0; run < Runs; ++run) {
    runs.emplace_back([&, run] { results[run] = runSpellcheck(dir_.path(), replies[run]); });
  }
  for (std::thread& run : runs) run.join();
  for (const ProgramRun& result : results) {
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out.find(NotAdded), std::string::npos);
  }
  const std::string list = dir_.read("Dict.txt");
  std::multiset<std::string> got;
  for (std::size_t from = 0;;) {
    const std::size_t end = list.find("\r\n", from);
    got.insert(list.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 2;
  }
  EXPECT_EQ(got, want);
}

}  // namespace

}  // namespace spellcheck
