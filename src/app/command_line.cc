/*
 * Turns the arguments into one CommandLine and builds the usage, error and version texts. One
 * table of option rows drives both the parser and the option list of the usage text. Parsing goes
 * left to right, each row's function writing its setting into the result; it stops at the first
 * error or at an option that asks for a request of its own, such as help. Only when all arguments
 * are read are the settings checked against each other, so their order doesn't matter there.
 */
#include "command_line.h"

#include <cstring>
#include <string_view>

#include "eight_bit_text.h"
#include "reading.h"
#include "unicode.h"
#include "version.h"

namespace spellcheck {

namespace {

// One option: its names, whether it takes a value, its line in the usage text, and what
// it sets. A new option is one more row; the parser and the usage text follow.
struct OptionRow {
  char shortName;         // '\0' when it has none.
  const char* longName;   // Without the dashes; null when it has none.
  const char* valueName;  // The value's name in the usage text; null when it takes none.
  const char* help;       // Its line in the usage text; null for a flag accepted and ignored.
  // Called for every matched option without a null check, so each row needs one; the value is
  // empty when the option takes none.
  void (*apply)(CommandLine& into, const std::string& value);
};

// Gives the accepted but ignored options something to call; the parser still consumes their value,
// so the TYPE after -T isn't taken for a file.
void ignore(CommandLine&, const std::string&) {}

// Row order is the order of the usage text, and a search takes the first match, so a second row
// with the same name would never be reached. Rows may write the same field: -t, -H and --mode all
// set the mode, and the last one given wins.
const OptionRow Rows[] = {
    {'d', "dictionary", "NAME", "a word list, NAME.aff+.dic or hunspell NAME; A,B: all",
     [](CommandLine& into, const std::string& value) {
       for (std::size_t start = 0;;) {
         const std::size_t comma = value.find(',', start);
         // At the last name comma is npos, and substr cuts the oversized count at the end of the
         // string. "en_US,de_DE" gives two entries, "A," gives "A" and an empty one; a repeated -d
         // appends to the earlier names.
         into.options.dictionaries.push_back(value.substr(start, comma - start));
         if (comma == std::string::npos) break;
         start = comma + 1;
       }
     }},
    {'p', "personal", "FILE", "the personal word list; added words go there",
     [](CommandLine& into, const std::string& value) { into.options.personal = value; }},
    {'c', "check", nullptr, "report only: no review, nothing written",
     [](CommandLine& into, const std::string&) { into.options.check = true; }},
    {'l', "list", nullptr, "print each unknown word on a line, nothing else",
     [](CommandLine& into, const std::string&) { into.options.list = true; }},
    {'n', "positions", nullptr, "start each report line with FILE:LINE:COLUMN:",
     [](CommandLine& into, const std::string&) { into.options.positions = true; }},
    {'a', nullptr, nullptr, "pipe mode for editors, as ispell -a (see the manual)",
     [](CommandLine& into, const std::string&) { into.options.pipe = true; }},
    {'s', "suggest", nullptr, "end each report line with up to five suggestions",
     [](CommandLine& into, const std::string&) { into.options.suggest = true; }},
    {'\0', "mode", "NAME", "read every FILE as NAME (MODES in the manual)",
     [](CommandLine& into, const std::string& value) { into.options.mode = value; }},
    {'t', nullptr, nullptr, "read TeX or LaTeX, as --mode=tex",
     [](CommandLine& into, const std::string&) { into.options.mode = "tex"; }},
    {'H', nullptr, nullptr, "read HTML, as --mode=html",
     [](CommandLine& into, const std::string&) { into.options.mode = "html"; }},
    {'\0', "stdin-name", "NAME", "standard input's name, in reports and for its mode",
     [](CommandLine& into, const std::string& value) { into.options.stdinName = value; }},
    {'i', "interactive", nullptr, "correct each FILE on the terminal, one key a word",
     [](CommandLine& into, const std::string&) { into.options.interactive = true; }},
    {'\0', "no-backup", nullptr, "with -i: keep no FILE.bak of a corrected file",
     [](CommandLine& into, const std::string&) { into.options.backup = false; }},
    {'D', "list-dictionaries", nullptr, "print the dictionary search path and what it holds",
     [](CommandLine& into, const std::string&) { into.request = Request::ListDictionaries; }},
    {'h', "help", nullptr, "print this text and exit",
     [](CommandLine& into, const std::string&) { into.request = Request::Help; }},
    {'V', "version", nullptr, "print the version and exit",
     [](CommandLine& into, const std::string&) { into.request = Request::Version; }},
    {'v', nullptr, nullptr, "print pipe mode's version line and exit (-vv too)",
     [](CommandLine& into, const std::string&) { into.request = Request::PipeVersion; }},
    // What editors pass to an ispell they start; none changes how this program reads.
    {'m', nullptr, nullptr, nullptr, ignore},
    {'B', nullptr, nullptr, nullptr, ignore},
    {'C', nullptr, nullptr, nullptr, ignore},
    {'S', nullptr, nullptr, nullptr, ignore},
    {'T', nullptr, "TYPE", nullptr, ignore},
    {'W', nullptr, "N", nullptr, ignore},
    {'\0', "encoding", "NAME", "pipe mode's input and answers in NAME (iso-8859-1...)",
     [](CommandLine& into, const std::string& value) { into.options.encoding = value; }},
};

const OptionRow* rowForShort(char name) {
  for (const OptionRow& row : Rows) {
    if (row.shortName != '\0' && row.shortName == name) return &row;
  }
  return nullptr;
}

const OptionRow* rowForLong(std::string_view name) {
  for (const OptionRow& row : Rows) {
    // The whole name must match: --dict isn't taken for --dictionary.
    if (row.longName != nullptr && name == row.longName) return &row;
  }
  return nullptr;
}

// Any request but OptionRun ends the parse at once: "--help --bogus" gives the help, while
// "--bogus --help" gives the error. In -vv the first v already decides.
bool decided(const CommandLine& line) { return line.request != Request::OptionRun; }

// Starts from a fresh CommandLine, so the settings gathered before the error don't reach the
// caller.
CommandLine usageError(std::string error) {
  CommandLine line;
  line.request = Request::UsageError;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // Without arguments the request keeps its default value; any argument, even an empty one, moves
  // the parse on to OptionRun.
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return line;
  line.request = Request::OptionRun;
  bool optionsEnded = false;
  for (int at = 1; at < argc; ++at) {  // argv[argc] is null, as the C runtime promises.
    const std::string_view argument = argv[at];
    // A lone "-" and an empty argument are too short to be options and count as files, as does
    // everything after "--", so "-- -c" names a file called -c.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      line.options.files.emplace_back(argument);  // "-" included: standard input.
      continue;
    }
    // Tested before the long options, where it would be looked up as an option with an empty name.
    // Only the first one is dropped; a later "--" is a file.
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument[1] == '-') {
      const std::string_view body = argument.substr(2);
      const std::size_t equals = body.find('=');
      // Without '=' the count is npos and the name is the whole body. Only the first '=' splits:
      // "--personal=a=b" has the value "a=b".
      const std::string_view name = body.substr(0, equals);
      const OptionRow* row = rowForLong(name);
      const std::string shown = "'--" + std::string(name) + "'";
      if (row == nullptr) return usageError("unknown option '" + std::string(argument) + "'");
      std::string value;
      if (row->valueName == nullptr) {
        if (equals != std::string_view::npos) {
          return usageError("option " + shown + " doesn't allow an argument");
        }
      } else if (equals != std::string_view::npos) {
        value = std::string(body.substr(equals + 1));
      } else if (at + 1 < argc && argv[at + 1] != nullptr) {
        // The next argument is taken whatever it looks like, even with a leading dash, and ++at
        // keeps the outer loop from reading it again as a file or option.
        value = argv[++at];
      } else {
        return usageError("option " + shown + " requires an argument");
      }
      row->apply(line, value);
      if (decided(line)) return line;
      continue;
    }
    // A group of short options; one that takes a value takes the rest of the group, or
    // else the next argument.
    for (std::size_t i = 1; i < argument.size(); ++i) {
      const char name = argument[i];
      const OptionRow* row = rowForShort(name);
      if (row == nullptr) return usageError("unknown option '-" + std::string(1, name) + "'");
      std::string value;
      if (row->valueName != nullptr) {
        if (i + 1 < argument.size()) {
          value = std::string(argument.substr(i + 1));
        } else if (at + 1 < argc && argv[at + 1] != nullptr) {
          value = argv[++at];
        } else {
          return usageError("option requires an argument -- '" + std::string(1, name) + "'");
        }
        // Ends the loop once this row is applied: the value was either the rest of the group or
        // the argument after it, so no letters are left to read.
        i = argument.size();
      }
      row->apply(line, value);
      if (decided(line)) return line;
    }
  }
  // Checked on the final value, so an unknown mode that a later -t replaced goes unreported. An
  // empty mode passes, and "text" is accepted without asking makeReading.
  if (!line.options.mode.empty() && line.options.mode != "text" &&
      makeReading(line.options.mode) == nullptr) {
    return usageError("unknown mode '" + line.options.mode +
                      "' (text, markdown, html, xml, tex, nroff or code)");
  }
  // Runs for every parse that gets this far, with or without -a, so the default encoding must pass
  // it too.
  if (!isUtf8Name(line.options.encoding) && unicode::charsetTable(line.options.encoding) == nullptr) {
    return usageError("unknown encoding '" + line.options.encoding +
                      "' (utf-8, or an 8-bit set: iso-8859-1 to iso-8859-16, koi8-r, koi8-u, "
                      "cp1251)");
  }
  // Pipe mode answers standard input alone, and does nothing else.
  if (line.options.pipe && !line.options.files.empty()) {
    return usageError("option '-a' reads standard input and takes no FILE");
  }
  if (line.options.pipe && (line.options.check || line.options.list)) {
    return usageError("option '-a' cannot be used with '-c' or '-l'");
  }
  if (line.options.interactive) {
    if (line.options.pipe || line.options.check || line.options.list) {
      return usageError("option '-i' cannot be used with '-a', '-c' or '-l'");
    }
    if (line.options.files.empty()) return usageError("option '-i' needs a FILE to correct");
    // A "-" given after "--" is refused as well, since only the string is kept; "./-" gets
    // through.
    for (const std::string& file : line.options.files) {
      if (file == "-") return usageError("option '-i' corrects files, not standard input");
    }
  }
  return line;
}

