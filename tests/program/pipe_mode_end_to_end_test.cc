// Pipe mode (-a) and -v as an editor runs them: the built program in a fresh folder, its
// standard input piped, every byte it writes and leaves in the personal list checked.
// CI runs this suite against the Windows build under wine too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pipe_mode.h"
#include "program_runner.h"
#include "temp_dir.h"
#include "version.h"

namespace spellcheck {

namespace {

const std::string Banner = pipeBanner(ProgramVersion);
const std::string Words = "the\r\ncat\r\nsat\r\non\r\nmat\r\nhello\r\n";

// The answer for the unknown word "teh" at `offset` in a line: "the" is one swap away, the
// others two edits, which cost the same and so come in byte order.
std::string teh(std::size_t offset) {
  return "& teh 4 " + std::to_string(offset) + ": the, cat, mat, sat\n";
}

struct PipeCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  std::string wantOut;
  std::string wantErr;
  int wantStatus;
  std::string wantPersonal;  // personal.txt afterwards; "<missing>" when there is none.
};

// `text` as the program writes it, before the test runner reads its line ends as LF: a
// Windows program's console writes CR LF.
std::string asWritten(const std::string& text) {
  if (!programIsWindows()) return text;
  std::string written;
  for (const char byte : text) written += byte == '\n' ? "\r\n" : std::string(1, byte);
  return written;
}

void runCases(const std::vector<PipeCase>& cases) {
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("words.txt", Words);
    const ProgramRun run = runSpellcheck(dir.path(), c.input, c.arguments);
    EXPECT_EQ(run.out, c.wantOut);
    EXPECT_EQ(run.err, c.wantErr);
    EXPECT_EQ(run.exitStatus, c.wantStatus);
    EXPECT_EQ(dir.read("personal.txt"), c.wantPersonal);
    EXPECT_EQ(dir.read("words.txt"), Words);
  }
}

TEST(PipeModeEndToEndTest, VersionFlagsPrintTheBannerAlone) {
  runCases({
      {"-v", {"-v"}, "", Banner, "", 0, "<missing>"},
      {"-vv, as Emacs checks the version", {"-vv"}, "the\n", Banner, "", 0, "<missing>"},
      {"-v before other options",
       {"-v", "-d", "words.txt", "-a"},
       "the\n",
       Banner,
       "",
       0,
       "<missing>"},
  });
}

TEST(PipeModeEndToEndTest, AnswersEachLine) {
  const std::vector<std::string> a = {"-a", "-d", "words.txt"};
  runCases({
      {"no input: the banner alone", a, "", Banner, "", 0, "<missing>"},
      {"known and unknown words, offsets from the start of the line", a,
       "The cat sat on teh mat.\n\"Hello,\" said the cat; zzzzqx!\n",
       Banner + "*\n*\n*\n*\n" + teh(15) +
           "*\n\n*\n& said 3 9: sat, cat, mat\n*\n*\n# zzzzqx 23\n\n",
       "", 0, "<missing>"},
      {"empty lines and lines with no word", a, "\n... 42 --\n", Banner + "\n\n", "", 0,
       "<missing>"},
      {"CR LF line ends, as Windows editors send", a, "teh\r\ncat\r\n", Banner + teh(0) + "\n*\n\n",
       "", 0, "<missing>"},
      {"the last line without a line end", a, "cat", Banner + "*\n\n", "", 0, "<missing>"},
      {"a line longer than any buffer", a, std::string(100000, ' ') + "teh\n",
       Banner + teh(100000) + "\n", "", 0, "<missing>"},
  });
}

// -t and "+" read TeX, -H HTML, -n nroff, as ispell reads them, and what a line leaves
// open carries on into the next; "-" goes back to the reading the run began with.
TEST(PipeModeEndToEndTest, ReadsTheKindOfTextItIsTold) {
  const std::string texLines = "^\\emph{teh} $zzzzqx$ cat % zzzzqx\n^$zzzzqx\n^zzzzqx$ cat\n";
  const std::string texAnswers = teh(7) + "*\n\n\n*\n\n";
  runCases({
      {"-t: TeX, math open from one line to the next",
       {"-a", "-t", "-d", "words.txt"},
       texLines,
       Banner + texAnswers,
       "",
       0,
       "<missing>"},
      {"+ switches TeX on, - off again",
       {"-a", "-d", "words.txt"},
       "+\n" + texLines + "-\n^$zzzzqx$\n",
       Banner + texAnswers + "# zzzzqx 2\n\n",
       "",
       0,
       "<missing>"},
      {"-H: HTML, its tags skipped and entities read",
       {"-a", "-H", "-d", "words.txt"},
       "^<b class=\"zzzzqx\">teh</b> c&#97;t\n",
       Banner + teh(19) + "*\n\n",
       "",
       0,
       "<missing>"},
      {"-n: nroff, its requests skipped",
       {"-a", "-n", "-d", "words.txt"},
       "^.TH ZZZZQX 1\n^\\fBteh\\fR cat\n",
       Banner + "\n" + teh(4) + "*\n\n",
       "",
       0,
       "<missing>"},
  });
}

