// Runs the built program with options in a fresh folder, as a script, a CI job or an
// editor would, and checks every byte it writes, its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console_texts.h"
#include "program_runner.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

using namespace texts;

// CR LF stands between the words and no line end follows the last, so a case that finds "sat"
// known also shows that the last line of such a list is read. Cases add a word by appending "\r\n"
// and the word.
const std::string Dict = "the\r\ncat\r\nsat";

// Stands for a folder where a file is expected, and for a file that is not there.
const std::string Folder = "<folder>";
const std::string Missing = "<missing>";

// Files of the run's folder, by name: their bytes, or Folder.
using Files = std::map<std::string, std::string>;

// One run of the program and what must come of it. Cases fill it by position, so the order of the
// fields is part of every table below: a new field belongs at the end, with a default, as
// `changed` has, or the tables no longer match.
struct OptionCase {
  const char* name;
  // Names may hold folders, as in "data/spellcheck/Dict.txt", but then each folder on the way
  // needs its own entry with the value Folder.
  Files files;  // What the folder holds before the run.
  // What follows the program's name on the command line, one element to an argument, with no shell
  // quoting.
  std::vector<std::string> arguments;
  std::string input;  // Standard input, closed after these bytes.
  std::string wantOut;
  std::string wantErr;
  // As the cases below have it: 0 when no word is reported, 1 when some are, 2 for trouble such as
  // a file that can't be read. Trouble outranks reported words, and list mode ends with 0 even
  // when it prints words.
  int wantStatus;
  // A name already in `files` gets new bytes here, and a name that is not there stands for
  // something the run creates. Left out, the folder must be the same after the run as before it.
  Files changed = {};  // Files whose bytes the run changes (Missing: none).
};

// Gives what is at `name` after a run in the same form as a Files value, so that a folder and a
// file's bytes can be compared by one string comparison. The folder test comes first because a
// folder has no bytes to read.
std::string leftBehind(const TempDir& dir, const std::string& name) {
  if (std::filesystem::is_directory(dir.file(name))) return Folder;
  return dir.read(name);
}

// The line a file that is not there gets on standard error.
std::string noSuchFile(const std::string& name) {
  // The system's own text for a missing file follows the name just as it was given on the command
  // line: noSuchFile("none.txt") is "spellcheck: none.txt: No such file or directory\n".
  return "spellcheck: " + name + ": No such file or directory\n";
}

// Runs each case in a folder of its own: lays out its files, runs the program, compares output,
// errors and status, then compares the folder with `files` overlaid by `changed`. The checks are
// EXPECTs, so one failure hides neither the other checks of that case nor the cases after it, and
// the trace tells which case failed.
void runCases(const std::vector<OptionCase>& cases) {
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The map hands out names in byte order, where a name comes before any longer name that starts
    // with it: "data", then "data/spellcheck", then "data/spellcheck/Dict.txt". A folder is
    // therefore there before anything goes into it.
    for (const auto& [name, bytes] : c.files) {
      if (bytes == Folder) {
        // Makes one level only, and fails when the parent is missing.
        std::filesystem::create_directory(dir.file(name));
      } else {
        dir.write(name, bytes);
      }
    }
    // The input is passed whole before the program asks for anything, so a case writes all its
    // replies in one string, as in "y\nHelo\nn\n".
    const ProgramRun run = runSpellcheck(dir.path(), c.input, c.arguments);
    EXPECT_EQ(run.out, c.wantOut);
    EXPECT_EQ(run.err, c.wantErr);
    EXPECT_EQ(run.exitStatus, c.wantStatus);
    // Works on a copy because `c` is const, and because several cases in a table are built from
    // one shared Files value.
    Files want = c.files;
    // Assigning through [] both replaces the bytes of a file that was there and adds one that was
    // not; insert would keep the old bytes.
    for (const auto& [name, bytes] : c.changed) want[name] = bytes;
    // Files the run must not touch are compared too, so a case about the personal list also proves
    // that Dict.txt and the document kept their bytes.
    for (const auto& [name, bytes] : want) EXPECT_EQ(leftBehind(dir, name), bytes) << name;
    std::size_t entries = 0;
    // Looks for files nobody expected, such as a leftover temporary file. It lists the top level
    // alone, by bare name, so a run that makes "data/spellcheck/Dict.txt" must have "data" itself
    // in `changed`.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      ++entries;
      EXPECT_TRUE(want.count(entry.path().filename().string())) << "made " << entry.path();
    }
  }
}

