// The command line: every form an option can take, every usage error and its message,
// and the texts of --help and --version.
#include "command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace spellcheck {

namespace {

// Builds the arguments as main receives them, with the program's name in front and a null pointer
// behind. The vector is taken by value, so the test's own row stays as it was for the trace.
CommandLine parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "spellcheck");
  // Taken before the null pointer is added, which argc must not count: for {"-c"} it is 2, while
  // the array has 3 entries.
  const int argc = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  return parseCommandLine(argc, arguments.data());
}

// Labels a row in the failure trace; a row without arguments shows as "(none)".
std::string joined(const std::vector<const char*>& arguments) {
  std::string text;
  for (const char* argument : arguments) text += std::string(text.empty() ? "" : " ") + argument;
  return text.empty() ? "(none)" : text;
}

TEST(CommandLineTest, NoArgumentIsTheBareRun) {
  EXPECT_EQ(parse({}).request, Request::BareRun);
  const char* argv[] = {"spellcheck", nullptr};
  EXPECT_EQ(parseCommandLine(1, argv).request, Request::BareRun);
  // A program can be started with no arguments at all, not even its name. The parser must then
  // leave the null argv alone; the parse helper cannot make this case, as it puts a name in front.
  EXPECT_EQ(parseCommandLine(0, nullptr).request, Request::BareRun);
}

// What a run with options is given, written out so a row reads as the options it means.
struct Wanted {
  // In the order given, which the comparison keeps. One option can add several names, as a comma
  // separates them.
  std::vector<std::string> dictionaries;
  // Optional, so that no personal list at all differs from one whose name is empty.
  std::optional<std::string> personal;
  // The flags start as false, so a row names only what its arguments turn on, and the comparison
  // also catches a flag turned on by mistake.
  bool check = false;
  bool list = false;
  bool positions = false;
  bool suggest = false;
  std::vector<std::string> files;
};

