#include "reading.h"

#include "text_reading.h"

namespace spellcheck {

// Until the readings of marked-up documents land, every mode reads as plain text.
std::unique_ptr<Reading> makeReading(std::string_view mode) {
  for (const char* known : {"markdown", "html", "xml", "tex", "nroff", "code"}) {
    if (mode == known) return std::make_unique<TextReading>();
  }
  return nullptr;
}
std::string_view modeForFileName(std::string_view) { return "text"; }

}  // namespace spellcheck
