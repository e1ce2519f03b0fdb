// Reads source files: only comments and string literals are prose. Knows the comment and string
// forms of C, C++, Java, JavaScript/TypeScript, Go, Rust, C#, shell, Python, CMake and YAML
// (docstrings, Rust and C++ raw strings, Go raw strings, JS template literals without their
// ${...}, C# verbatim strings, Python triple quotes, CMake bracket comments, YAML quoted
// scalars); shell here-documents and the file names of C #include lines are skipped. Inside
// strings, escapes
// (\n \t \" \x41 \u00e9 ...), variable references ($x, ${x}, $(...)) and format placeholders
// (%s %d %-5.2f %%, {name} {0} {} {:>8}) are gaps.
//
// Streaming: a byte-at-a-time machine; state is counters and short held bytes: a placeholder
// of at most 24 bytes (a longer one is prose), a raw-string delimiter of at most 16 bytes, a
// here-document delimiter of at most 20 (longer ones are read as code), a JS template nesting
// of at most 16 levels (deeper ones are skipped whole). Strings that cannot span lines end at
// the line end, so an unclosed quote cannot swallow the file.
// Cost: one pass; code and comments are scanned with byte tables.
#ifndef SPELLCHECK_TEXT_CODE_READING_H_
#define SPELLCHECK_TEXT_CODE_READING_H_

#include <cstdint>
#include <string_view>

#include "reading.h"
#include "reading_support.h"

namespace spellcheck {

enum class CodeLanguage : std::uint8_t {
  kC,
  kCpp,
  kJava,
  kJs,
  kGo,
  kRust,
  kCs,
  kShell,
  kPython,
  kCmake,
  kYaml,
};

// Sets *language from its mode name (c, cpp, java, js, go, rust, cs, shell, python, cmake,
// yaml); false when the name is none of them.
bool codeLanguageByName(std::string_view name, CodeLanguage* language);

class CodeReading : public Reading {
 public:
  explicit CodeReading(CodeLanguage language);
  CodeReading(const CodeReading&) = delete;
  CodeReading& operator=(const CodeReading&) = delete;

  void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) override;
  void finish(ProseSink& prose) override;

 private:
  enum State : std::uint8_t {
    kCode,
    kSlash,  // '/' in a C-like language.
    kLineComment,
    kBlockComment,
    kHash,         // CMake '#': a bracket comment may follow.
    kHereOpen,     // Shell "<<": a here-document's delimiter word in end_.
    kHereBody,     // A here-document's lines, up to its delimiter line (not prose).
    kDirective,    // C and C++ "#" at a line start: the directive name in small_.
    kBracketOpen,  // CMake "[=*[" being counted.
    kRawEnd,       // Raw content up to end_: C++ and Rust raw strings, CMake brackets.
    kCppDelim,     // C++ R"delim(.
    kRawPrefix,    // Rust r#*".
    kQuotes,       // count_ quotes seen at a string start (""" or '' decided).
    kString,
    kEscape,
    kEscapeDigits,  // Hex or octal digits of an escape, digits_ left.
    kEscapeBrace,   // \u{...} and \N{...}.
    kPercent,       // Held placeholder "%...".
    kBrace,         // Held placeholder "{...".
    kDollar,        // '$' in a string with variables or a template.
    kVarName,
    kVarGroup,  // ${...} or $(...) skipped, depth_ deep.
    kChar,      // A C-like character literal.
    kRustChar,  // After a Rust '\'': a character literal or a lifetime.
    kRustCharEnd,
    kRegex,
    kAt,  // C# '@': a verbatim string may follow.
  };

  bool cLike() const;
  void startString(char quote, bool triple);
  // Handles the code byte c at offset cAt (a byte of codeStops_); returns false when c is to
  // be read again in the new state.
  bool codeByte(char c, ChunkOut& out);
  void noteCode(std::string_view run);
  void endString(ChunkOut& out);
  void dropHeld(ChunkOut& out);

  // Invariants:
  // - in a string (kString and the states it enters), quote_ closes it unless rawEnd_, when
  //   end_ does; triple_ needs three quotes; escapes_, doubled_ ('' or "" stands for one quote),
  //   multiline_ and dollar_ ('t' template ${, 'v' shell and CMake variables) describe it.
  // - small_ holds a placeholder in kPercent/kBrace from smallAt_.
  // - templates_ open JS template levels; braces_[k] the brace depth of the code in level k.
  // - depth_ counts nested block comments (Rust), or ${...}/$(...) depth in kVarGroup.
  // - prev_ is the last code byte; identLen_ the length of the identifier ending there.
  const CodeLanguage language_;
  State state_ = kCode;
  char quote_ = 0;
  bool triple_ = false;
  bool escapes_ = true;
  bool doubled_ = false;
  bool multiline_ = false;
  bool rawEnd_ = false;
  char dollar_ = 0;
  int count_ = 0;
  char directiveClose_ = 0;  // What ends the file name of an #include line.
  int digits_ = 0;
  std::uint64_t depth_ = 0;
  bool star_ = false;
  bool inClass_ = false;
  Held<24> small_;
  std::uint64_t smallAt_ = 0;
  Held<20> end_;
  std::size_t matched_ = 0;
  int templates_ = 0;
  std::uint32_t braces_[16] = {};
  char prev_ = '\n';
  char prevSignificant_ = '\n';
  int identLen_ = 0;
  bool skipNext_ = false;  // The byte before was an escaping '\\' (in code or a literal).
  bool rawProse_ = false;  // kRawEnd's content is prose (a string or a bracket comment).
  ByteSet codeStops_;
  ByteSet stringStops_;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_CODE_READING_H_
