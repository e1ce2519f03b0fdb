// Tests of the nroff reading: what each construct hands over as prose, as words with their
// offsets, the same whether the document comes whole, byte by byte or in random pieces.
#include "nroff_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_sink.h"

namespace spellcheck {
namespace {

// A comment may fill a line or end one; in the second case the text before it is kept, and the
// next line is read as usual.
TEST(NroffReadingTest, TextLinesAreProseCommentsAreNot) {
  const ReadingCase cases[] = {
      {"Empty", "nroff", "", ""},
      {"TextLines", "nroff", "Plain text line\nand another\n",
       "Plain@0 text@6 line@11 and@16 another@20"},
      {"Comments", "nroff", ".\\\" a comment line\nText \\\" trailing comment\nmore\n",
       "Text@19 more@44"},
  };
  expectWords(cases);
}

// Whether a macro's arguments are prose depends on the macro: .SH and .B hand theirs over, .TH and
// .UR do not.
TEST(NroffReadingTest, RequestsAreSkippedButTextMacrosAreProse) {
  // Alternating macros join their arguments without a space, so ".IR file name" is the one word
  // filename. The numbers after .TP and .IP are not words, though the 1 in "ls (1)" is.
  // Definitions and examples are skipped up to their closing line.
  const ReadingCase cases[] = {
      {"HeaderSkipped", "nroff",
       ".TH LS 1 \"March 2024\" \"GNU coreutils\" \"User Commands\"\n.SH NAME\nls \\- list\n",
       "NAME@58 ls@63 list@69"},
      {"TextMacros", "nroff", ".SH \"SEE ALSO\"\n.B bold words\n.I italic\n",
       "SEE@5 ALSO@9 bold@18 words@23 italic@32"},
      {"AlternatingMacros", "nroff", ".BR ls (1),\n.IR file name\n", "ls@4 1@8 filename@16"},
      {"TaggedParagraphs", "nroff", ".TP 8\n.B \\-a\nAll entries\n.IP \\(bu 4\nBullet text\n",
       "a@11 All@13 entries@17 Bullet@36 text@43"},
      {"OtherRequestsSkipped", "nroff", ".sp 2\n.PP\n.UR http://x.y\nLink text\n.UE\nafter\n",
       "Link@25 text@30 after@39"},
      {"DefinitionSkipped", "nroff", ".de XX\nskipped body\n..\nafter\n", "after@23"},
      {"ExampleSkipped", "nroff", ".EX\ncode example\n.EE\nafter\n", "after@21"},
  };
  expectWords(cases);
}

// An escape either vanishes inside a word, stands for a character, or parts two words.
TEST(NroffReadingTest, EscapesReadAsCharactersOrGaps) {
  // A font name may be one letter, two after a parenthesis, or bracketed; misjudging its length
  // would leak letters into the word, as in \f(CWmono. A \c joins its line to the next, giving
  // endnext, whereas the string escape in a\*(Qxb parts a from b.
  const ReadingCase cases[] = {
      {"FontEscapes", "nroff", "\\fBbold\\fR and \\fIital\\fP and \\f(CWmono\\fR \\f[B]br\\f[]\n",
       "bold@3 and@11 ital@18 and@26 mono@35 br@48"},
      {"FontInsideWord", "nroff", "\\fBun\\fRbroken\n", "unbroken@3"},
      {"Dashes", "nroff", "a \\(em b \\(en c \\[em] d \\- e\n", "a@0 b@7 c@14 d@22 e@27"},
      {"Quotes", "nroff", "\\(oqquoted\\(cq don\\(aqt\n", "quoted@4 don't@15"},
      {"PrintingEscapes", "nroff", "back\\eslash \\&.dot fo\\%o end\\c\nnext\n",
       "back@0 slash@6 dot@15 foo@19 endnext@25"},
      {"OtherEscapesAreGaps", "nroff", "a\\*(Qxb \\n[reg]c \\h'3m'd \\s-2small\\s0 e\n",
       "a@0 b@6 c@15 d@23 small@29 e@38"},
      {"UnicodeEscape", "nroff", "caf\\[u00E9] na\\(:ive\n", "café@0 naïve@12"},
  };
  expectWords(cases);
}

}  // namespace
}  // namespace spellcheck
