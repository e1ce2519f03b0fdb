// Runs the built program in a fresh folder with the few bytes that show each case, its
// standard input piped, and checks every byte it writes and leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console_texts.h"
#include "program_runner.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

using namespace texts;

// The longest word a reply or a token can hold.
constexpr std::size_t MaxWordLength = 79;

// Stands for a folder where a file is expected.
const std::string Folder = "<folder>";

// One run of the program without arguments: what lies in the folder before, what is typed, and
// what must come out and remain. In the tables below wantStatus is 1 where there is no document to
// read; misspellings, a missing word list or a failed add leave it 0.
struct RunCase {
  const char* name;
  // Three states matter here: nullopt puts nothing in the folder, an empty string makes an empty
  // file, and Folder makes a directory of that name, which exists but cannot be read as a list.
  std::optional<std::string> dict;  // Dict.txt's bytes; nullopt: no such file.
  std::optional<std::string> doc;   // Input.doc's bytes; nullopt: no such file.
  std::string input;                // Standard input, closed after these bytes.
  std::string wantOut;
  int wantStatus;
  // Compared byte for byte, so the line ends count too. Folder here means the directory must still
  // stand in the file's place.
  std::optional<std::string> wantDict;  // Dict.txt afterwards; nullopt: still missing.
};

// Sets up one input under `name`. Absent bytes return before anything is created, since even an
// empty file would be a different case: an empty document counts as one empty token, while a
// missing one ends the run.
void place(const TempDir& dir, const std::string& name, const std::optional<std::string>& bytes) {
  if (!bytes) return;
  if (*bytes == Folder) {
    std::filesystem::create_directory(dir.file(name));
  } else {
    dir.write(name, *bytes);
  }
}

// The counterpart of place(): turns what is in the folder after the run back into the same
// notation. The directory check comes first so that a folder is reported as Folder and is not read
// as a file.
std::string leftBehind(const TempDir& dir, const std::string& name) {
  if (std::filesystem::is_directory(dir.file(name))) return Folder;
  return dir.read(name);
}

// Runs the table's cases one after another. The checks are EXPECTs, so a failing case does not
// stop the others, and the trace adds its name to the failure message.
void runCases(const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so words one case adds to Dict.txt cannot make a later case pass or
    // fail.
    TempDir dir;
    place(dir, "Dict.txt", c.dict);
    place(dir, "Input.doc", c.doc);
    const ProgramRun run = runSpellcheck(dir.path(), c.input);
    EXPECT_EQ(run.out, c.wantOut);
    // Problems such as a missing list or document are told on standard output in these runs, so
    // standard error must stay empty in every case.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, c.wantStatus);
    // "<missing>" is what reading an absent file gives, so a nullopt expectation fails if the
    // program creates the file.
    EXPECT_EQ(leftBehind(dir, "Dict.txt"), c.wantDict.value_or("<missing>"));
    // The expected bytes are the case's own input: whatever the dialogue does, the document must
    // come out as it went in.
    EXPECT_EQ(leftBehind(dir, "Input.doc"), c.doc.value_or("<missing>"));
  }
}

// The end of a run whose review is declined: the question, then the farewell.
const std::string Declined = Question + Farewell;

// Mixed on purpose of the cases: two lines end in CR LF and the last has no line end, yet "sat"
// must still be known.
const std::string Dict = "the\r\ncat\r\nsat";

