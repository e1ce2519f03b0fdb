// Runs the program with a standard output that fails: a full device, a full disk, no
// handle at all, a pipe whose reader has gone. The run stops at once, says so in one
// line on standard error, ends with status 1 (2 in a run with options and for --help and
// --version), and adds no word after the failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console_texts.h"
#include "program_runner.h"
#include "small_disk.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

using namespace texts;

const std::string WriteError = "spellcheck: write error: ";
const std::string Replies = "y\nszat\ny\ndgo\nn\n";

class OutputErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("Dict.txt", "the");
    dir_.write("Input.doc", "szat dgo");
  }

  // Checks that `run` ended on a write error and says `reason` (any reason for a
  // Windows program, whose words for it differ).
  void expectWriteError(const ProgramRun& run, const std::string& reason, int status) {
    EXPECT_EQ(run.exitStatus, status);
    if (programIsWindows()) {
      EXPECT_EQ(run.err.rfind(WriteError, 0), 0u) << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    } else {
      EXPECT_EQ(run.err, WriteError + reason + "\n");
    }
  }

  TempDir dir_;
};

TEST_F(OutputErrorTest, FailingOutputEndsTheRunAtOnce) {
  struct {
    const char* output;
    bool pipeSignalIgnored;
    const char* reason;
  } cases[] = {
      {"/dev/full", false, "No space left on device"},
      {"<closed>", false, "Bad file descriptor"},
      {"<gone>", true, "Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"--help"}, {"--version"}, {"Input.doc"}, {"-l", "Input.doc"}}) {
      SCOPED_TRACE(arguments.empty() ? "the bare run" : arguments[0]);
      ProgramInput input;
      input.parts = {Replies};
      input.output = c.output;
      input.pipeSignalIgnored = c.pipeSignalIgnored;
      const ProgramRun run = runSpellcheck(dir_.path(), input, arguments);
      expectWriteError(run, c.reason, arguments.empty() ? 1 : 2);
      EXPECT_EQ(dir_.read("Dict.txt"), "the");
    }
  }
}

// An output that another program made non-blocking is full now and then, which is no
// error: the program waits until it takes bytes again, and the report is whole.
TEST_F(OutputErrorTest, OutputThatWouldBlockIsWaitedFor) {
  if (programIsWindows()) GTEST_SKIP() << "a POSIX pipe's mode";
  std::string document, report;
  for (int i = 0; i < 100000; ++i) {
    const std::string word = "szat" + std::to_string(i);
    document += word + " ";
    report += misspelled(word);
  }
  dir_.write("Input.doc", document);
  ProgramInput input;
  input.parts = {"n\n"};
  input.nonBlockingOutput = true;
  const ProgramRun run = runSpellcheck(dir_.path(), input);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(run.out == report + misspelled("") + count(100001) + Question + Farewell)
      << run.out.size() << " bytes";
}

// The run that ends early, without a document, reports its failing output too.
TEST_F(OutputErrorTest, FailingOutputIsReportedWhenTheDocumentIsMissing) {
  std::filesystem::remove(dir_.file("Input.doc"));
  ProgramInput input;
  input.parts = {Replies};
  input.output = "/dev/full";
  const ProgramRun run = runSpellcheck(dir_.path(), input);
  expectWriteError(run, "No space left on device", 1);
  EXPECT_EQ(dir_.read("Dict.txt"), "the");
}

// Where SIGPIPE has its default action, as a shell starts a program, it ends the program
// at the first write to a pipe whose reader has gone: nothing is added either.
TEST_F(OutputErrorTest, PipeSignalKeepsItsDefaultAction) {
  if (programIsWindows()) GTEST_SKIP() << "POSIX signals";
  ProgramInput input;
  input.parts = {Replies};
  input.output = "<gone>";
  const ProgramRun run = runSpellcheck(dir_.path(), input);
  EXPECT_EQ(run.signal, SIGPIPE);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir_.read("Dict.txt"), "the");
}

// The reader goes away once a prompt has shown: the word typed at a word prompt that
// showed is added, and nothing after. The document has the empty word (two spaces), which
// an empty reply would name: no reply is taken once the screen has failed.
TEST_F(OutputErrorTest, ReaderGoneMidReviewEndsTheReviewThere) {
  dir_.write("Input.doc", "szat  dgo");
  const std::string report = misspelled("szat") + misspelled("") + misspelled("dgo") + count(3);
  const std::string listing = "<  dgo szat  >\n";
  struct {
    const std::string& leaveAfter;
    std::string wantOut;
    std::string wantDict;
  } cases[] = {
      {Question, report + Question, "the"},
      {WordPrompt, report + Question + listing + WordPrompt, "the\r\nszat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaveAfter);
    dir_.write("Dict.txt", "the");
    ProgramInput input;
    input.parts = {"y\n", "szat\n", "y\n", "dgo\n", "n\n"};
    input.awaits = {Question, WordPrompt, Again, WordPrompt, Again};
    input.leaveOutputAfter = c.leaveAfter;
    input.pipeSignalIgnored = true;
    const ProgramRun run = runSpellcheck(dir_.path(), input);
    EXPECT_EQ(run.out, c.wantOut);
    expectWriteError(run, "Broken pipe", 1);
    EXPECT_EQ(dir_.read("Dict.txt"), c.wantDict);
  }
}

// A report longer than the disk that holds the output file: the run ends at the first
// write that does not fit. Needs root, to mount a small tmpfs.
TEST_F(OutputErrorTest, FullDiskUnderTheOutputEndsTheRun) {
  const std::string disk = dir_.file("disk");
  const SmallDisk mounted(disk);
  if (!mounted.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  std::string document;
  for (int i = 0; i < 2000; ++i) document += "szat" + std::to_string(i) + " ";
  dir_.write("Input.doc", document);
  ProgramInput input;
  input.parts = {"y\nszat1\nn\n"};
  input.output = disk + "/report.txt";
  const ProgramRun run = runSpellcheck(dir_.path(), input);
  expectWriteError(run, "No space left on device", 1);
  EXPECT_EQ(dir_.read("Dict.txt"), "the");
  const std::string report = readFile(input.output);
  EXPECT_EQ(report.find("Amount"), std::string::npos);
  EXPECT_EQ(report.rfind("szat0  is misspelled.", 0), 0u) << report.substr(0, 100);
}

}  // namespace

}  // namespace spellcheck