// Short options can be joined, and one that takes a value ends the group: in "-cdwords.txt" the
// "c" is a flag and all that follows "d" is the value, so "-dcn" names a word list "cn" and sets
// no flag. A long option takes its value after "=" or as the next argument, and only the first "="
// divides: "--dictionary=a=b" names "a=b".
TEST(CommandLineTest, EveryFormOfEveryOption) {
  // Starts from the defaults and lets the row's lambda change them. The parameter is auto because
  // each lambda has a type of its own.
  auto with = [](auto set) {
    Wanted wanted;
    set(wanted);
    return wanted;
  };
  const struct {
    std::vector<const char*> arguments;
    Wanted want;
  } cases[] = {
      {{"-c"}, with([](Wanted& w) { w.check = true; })},
      {{"--check"}, with([](Wanted& w) { w.check = true; })},
      {{"-l"}, with([](Wanted& w) { w.list = true; })},
      {{"--list"}, with([](Wanted& w) { w.list = true; })},
      {{"-n"}, with([](Wanted& w) { w.positions = true; })},
      {{"--positions"}, with([](Wanted& w) { w.positions = true; })},
      {{"-s"}, with([](Wanted& w) { w.suggest = true; })},
      {{"--suggest"}, with([](Wanted& w) { w.suggest = true; })},
      {{"-csn"}, with([](Wanted& w) { w.check = w.suggest = w.positions = true; })},
      {{"-cn"}, with([](Wanted& w) { w.check = w.positions = true; })},
      {{"-nlc"}, with([](Wanted& w) { w.check = w.list = w.positions = true; })},
      {{"-c", "-c"}, with([](Wanted& w) { w.check = true; })},
      {{"-d", "words.txt"}, with([](Wanted& w) { w.dictionaries = {"words.txt"}; })},
      {{"-dwords.txt"}, with([](Wanted& w) { w.dictionaries = {"words.txt"}; })},
      {{"--dictionary=words.txt"}, with([](Wanted& w) { w.dictionaries = {"words.txt"}; })},
      {{"--dictionary", "words.txt"}, with([](Wanted& w) { w.dictionaries = {"words.txt"}; })},
      {{"--dictionary="}, with([](Wanted& w) { w.dictionaries = {""}; })},
      {{"--dictionary=a=b"}, with([](Wanted& w) { w.dictionaries = {"a=b"}; })},
      {{"-d", ""}, with([](Wanted& w) { w.dictionaries = {""}; })},
      // A value is the next argument whatever it looks like, as in getopt.
      {{"-d", "-c"}, with([](Wanted& w) { w.dictionaries = {"-c"}; })},
      {{"-d", "a", "-d", "b"}, with([](Wanted& w) {
         // A repeated option adds to the list and does not replace it.
         w.dictionaries = {"a", "b"};
       })},
      {{"-d", "a,b"}, with([](Wanted& w) {
         // The comma form gives the same two names as two separate options.
         w.dictionaries = {"a", "b"};
       })},
      {{"-cdwords.txt"}, with([](Wanted& w) { w.check = true, w.dictionaries = {"words.txt"}; })},
      {{"-cd", "words.txt"},
       with([](Wanted& w) { w.check = true, w.dictionaries = {"words.txt"}; })},
      {{"-dcn"}, with([](Wanted& w) { w.dictionaries = {"cn"}; })},
      {{"-p", "mine.txt"}, with([](Wanted& w) { w.personal = "mine.txt"; })},
      {{"-pmine.txt"}, with([](Wanted& w) { w.personal = "mine.txt"; })},
      {{"--personal=mine.txt"}, with([](Wanted& w) { w.personal = "mine.txt"; })},
      {{"--personal", "mine.txt"}, with([](Wanted& w) { w.personal = "mine.txt"; })},
      {{"letter.txt"}, with([](Wanted& w) { w.files = {"letter.txt"}; })},
      {{"a.txt", "-c", "b.txt"}, with([](Wanted& w) {
         // Options may stand between files; they do not end the list of files.
         w.check = true, w.files = {"a.txt", "b.txt"};
       })},
      {{"b.txt", "a.txt"}, with([](Wanted& w) {
         w.files = {"b.txt", "a.txt"};
       })},
      {{"-"}, with([](Wanted& w) { w.files = {"-"}; })},
      {{"-c", "-", "a.txt", "-"}, with([](Wanted& w) {
         // A file named twice is kept twice, and "-" holds its place among the others.
         w.check = true, w.files = {"-", "a.txt", "-"};
       })},
      {{""}, with([](Wanted& w) { w.files = {""}; })},
      {{"--", "-c", "--help", "-"}, with([](Wanted& w) {
         // After "--" everything is a file, even what looks like an option. Only the first "--"
         // has this effect: in the next row the second one is itself a file.
         w.files = {"-c", "--help", "-"};
       })},
      {{"-c", "--", "--"}, with([](Wanted& w) { w.check = true, w.files = {"--"}; })},
      // The flags editors pass, with their values, in every form.
      {{"-l", "-m", "-B", "-C", "-S", "-T", "tex", "-W", "3", "--encoding=utf-8"},
       with([](Wanted& w) { w.list = true; })},
      {{"-lBmCS", "-Ttex", "-W3", "--encoding", "latin1"}, with([](Wanted& w) { w.list = true; })},
      {{"-BT", "tex", "-cW", "3"}, with([](Wanted& w) { w.check = true; })},
      {{"-T", "-c"}, with([](Wanted&) {})},  // "-c" is the value of -T.
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.arguments));
    const CommandLine line = parse(c.arguments);
    // An ASSERT, since the options mean nothing for a refused line. The parser's message is
    // printed to show why a row was refused.
    ASSERT_EQ(line.request, Request::OptionRun) << line.error;
    EXPECT_EQ(line.options.dictionaries, c.want.dictionaries);
    EXPECT_EQ(line.options.personal, c.want.personal);
    // Every flag is compared in every row, which is how the editors' flags are shown to change
    // nothing here.
    EXPECT_EQ(line.options.check, c.want.check);
    EXPECT_EQ(line.options.list, c.want.list);
    EXPECT_EQ(line.options.positions, c.want.positions);
    EXPECT_EQ(line.options.suggest, c.want.suggest);
    EXPECT_EQ(line.options.files, c.want.files);
  }
}