// What Emacs sends: its flags, terse mode, a caret before each line, then "*WORD" and
// "#" for its `i' answer.
TEST(PipeModeEndToEndTest, TakesWhatEmacsSends) {
  runCases({
      {"a word added with * is in the personal list at once",
       {"-a", "-m", "-B", "-p", "personal.txt", "-d", "words.txt"},
       "!\n-\n%\n^teh\n*teh\n#\n%\n^teh\n!\n^the teh zzzzqx\n",
       Banner + teh(1) + "\n*\n\n# zzzzqx 9\n\n",
       "",
       0,
       "teh\n"},
      {"& adds in lower case, @ for this run only, each with its capitals' forms",
       {"-a", "-p", "personal.txt", "-d", "words.txt"},
       "&Zork\n@Blorp\nZork zork blorp BLORP Blorp\n",
       Banner + "*\n*\n& blorp 1 10: Blorp\n*\n*\n\n",
       "",
       0,
       "zork\n"},
      {"every editor flag is accepted in pipe mode",
       {"-a", "-m", "-B", "-C", "-S", "-t", "-n", "-W", "3", "-T", "utf8", "--encoding=utf-8", "-d",
        "words.txt"},
       "teh\n",
       Banner + teh(0) + "\n",
       "",
       0,
       "<missing>"},
      {"grouped, as some editors pass them",
       {"-aBm", "-dwords.txt"},
       "cat\n",
       Banner + "*\n\n",
       "",
       0,
       "<missing>"},
  });
}

TEST(PipeModeEndToEndTest, SaysWhatCouldNotBeAdded) {
  runCases({
      {"a personal list in a folder that does not exist",
       {"-a", "-d", "words.txt", "-p", "no-such-folder/personal.txt"},
       "*blorp\nblorp\n",
       Banner + "*\n\n",
       "spellcheck: no-such-folder/personal.txt: cannot add 'blorp': No such file or directory\n",
       2,
       "<missing>"},
      {"two words at once",
       {"-a", "-d", "words.txt", "-p", "personal.txt"},
       "*ab cd\n",
       Banner,
       "spellcheck: cannot add 'ab cd': not one word\n",
       2,
       "<missing>"},
  });
}