// Input is empty in these cases, so a run that reaches the question meets the end of input there,
// which declines; hence the shared ending Declined and an unchanged word list. Tokens end at
// single spaces: "cat  sat " gives "cat", "", "sat" and "", so two empty words are reported. One
// trailing mark is dropped: "end!." is looked up as "end!", which the list holds.
TEST(EndToEndTest, ChecksTheDocumentAndReports) {
  // Lengths around the 79-byte limit: one that just fits, one a byte too long, one far beyond. In
  // the case that looks up the cut, the token is "X", 79 times 'r' and "more", 84 bytes; what is
  // kept is "X" and 78 times 'r', and lowering the first byte gives the expected "x" word.
  const std::string k79(79, 'q'), k80(80, 'r'), k200(200, 's');
  runCases({
      {"typical run", Dict, "The cat szat.", "", misspelled("szat") + count(1) + Declined, 0, Dict},
      {"missing document ends at once", Dict, std::nullopt, "", NoDocument, 1, Dict},
      {"document that is a folder", Dict, Folder, "", NoDocument, 1, Dict},
      {"no word list and no document", std::nullopt, std::nullopt, "", NoDictionary + NoDocument, 1,
       std::nullopt},
      {"missing word list reports every token", std::nullopt, "The cat", "",
       NoDictionary + misspelled("the") + misspelled("cat") + count(2) + Declined, 0, std::nullopt},
      {"word list that is a folder", Folder, "cat", "",
       NoDictionary + misspelled("cat") + count(1) + Declined, 0, Folder},
      {"empty document is one empty token", Dict, "", "", misspelled("") + count(1) + Declined, 0,
       Dict},
      {"empty word in the list accepts empty tokens", "\r\ncat", "", "", count(0) + Declined, 0,
       "\r\ncat"},
      {"two spaces and a trailing space give empty tokens", Dict, "cat  sat ", "",
       misspelled("") + misspelled("") + count(2) + Declined, 0, Dict},
      {"only the first byte is lowered", "hello", "Hello HELLO", "",
       misspelled("hELLO") + count(1) + Declined, 0, "hello"},
      {"a line feed joins two words", Dict, "the cat\nsat", "",
       misspelled("cat\nsat") + count(1) + Declined, 0, Dict},
      {"CR LF in the document is read as LF", Dict, "the\r\ncat", "",
       misspelled("the\ncat") + count(1) + Declined, 0, Dict},
      {"repeats are reported and counted each time", Dict, "dgo dgo dgo dgo dgo", "",
       misspelled("dgo") + misspelled("dgo") + misspelled("dgo") + misspelled("dgo") +
           misspelled("dgo") + count(5) + Declined,
       0, Dict},
      {"trailing marks", "end!\ndog's\ndog", "end!. dog's. Dog's cat?", "",
       misspelled("cat") + count(1) + Declined, 0, "end!\ndog's\ndog"},
      {"79-byte last token is ordinary", Dict, "cat " + k79, "",
       misspelled(k79) + count(1) + Declined, 0, Dict},
      {"80-byte token is cut to 79 and the scan goes on", Dict, k80 + " cat dgo", "",
       misspelled(std::string(79, 'r')) + misspelled("dgo") + count(2) + Declined, 0, Dict},
      {"200-byte last token", Dict, "dgo " + k200, "",
       misspelled("dgo") + misspelled(std::string(79, 's')) + count(2) + Declined, 0, Dict},
      {"long token's cut is looked up", k79 + "\n", "X" + k80.substr(1) + "more", "",
       misspelled("x" + k80.substr(1, 78)) + count(1) + Declined, 0, k79 + "\n"},
      {"a byte-order mark starts neither the first line nor the first token",
       "\xEF\xBB\xBFthe\r\ncat", "\xEF\xBB\xBFThe cat", "", count(0) + Declined, 0,
       "\xEF\xBB\xBFthe\r\ncat"},
      {"the mark's bytes after the start are part of a word", Dict, "cat \xEF\xBB\xBFthe", "",
       misspelled("\xEF\xBB\xBFthe") + count(1) + Declined, 0, Dict},
      {"a mark after the 79th byte is cut off with the rest", std::string(79, 'a'),
       std::string(79, 'a') + ".", "", count(0) + Declined, 0, std::string(79, 'a')},
  });
}

