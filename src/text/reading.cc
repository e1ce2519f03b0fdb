// Chooses a reading by file name and builds it by mode.
#include "reading.h"

#include "code_reading.h"
#include "html_reading.h"
#include "markdown_reading.h"
#include "nroff_reading.h"
#include "reading_support.h"
#include "tex_reading.h"
#include "text_reading.h"
#include "url_skipping.h"

namespace spellcheck {

namespace {

struct ExtensionMode {
  std::string_view extension;  // Lowercase, without the dot.
  std::string_view mode;
};

const ExtensionMode kExtensionModes[] = {
    {"md", "markdown"},    {"markdown", "markdown"}, {"mkd", "markdown"},    {"html", "html"},
    {"htm", "html"},       {"xhtml", "html"},        {"xml", "xml"},         {"svg", "xml"},
    {"tex", "tex"},        {"latex", "tex"},         {"ltx", "tex"},         {"man", "nroff"},
    {"c", "code:c"},       {"h", "code:cpp"},        {"cc", "code:cpp"},     {"cpp", "code:cpp"},
    {"cxx", "code:cpp"},   {"hpp", "code:cpp"},      {"hh", "code:cpp"},     {"java", "code:java"},
    {"js", "code:js"},     {"mjs", "code:js"},       {"cjs", "code:js"},     {"jsx", "code:js"},
    {"ts", "code:js"},     {"tsx", "code:js"},       {"go", "code:go"},      {"rs", "code:rust"},
    {"cs", "code:cs"},     {"sh", "code:shell"},     {"bash", "code:shell"}, {"zsh", "code:shell"},
    {"py", "code:python"}, {"cmake", "code:cmake"},  {"yml", "code:yaml"},   {"yaml", "code:yaml"},
};

bool equalsLower(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != lower[i]) return false;
  return true;
}

}  // namespace

std::string_view modeForFileName(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name == "CMakeLists.txt") return "code:cmake";
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "text";
  std::string_view ext = name.substr(dot + 1);
  for (const ExtensionMode& e : kExtensionModes)
    if (equalsLower(ext, e.extension)) return e.mode;
  // Manual pages: name.1 to name.9, with an optional suffix ("ls.1p", "foo.3pm").
  if (!ext.empty() && ext[0] >= '1' && ext[0] <= '9' && ext.size() <= 4) {
    bool tail = true;
    for (std::size_t i = 1; i < ext.size(); ++i) tail = tail && isAsciiLetter(ext[i]);
    if (tail) return "nroff";
  }
  return "text";
}

namespace {

std::unique_ptr<Reading> makeBareReading(std::string_view mode) {
  if (mode == "html") return std::make_unique<HtmlReading>(false);
  if (mode == "xml") return std::make_unique<HtmlReading>(true);
  if (mode == "nroff") return std::make_unique<NroffReading>();
  if (mode == "code") return std::make_unique<CodeReading>(CodeLanguage::kC);
  if (mode.substr(0, 5) == "code:") {
    CodeLanguage language;
    if (codeLanguageByName(mode.substr(5), &language))
      return std::make_unique<CodeReading>(language);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<Reading> makeReading(std::string_view mode) {
  // Markdown skips its bare URLs itself. LaTeX has them in \url and \href, and a bare one
  // is a token of its own, which the splitter skips. The others are wrapped.
  if (mode == "markdown") return std::make_unique<MarkdownReading>();
  if (mode == "tex") return std::make_unique<TexReading>();
  std::unique_ptr<Reading> bare = makeBareReading(mode);
  if (!bare) return nullptr;
  return std::make_unique<UrlSkippingReading>(std::move(bare));
}

std::unique_ptr<Reading> readingFor(std::string_view mode, std::string_view name) {
  const std::string_view byName = modeForFileName(name);
  // "code" alone takes the language from the file's name when it names one.
  if (mode == "code" && byName.substr(0, 5) == "code:") mode = byName;
  std::unique_ptr<Reading> reading = makeReading(mode.empty() ? byName : mode);
  if (!reading) reading = std::make_unique<TextReading>();
  return reading;
}

}  // namespace spellcheck