// A text over several lines with a blank one among them. Checked against a list of its ordinary
// words in small letters, it leaves just the two names, Anna and Ben, which makes a count of 2.
const std::string Letter = "Dear Anna,\nThank you for the cat.\n\nYours,\nBen\n";

// Covers -c, which reports and counts but asks nothing. In the punctuation case the curly quotes,
// the dash and the brackets are no part of a word, 1984 is not reported, "CAT's" passes by "cat",
// and "cat-sat" passes by its two halves, so "Szat" alone is left. A document named twice is
// checked twice, and its word counts twice.
TEST(OptionRunTest, CheckOnlyReportsAndTellsByItsStatus) {
  // Shared by a case without input and one with review replies waiting: both expect the same
  // report and an untouched folder, which shows that the replies have no effect.
  const Files typical = {{"Dict.txt", Dict}, {"Input.doc", "The cat szat.\n"}};
  runCases({
      {"a word reported: status 1",
       typical,
       {"-c", "Input.doc"},
       "",
       misspelled("szat") + count(1),
       "",
       1},
      {"nothing reported: status 0, and the last line end joins nothing",
       {{"Dict.txt", Dict}, {"Input.doc", "The cat sat.\n"}},
       {"-c", "Input.doc"},
       "",
       count(0),
       "",
       0},
      {"no reply is read and nothing is written",
       typical,
       {"--check"},
       "y\nszat\nn\n",
       misspelled("szat") + count(1),
       "",
       1},
      {"a named document instead of Input.doc",
       {{"Dict.txt", "dear\nthank\nyou\nfor\nthe\ncat\nyours"}, {"letter.txt", Letter}},
       {"-c", "letter.txt"},
       "",
       misspelled("Anna") + misspelled("Ben") + count(2),
       "",
       1},
      {"an empty document",
       {{"Dict.txt", Dict}, {"Input.doc", ""}},
       {"-c", "Input.doc"},
       "",
       count(0),
       "",
       0},
      {"punctuation, numbers, capitals and possessives",
       {{"Dict.txt", Dict},
        {"Input.doc", "\xE2\x80\x9CThe\xE2\x80\x9D CAT's 1984 \xE2\x80\x93 cat-sat, (Szat)."}},
       {"-c", "Input.doc"},
       "",
       misspelled("Szat") + count(1),
       "",
       1},
      {"a document named after --",
       {{"Dict.txt", Dict}, {"-c", "helo"}},
       {"-c", "--", "-c"},
       "",
       misspelled("helo") + count(1),
       "",
       1},
      {"the same document twice",
       {{"Dict.txt", Dict}, {"a", "helo"}},
       {"-c", "a", "a"},
       "",
       misspelled("helo") + misspelled("helo") + count(2),
       "",
       1},
  });
}

// Positions are line and column, both counted from 1. In "  szat, helo." the words start at
// columns 3 and 9. A byte-order mark takes no column, so "Helo" after it is at 1:1, and a tab
// takes one, so "szat" after it is at 2:2. The name in front is the one given on the command line,
// "./" included; standard input goes by "-" unless --stdin-name names it.
TEST(OptionRunTest, Positions) {
  runCases({
      {"LF line ends",
       {{"Dict.txt", Dict}, {"Input.doc", "The cat\n  szat, helo.\n"}},
       {"-cn", "Input.doc"},
       "",
       "Input.doc:2:3: " + misspelled("szat") + "Input.doc:2:9: " + misspelled("helo") + count(2),
       "",
       1},
      {"CR LF, a byte-order mark and a tab",
       {{"Dict.txt", Dict}, {"a.txt", "\xEF\xBB\xBFHelo cat\r\n\tszat\r\n"}},
       {"-c", "-n", "a.txt"},
       "",
       "a.txt:1:1: " + misspelled("Helo") + "a.txt:2:2: " + misspelled("szat") + count(1 + 1),
       "",
       1},
      {"the file as named",
       {{"Dict.txt", Dict}, {"a.txt", "xq"}},
       {"--positions", "-c", "./a.txt"},
       "",
       "./a.txt:1:1: " + misspelled("xq") + count(1),
       "",
       1},
      {"standard input is -",
       {{"Dict.txt", Dict}},
       {"-n", "-"},
       "the\n cat dgo",
       "-:2:6: " + misspelled("dgo") + count(1),
       "",
       1},
      {"standard input when no FILE is named, by the name --stdin-name gives it",
       {{"Dict.txt", Dict}},
       {"-n", "--stdin-name=notes.txt"},
       "the\n cat dgo",
       "notes.txt:2:6: " + misspelled("dgo") + count(1),
       "",
       1},
  });
}