// Each round asks a question, lists the open words, reads a word and asks again. An answer
// beginning with y or Y goes on, as "yellow" does; others, an empty line and the end of input
// decline. A word must match the listing exactly, so "Helo" is not found although "helo" is
// listed.
TEST(EndToEndTest, ReviewDialogue) {
  // Ends in CR LF to show how words are appended: a line end is written before the word, whatever
  // the file ends with. So adding "helo" gives "the\r\n\r\nhelo" with a blank line between, while
  // a list of just "the" becomes "the\r\nhelo".
  const std::string list = "the\r\n";
  const std::string doc = "helo wrold";
  // What is printed up to the first question; for this document it is the same whatever the
  // replies are.
  const std::string report = misspelled("helo") + misspelled("wrold") + count(2) + Question;
  // A space follows each word and another stands before the ">", hence the two spaces at the end.
  // The order is not the document's: "helo " yields "helo" and then an empty word, but the listing
  // "<  helo  >" has the empty word first.
  const std::string both = "< helo wrold  >\n";
  // An added word leaves the listing, so typing it again is answered with NotFound and the file
  // gains it once. A word that could not be written stays listed.
  const std::string justWrold = "< wrold  >\n";
  // Longer than a reply can hold. As a word it is cut to 79 bytes, which matches the document's
  // token, cut in the same way, and is added. The replies after an overlong one are not read: the
  // next question is declined, and a next word prompt gets the empty word.
  const std::string k90(90, 'h');
  runCases({
      {"yes, then a listed word", list, doc, "yes\nhelo\nn\n",
       report + both + WordPrompt + Again + Farewell, 0, list + "\r\nhelo"},
      {"y adds two words in turn", list, doc, "y\nwrold\ny\nhelo\nn\n",
       report + both + WordPrompt + Again + "< helo  >\n" + WordPrompt + Again + Farewell, 0,
       list + "\r\nwrold\r\nhelo"},
      {"Y and yellow mean yes", list, doc, "Y\nzzz\nyellow\nhelo\nno\n",
       report + both + WordPrompt + NotFound + Again + both + WordPrompt + Again + Farewell, 0,
       list + "\r\nhelo"},
      {"n declines", list, doc, "n\n", report + Farewell, 0, list},
      {"no declines", list, doc, "no\nhelo\n", report + Farewell, 0, list},
      {"ok declines", list, doc, "ok\n", report + Farewell, 0, list},
      {"an empty line declines", list, doc, "\ny\n", report + Farewell, 0, list},
      {"end of input at the question declines", list, doc, "", report + Farewell, 0, list},
      {"a word typed with another case is not found", list, doc, "y\nHelo\nn\n",
       report + both + WordPrompt + NotFound + Again + Farewell, 0, list},
      {"the same word twice is added once", list, doc, "y\nhelo\ny\nhelo\nn\n",
       report + both + WordPrompt + Again + justWrold + WordPrompt + NotFound + Again + Farewell, 0,
       list + "\r\nhelo"},
      {"every word added leaves the empty listing", list, doc, "y\nhelo\ny\nwrold\ny\nx\nn\n",
       report + both + WordPrompt + Again + justWrold + WordPrompt + Again + EmptyListing +
           WordPrompt + NotFound + Again + Farewell,
       0, list + "\r\nhelo\r\nwrold"},
      {"end of input at the word prompt looks up the empty word", list, doc, "y\n",
       report + both + WordPrompt + NotFound + Again + Farewell, 0, list},
      {"end of input at the word prompt adds a listed empty word", list, "helo ", "y\n",
       misspelled("helo") + misspelled("") + count(2) + Question + "<  helo  >\n" + WordPrompt +
           Again + Farewell,
       0, list + "\r\n"},
      {"a reply without its line feed", list, doc, "y\nhelo",
       report + both + WordPrompt + Again + Farewell, 0, list + "\r\nhelo"},
      {"CR LF replies", list, doc, "y\r\nhelo\r\nY\r\nwrold\r\nn\r\n",
       report + both + WordPrompt + Again + justWrold + WordPrompt + Again + Farewell, 0,
       list + "\r\nhelo\r\nwrold"},
      {"a reply longer than 79 bytes ends the dialogue", list, "helo " + k90, "y\n" + k90 + "\ny\n",
       misspelled("helo") + misspelled(std::string(79, 'h')) + count(2) + Question + "< helo " +
           std::string(79, 'h') + "  >\n" + WordPrompt + Again + Farewell,
       0, list + "\r\n" + std::string(79, 'h')},
      {"an answer longer than 79 bytes", list, doc, "y" + k90 + "\nhelo\n",
       report + both + WordPrompt + NotFound + Again + Farewell, 0, list},
      {"a word list without a final line end gains the word as its last line", "the", doc,
       "y\nhelo\nn\n", report + both + WordPrompt + Again + Farewell, 0, "the\r\nhelo"},
      {"a missing word list is created", std::nullopt, "helo", "y\nhelo\nn\n",
       NoDictionary + misspelled("helo") + count(1) + Question + "< helo  >\n" + WordPrompt +
           Again + Farewell,
       0, "\r\nhelo"},
      {"a word list that cannot be written keeps the word listed", Folder, "helo",
       "y\nhelo\ny\nhelo\nn\n",
       NoDictionary + misspelled("helo") + count(1) + Question + "< helo  >\n" + WordPrompt +
           NotAdded + Again + "< helo  >\n" + WordPrompt + NotAdded + Again + Farewell,
       0, Folder},
  });
}

