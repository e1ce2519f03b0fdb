// The LaTeX reading: a byte-at-a-time machine over text, commands, math and skipped arguments.
#include "tex_reading.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace spellcheck {

namespace {

// Bytes that end a run of prose in state kText. Each has its own case in the switch of read(); a
// byte added here without one falls to the default and becomes a gap.
const ByteSet kTextStops("\\%$~-`'{}&#^_");
// The line end is a stop because read() has to notice a blank line inside inline math.
const ByteSet kMathStops("\\%$\n");
// A '%' stops the scan of a skipped group because a comment may hold braces that must not be
// counted. The raw set leaves it out, so "%20" in a URL does not swallow the closing brace.
const ByteSet kGroupStops("\\%{}");
const ByteSet kRawGroupStops("\\{}");
const ByteSet kOptStops("\\%[]{}");

// How control() treats a known command. The kind also decides which other fields of Command are
// looked at.
enum CommandKind : std::uint8_t {
  kProse,    // The name is a gap, the arguments are prose.
  kFont,     // As kProse, but no gap: it may stand inside a word.
  kSkip,     // Skip `mandatory` arguments (and the [..] between them).
  kRawSkip,  // As kSkip, with % and # in the argument taken literally (URLs).
  kDef,      // Skip a token and the parameters; the {..} after them is prose.
  kDefine,   // Skip `mandatory` - 1 arguments (the name) and the [..]; the last {..} is prose.
  kBegin,
  kEnd,
  kVerbatim,  // \verb|..|.
  kLetter,    // Reads as `text`.
  kLogo,      // Reads as `text`, a word's letters; a space after it parts it from the next.
};

// One known command. `mandatory` counts for kSkip, kRawSkip and kDefine, `trailingOpt` for kSkip
// and kRawSkip, `text` for kLetter and kLogo; the other kinds ignore them.
struct Command {
  // Without the backslash, and compared with case: "o" and "O" are two commands.
  std::string_view name;
  CommandKind kind;
  int mandatory;
  bool trailingOpt;  // A [..] after the last argument is skipped too.
  std::string_view text;
};

// A command that is not listed becomes a gap and its arguments are read as prose. Where only the
// leading arguments are no prose, `mandatory` counts just those: "\textcolor{red}{word}" skips
// "red" and then reads "word" as text.
const Command kCommands[] = {
    // Prose arguments.
    {"section", kProse, 0, false, ""},
    {"subsection", kProse, 0, false, ""},
    {"subsubsection", kProse, 0, false, ""},
    {"chapter", kProse, 0, false, ""},
    {"part", kProse, 0, false, ""},
    {"paragraph", kProse, 0, false, ""},
    {"subparagraph", kProse, 0, false, ""},
    {"title", kProse, 0, false, ""},
    {"author", kProse, 0, false, ""},
    {"date", kProse, 0, false, ""},
    {"caption", kProse, 0, false, ""},
    {"footnote", kProse, 0, false, ""},
    {"item", kProse, 0, false, ""},
    {"thanks", kProse, 0, false, ""},
    {"emph", kFont, 0, false, ""},
    {"textbf", kFont, 0, false, ""},
    {"textit", kFont, 0, false, ""},
    {"textsc", kFont, 0, false, ""},
    {"textsl", kFont, 0, false, ""},
    {"textrm", kFont, 0, false, ""},
    {"textsf", kFont, 0, false, ""},
    {"textup", kFont, 0, false, ""},
    {"textmd", kFont, 0, false, ""},
    {"textnormal", kFont, 0, false, ""},
    {"underline", kFont, 0, false, ""},
    {"uline", kFont, 0, false, ""},
    {"mbox", kFont, 0, false, ""},
    {"text", kFont, 0, false, ""},
    {"enquote", kFont, 0, false, ""},
    // Arguments that name things.
    {"label", kSkip, 1, false, ""},
    {"ref", kSkip, 1, false, ""},
    {"eqref", kSkip, 1, false, ""},
    {"pageref", kSkip, 1, false, ""},
    {"autoref", kSkip, 1, false, ""},
    {"cref", kSkip, 1, false, ""},
    {"Cref", kSkip, 1, false, ""},
    {"nameref", kSkip, 1, false, ""},
    {"cite", kSkip, 1, false, ""},
    {"citep", kSkip, 1, false, ""},
    {"citet", kSkip, 1, false, ""},
    {"citealp", kSkip, 1, false, ""},
    {"citeauthor", kSkip, 1, false, ""},
    {"citeyear", kSkip, 1, false, ""},
    {"parencite", kSkip, 1, false, ""},
    {"textcite", kSkip, 1, false, ""},
    {"autocite", kSkip, 1, false, ""},
    {"nocite", kSkip, 1, false, ""},
    {"usepackage", kSkip, 1, false, ""},
    {"RequirePackage", kSkip, 1, false, ""},
    {"documentclass", kSkip, 1, false, ""},
    {"documentstyle", kSkip, 1, false, ""},
    {"includegraphics", kSkip, 1, false, ""},
    {"input", kSkip, 1, false, ""},
    {"include", kSkip, 1, false, ""},
    {"includeonly", kSkip, 1, false, ""},
    {"texttt", kSkip, 1, false, ""},
    {"bibliography", kSkip, 1, false, ""},
    {"bibliographystyle", kSkip, 1, false, ""},
    {"addbibresource", kSkip, 1, false, ""},
    {"newcommand", kDefine, 2, false, ""},
    {"renewcommand", kDefine, 2, false, ""},
    {"providecommand", kDefine, 2, false, ""},
    {"DeclareMathOperator", kSkip, 2, false, ""},
    {"newenvironment", kSkip, 3, false, ""},
    {"renewenvironment", kSkip, 3, false, ""},
    {"newtheorem", kSkip, 2, true, ""},
    {"hspace", kSkip, 1, false, ""},
    {"vspace", kSkip, 1, false, ""},
    {"setlength", kSkip, 2, false, ""},
    {"addtolength", kSkip, 2, false, ""},
    {"setcounter", kSkip, 2, false, ""},
    {"addtocounter", kSkip, 2, false, ""},
    {"newlength", kSkip, 1, false, ""},
    {"newcounter", kSkip, 1, true, ""},
    {"pagestyle", kSkip, 1, false, ""},
    {"thispagestyle", kSkip, 1, false, ""},
    {"pagenumbering", kSkip, 1, false, ""},
    {"graphicspath", kSkip, 1, false, ""},
    {"hypersetup", kSkip, 1, false, ""},
    {"geometry", kSkip, 1, false, ""},
    {"lstset", kSkip, 1, false, ""},
    {"definecolor", kSkip, 3, false, ""},
    {"color", kSkip, 1, false, ""},
    {"textcolor", kSkip, 1, false, ""},
    {"colorbox", kSkip, 1, false, ""},
    {"fcolorbox", kSkip, 2, false, ""},
    {"rule", kSkip, 2, false, ""},
    {"raisebox", kSkip, 1, true, ""},
    {"resizebox", kSkip, 2, false, ""},
    {"scalebox", kSkip, 1, true, ""},
    {"parbox", kSkip, 1, false, ""},
    {"multicolumn", kSkip, 2, false, ""},
    {"multirow", kSkip, 2, false, ""},
    {"cline", kSkip, 1, false, ""},
    {"bibitem", kSkip, 1, false, ""},
    {"hyperref", kSkip, 0, true, ""},
    {"makebox", kSkip, 0, true, ""},
    {"framebox", kSkip, 0, true, ""},
    {"ensuremath", kSkip, 1, false, ""},
    {"lstinputlisting", kSkip, 1, false, ""},
    {"inputminted", kSkip, 2, false, ""},
    {"mintinline", kSkip, 2, false, ""},
    {"lstinline", kVerbatim, 0, false, ""},
    {"numberwithin", kSkip, 2, false, ""},
    {"setmainfont", kSkip, 1, false, ""},
    {"url", kRawSkip, 1, false, ""},
    {"href", kRawSkip, 1, false, ""},
    {"path", kRawSkip, 1, false, ""},
    {"nolinkurl", kRawSkip, 1, false, ""},
    {"def", kDef, 0, false, ""},
    {"gdef", kDef, 0, false, ""},
    {"edef", kDef, 0, false, ""},
    {"xdef", kDef, 0, false, ""},
    {"let", kSkip, 2, false, ""},
    {"begin", kBegin, 0, false, ""},
    {"end", kEnd, 0, false, ""},
    {"verb", kVerbatim, 0, false, ""},
    // Letters and signs.
    // Logos, printed as the letters they show, so that "AUC\TeX" is one word.
    {"TeX", kLogo, 0, false, "TeX"},
    {"LaTeX", kLogo, 0, false, "LaTeX"},
    {"LaTeXe", kLogo, 0, false, "LaTeX2e"},
    {"BibTeX", kLogo, 0, false, "BibTeX"},
    {"ss", kLetter, 0, false, "\u00DF"},
    {"o", kLetter, 0, false, "\u00F8"},
    {"O", kLetter, 0, false, "\u00D8"},
    {"ae", kLetter, 0, false, "\u00E6"},
    {"AE", kLetter, 0, false, "\u00C6"},
    {"oe", kLetter, 0, false, "\u0153"},
    {"OE", kLetter, 0, false, "\u0152"},
    {"aa", kLetter, 0, false, "\u00E5"},
    {"AA", kLetter, 0, false, "\u00C5"},
    {"l", kLetter, 0, false, "\u0142"},
    {"L", kLetter, 0, false, "\u0141"},
    {"i", kLetter, 0, false, "\u0131"},
    {"j", kLetter, 0, false, "\u0237"},
    {"dh", kLetter, 0, false, "\u00F0"},
    {"DH", kLetter, 0, false, "\u00D0"},
    {"th", kLetter, 0, false, "\u00FE"},
    {"TH", kLetter, 0, false, "\u00DE"},
    {"ng", kLetter, 0, false, "\u014B"},
    {"NG", kLetter, 0, false, "\u014A"},
    {"S", kLetter, 0, false, "\u00A7"},
    {"P", kLetter, 0, false, "\u00B6"},
    {"copyright", kLetter, 0, false, "\u00A9"},
    {"pounds", kLetter, 0, false, "\u00A3"},
    {"ldots", kLetter, 0, false, "\u2026"},
    {"dots", kLetter, 0, false, "\u2026"},
    {"textendash", kLetter, 0, false, "\u2013"},
    {"textemdash", kLetter, 0, false, "\u2014"},
    {"textquoteright", kLetter, 0, false, "\u2019"},
    {"textquoteleft", kLetter, 0, false, "\u2018"},
    {"slash", kLetter, 0, false, "/"},
    {"textbackslash", kLetter, 0, false, "\\"},
    {"textasciitilde", kLetter, 0, false, "~"},
    {"space", kLetter, 0, false, " "},
    {"quad", kLetter, 0, false, " "},
    {"qquad", kLetter, 0, false, " "},
    {"nobreakspace", kLetter, 0, false, " "},
    {"textellipsis", kLetter, 0, false, "\u2026"},
    {"dag", kLetter, 0, false, "\u2020"},
    {"ddag", kLetter, 0, false, "\u2021"},
};

// The hash of a name for the tables below (FNV-1a: names are short).
std::uint32_t nameHash(std::string_view name) {
  // Starts from the FNV offset basis; the multiplication wraps modulo 2^32, which unsigned
  // arithmetic defines.
  std::uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  // Folds high bits into the low ones, since the index keeps only the low bits of the hash.
  return h ^ (h >> 15);
}

// An open-addressing table of entries (each with a `name`) by name, for the names a
// document holds most: commands and environments. A name listed twice finds its first
// entry. Slots is a power of two, over four times the entries.
template <typename Entry, std::size_t Slots>
class NameIndex {
 public:
  // Keeps pointers into `entries` and copies nothing, so the array must outlive the index; both
  // tables here are namespace constants.
  template <std::size_t N>
  explicit NameIndex(const Entry (&entries)[N]) : slots_(Slots, nullptr) {
    // The power of two lets "& (Slots - 1)" stand for the modulus. The load limit leaves empty
    // slots, and find() needs one to stop at: 1024 slots take at most 256 commands, 256 slots at
    // most 64 environments.
    static_assert((Slots & (Slots - 1)) == 0 && N * 4 <= Slots, "the name index is too full");
    for (const Entry& e : entries) {
      // Linear probing: walks on, wrapping at the end, until a free slot or one that already holds
      // this name.
      std::size_t at = nameHash(e.name) & (Slots - 1);
      while (slots_[at] != nullptr && slots_[at]->name != e.name) at = (at + 1) & (Slots - 1);
      // A slot taken by the same name is left alone, which is what makes the first entry win.
      if (slots_[at] == nullptr) slots_[at] = &e;
    }
  }
  // The entry named `name`, or null.
  const Entry* find(std::string_view name) const {
    // The loop has no bound of its own. It ends at the name or at an empty slot, and it must probe
    // in the same order as the constructor.
    for (std::size_t at = nameHash(name) & (Slots - 1);; at = (at + 1) & (Slots - 1)) {
      const Entry* e = slots_[at];
      if (e == nullptr || e->name == name) return e;
    }
  }

