// What a correction session shows for the word asked: where it is, its line with the word
// marked and a line either side, the numbered suggestions, how many words are left and
// the keys. A function of the session's state to text, so it is tested without a terminal.
#ifndef SPELLCHECK_CORRECT_CORRECTION_SCREEN_H_
#define SPELLCHECK_CORRECT_CORRECTION_SCREEN_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "correction_session.h"

namespace spellcheck {

enum class Highlight {
  ReverseVideo,  // The terminal's reverse video (ReverseVideoOn and ReverseVideoOff).
  Brackets,      // `[[word]]`: plain text, for the tests.
};

struct ScreenState {
  std::string_view file;  // As named on the command line.
  std::string_view text;  // The document's bytes.
  WordPlace place;        // The word asked, in `text`.
  std::string_view word;  // What the place holds now (a replacement asked about again).
  std::vector<std::string> suggestions;  // At most ten are shown, numbered 0 to 9.
  bool suggesting = false;  // Whether they are still looked for: none are shown then.
  std::size_t left = 0;                  // Unknown words still to come.
  bool counting = false;                 // Whether more may be found: the file is still being read.
  std::size_t width = 80;                // The terminal's columns; fewer than 20 count as 20.
  Highlight highlight = Highlight::ReverseVideo;
  bool keys = false;    // Show every key with what it does, instead of the short menu.
  std::string message;  // A line under the menu, or nothing.
};

// The screen for `state`, lines ending in "\n" (no clearing sequence). Every byte of the
// document is shown as something harmless: a valid UTF-8 character as itself, a tab as a
// space, any other control byte or invalid byte as '?', so the document cannot drive the
// terminal. A long line is cut around the word to `width` (a wide character, a CJK
// ideograph say, counts as two columns, every other one as one), with "..." where it is
// cut. Cost: O(width) whatever the length of the lines, plus finding their ends.
std::string correctionScreen(const ScreenState& state);

// The text of `bytes` as the screen shows it, its end cut to `columns` columns: for the
// prompts that echo what is typed.
std::string shownText(std::string_view bytes, std::size_t columns);

}  // namespace spellcheck

#endif  // SPELLCHECK_CORRECT_CORRECTION_SCREEN_H_