// Each kind of document is read by its prose alone, chosen by the file's name: the
// words in code, markup, addresses and math are never reported, and positions are those
// of the file as it is.
TEST(OptionRunTest, KindsOfDocument) {
  // Holds the plain words of the samples, so that what is reported is either the planted mistake
  // or, in a failing run, text that should have been skipped. The words "szat" and "helo" are
  // planted in the parts to skip, and "wrold" in the prose.
  const std::string dict = "the\ncat\nsat";
  // Columns count the source text, not the text as displayed: in the HTML case each "&eacute;"
  // takes eight columns, so the word made of two of them and a "t" starts at 30 and "wrold" in the
  // alt text at 58. The man page needs "name" in its list because the heading after .SH is read as
  // prose, while the .TH line is not. In C and Python, strings are prose too, but "%s" and "\n"
  // inside them are not words.
  runCases({
      {"Markdown: front matter, code, a link's destination",
       {{"Dict.txt", dict},
        {"notes.md",
         "---\ntitle: szat\n---\n# The cat\n\nThe `szat` cat [wrold](./szat/helo.md) sat.\n\n"
         "```\nszat helo\n```\n"}},
       {"-c", "-n", "notes.md"},
       "",
       "notes.md:6:17: " + misspelled("wrold") + count(1),
       "",
       1},
      {"HTML: tags, code and script skipped, entities read, alt checked",
       {{"Dict.txt", dict},
        {"page.html",
         "<p>The <code>szat</code> cat &eacute;t&eacute; <img alt=\"wrold\" src=\"szat.png\"> "
         "sat.</p>\n<script>szat()</script>\n"}},
       {"-c", "-n", "page.html"},
       "",
       "page.html:1:30: " + misspelled("\xC3\xA9t\xC3\xA9") +
           "page.html:1:58: " + misspelled("wrold") + count(2),
       "",
       1},
      {"LaTeX: the preamble, labels, math, comments and URLs skipped",
       {{"Dict.txt", dict},
        {"paper.tex",
         "\\documentclass{article}\n\\usepackage{szat}\n\\begin{document}\n"
         "The cat \\label{sec:szat} $szat$ \\emph{wrold} sat. % szat\n"
         "https://szat.org/helo \\url{www.szat.org} (www.helo.org/szat).\n\\end{document}\n"}},
       {"-c", "-n", "paper.tex"},
       "",
       "paper.tex:4:39: " + misspelled("wrold") + count(1),
       "",
       1},
      {"a man page: requests skipped, font escapes read as nothing",
       {{"Dict.txt", dict + "\nname"},
        {"tool.1", ".TH SZAT 1\n.SH NAME\ncat \\- the \\fBwrold\\fR sat\n"}},
       {"-c", "-n", "tool.1"},
       "",
       "tool.1:3:15: " + misspelled("wrold") + count(1),
       "",
       1},
      {"C: comments and strings, not code or placeholders",
       {{"Dict.txt", dict},
        {"main.c", "// The wrold cat.\nint szat(void) { return printf(\"the %s helo\\n\"); }\n"}},
       {"-c", "-n", "main.c"},
       "",
       "main.c:1:8: " + misspelled("wrold") + "main.c:2:40: " + misspelled("helo") + count(2),
       "",
       1},
      {"Python: docstrings, strings and comments",
       {{"Dict.txt", dict},
        {"tool.py",
         "def szat():\n    \"\"\"The wrold cat.\"\"\"\n    return \"helo %s\" % szat  # the "
         "cat\n"}},
       {"-c", "-n", "tool.py"},
       "",
       "tool.py:2:12: " + misspelled("wrold") + "tool.py:3:13: " + misspelled("helo") + count(2),
       "",
       1},
      {"--mode=code takes the language from the file's name",
       {{"Dict.txt", dict}, {"tool.py", "# The wrold cat.\nszat = 'helo'\n"}},
       {"-c", "--mode=code", "tool.py"},
       "",
       misspelled("wrold") + misspelled("helo") + count(2),
       "",
       1},
      {"--mode reads a file as the mode says, whatever its name",
       {{"Dict.txt", dict}, {"notes.txt", "The `szat` cat wrold."}},
       {"-c", "--mode=markdown", "notes.txt"},
       "",
       misspelled("wrold") + count(1),
       "",
       1},
      {"--stdin-name chooses standard input's reading by its name",
       {{"Dict.txt", dict}},
       {"-c", "-n", "--stdin-name=notes.md"},
       "The `szat` cat wrold.",
       "notes.md:1:16: " + misspelled("wrold") + count(1),
       "",
       1},
      {"an unknown mode is a usage error",
       {{"Dict.txt", dict}},
       {"-c", "--mode=fortran"},
       "",
       "",
       "spellcheck: unknown mode 'fortran' (text, markdown, html, xml, tex, nroff or code)\n"
       "Try 'spellcheck --help' for more information.\n",
       2},
  });
}