// --encoding: the editor's lines are in an 8-bit set, and so are the answers; offsets
// count characters, which are its bytes; words added go to the list in UTF-8.
TEST(PipeModeEndToEndTest, ReadsAndAnswersInAnEightBitSet) {
  TempDir dir;
  dir.write("words.txt", "caf\xc3\xa9\nna\xc3\xafve\nsass\n");
  const ProgramRun run =
      runSpellcheck(dir.path(), "caf\xe9 s\xe4ss zzq\xe9 na\xefve\n*tr\xe8s\ntr\xe8s\n",
                    {"-a", "-d", "words.txt", "-p", "personal.txt", "--encoding=iso-8859-1"});
  EXPECT_EQ(run.out, Banner + "*\n& s\xe4ss 1 5: sass\n& zzq\xe9 1 10: sass\n*\n\n*\n\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(dir.read("personal.txt"), "tr\xc3\xa8s\n");
}

TEST(PipeModeEndToEndTest, AMissingWordListIsTrouble) {
  TempDir dir;
  const ProgramRun run = runSpellcheck(dir.path(), "the\n", {"-a", "-d", "missing.txt"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("spellcheck: missing.txt: ", 0), 0u) << run.err;
  EXPECT_EQ(run.exitStatus, 2);
}

// An editor sends a line and waits for its answer before it sends the next: each answer
// must reach the pipe as soon as its line is read.
TEST(PipeModeEndToEndTest, EachAnswerIsWrittenBeforeTheNextLineIsRead) {
  TempDir dir;
  dir.write("words.txt", Words);
  ProgramInput input;
  input.parts = {"^teh\n", "*teh\n^teh cat\n", "^cat\n"};
  input.awaits = {asWritten(Banner), asWritten(teh(1) + "\n"), asWritten("*\n*\n\n")};
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run =
      runSpellcheck(dir.path(), input, {"-a", "-d", "words.txt", "-p", "personal.txt"});
  EXPECT_EQ(run.out, Banner + teh(1) + "\n*\n*\n\n*\n\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

// Standard output on a full disk: the answers stop, and the run ends with the error.
TEST(PipeModeEndToEndTest, AFailedWriteEndsTheRun) {
  if (programIsWindows() || !std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "needs /dev/full";
  }
  TempDir dir;
  dir.write("words.txt", Words);
  std::vector<std::string> command = {"sh", "-c", "exec \"$@\" >/dev/full", "sh"};
  for (const std::string& word : programCommand()) command.push_back(word);
  for (const char* word : {"-a", "-d", "words.txt"}) command.push_back(word);
  ProgramInput input;
  input.parts = {"the cat\n"};
  const ProgramRun run = runProgram(command, dir.path(), input);
  EXPECT_EQ(run.err, "spellcheck: write error: No space left on device\n");
  EXPECT_EQ(run.exitStatus, 2);
}

// The fault library (io_faults.cc) fails one call on a regular file. It reaches only a
// POSIX program.
ProgramInput withFault(const TempDir& dir, const std::string& which) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  ProgramInput input;
  input.environment = {
      "LD_PRELOAD=" SPELLCHECK_IO_FAULTS, "SPELLCHECK_FAULT=" + which,
      "SPELLCHECK_FAULT_LOG=" + dir.file("fault.log"),
      // A sanitizer build lets the fault library load first.
      std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
  return input;
}

// Standard input a regular file, its n-th read failing: the lines read whole before it
// are answered in full, and the run ends with the error.
TEST(PipeModeEndToEndTest, AReadErrorOnStandardInputEndsTheRun) {
  if (programIsWindows()) GTEST_SKIP() << "the fault library reaches only a POSIX program";
  const std::string lines = "the\n" + std::string(70000, ' ') + "teh\ncat\n";
  const std::string answers = "*\n\n" + teh(70000) + "\n*\n\n";
  bool standardInputFailed = false;
  for (int read = 1; read <= 6; ++read) {
    SCOPED_TRACE(read);
    TempDir dir;
    dir.write("words.txt", Words);
    dir.write("input", lines);
    ProgramInput input = withFault(dir, "read:" + std::to_string(read) + ":error");
    input.file = dir.file("input");
    const ProgramRun run = runSpellcheck(dir.path(), input, {"-a", "-d", "words.txt"});
    if (!std::filesystem::exists(dir.file("fault.log"))) {
      EXPECT_EQ(run.out, Banner + answers);
      EXPECT_EQ(run.exitStatus, 0);
      continue;
    }
    EXPECT_EQ(run.exitStatus, 2);
    if (run.err == "spellcheck: words.txt: Input/output error\n") {
      EXPECT_EQ(run.out, "");
      continue;
    }
    EXPECT_EQ(run.err, "spellcheck: standard input: Input/output error\n");
    ASSERT_GE(run.out.size(), Banner.size());
    const std::string answered = run.out.substr(Banner.size());
    EXPECT_EQ(answers.compare(0, answered.size(), answered), 0) << answered;
    EXPECT_TRUE(answered.empty() || answered.substr(answered.size() - 2) == "\n\n") << answered;
    standardInputFailed = true;
  }
  EXPECT_TRUE(standardInputFailed);
}

// The disk fills up as a word is appended: the personal list keeps its bytes, the word
// is still accepted for the run, and the run says so and goes on.
TEST(PipeModeEndToEndTest, AnAddThatFailsOnTheDiskLeavesThePersonalListAsItWas) {
  if (programIsWindows()) GTEST_SKIP() << "the fault library reaches only a POSIX program";
  for (const char* which : {"write:1:error", "write:1:full", "fsync:1:error"}) {
    SCOPED_TRACE(which);
    TempDir dir;
    dir.write("words.txt", Words);
    dir.write("personal.txt", "zork");
    ProgramInput input = withFault(dir, which);
    input.parts = {"*blorp\nblorp zork\n"};
    const ProgramRun run =
        runSpellcheck(dir.path(), input, {"-a", "-d", "words.txt", "-p", "personal.txt"});
    EXPECT_TRUE(std::filesystem::exists(dir.file("fault.log")));
    EXPECT_EQ(run.out, Banner + "*\n*\n\n");
    EXPECT_EQ(run.err.rfind("spellcheck: personal.txt: cannot add 'blorp': ", 0), 0u) << run.err;
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(dir.read("personal.txt"), "zork");
  }
}

// Standard input closed, as by "<&-": no line, and the word list is still read. (Under
// wine a closed handle reads as an error, "Invalid argument", which is trouble.)
TEST(PipeModeEndToEndTest, ClosedStandardInputIsTheEndOfTheLines) {
  if (programIsWindows()) GTEST_SKIP() << "wine reads a closed handle as an error";
  TempDir dir;
  dir.write("words.txt", Words);
  ProgramInput input;
  input.file = "<closed>";
  const ProgramRun run = runSpellcheck(dir.path(), input, {"-a", "-d", "words.txt"});
  EXPECT_EQ(run.out, Banner);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace

}  // namespace spellcheck