// Arguments are taken from left to right and the first of these three settles the request, even
// inside a group: "-ch" passes over "c" and stops at "h", and "-hV" never gets to "V". An unknown
// option before --help is an error, one after it is not noticed. Text taken as an option's value,
// or standing after "--", asks for nothing.
TEST(CommandLineTest, FirstOfHelpVersionOrAnErrorDecides) {
  const struct {
    std::vector<const char*> arguments;
    Request want;
  } cases[] = {
      {{"--help"}, Request::Help},
      {{"-h"}, Request::Help},
      {{"--version"}, Request::Version},
      {{"-V"}, Request::Version},
      {{"-h", "--version"}, Request::Help},
      {{"-V", "--help"}, Request::Version},
      {{"Other.doc", "--help"}, Request::Help},
      {{"-ch"}, Request::Help},
      {{"-hV"}, Request::Help},
      {{"--help", "--frobnicate"}, Request::Help},
      {{"-d", "--help"}, Request::OptionRun},  // The word list "--help".
      {{"--", "--help"}, Request::OptionRun},  // The document "--help".
      {{"--frobnicate", "--help"}, Request::UsageError},
      {{"-x", "-V"}, Request::UsageError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.arguments));
    EXPECT_EQ(parse(c.arguments).request, c.want);
  }
}

// An unknown long option is quoted whole, with its "=" part, but from a group only the offending
// letter is named: "-cx" complains of '-x'. A missing value is worded in two ways, one for short
// and one for long options. "--check=" is refused as well, because an empty value is still a
// value.
TEST(CommandLineTest, UsageErrorsNameTheOption) {
  const struct {
    std::vector<const char*> arguments;
    const char* want;
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--frobnicate=3"}, "unknown option '--frobnicate=3'"},
      {{"--HELP"}, "unknown option '--HELP'"},
      {{"--dict=a"}, "unknown option '--dict=a'"},  // No abbreviations.
      {{"---"}, "unknown option '---'"},
      {{"--=x"}, "unknown option '--=x'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-cx"}, "unknown option '-x'"},
      {{"-q", "-x"}, "unknown option '-q'"},
      {{"a.txt", "-c", "-y"}, "unknown option '-y'"},
      {{"-d"}, "option requires an argument -- 'd'"},
      {{"-cd"}, "option requires an argument -- 'd'"},
      {{"-p"}, "option requires an argument -- 'p'"},
      {{"-T"}, "option requires an argument -- 'T'"},
      {{"-lW"}, "option requires an argument -- 'W'"},
      {{"--dictionary"}, "option '--dictionary' requires an argument"},
      {{"--personal"}, "option '--personal' requires an argument"},
      {{"--encoding"}, "option '--encoding' requires an argument"},
      {{"-a", "--encoding=ebcdic"},
       "unknown encoding 'ebcdic' (utf-8, or an 8-bit set: iso-8859-1 to iso-8859-16, koi8-r, "
       "koi8-u, cp1251)"},
      {{"--check=yes"}, "option '--check' doesn't allow an argument"},
      {{"--check="}, "option '--check' doesn't allow an argument"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.arguments));
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.request, Request::UsageError);
    // The exact text is compared, so a changed wording in the parser has to be changed here too.
    EXPECT_EQ(line.error, c.want);
  }
}