// -s ends a report line with up to five suggestions, best first, written with the capitals
// of the word; a line with none is as without -s, and -l lines stay bare words.
TEST(OptionRunTest, Suggestions) {
  // Seven words one letter from "cat", all at the same cost: the first five in byte order.
  const std::string near = "bcat\r\ndcat\r\nfcat\r\ngcat\r\njcat\r\nlcat\r\nmcat";
  // "szat" gets "sat" before "cat" because dropping the z is one change, while "cat" takes two.
  // With seven equal candidates for "cat", the list stops after "jcat", and "lcat" and "mcat" are
  // left out. The typed word's capitals carry over: "Helo" gets "Hello", and "CAT" gets "BCAT".
  runCases({
      {"some, none and five",
       {{"Dict.txt", Dict + "\r\nhello"}, {"Input.doc", "Helo the szat, xqzjv.\n"}},
       {"-cs", "Input.doc"},
       "",
       "Helo  is misspelled. Suggestions: Hello\n"
       "szat  is misspelled. Suggestions: sat, cat\n" +
           misspelled("xqzjv") + count(3),
       "",
       1},
      {"at most five",
       {{"Dict.txt", near}, {"Input.doc", "cat CAT"}},
       {"--suggest", "--check", "Input.doc"},
       "",
       "cat  is misspelled. Suggestions: bcat, dcat, fcat, gcat, jcat\n"
       "CAT  is misspelled. Suggestions: BCAT, DCAT, FCAT, GCAT, JCAT\n" +
           count(2),
       "",
       1},
      {"after the position",
       {{"Dict.txt", Dict}, {"a.txt", "\n  szat"}},
       {"-snc", "a.txt"},
       "",
       "a.txt:2:3: szat  is misspelled. Suggestions: sat, cat\n" + count(1),
       "",
       1},
      {"not in list mode", {{"Dict.txt", Dict}}, {"-ls"}, "szat\n", "szat\n", "", 0},
  });
}

