// Chooses the reading for a document: from its file name to a mode, from a mode to a Reading.
#ifndef SPELLCHECK_READINGS_READING_H_
#define SPELLCHECK_READINGS_READING_H_

#include <memory>
#include <string_view>

#include "prose.h"

namespace spellcheck {

std::unique_ptr<Reading> makeReading(std::string_view mode);
std::string_view modeForFileName(std::string_view path);

// The reading `mode` names, or, when it is empty, the one for a file named `name`; plain
// text when either names none.
std::unique_ptr<Reading> readingFor(std::string_view mode, std::string_view name);

}  // namespace spellcheck

#endif  // SPELLCHECK_READINGS_READING_H_