// Checks that what the dialogue writes is what a later run reads. The document has "Szat", but the
// word is listed, typed and stored as "szat"; the second run lowers the token again and finds it.
TEST(EndToEndTest, NextRunAcceptsAnAddedWord) {
  TempDir dir;
  dir.write("Dict.txt", "the\r\n");
  dir.write("Input.doc", "The Szat");
  ProgramRun first = runSpellcheck(dir.path(), "y\nszat\nn\n");
  EXPECT_EQ(first.out, misspelled("szat") + count(1) + Question + "< szat  >\n" + WordPrompt +
                           Again + Farewell);
  // The blank line comes from the line end written before the word, after a list that already had
  // one.
  EXPECT_EQ(dir.read("Dict.txt"), "the\r\n\r\nszat");
  ProgramRun second = runSpellcheck(dir.path(), "");
  EXPECT_EQ(second.out, count(0) + Declined);
  EXPECT_EQ(second.err, "");
}

// A review long enough that its replies fill more than one fetch of standard input, with
// one word not found at the start, so one key wait comes before most of them.
TEST(EndToEndTest, EveryReplyReadFromAFileReachesTheReview) {
  TempDir dir;
  // "zz" is not among the document's words, so the first round ends in NotFound and the key wait.
  // The list starts without a final line end, so the expected file has no blank line.
  std::string doc, replies = "y\nzz\n", wantDict = "the";
  for (int i = 0; i < 420; ++i) {
    // Counting from 1000 to 1419 keeps the numbers at four digits, so the words stay distinct once
    // padded.
    std::string word = "w" + std::to_string(1000 + i);
    // Pads to exactly the longest length that is not cut; one byte more and the reply would end
    // the dialogue.
    word.resize(MaxWordLength, 'q');
    doc += word + " ";
    // A round is 160 bytes: the answer is "yes" and 76 marks, 79 bytes and a line feed, and the
    // word is as long. 420 rounds make 67200 bytes, and with the 5 at the start and 2 at the end
    // 67207, above the 65536 required below.
    replies += "yes" + std::string(MaxWordLength - 3, '!') + "\n" + word + "\n";
    wantDict += "\r\n" + word;
  }
  replies += "n\n";
  ASSERT_GT(replies.size(), 64u * 1024);  // Past the program's first fetch.
  dir.write("Dict.txt", "the");
  // The words end in a space, so without the closing "the" the document would end in an empty
  // token and report one word more.
  dir.write("Input.doc", doc + "the");
  dir.write("replies.txt", replies);
  ProgramInput input;
  input.file = dir.file("replies.txt");
  const ProgramRun run = runSpellcheck(dir.path(), input);
  // Words are appended in the order of the replies, so one lost, split or repeated reply shows up
  // here.
  EXPECT_EQ(dir.read("Dict.txt"), wantDict);
  EXPECT_EQ(run.out.find(NotFound), run.out.rfind(NotFound));  // Only "zz" is not found.
  EXPECT_EQ(run.exitStatus, 0);
}

// Replies that reach the pipe while the program waits for a key after "zz" are replies,
// not the key.
TEST(EndToEndTest, RepliesArrivingDuringAKeyWaitReachTheReview) {
  TempDir dir;
  dir.write("Dict.txt", "the");
  dir.write("Input.doc", "dog");
  ProgramInput input;
  // The first part stops right after the miss, leaving the pipe empty when the key wait begins.
  // Were the "y" of the second part taken as the key, the rest of its line would be an empty
  // answer, which declines, and "dog" would not be added.
  input.parts = {"y\nzz\n", "y\ndog\nn\n"};
  input.gap = std::chrono::seconds(3);
  const ProgramRun run = runSpellcheck(dir.path(), input);
  EXPECT_EQ(run.out, misspelled("dog") + count(1) + Question + "< dog  >\n" + WordPrompt +
                         NotFound + Again + "< dog  >\n" + WordPrompt + Again + Farewell);
  EXPECT_EQ(dir.read("Dict.txt"), "the\r\ndog");
  EXPECT_EQ(run.exitStatus, 0);
}