// List mode is what editors call: bare words, one to a line as the text writes them, with no count
// and no "is misspelled". A word unknown in two files is printed for both.
TEST(OptionRunTest, ListMode) {
  // "Helo" and "helo" differ in capitals only, and both are printed, each as its own file has it.
  const Files files = {
      {"Dict.txt", Dict}, {"a.txt", "The Helo, cat\n"}, {"b.txt", "wrold sat helo"}};
  // In the case with the editors' flags, "tex" and "3" are the values of -T and -W. Were they
  // taken for documents, standard input would not be read and two missing files would be named on
  // standard error. The case of a missing file shows that trouble with one document does not stop
  // the ones after it, while a missing word list leaves nothing printed.
  runCases({
      {"files, each unknown word on its own line",
       files,
       {"-l", "a.txt", "b.txt"},
       "",
       "Helo\nwrold\nhelo\n",
       "",
       0},
      {"standard input when no file is named",
       files,
       {"-l"},
       "Helo the\nwrold\n",
       "Helo\nwrold\n",
       "",
       0},
      {"nothing unknown", files, {"-l"}, "the cat", "", "", 0},
      {"the flags editors pass, and their word lists",
       files,
       {"-l", "-B", "-m", "-C", "-S", "-T", "tex", "-W", "3", "--encoding=utf-8", "-d", "Dict.txt"},
       "Helo the",
       "Helo\n",
       "",
       0},
      {"-n and -c change nothing", files, {"-lnc", "a.txt"}, "", "Helo\n", "", 0},
      {"a missing file is trouble; the others are read",
       files,
       {"-l", "a.txt", "none.txt", "b.txt"},
       "",
       "Helo\nwrold\nhelo\n",
       noSuchFile("none.txt"),
       2},
      {"a missing word list is trouble",
       {{"a.txt", "x"}},
       {"-l", "a.txt"},
       "",
       "",
       noSuchFile("Dict.txt"),
       2},
  });
}

// Covers which lists are read and how their capitals count. The two kinds of list differ when
// missing: without the word list nothing is checked and the status is 2, while a personal list not
// there yet counts as empty and is not mentioned.
TEST(OptionRunTest, WordLists) {
  // Neither "szat" nor "helo" is in Dict.txt, so the number of words reported tells which extra
  // list was read: 2 with none, 1 once a personal list supplies "szat".
  const Files files = {{"Dict.txt", Dict}, {"Input.doc", "The szat helo"}};
  // A list word in small letters also passes with a first capital or in full capitals, so "paris"
  // admits all three forms. One with capitals passes as written or in full capitals: "iPod" admits
  // "IPOD" but not "ipod". That leaves five of the sample's words. The literals with "\xC3\xBC"
  // and "\xC3\x9C" are split before "ber" and "BER" because a hex escape takes in every hex digit
  // that follows, and b and e are such digits.
  runCases({
      {"-d names the word list",
       {{"words.txt", "the\nszat"}, {"Input.doc", "The szat helo"}},
       {"-c", "-d", "words.txt", "Input.doc"},
       "",
       misspelled("helo") + count(1),
       "",
       1},
      {"--dictionary=FILE",
       {{"words.txt", "the\nszat\nhelo"}, {"Input.doc", "The szat helo"}},
       {"--dictionary=words.txt", "-c", "Input.doc"},
       "",
       count(0),
       "",
       0},
      {"a missing word list: nothing checked",
       files,
       {"-c", "-d", "none.txt", "Input.doc"},
       "",
       "",
       noSuchFile("none.txt"),
       2},
      {"a missing Dict.txt is trouble too",
       {{"Input.doc", "the"}},
       {"-c", "Input.doc"},
       "",
       "",
       noSuchFile("Dict.txt"),
       2},
      {"the personal list is read after the word list",
       {{"Dict.txt", Dict}, {"mine.txt", "szat\r\n"}, {"Input.doc", "The szat helo"}},
       {"-c", "-p", "mine.txt", "Input.doc"},
       "",
       misspelled("helo") + count(1),
       "",
       1},
      {"a missing personal list is empty",
       files,
       {"-c", "--personal", "mine.txt", "Input.doc"},
       "",
       misspelled("szat") + misspelled("helo") + count(2),
       "",
       1},
      {"capitals as the list writes them",
       {{"Dict.txt",
         "London\nparis\nCA\nNASA\n\xC3\xBC"
         "ber\niPod\nMcDonald\nhello"},
        {"Input.doc",
         "london Paris PARIS paris cA CA NASA nASA \xC3\x9C"
         "ber \xC3\x9C"
         "BER IPOD ipod "
         "MCDONALD mcDonald\n"}},
       {"-c", "Input.doc"},
       "",
       misspelled("london") + misspelled("cA") + misspelled("nASA") + misspelled("ipod") +
           misspelled("mcDonald") + count(5),
       "",
       1},
      {"suggestions as the list writes them, in the typed word's capitals where it allows",
       {{"Dict.txt", "London\nNASA\niPod\nhello"}, {"Input.doc", "lundon nasa Helo HELO ipdo"}},
       {"-cs", "Input.doc"},
       "",
       "lundon  is misspelled. Suggestions: London\n"
       "nasa  is misspelled. Suggestions: NASA\n"
       "Helo  is misspelled. Suggestions: Hello\n"
       "HELO  is misspelled. Suggestions: HELLO\n"
       "ipdo  is misspelled. Suggestions: iPod\n" +
           count(5),
       "",
       1},
      {"a personal list that is a folder is trouble",
       {{"Dict.txt", Dict}, {"mine", Folder}, {"Input.doc", "the"}},
       {"-c", "-p", "mine", "Input.doc"},
       "",
       "",
       "spellcheck: mine: Is a directory\n",
       2},
  });
}