 private:
  std::vector<const Entry*> slots_;
};

// Returns null for an unknown name. The index is built on the first call and shared by all later
// ones.
const Command* findCommand(std::string_view name) {
  static const NameIndex<Command, 1024> index(kCommands);
  return index.find(name);
}

// The precomposed letters of each accent: an ASCII base letter followed by its accented form.
struct Accent {
  // The byte after the backslash: a sign, looked up by controlSymbol(), or a letter, looked up by
  // control().
  char command;
  // Pairs without separators: one ASCII byte, then exactly one UTF-8 character. compose() steps by
  // that shape, so a pair that breaks it would shift all the pairs after it. Empty when the accent
  // has no precomposed letters listed.
  const char* letters;
  const char* combining;  // The combining mark, for other bases.
};

const Accent kAccents[] = {
    {'\'',
     "A\u00C1E\u00C9I\u00CDO\u00D3U\u00DAY\u00DDa\u00E1e\u00E9i\u00EDo\u00F3u\u00FAy\u00FD"
     "C\u0106c\u0107N\u0143n\u0144S\u015As\u015BZ\u0179z\u017AL\u0139l\u013AR\u0154r\u0155",
     "\u0301"},
    {'`', "A\u00C0E\u00C8I\u00CCO\u00D2U\u00D9a\u00E0e\u00E8i\u00ECo\u00F2u\u00F9", "\u0300"},
    {'^',
     "A\u00C2E\u00CAI\u00CEO\u00D4U\u00DBa\u00E2e\u00EAi\u00EEo\u00F4u\u00FBC\u0108c\u0109"
     "G\u011Cg\u011DH\u0124h\u0125J\u0134j\u0135S\u015Cs\u015DW\u0174w\u0175Y\u0176y\u0177",
     "\u0302"},
    {'"', "A\u00C4E\u00CBI\u00CFO\u00D6U\u00DCY\u0178a\u00E4e\u00EBi\u00EFo\u00F6u\u00FCy\u00FF",
     "\u0308"},
    {'~', "A\u00C3N\u00D1O\u00D5a\u00E3n\u00F1o\u00F5I\u0128i\u0129U\u0168u\u0169", "\u0303"},
    {'=', "A\u0100a\u0101E\u0112e\u0113I\u012Ai\u012BO\u014Co\u014DU\u016Au\u016B", "\u0304"},
    {'.', "C\u010Ac\u010BE\u0116e\u0117G\u0120g\u0121I\u0130Z\u017Bz\u017C", "\u0307"},
    {'u', "A\u0102a\u0103G\u011Eg\u011FU\u016Cu\u016DE\u0114e\u0115I\u012Ci\u012DO\u014Eo\u014F",
     "\u0306"},
    {'v',
     "C\u010Cc\u010DD\u010Ed\u010FE\u011Ae\u011BN\u0147n\u0148R\u0158r\u0159S\u0160s\u0161"
     "T\u0164t\u0165Z\u017Dz\u017EL\u013Dl\u013E",
     "\u030C"},
    {'H', "O\u0150o\u0151U\u0170u\u0171", "\u030B"},
    {'c',
     "C\u00C7c\u00E7S\u015Es\u015FT\u0162t\u0163G\u0122g\u0123K\u0136k\u0137L\u013Bl\u013C"
     "N\u0145n\u0146R\u0156r\u0157",
     "\u0327"},
    {'k', "A\u0104a\u0105E\u0118e\u0119I\u012Ei\u012FU\u0172u\u0173", "\u0328"},
    {'r', "A\u00C5a\u00E5U\u016Eu\u016F", "\u030A"},
    {'d', "", "\u0323"},
    {'b', "", "\u0331"},
    {'t', "", "\u0361"},
};

// A null result tells the callers that the command is no accent.
const Accent* findAccent(char command) {
  for (const Accent& a : kAccents)
    if (a.command == command) return &a;
  return nullptr;
}

// Expects the first byte of a character: below 0xC0 counts as one byte, 0xC3 as two, 0xE2 as
// three.
std::size_t utf8Length(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Writes the accented form of `base` to out (at least 8 bytes); returns its length.
std::size_t compose(const Accent& accent, char base, char* out) {
  for (const char* p = accent.letters; *p;) {
    std::size_t n = utf8Length(static_cast<unsigned char>(p[1]));
    if (*p == base) {
      std::memcpy(out, p + 1, n);
      return n;
    }
    p += 1 + n;
  }
  if (base == 'i' && accent.command != '.') base = 'i';  // \i and i take the same accents.
  // No precomposed form is listed, so the base is followed by the combining mark: \d{a} gives 'a'
  // and U+0323, three bytes in all.
  out[0] = base;
  std::size_t n = std::strlen(accent.combining);
  std::memcpy(out + 1, accent.combining, n);
  return 1 + n;
}

// Parses the argument of an accent command: a letter, {letter}, \i or {\i}, after blanks.
// Returns the bytes it takes once complete, 0 while more bytes may complete it, -1 when they
// cannot. *base gets the letter.
int parseAccentArgument(std::string_view s, char* base) {
  // Reparsed from the start each time read() adds a byte, so it keeps no state. *base holds a
  // letter worth using only when the result is positive.
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  blanks();
  if (i == s.size()) return 0;
  const bool brace = s[i] == '{';
  if (brace) {
    ++i;
    blanks();
    if (i == s.size()) return 0;
  }
  // Only the dotless letters \i and \j are taken as a command argument; another command ends the
  // attempt with -1.
  if (s[i] == '\\') {
    if (++i == s.size()) return 0;
    if (s[i] != 'i' && s[i] != 'j') return -1;
    *base = s[i++];
    // "\i" is not complete until the next byte shows that the name has ended; in "\'\in" the 'n'
    // makes it another command.
    if (i == s.size()) return 0;
    if (isAsciiLetter(s[i])) return -1;
    // The byte that ended the name is not counted: for "\i " the result is 2 although three bytes
    // were seen, and read() then reads the blank again.
    if (!brace) return int(i);
    blanks();
  } else if (isAsciiLetter(s[i])) {
    *base = s[i++];
    if (!brace) return int(i);
  } else {
    return -1;
  }
  if (i == s.size()) return 0;
  // With a brace the letter must be followed by the closing one: "{e" gives 0, "{e}" gives 3,
  // "{ee" gives -1.
  return s[i] == '}' ? int(i + 1) : -1;
}

// What an environment's \begin starts.
enum EnvironmentKind : std::uint8_t {
  kMathEnvironment,      // Math up to its \end (a starred name too).
  kVerbatimEnvironment,  // Skipped up to its \end.
  kOneArgument,          // A mandatory argument that is no prose ({lcr}, a width).
  kTwoArguments,
  kOptionalArgument,  // A placement such as [htbp].
};

// One known environment; environment() acts on its kind at \begin.
struct Environment {
  std::string_view name;
  EnvironmentKind kind;
};

// An environment that is not listed only makes a gap at its \begin and \end, and its body is read
// as prose.
const Environment kEnvironments[] = {
    {"equation", kMathEnvironment},
    {"align", kMathEnvironment},
    {"alignat", kMathEnvironment},
    {"gather", kMathEnvironment},
    {"multline", kMathEnvironment},
    {"eqnarray", kMathEnvironment},
    {"displaymath", kMathEnvironment},
    {"math", kMathEnvironment},
    {"flalign", kMathEnvironment},
    {"dmath", kMathEnvironment},
    {"subequations", kMathEnvironment},
    {"verbatim", kVerbatimEnvironment},
    {"verbatim*", kVerbatimEnvironment},
    {"Verbatim", kVerbatimEnvironment},
    {"lstlisting", kVerbatimEnvironment},
    {"minted", kVerbatimEnvironment},
    {"comment", kVerbatimEnvironment},
    {"alltt", kVerbatimEnvironment},
    {"filecontents", kVerbatimEnvironment},
    {"filecontents*", kVerbatimEnvironment},
    {"tikzpicture", kVerbatimEnvironment},
    {"pgfpicture", kVerbatimEnvironment},
    {"picture", kVerbatimEnvironment},
    {"BVerbatim", kVerbatimEnvironment},
    {"LVerbatim", kVerbatimEnvironment},
    {"tabular", kOneArgument},
    {"array", kOneArgument},
    {"longtable", kOneArgument},
    {"supertabular", kOneArgument},
    {"tabular*", kTwoArguments},
    {"tabularx", kTwoArguments},
    {"tabulary", kTwoArguments},
    {"wrapfigure", kTwoArguments},
    {"wraptable", kTwoArguments},
    {"minipage", kOneArgument},
    {"multicols", kOneArgument},
    {"thebibliography", kOneArgument},
    {"figure", kOptionalArgument},
    {"figure*", kOptionalArgument},
    {"table", kOptionalArgument},
    {"table*", kOptionalArgument},
    {"itemize", kOptionalArgument},
    {"enumerate", kOptionalArgument},
    {"description", kOptionalArgument},
    {"center", kOptionalArgument},
    {"flushleft", kOptionalArgument},
    {"flushright", kOptionalArgument},
};

// The environment named `name`; a starred name of a math environment is math too.
const Environment* findEnvironment(std::string_view name) {
  // The exact name is tried first, so "tabular*" finds its own entry with two arguments, while
  // "align*" is not listed and falls back to "align".
  static const NameIndex<Environment, 256> index(kEnvironments);
  const Environment* found = index.find(name);
  if (found == nullptr && !name.empty() && name.back() == '*') {
    found = index.find(name.substr(0, name.size() - 1));
    // The fallback holds for math alone: "minipage*" would find "minipage" and is dropped here.
    if (found != nullptr && found->kind != kMathEnvironment) found = nullptr;
  }
  return found;
}

}  // namespace

// Enters kSkipArgs to skip `mandatory` arguments. `trailingOpt` also skips one [..] after the
// last, `toGroup` passes over all up to the first '{' once a single argument is left, and
// `rawGroup` takes '%' literally inside {..}. It clears proseBody_, so a caller that wants the
// last group read as prose sets that flag afterwards.
void TexReading::skipArgs(int mandatory, bool trailingOpt, bool toGroup, bool rawGroup) {
  proseBody_ = false;
  argsLeft_ = mandatory;
  trailingOpt_ = trailingOpt;
  toGroup_ = toGroup;
  rawGroup_ = rawGroup;
  starAllowed_ = true;
  state_ = kSkipArgs;
}

// Arms kEndMatch with the exact bytes "\end{name}". closer_ serves as the mode there: 'm' for
// math, where a comment or an escaped byte is passed over, and 'v' for verbatim, where each byte
// is taken as it stands.
void TexReading::startEndMatch(std::string_view name, bool math) {
  end_.clear();
  for (char c : std::string_view("\\end{")) end_.push(c);
  for (char c : name) end_.push(c);
  end_.push('}');
  matched_ = 0;
  escape_ = false;
  closer_ = math ? 'm' : 'v';
  state_ = kEndMatch;
}

// Runs at the '}' after the name of a \begin or \end. toText() comes first, so that a state chosen
// further down is the one that stays.
void TexReading::environment(ChunkOut& out) {
  // A name too long for env_ was cut short. Reading it as empty keeps the cut form from matching a
  // table entry by accident.
  std::string_view name = envLong_ ? std::string_view() : env_.view();
  toText();
  if (!envBegin_) {
    // Counts only in the body; from there on kAfterDocument swallows the rest of the input.
    if (name == "document" && part_ == kBody) state_ = kAfterDocument;
    out.gap();
    return;
  }
  // The preamble ends here, and the text that follows belongs to the body.
  if (name == "document") {
    part_ = kBody;
  } else if (const Environment* found = findEnvironment(name)) {
    switch (found->kind) {
      case kMathEnvironment:
        // Passes the name as written, not found->name: "\begin{align*}" has to end at
        // "\end{align*}".
        startEndMatch(name, true);
        break;
      case kVerbatimEnvironment:
        startEndMatch(name, false);
        break;
      case kOneArgument:
        skipArgs(1, false, false, false);
        break;
      case kTwoArguments:
        skipArgs(2, false, false, false);
        break;
      case kOptionalArgument:
        skipArgs(0, true, false, false);
        break;
    }
  }
  out.gap();
}

void TexReading::controlSymbol(char c, std::uint64_t at, ChunkOut& out) {
  const bool on = proseOn();
  toText();
  switch (c) {
    case '%':
    case '&':
    case '$':
    case '#':
    case '_':
    case '{':
    case '}':
      // One byte stands for two: "\%" at offset 10 is reported as "%" at 10 with length 2.
      if (on) out.standIn(std::string_view(&c, 1), at, 2);
      return;
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case ',':
    case ';':
    case ':':
      if (on) out.standIn(" ", at, 2);
      return;
    case '-':
    case '/':
    case '@':
    case '!':
      if (on) out.standIn("", at, 2);
      return;
    case '(':
      // With ')' as the closer, a '$' inside \( .. \) does not end the math.
      closer_ = ')';
      escape_ = false;
      lineBlank_ = false;
      state_ = kInlineMath;
      out.gap();
      return;
    case '[':
      // Display math \[ .. \] uses the matcher for \end with "\]" as the bytes to find.
      end_.clear();
      end_.push('\\');
      end_.push(']');
      matched_ = 0;
      escape_ = false;
      closer_ = 'm';
      state_ = kEndMatch;
      out.gap();
      return;
    case '\\':
      out.gap();
      // Skips the star and the length that may follow a line break, as in "\\*[2pt]".
      skipArgs(0, true, false, false);
      return;
    default:
      break;
  }
  // An accent sign: its argument is still to come and may lie in the next chunk, so it is
  // collected in accent_ by kAccent.
  if (findAccent(c)) {
    accentCmd_ = c;
    accentAt_ = at;
    accentLen_ = 2;
    accent_.clear();
    state_ = kAccent;
    return;
  }
  out.gap();
}

// Acts on a finished command name. The byte after the name has not been consumed, so each state
// set here starts with it. An empty name means one too long to keep, which is treated as unknown.
void TexReading::control(std::string_view name, std::uint64_t at, std::uint64_t length,
                         ChunkOut& out) {
  // The first command settles what the input is: a document class opens a preamble, another
  // command means a fragment that is body from the start.
  if (part_ == kStart)
    part_ = (name == "documentclass" || name == "documentstyle") ? kPreamble : kBody;
  // The default for the cases below, which lets the blanks after the name be swallowed; the kinds
  // that take arguments replace it.
  state_ = kAfterWord;
  // Accents named by a letter, such as \c or \v, are tried before the table, since they need their
  // argument to form a character.
  if (name.size() == 1 && findAccent(name[0]) && isAsciiLetter(name[0])) {
    accentCmd_ = name[0];
    accentAt_ = at;
    accentLen_ = length;
    accent_.clear();
    state_ = kAccent;
    return;
  }
  const Command* cmd = name.empty() ? nullptr : findCommand(name);
  if (!cmd) {
    out.gap();
    return;
  }
  switch (cmd->kind) {
    case kProse:
      out.gap();
      break;
    case kFont:
      break;
    case kSkip:
      out.gap();
      skipArgs(cmd->mandatory, cmd->trailingOpt, false, false);
      break;
    case kRawSkip:
      out.gap();
      skipArgs(cmd->mandatory, cmd->trailingOpt, false, true);
      break;
    case kDef:
    case kDefine:
      // What a definition holds is printed where it is used: its text is prose, wherever
      // it stands (the preamble too).
      out.gap();
      // \def counts two, the name and the body: in "\def\foo#1{text}" the token \foo leaves one,
      // "#1" is passed over, and '{' brings it to zero. \newcommand also counts two, and the [1]
      // between its arguments is skipped without being counted.
      skipArgs(cmd->kind == kDef ? 2 : cmd->mandatory, false, cmd->kind == kDef, false);
      // Must come after skipArgs(), which clears the flag.
      proseBody_ = true;
      break;
    case kBegin:
    case kEnd:
      envBegin_ = cmd->kind == kBegin;
      envOpen_ = false;
      env_.clear();
      envLong_ = false;
      state_ = kEnvName;
      break;
    case kVerbatim:
      out.gap();
      verbDelim_ = 0;
      state_ = kVerbDelim;
      break;
    case kLetter:
      // The state stays kAfterWord, so the blank that ends the name vanishes and "stra\ss e" reads
      // as one word.
      if (proseOn()) out.standIn(cmd->text, at, length);
      break;
    case kLogo:
      if (proseOn()) out.standIn(cmd->text, at, length);
      spaceParts_ = true;
      break;
  }
}

void TexReading::endAccent(int taken, char base, std::size_t length, ChunkOut& out) {
  const Accent* accent = findAccent(accentCmd_);
  char letter[8];
  std::size_t n = 0;
  if (taken > 0 && accent) n = compose(*accent, base, letter);
  if (proseOn()) out.standIn(std::string_view(letter, n), accentAt_, accentLen_ + length);
  accent_.clear();
  toText();
}

// Gives out what a lookahead state was holding, once the next byte does not extend it or the input
// ends. Except for an accent it leaves the state alone, so the caller has to set the next one.
void TexReading::flushHeld(ChunkOut& out) {
  switch (state_) {
    case kDash:
      if (proseOn()) {
        // A single dash goes out as text at its own offset, because its byte may belong to an
        // earlier chunk; two become an en dash.
        if (dashes_ == 1) out.heldText("-", heldAt_);
        if (dashes_ == 2) out.standIn("\u2013", heldAt_, 2);
      }
      break;
    case kQuote:
      if (proseOn()) {
        // A lone backquote becomes an opening quotation mark, while a lone apostrophe stays as it
        // is, so "don't" keeps its bytes.
        if (quote_ == '`') out.standIn("\u2018", heldAt_, 1);
        if (quote_ == '\'') out.heldText("'", heldAt_);
      }
      break;
    case kDollar:
      break;
    case kAccent: {
      char base = 0;
      int taken = parseAccentArgument(accent_.view(), &base);
      endAccent(taken, base, accent_.size(), out);
      break;
    }
    default:
      break;
  }
}

// Consumes one chunk. A construct may be cut at any byte, so all that is pending lives in members
// and only the prose run in `out` is local. A branch that does not advance i must change the state
// or a field it tests, or the loop would not end.
void TexReading::read(std::string_view b, std::uint64_t at, ProseSink& sink) {
  ChunkOut out(b, at, sink);
  const std::size_t n = b.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = b[i];
    switch (state_) {
      case kText: {
        if (parameterNext_) {
          // A definition's "#1": the parameter's number is no text.
          parameterNext_ = false;
          if (c >= '0' && c <= '9') {
            ++i;
            break;
          }
        }
        // Leading blanks are dropped and leave the part open. A backslash or a comment leaves it
        // open too, since \documentclass may still follow.
        if (part_ == kStart) {
          if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            break;
          }
          if (c != '\\' && c != '%') part_ = kBody;
        }
        std::size_t j = kTextStops.scan(b, i);
        if (proseOn()) out.prose(i, j);
        // Text between '}' and '{' means that the two braces do not touch.
        if (j > i) closedGroup_ = false;
        i = j;
        if (i == n) break;
        const char s = b[i];
        const std::uint64_t sAt = at + i;
        ++i;
        // "}{" parts two arguments of a command: no word runs across them.
        const bool partsArguments = s == '{' && closedGroup_;
        // Any other stop byte clears the flag, so only a '{' right after a '}' parts two
        // arguments.
        closedGroup_ = s == '}';
        if (partsArguments) out.gap();
        switch (s) {
          case '\\':
            cmd_.clear();
            cmdLong_ = false;
            cmdAt_ = sAt;
            heldAt_ = sAt + 1;
            state_ = kControl;
            break;
          case '%':
            commentReturn_ = kText;
            state_ = kComment;
            break;
          case '$':
            heldAt_ = sAt;
            state_ = kDollar;
            break;
          case '~':
            if (proseOn()) out.standIn(" ", sAt, 1);
            break;
          case '-':
            heldAt_ = sAt;
            dashes_ = 1;
            state_ = kDash;
            break;
          case '`':
          case '\'':
            heldAt_ = sAt;
            quote_ = s;
            state_ = kQuote;
            break;
          case '{':
            // Braces are counted only inside a definition's body; elsewhere the depth is 0 and
            // they leave no trace. For the body "{a {b} c}" it runs 1, 2, 1, 0.
            if (bodyDepth_ > 0) ++bodyDepth_;
            break;
          case '}':
            // The closing brace of the body parts its text from what follows the definition.
            if (bodyDepth_ > 0 && --bodyDepth_ == 0) out.gap();
            break;
          default:  // & # ^ _: alignment and math signs, and a definition's parameters.
            out.gap();
            // Set only inside a body, where the digit after '#' names a parameter.
            parameterNext_ = s == '#' && bodyDepth_ > 0;
            break;
        }
        break;
      }
      case kAfterWord:
      case kAfterComment:
        // After a command name one line end may be swallowed with the blanks. After that, or after
        // a comment, a further line end is read as text, so a blank line survives.
        if (c == ' ' || c == '\t' || (c == '\n' && state_ == kAfterWord)) {
          if (c == '\n') state_ = kAfterComment;  // One line end at most.
          // "\TeX is": TeX would print "TeXis", but the writer meant two words.
          if (spaceParts_) out.gap();
          spaceParts_ = false;
          ++i;
        } else {
          spaceParts_ = false;
          // c is not consumed; it is read again as text.
          toText();
        }
        break;
      case kComment: {
        // The line end belongs to the comment, so "foo%" and "bar" on the next line join into one
        // word.
        i = findByte(b, i, '\n');
        if (i == n) break;
        ++i;
        // Text resumes through kAfterComment, which drops the next line's indent; the math and
        // skipping states resume as they were.
        state_ = commentReturn_ == kText ? kAfterComment : commentReturn_;
        break;
      }
      case kControl:
        if (isAsciiLetter(c)) {
          // Letters past the capacity are still consumed, so the tail of a long name does not turn
          // into prose.
          if (!cmd_.push(c)) cmdLong_ = true;
          ++i;
        } else if (cmd_.empty() && !cmdLong_) {
          // The first byte after the backslash is no letter, so the command is complete with this
          // one byte.
          ++i;
          if (part_ == kStart) part_ = kBody;
          controlSymbol(c, cmdAt_, out);
        } else {
          control(cmdLong_ ? "" : cmd_.view(), cmdAt_, 1 + cmd_.size(), out);
        }
        break;
      case kAccent: {
        char base = 0;
        if (!accent_.push(c)) {
          // The argument buffer is full without a letter found, so the accent is given up.
          endAccent(-1, base, accent_.size(), out);  // c is read again as text.
          break;
        }
        int taken = parseAccentArgument(accent_.view(), &base);
        if (taken == 0) {
          ++i;
          break;
        }
        if (taken < 0) {
          // c made the argument impossible and is not consumed, hence one byte less in the length.
          endAccent(-1, base, accent_.size() - 1, out);
          break;
        }
        // The argument may end just before c ("\'\i x"): then c is read again.
        if (static_cast<std::size_t>(taken) == accent_.size()) ++i;
        endAccent(taken, base, taken, out);
        break;
      }
      case kDash:
        // The third dash settles an em dash at once. A fourth is then read as text and starts a
        // new count.
        if (c == '-' && dashes_ < 3) {
          if (++dashes_ == 3) {
            if (proseOn()) out.standIn("\u2014", heldAt_, 3);
            toText();
          }
          ++i;
        } else {
          flushHeld(out);
          toText();
        }
        break;
      case kQuote:
        if (c == quote_) {
          // Two equal quote signs make a double quotation mark; a mixed pair goes to the other
          // branch and is handled one by one.
          if (proseOn()) out.standIn(c == '`' ? "\u201C" : "\u201D", heldAt_, 2);
          toText();
          ++i;
        } else {
          flushHeld(out);
          toText();
        }
        break;
      case kDollar:
        // The byte after '$' tells display from inline math. If it is no second '$' it is left in
        // place as the first byte of the math.
        out.gap();
        escape_ = false;
        lineBlank_ = false;
        if (c == '$') {
          state_ = kDisplayMath;
          // In display math dashes_ is reused to count adjacent '$' signs, as two in a row close
          // it.
          dashes_ = 0;
          ++i;
        } else {
          closer_ = '$';
          state_ = kInlineMath;
        }
        break;
      case kInlineMath:
      case kDisplayMath: {
        // The byte after a backslash is passed over, so "\$" does not close the math; "\)" closes
        // it only when "\(" opened it.
        if (escape_) {
          escape_ = false;
          dashes_ = 0;
          ++i;
          if (c == ')' && closer_ == ')' && state_ == kInlineMath) {
            out.gap();
            toText();
          }
          break;
        }
        std::size_t j = kMathStops.scan(b, i);
        if (j > i) {
          // lineBlank_ stays true while the current line holds nothing but blanks. It starts as
          // false, so a line end right after the opening sign does not count as a blank line.
          for (std::size_t k = i; k < j && lineBlank_; ++k)
            if (!isBlank(b[k])) lineBlank_ = false;
          dashes_ = 0;
        }
        i = j;
        if (i == n) break;
        const char s = b[i++];
        // Any other stop between two '$' breaks the pair.
        if (s != '$') dashes_ = 0;
        if (s == '\\') {
          escape_ = true;
          lineBlank_ = false;
        } else if (s == '%') {
          commentReturn_ = state_;
          state_ = kComment;
        } else if (s == '\n') {
          // A blank line ends inline math, so that a '$' without a partner hides no more than its
          // own paragraph. Display math is not ended this way.
          if (lineBlank_ && state_ == kInlineMath) {
            out.gap();
            toText();
            break;
          }
          lineBlank_ = true;
        } else if (s == '$') {
          lineBlank_ = false;
          if (state_ == kInlineMath) {
            // Inside \( .. \) a '$' is passed over.
            if (closer_ == '$') {
              out.gap();
              toText();
            }
          } else if (++dashes_ == 2) {
            out.gap();
            toText();
          }
        }
        break;
      }
      case kEndMatch: {
        // Scans for end_ ("\end{name}" or "\]"); in math a comment may hide it.
        if (matched_ == 0) {
          std::size_t j = i;
          while (j < n && b[j] != '\\' && !(closer_ == 'm' && b[j] == '%')) ++j;
          i = j;
          if (i == n) break;
          if (b[i] == '%') {
            commentReturn_ = kEndMatch;
            state_ = kComment;
            ++i;
            break;
          }
          // Both strings looked for begin with a backslash, so that byte is already matched here.
          matched_ = 1;
          ++i;
          break;
        }
        if (c == end_[matched_]) {
          ++i;
          if (++matched_ == end_.size()) {
            out.gap();
            toText();
          }
        } else if (matched_ == 1 && closer_ == 'm') {
          // The byte goes with the backslash before it: in "\\]" the second backslash is consumed,
          // and the ']' after it does not close the math.
          matched_ = 0;  // An escaped byte in math ("\\", "\%").
          ++i;
        } else {
          // c is not consumed but tried again as the start of a match, so in verbatim
          // "\\end{verbatim}" is still found from its second backslash.
          matched_ = 0;
        }
        break;
      }
      case kSkipArgs:
        // Nothing is left to skip, so c is read again as text.
        if (argsLeft_ == 0 && !trailingOpt_) {
          toText();
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
          ++i;
        } else if (c == '%') {
          commentReturn_ = kSkipArgs;
          state_ = kComment;
          ++i;
        } else if (c == '*' && starAllowed_) {
          starAllowed_ = false;
          ++i;
        } else if (c == '[' && (argsLeft_ > 0 || trailingOpt_)) {
          // After the last argument just one [..] is skipped; before it, brackets are skipped
          // without limit and without counting as arguments.
          if (argsLeft_ == 0) trailingOpt_ = false;
          starAllowed_ = false;
          depth_ = 0;
          escape_ = false;
          state_ = kSkipOpt;
          ++i;
        } else if (argsLeft_ == 0) {
          // An optional argument was still possible, but c does not open one.
          toText();
        } else if (c == '{') {
          // An argument is counted when it opens, so the skip of its group comes back to kSkipArgs
          // with the count already right.
          --argsLeft_;
          // The first group is \def's body, whatever count is left.
          if (toGroup_) argsLeft_ = 0;
          if (argsLeft_ == 0 && proseBody_) {
            // A definition's text: read as prose up to its closing brace.
            proseBody_ = false;
            // Added to rather than set, so a definition inside another's body continues the outer
            // count.
            ++bodyDepth_;
            toText();
            out.gap();
            ++i;
            break;
          }
          starAllowed_ = false;
          depth_ = 1;
          escape_ = false;
          state_ = kSkipGroup;
          ++i;
        } else if (toGroup_ && argsLeft_ == 1) {
          ++i;  // \def's parameter text.
        } else {
          // An argument without braces: in "\setlength\parindent{0pt}" the token \parindent takes
          // the count from 2 to 1 and the group takes it to 0.
          --argsLeft_;
          starAllowed_ = false;
          escape_ = false;
          state_ = kSkipToken;
          wordToken_ = c != '\\';
          // For a command token, escape_ marks that the byte right after the backslash is still to
          // come.
          escape_ = !wordToken_;
          ++i;
        }
        break;
      case kSkipToken:
        // After the '\' of a skipped \name: its letters, or one other byte. Or a word given
        // without braces ("\input file.tex"): up to a blank, a brace, a comment or a command.
        if (wordToken_) {
          if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '{' || c == '}' || c == '%' ||
              c == '\\') {
            state_ = kSkipArgs;
          } else {
            ++i;
          }
        } else if (escape_) {
          escape_ = false;
          ++i;
          // A letter starts a name that may go on; any other byte is the whole token.
          if (!isAsciiLetter(c)) state_ = kSkipArgs;
        } else if (isAsciiLetter(c)) {
          ++i;
        } else {
          state_ = kSkipArgs;
        }
        break;
      case kSkipGroup:
      case kSkipOpt: {
        // An escaped brace or bracket does not change the depth.
        if (escape_) {
          escape_ = false;
          ++i;
          break;
        }
        const ByteSet& stops = state_ == kSkipOpt ? kOptStops
                               : rawGroup_        ? kRawGroupStops
                                                  : kGroupStops;
        std::size_t j = stops.scan(b, i);
        i = j;
        // No stop in this chunk: depth_ carries the nesting into the next one.
        if (i == n) break;
        const char s = b[i++];
        if (s == '\\') {
          escape_ = true;
        } else if (s == '%') {
          commentReturn_ = state_;
          state_ = kComment;
        } else if (state_ == kSkipGroup) {
          // The depth began at 1 for the opening brace, so reaching 0 ends the argument.
          if (s == '{') {
            ++depth_;
          } else if (--depth_ == 0) {
            state_ = kSkipArgs;
          }
        } else if (s == '{' || s == '[') {
          // In [..] braces and brackets share one depth that began at 0: "[a={b}, c=[d]]" runs 1,
          // 0, 1, 0, and the last ']' ends it.
          ++depth_;
        } else if (depth_ > 0) {
          --depth_;
        } else if (s == ']') {
          state_ = kSkipArgs;
        }
        break;
      }
      case kEnvName:
        if (!envOpen_) {
          // Blanks may stand between \begin and its '{'. With any other byte there is no
          // environment name, and the byte is read again as text.
          if (c == '{') {
            envOpen_ = true;
          } else if (!(c == ' ' || c == '\t' || c == '\n')) {
            out.gap();
            toText();
            break;
          }
          ++i;
          break;
        }
        ++i;
        if (c == '}') {
          environment(out);
        } else if (!env_.push(c)) {
          // Bytes past the capacity are consumed and the name is marked as cut, so that
          // environment() ignores it.
          envLong_ = true;
        }
        break;
      case kVerbDelim:
        // The star of "\verb*|..|" comes before the delimiter; a second star is itself the
        // delimiter.
        if (c == '*' && verbDelim_ != '*') {
          verbDelim_ = '*';
          ++i;
          break;
        }
        // An opening brace is closed by its counterpart, as in "\lstinline{..}"; other delimiters
        // close themselves.
        verbDelim_ = c == '{' ? '}' : c;
        state_ = c == '\n' ? kText : kVerb;
        ++i;
        break;
      case kVerb: {
        std::size_t j = i;
        while (j < n && b[j] != verbDelim_ && b[j] != '\n') ++j;
        i = j;
        if (i < n) {
          // A line end also stops the verbatim text, so a delimiter that does not come hides no
          // more than its line. It is not consumed and is read as text.
          if (b[i] != '\n') ++i;
          out.gap();
          verbDelim_ = 0;
          toText();
        }
        break;
      }
      case kAfterDocument:
        i = n;
        break;
    }
  }
}

// Ends the document: settles what was waiting for a next byte, then goes back to the start state
// so that the next document chooses its part anew.
void TexReading::finish(ProseSink& sink) {
  ChunkOut out(std::string_view(), 0, sink);
  if (state_ == kControl) {
    if (cmd_.empty() && !cmdLong_) {
      // A lone '\' at the end.
    } else {
      // The end of input completes a name just as a byte that is no letter would. The command may
      // itself begin to wait, as an accent does, hence the flush after it.
      control(cmdLong_ ? "" : cmd_.view(), cmdAt_, 1 + cmd_.size(), out);
      flushHeld(out);
    }
  } else {
    flushHeld(out);
  }
  state_ = kText;
  part_ = kStart;
  proseBody_ = false;
  bodyDepth_ = 0;
  parameterNext_ = false;
  spaceParts_ = false;
}

}  // namespace spellcheck
