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

std::unique_ptr<Reading> readingFor(std::string_view mode, std::string_view name) {
  std::unique_ptr<Reading> reading = makeReading(mode.empty() ? modeForFileName(name) : mode);
  if (!reading) reading = std::make_unique<TextReading>();
  return reading;
}

}  // namespace spellcheck