// Several documents make one run: reports come in the order of the arguments, a single count
// closes them, and the status is that of the run as a whole. One missing document makes it 2 even
// though others had words reported, and when no document could be read the count is left out.
TEST(OptionRunTest, SeveralDocuments) {
  // "helo" is at 1:5 in a.txt and "wrold" at 2:1 in b.txt, so a position shows that line numbers
  // start again with each document.
  const Files files = {{"Dict.txt", Dict}, {"a.txt", "the helo"}, {"b.txt", "cat\nwrold"}};
  runCases({
      {"in the order given, one count",
       files,
       {"-c", "b.txt", "a.txt"},
       "",
       misspelled("wrold") + misspelled("helo") + count(2),
       "",
       1},
      {"a missing one is told and the others are checked",
       files,
       {"-cn", "a.txt", "none.txt", "b.txt"},
       "",
       "a.txt:1:5: " + misspelled("helo") + "b.txt:2:1: " + misspelled("wrold") + count(2),
       noSuchFile("none.txt"),
       2},
      {"a missing one with nothing reported is still trouble, and no count passes for a clean one",
       files,
       {"-c", "none.txt"},
       "",
       "",
       noSuchFile("none.txt"),
       2},
      {"a document on standard input among them",
       files,
       {"-c", "a.txt", "-"},
       "dgo the",
       misspelled("helo") + misspelled("dgo") + count(2),
       "",
       1},
  });
}

// cmd.exe and PowerShell leave wildcards to the program, so the Windows build expands them.
TEST(OptionRunTest, WildcardsAreExpandedOnWindows) {
  // Elsewhere the program would get the pattern as a plain name, and the expected output below
  // would not hold.
  if (!programIsWindows()) GTEST_SKIP() << "a POSIX shell expands them before the program runs";
  // The patterns are given as "*.doc" and then "a?txt", so notes.doc is expected first although
  // a.txt sorts before it: the order of the arguments counts. A pattern without a match stays as
  // it is and is opened as a name, which Windows refuses with "Invalid argument" rather than as a
  // missing file.
  const Files files = {{"Dict.txt", Dict}, {"a.txt", "the helo"}, {"notes.doc", "wrold"}};
  runCases({
      {"a pattern names the files it matches",
       files,
       {"-cn", "*.doc", "a?txt"},
       "",
       "notes.doc:1:1: " + misspelled("wrold") + "a.txt:1:5: " + misspelled("helo") + count(2),
       "",
       1},
      {"a pattern that matches nothing is a name no file can have",
       files,
       {"-c", "z*.txt"},
       "",
       "",
       "spellcheck: z*.txt: Invalid argument\n",
       2},
  });
}