// A program that drives this one through pipes answers each prompt only once it shows,
// so every prompt must reach the pipe before its reply is read.
TEST(EndToEndTest, EachPromptIsWrittenBeforeItsReplyIsRead) {
  TempDir dir;
  dir.write("Dict.txt", "the");
  dir.write("Input.doc", "helo wrold");
  ProgramInput input;
  // Paired by position with the prompts below: "y" answers Question, "helo" the first WordPrompt,
  // "y" the first Again, "zz" the second WordPrompt and "n" the last Again. A change to one list
  // needs the same change to the other.
  input.parts = {"y\n", "helo\n", "y\n", "zz\n", "n\n"};
  input.awaits = {Question, WordPrompt, Again, WordPrompt, Again};
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run = runSpellcheck(dir.path(), input);
  EXPECT_EQ(run.out, misspelled("helo") + misspelled("wrold") + count(2) + Question +
                         "< helo wrold  >\n" + WordPrompt + Again + "< wrold  >\n" + WordPrompt +
                         NotFound + Again + Farewell);
  EXPECT_EQ(dir.read("Dict.txt"), "the\r\nhelo");
  // The output compared above is collected whole and does not tell when a prompt appeared; the
  // time does. The limit also has to cover the key wait after "zz".
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

// With standard input closed (not empty: closed, as by "<&-"), the first file opened gets
// handle 0; it must still be read as the word list.
TEST(EndToEndTest, ClosedStandardInputIsTheEndOfTheReplies) {
  TempDir dir;
  dir.write("Dict.txt", "the\ncat");
  dir.write("Input.doc", "the cat dgo");
  ProgramInput input;
  input.file = "<closed>";
  const ProgramRun run = runSpellcheck(dir.path(), input);
  // That "dgo" alone is reported proves the list was read: with an empty list "the" and "cat"
  // would be reported too. The question is then declined, as at the end of any input.
  EXPECT_EQ(run.out, misspelled("dgo") + count(1) + Declined);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(dir.read("Dict.txt"), "the\ncat");
}

// Any argument makes a run with options, and --help among them answers as alone.
TEST(EndToEndTest, HelpAfterAFileStillAnswers) {
  TempDir dir;
  dir.write("Dict.txt", Dict);
  dir.write("Input.doc", "cat dgo");
  // Other.doc does not exist in the folder, so an attempt to open it before answering would show
  // in the output, the error text or the status.
  const ProgramRun run = runSpellcheck(dir.path(), "", {"Other.doc", "--help"});
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix.
  EXPECT_EQ(run.out.rfind("Usage: spellcheck", 0), 0u) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
}

// --help and --version answer and end: no file is read, written or created, and no
// reply is read.
TEST(EndToEndTest, HelpAndVersionTouchNoFile) {
  struct {
    std::vector<std::string> arguments;
    const char* wantStart;
  } cases[] = {
      {{"--help"}, "Usage: spellcheck"},
      {{"-h", "more"}, "Usage: spellcheck"},
      {{"--version"}, "spellcheck "},
      {{"-V"}, "spellcheck "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    // With the files present, the run must leave them as they are; without them, it must not
    // create them.
    for (bool withFiles : {true, false}) {
      TempDir dir;
      if (withFiles) {
        dir.write("Dict.txt", Dict);
        dir.write("Input.doc", "cat dgo");
      }
      // These replies would add "dgo" to Dict.txt if the review ran, so a run that wrongly went on
      // to check the document would change the file.
      const ProgramRun run = runSpellcheck(dir.path(), "y\ndgo\nn\n", c.arguments);
      EXPECT_EQ(run.out.rfind(c.wantStart, 0), 0u) << run.out;
      EXPECT_EQ(run.out.find("Amount"), std::string::npos);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_EQ(dir.read("Dict.txt"), withFiles ? Dict : "<missing>");
      EXPECT_EQ(dir.read("Input.doc"), withFiles ? "cat dgo" : "<missing>");
    }
  }
}

}  // namespace

}  // namespace spellcheck
