// Pipe mode (-a): the line protocol of ispell's pipe mode, which editors (Emacs' ispell
// and flyspell among them) speak to a spell checker. The program answers each line with
// one line per word and then a blank line; lines that start with a command character add
// or accept words, or change how the answers are written.
#ifndef SPELLCHECK_PIPE_PIPE_MODE_H_
#define SPELLCHECK_PIPE_PIPE_MODE_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "line_pieces.h"
#include "run_dictionary.h"

namespace spellcheck {

// What pipe mode answers from: the run's words, where added words are appended, and where
// suggestions come from.
struct PipeSetup {
  // The run's dictionaries; each word accepted or added goes in too (into the tree with
  // its first byte lowered, as loading stores it).
  RunDictionary& words;
  // Where "*WORD" and "&WORD" append: the personal list, one word a line
  // (appendListWord()).
  std::string addPath;
  // Suggestions for an unknown word, best first; may be empty.
  std::function<std::vector<std::string>(std::string_view word)> suggest;
  // Told each word put into `words` during the run, in its stored form.
  std::function<void(std::string_view word)> learn;
  // The reading of the lines (see reading.h); empty: plain text.
  std::string mode;
  // Whether the folders on the way to `addPath` are made when missing (the default
  // personal list's place), before each add.
  bool makeAddFolders = false;
  // With --encoding: the 256 characters of the 8-bit set the lines are in, and the
  // answers are written in (unicode::charsetTable()); null: UTF-8, as read.
  const char32_t* charset = nullptr;
};

// The first line of pipe mode, and what -v prints, for the program's `version`:
// "@(#) International Ispell Version 3.1.20 (but really spellcheck X.Y.Z)\n".
std::string pipeBanner(std::string_view version);

// Writes the banner, then answers each line of `input` on `console`, until the input
// ends. A line goes through the reading `setup.mode` names, whose state carries on from
// line to line, and is answered word by word: "*" for a known word (left out in terse
// mode), "& WORD N OFFSET: S1, S2, ..." for an unknown one with N suggestions, "# WORD
// OFFSET" for one without, OFFSET from the start of the line as sent, in characters while
// the line is valid UTF-8, else in bytes; then a blank line, and the console is flushed.
// A line that starts with a command character is that command and has no answer:
//   *WORD  appends WORD to `addPath` (refused without one) and accepts it;  &WORD  the same, in
//   lower case;
//   @WORD  accepts WORD for this run;  !  terse mode;  %  normal mode;
//   +  TeX from now on;  -  the first reading again;  ^...  checks the rest of the line;
//   #  ~  `  accepted and ignored.
// Stops at once when a write to the console fails. Returns false after trouble: a word
// that could not be added or accepted, or an input that failed (each told on the
// console's errors handle as it happens).
bool runPipeMode(LinePieceReader& input, Console& console, PipeSetup& setup,
                 std::string_view version);

}  // namespace spellcheck

#endif  // SPELLCHECK_PIPE_PIPE_MODE_H_