// Follows the review: after the report comes the question, "y" shows the unknown words and asks
// for one, the word typed is added, and the question comes again until "n". The status tells what
// the check found, so it stays 1 after a word is added, but becomes 2 when adding fails.
TEST(OptionRunTest, Review) {
  // Two unknown words, so that after one is added the next listing still has something to show.
  const Files files = {{"Dict.txt", Dict}, {"Input.doc", "The Helo szat"}};
  // Check mode's output with the question after it: both cases that decline and cases that add a
  // word start with this.
  const std::string report = misspelled("Helo") + misspelled("szat") + count(2) + Question;
  // The listing before anything is added. Once "szat" has gone to the list, the next round shows
  // "< Helo  >" alone.
  const std::string listing = "< Helo szat  >\n";
  // Line ends follow the list that grows. A new one gets LF; "a\r\n" gains "szat\r\n"; "a\r\nb",
  // whose last line is open, first gets "\r\n" and then "szat\r\n", or the new word would run on
  // from "b". With a document on standard input there is no review, since replies come from there
  // too: in "helo y szat" the "y" is text. The last case checks the word list against itself, so
  // no word is reported, and mine.txt must not appear just because -p names it.
  runCases({
      {"declined: the status still tells of the words",
       files,
       {"Input.doc"},
       "n\n",
       report + Farewell,
       "",
       1},
      {"a word goes, as it stands, to the personal list named after the word list, folders "
       "and all, never to the word list",
       files,
       {"Input.doc"},
       "y\nHelo\nn\n",
       report + listing + WordPrompt + Again + Farewell,
       "",
       1,
       {{"data", Folder}, {"data/spellcheck/Dict.txt", "Helo\n"}}},
      {"a personal list there already is read, and grows by a line",
       {{"Dict.txt", Dict},
        {"Input.doc", "The Helo szat"},
        {"data", Folder},
        {"data/spellcheck", Folder},
        {"data/spellcheck/Dict.txt", "szat\n"}},
       {"Input.doc"},
       "y\nHelo\nn\n",
       misspelled("Helo") + count(1) + Question + "< Helo  >\n" + WordPrompt + Again + Farewell,
       "",
       1,
       {{"data/spellcheck/Dict.txt", "szat\nHelo\n"}}},
      {"to the personal list with -p, created when missing",
       files,
       {"-p", "mine.txt", "Input.doc"},
       "y\nszat\ny\nHelo\nn\n",
       report + listing + WordPrompt + Again + "< Helo  >\n" + WordPrompt + Again + Farewell,
       "",
       1,
       {{"mine.txt", "szat\nHelo\n"}}},
      {"a -p list in CR LF keeps them",
       {{"Dict.txt", Dict}, {"Input.doc", "The Helo szat"}, {"crlf.txt", "a\r\n"}},
       {"-p", "crlf.txt", "Input.doc"},
       "y\nszat\nn\n",
       report + listing + WordPrompt + Again + Farewell,
       "",
       1,
       {{"crlf.txt", "a\r\nszat\r\n"}}},
      {"a -p list without a last line end first gets one, of its own kind",
       {{"Dict.txt", Dict}, {"Input.doc", "The Helo szat"}, {"open.txt", "a\r\nb"}},
       {"-p", "open.txt", "Input.doc"},
       "y\nszat\nn\n",
       report + listing + WordPrompt + Again + Farewell,
       "",
       1,
       {{"open.txt", "a\r\nb\r\nszat\r\n"}}},
      {"not to the word list -d names, but to its personal list",
       {{"words.txt", "the"}, {"Input.doc", "helo"}},
       {"-d", "words.txt", "Input.doc"},
       "y\nhelo\nn\n",
       misspelled("helo") + count(1) + Question + "< helo  >\n" + WordPrompt + Again + Farewell,
       "",
       1,
       {{"data", Folder}, {"data/spellcheck/words.txt", "helo\n"}}},
      {"a word that cannot be added is trouble, named on standard error",
       files,
       {"-p", "nowhere/mine.txt", "Input.doc"},
       "y\nszat\nn\n",
       report + listing + WordPrompt + NotAdded + Again + Farewell,
       "spellcheck: nowhere/mine.txt: cannot add 'szat': No such file or directory\n",
       2},
      {"no review when a document is standard input",
       files,
       {"-"},
       "helo y szat",
       misspelled("helo") + misspelled("szat") + count(2),
       "",
       1},
      {"nothing to review",
       files,
       {"-p", "mine.txt", "Dict.txt"},
       "n\n",
       count(0) + Question + Farewell,
       "",
       0},
  });
}