// Pipe mode takes the flags editors pass to ispell -a, -n (nroff to ispell) and -t (TeX)
// among them; -v and -vv ask for its version line.
TEST(CommandLineTest, PipeModeAndItsVersionLine) {
  // The clash of -a with -c or -l gives the same message in either order, so it cannot depend on
  // which came first. Even "-", which elsewhere names a file argument, is refused beside -a. The
  // version request wins with -a before or after it.
  const struct {
    std::vector<const char*> arguments;
    Request want;
    bool wantPipe;
    std::string wantError;
  } cases[] = {
      {{"-a"}, Request::OptionRun, true, ""},
      {{"-a", "-m", "-B", "-p", "mine.txt", "-d", "words.txt"}, Request::OptionRun, true, ""},
      {{"-aBm", "-C", "-S", "-t", "-n", "-W", "3", "-T", "utf8", "--encoding=utf-8"},
       Request::OptionRun,
       true,
       ""},
      {{"-t"}, Request::OptionRun, false, ""},
      {{"-v"}, Request::PipeVersion, false, ""},
      {{"-vv"}, Request::PipeVersion, false, ""},
      {{"-v", "-d", "words.txt", "-a"}, Request::PipeVersion, false, ""},
      {{"-a", "-v"}, Request::PipeVersion, true, ""},
      {{"-a", "letter.txt"},
       Request::UsageError,
       false,
       "option '-a' reads standard input and takes no FILE"},
      {{"-a", "-"},
       Request::UsageError,
       false,
       "option '-a' reads standard input and takes no FILE"},
      {{"-al"}, Request::UsageError, false, "option '-a' cannot be used with '-c' or '-l'"},
      {{"-c", "-a"}, Request::UsageError, false, "option '-a' cannot be used with '-c' or '-l'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.arguments));
    const CommandLine line = parse(c.arguments);
    EXPECT_EQ(line.request, c.want);
    // Rows that are no usage error expect an empty message, so a text left behind by a successful
    // parse would fail here.
    EXPECT_EQ(line.error, c.wantError);
    // The pipe flag is compared for option runs only; in the rows for a version or an error,
    // wantPipe is not looked at.
    if (c.want == Request::OptionRun) {
      EXPECT_EQ(line.options.pipe, c.wantPipe);
    }
  }
}

// The parser's messages carry neither the program's name nor a line end; this function adds both,
// along with the hint.
TEST(CommandLineTest, UsageErrorTextIsTwoLines) {
  EXPECT_EQ(usageErrorText("unknown option '-x'"),
            "spellcheck: unknown option '-x'\n"
            "Try 'spellcheck --help' for more information.\n");
}

TEST(CommandLineTest, VersionIsOneLineOfThreeNumbers) {
  // regex_match has to cover the whole text, so exactly one line feed must end it and nothing may
  // follow. The numbers are left open, which lets the version change without touching the test.
  EXPECT_TRUE(std::regex_match(versionLine(), std::regex("spellcheck [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << versionLine();
}

TEST(CommandLineTest, UsageNamesTheFilesTheOptionsAndTheManual) {
  const std::string usage = usageText();
  // Options that have no long name are searched for with two spaces behind them, so that a chance
  // match does not count: "-v" alone would already be found inside "--version".
  for (const char* needed : {"Dict.txt",
                             "Input.doc",
                             "--help",
                             "--version",
                             "Exit status",
                             "man spellcheck",
                             "spellcheck [OPTION]... [FILE]...",
                             "-d, --dictionary=NAME",
                             "-p, --personal=FILE",
                             "-c, --check",
                             "-l, --list",
                             "-n, --positions",
                             "-s, --suggest",
                             "-a  ",
                             "-D, --list-dictionaries",
                             "-h, --help",
                             "-V, --version",
                             "-v  ",
                             "--mode=NAME",
                             "-t  ",
                             "-H  ",
                             "--stdin-name=NAME",
                             "--encoding=NAME",
                             "-m, -B, -C, -S, -T TYPE, -W N",
                             "Exit status of the bare run",
                             "Exit status of a run with options"}) {
    // Printing the text searched for is what tells the entries apart, as they all fail on this
    // same line.
    EXPECT_NE(usage.find(needed), std::string::npos) << needed;
  }
  EXPECT_EQ(usage.back(), '\n');
  std::istringstream lines(usage);
  // getline drops the line feed, so 80 is the width of the text alone, counted in bytes. The
  // offending line is printed when it is too long.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace

}  // namespace spellcheck
