// Chooses the reading for a document: from its file name to a mode, from a mode to a Reading.
// A mode is one of "text", "markdown", "html", "xml", "tex", "nroff", or "code:LANG" where LANG
// is c, cpp, java, js, go, rust, cs, shell, python, cmake or yaml ("code" alone reads as c).
#ifndef SPELLCHECK_TEXT_READING_H_
#define SPELLCHECK_TEXT_READING_H_

#include <memory>
#include <string_view>

#include "prose.h"

namespace spellcheck {

// Returns a fresh reading for `mode`, or nullptr for "text" and for modes it does not know
// (plain text is read by the plain-text reading, which lives elsewhere).
std::unique_ptr<Reading> makeReading(std::string_view mode);

// Returns the mode for a file path by its name: its extension (case-insensitive), or the whole
// name for CMakeLists.txt; "text" when nothing matches. The returned view is static.
std::string_view modeForFileName(std::string_view path);

// The reading `mode` names, or, when it is empty, the one for a file named `name`; plain
// text when either names none. "code" alone reads the language the name says, C when the
// name says none.
std::unique_ptr<Reading> readingFor(std::string_view mode, std::string_view name);

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_READING_H_