// A usage error: two lines on standard error, status 2, nothing on standard output, and
// no file read, written or created.
TEST(OptionRunTest, UsageErrorsTouchNoFile) {
  // The first line wanted also serves as the name of the case in a failure. The cases cover a long
  // and a short option that do not exist, a value missing from either form, and a value given to
  // an option that takes none.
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
  // The bad option stands alone, before a document or after one; in each place it must stop the
  // run before any document is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wantFirstLine);
    TempDir dir;
    // Dict.txt is left out on purpose: a run that went on to read it would name the missing file
    // on standard error.
    dir.write("Input.doc", "cat dgo");
    // The replies would add "dgo" in a review, so a run that went past the bad option would have
    // all it needs to write a list.
    const ProgramRun run = runSpellcheck(dir.path(), "y\ndgo\nn\n", c.arguments);
    EXPECT_EQ(run.out, "");
    // The std::string is needed for the +, which does not join two C strings.
    EXPECT_EQ(run.err,
              std::string(c.wantFirstLine) + "Try 'spellcheck --help' for more information.\n");
    EXPECT_EQ(run.exitStatus, 2);
    // The text that read gives for a file that is not there: no list was created.
    EXPECT_EQ(dir.read("Dict.txt"), "<missing>");
    EXPECT_EQ(dir.read("Input.doc"), "cat dgo");
  }
}

// A read that fails, from the fault library preloaded into the program (POSIX only): the
// n-th read of a regular file fails with EIO.
TEST(OptionRunTest, ReadErrors) {
  // The fault library is brought in through LD_PRELOAD, which the dynamic linker of a POSIX system
  // honours.
  if (programIsWindows()) GTEST_SKIP() << "the fault library reaches POSIX programs only";
  // The reader asks for 64 KiB at a time: the first read of a.txt ends inside its 13108th
  // "helo", which the failing second read cuts, so that one is not reported.
  std::string many;
  // Five bytes a word make 100,000 bytes: more than one read of 65,536 and less than two, so the
  // second read is still in the middle of the text.
  for (int i = 0; i < 20000; ++i) many += "helo ";
  std::string report;
  // 13,107 words of five bytes fill 65,535 bytes, which leaves one byte of the first read for the
  // "h" of the next word. With "dgo" from b.txt the count is 13,108.
  for (int i = 0; i < 13107; ++i) report += misspelled("helo");
  // Null when the variable is not set, which is why it is tested before it is joined into a string
  // below.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // A fault is written as the call, its number and the outcome, so "read:3:error" fails the third
  // read. The numbers hold while Dict.txt fits into one read; a list above 64 KiB would shift
  // those of a.txt.
  const struct {
    const char* name;
    const char* fault;
    std::string wantOut;
    std::string wantErr;
  } cases[] = {
      // Reads: Dict.txt's bytes, its end, then a.txt's.
      {"the word list: nothing checked", "read:1:error", "",
       "spellcheck: Dict.txt: Input/output error\n"},
      {"a document at its start: the others are checked", "read:3:error",
       misspelled("dgo") + count(1), "spellcheck: a.txt: Input/output error\n"},
      {"a document partway: the words read whole are reported", "read:4:error",
       report + misspelled("dgo") + count(13108), "spellcheck: a.txt: Input/output error\n"},
  };
  // A failed document does not end the run: b.txt comes after a.txt, so its "dgo" shows that the
  // check went on. A failed word list does end it, with no count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("Dict.txt", "the\ncat");
    dir.write("a.txt", many);
    dir.write("b.txt", "the dgo");
    ProgramInput input;
    // Each entry is NAME=value. SPELLCHECK_IO_FAULTS has to be a string literal from the build, as
    // it is joined to "LD_PRELOAD=" at compile time. Options already set for the sanitizer are
    // kept in front of the one added here.
    input.environment = {
        "LD_PRELOAD=" SPELLCHECK_IO_FAULTS, std::string("SPELLCHECK_FAULT=") + c.fault,
        // A sanitizer build lets the fault library load first.
        std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":verify_asan_link_order=0"};
    const ProgramRun run = runSpellcheck(dir.path(), input, {"-c", "a.txt", "b.txt"});
    EXPECT_EQ(run.out, c.wantOut);
    EXPECT_EQ(run.err, c.wantErr);
    // Trouble in every case, even where words were reported and the status would otherwise be 1.
    EXPECT_EQ(run.exitStatus, 2);
  }
}

}  // namespace

}  // namespace spellcheck
