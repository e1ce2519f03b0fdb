// What the command line asks for. No argument at all is the bare run (Input.doc against
// Dict.txt, then the review); any argument makes a run with options, parsed as GNU tools
// parse theirs: grouped short options (-cn), --name=VALUE and --name VALUE, options and
// FILEs in any order, "--" ending the options, and "-" naming standard input.
#ifndef SPELLCHECK_COMMAND_LINE_H_
#define SPELLCHECK_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

namespace spellcheck {

// A run with options.
struct Options {
  // -d, in order (a value with commas names several); a word is known when any of them
  // knows it. Each is a word list, a hunspell pair or a hunspell name (see
  // dictionary_search.h). None given: the default dictionary.
  std::vector<std::string> dictionaries;
  std::optional<std::string> personal;   // -p: read after the word list; added words go here.
  bool check = false;                    // -c: report only.
  bool list = false;                     // -l: each unknown word on a line, nothing else.
  bool positions = false;                // -n: FILE:LINE:COLUMN: before each report line.
  bool pipe = false;                     // -a: pipe mode, ispell's protocol on standard input.
  bool suggest = false;                  // -s: up to five suggestions after each report line.
  std::string mode;                      // --mode, -t, -H: the reading of every document;
                                         // empty: by each file's name.
  std::optional<std::string> stdinName;  // --stdin-name: standard input's name.
  bool interactive = false;              // -i: correct each FILE word by word, on a terminal.
  bool backup = true;                    // Without --no-backup: -i keeps FILE.bak.
  // --encoding: pipe mode's input and answers in this 8-bit set (unicode::charsetTable's
  // names, and latin1); empty, utf-8 or utf8: UTF-8.
  std::string encoding;
  std::vector<std::string> files;        // The documents, in order; "-" is standard input.
};

enum class Request {
  BareRun,           // No argument: the fixed run in the current directory.
  OptionRun,         // A run with `options`.
  Help,              // --help or -h (the first of it and --version wins).
  Version,           // --version or -V.
  PipeVersion,       // -v or -vv: pipe mode's version line, as editors ask ispell for it.
  ListDictionaries,  // -D: the dictionary search path and the dictionaries in it.
  UsageError,        // An unknown option, or one missing its value or given one it takes none.
};

struct CommandLine {
  Request request = Request::BareRun;
  Options options;    // For OptionRun.
  std::string error;  // For UsageError: what was wrong, naming the option.
};

// Reads argv[1..argc-1]. Options are taken in order; the first --help, --version or
// usage error decides, and what follows it is not looked at.
CommandLine parseCommandLine(int argc, const char* const* argv);

// The two lines written to standard error for a usage error: "spellcheck: " and
// `error`, then where to find help.
std::string usageErrorText(const std::string& error);

// The usage text for --help, ending in a line feed: the synopsis, one line per option,
// and the exit statuses of both runs.
std::string usageText();

// The line printed by --version: "spellcheck X.Y.Z\n".
std::string versionLine();

}  // namespace spellcheck

#endif  // SPELLCHECK_COMMAND_LINE_H_