std::string usageErrorText(const std::string& error) {
  return "spellcheck: " + error + "\nTry 'spellcheck --help' for more information.\n";
}

std::string usageText() {
  std::string text =
      "Usage: spellcheck\n"
      "  or:  spellcheck [OPTION]... [FILE]...\n"
      "\n"
      "With no argument: checks the document Input.doc in the current directory against\n"
      "the word list Dict.txt there, one word per line, splitting it at spaces only.\n"
      "Prints each word of the document that the list lacks, one line per occurrence,\n"
      "and how many there were. Then offers a review: each reported word you type is\n"
      "appended to Dict.txt, so later runs accept it. Input.doc is only read.\n"
      "\n"
      "With options or FILEs: checks each FILE in turn (standard input when none is\n"
      "named; - is standard input too), reading only its prose: the text of Markdown,\n"
      "HTML and XML, LaTeX, man pages, and the comments and strings of source code, by\n"
      "the file's name (see --mode). Words are split at any whitespace and at every\n"
      "sign but an apostrophe or a hyphen inside a word; single letters, numbers, words\n"
      "with digits or '_', addresses and paths are never reported. The report and the\n"
      "review are those of the bare run, with one count over all FILEs; there is no\n"
      "review when a FILE is standard input. Without -d: $DICTIONARY, else the\n"
      "locale's hunspell dictionary, en_US, or /usr/share/dict/words. Added words go to\n"
      "the personal list (-p, else ~/.local/share/spellcheck/NAME.txt), never to -d.\n"
      "\n";
  constexpr std::size_t HelpColumn = 25;
  std::string ignored;
  for (const OptionRow& row : Rows) {
    // Four characters either way, so the long names line up with or without a short one.
    std::string names = row.shortName != '\0' ? std::string("  -") + row.shortName : "    ";
    // A null help text sends the row to the ignored list, which ends up as "-m, -B, -C, -S, -T
    // TYPE, -W N". Such a row needs at least one name, as the long one is used unchecked when
    // there is no short one.
    if (row.help == nullptr) {
      if (!ignored.empty()) ignored += ", ";
      ignored += row.shortName != '\0' ? std::string("-") + row.shortName
                                       : std::string("--") + row.longName;
      if (row.valueName != nullptr) {
        ignored += row.shortName != '\0' ? std::string(" ") : std::string("=");
        ignored += row.valueName;
      }
      continue;
    }
    if (row.longName != nullptr) {
      names += row.shortName != '\0' ? ", --" : "  --";
      names += row.longName;
      if (row.valueName != nullptr) names += std::string("=") + row.valueName;
    } else if (row.valueName != nullptr) {
      names += std::string(" ") + row.valueName;
    }
    // Pads to the help column, or by two spaces when the names come too close to it: "  -c,
    // --check" is 13 characters long and gets 12 spaces, "  -D, --list-dictionaries" is 25 and
    // gets 2, so its help starts two columns late.
    names.append(names.size() + 2 > HelpColumn ? 2 : HelpColumn - names.size(), ' ');
    text += names + row.help + "\n";
  }
  text +=
      "\n"
      "Accepted and ignored, as editors pass them to the spell checker they start:\n"
      "  " +
      ignored +
      "\n"
      "\n"
      "Exit status of the bare run: 0 after a complete run; 1 when Input.doc cannot be\n"
      "opened or read.\n"
      "Exit status of a run with options: 0 when no word was reported, 1 when one was,\n"
      "2 on trouble (a usage error, a file that could not be read, a word that could\n"
      "not be added); with -l, 0 unless there was trouble (2).\n"
      "Correcting (-i) exits with 0 when the session ends as chosen (every word\n"
      "decided, x or q), 2 on trouble. Its keys, one press each: 0-9 the suggestion,\n"
      "r type a replacement, R the same for every later one, space skip, a accept for\n"
      "the run, i add to the personal list, u add in lower case, b back, x save and\n"
      "exit, q quit without saving, ? the keys.\n"
      "Pipe mode (-a) answers standard input until its end, then exits with 0, or 2\n"
      "after trouble; it ignores -n as well.\n"
      "\n"
      "More in the manual: man spellcheck\n";
  return text;
}

std::string versionLine() { return std::string("spellcheck ") + ProgramVersion + "\n"; }

}  // namespace spellcheck
