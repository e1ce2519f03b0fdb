// Tests of the LaTeX reading: what each construct hands over as prose, as words with their
// offsets, the same whether the document comes whole, byte by byte or in random pieces.
#include "tex_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_sink.h"

namespace spellcheck {
namespace {

TEST(TexReadingTest, PreambleCommentsAndAfterEndAreSkipped) {
  const ReadingCase cases[] = {
      {"Empty", "tex", "", ""},
      {"NoPreambleWithoutDocumentclass", "tex", "Plain words here.\n", "Plain@0 words@6 here@12"},
      {"PreambleSkipped", "tex",
       "\\documentclass{article}\n\\title{Skipped}\n\\begin{document}\nBody "
       "text\n\\end{document}\nafter\n",
       "Body@57 text@62"},
      {"Comments", "tex", "Word % a comment\nnext 50\\% off\n", "Word@0 next@17 50@22 off@27"},
      {"CommentJoinsLines", "tex", "hyphen%\n  ated\n", "hyphenated@0"},
      {"EndDocument", "tex", "\\begin{document}\nIn\n\\end{document}\nOut\n", "In@17"},
  };
  expectWords(cases);
}

TEST(TexReadingTest, MathAndVerbatimAreSkipped) {
  const ReadingCase cases[] = {
      {"InlineMath", "tex", "Let $x^2$ and \\(y\\) be\n", "Let@0 and@10 be@20"},
      {"DisplayMath", "tex", "See $$a+b$$ and \\[ c \\] done\n", "See@0 and@12 done@24"},
      {"MathEnvironments", "tex",
       "A\n\\begin{equation*}\nE = mc^2\n\\end{equation*}\nB \\begin{align}x\\end{align} C\n",
       "A@0 B@45 C@73"},
      {"Verbatim", "tex",
       "A\n\\begin{verbatim}\nskip \\end{verb}\n\\end{verbatim}\nB \\verb|code| C\n",
       "A@0 B@50 C@64"},
      {"UnclosedInlineMath", "tex", "Costs $5\n\nNext paragraph\n", "Costs@0 Next@10 paragraph@15"},
  };
  expectWords(cases);
}

TEST(TexReadingTest, CommandTableDecidesArguments) {
  const ReadingCase cases[] = {
      // Each argument of an unknown command is prose of its own: no word runs across "}{".
      {"ArgumentsApart", "tex", "\\Developer{gene}{Gerd}\n", "gene@11 Gerd@17"},
      {"ProseCommands", "tex",
       "\\section{Intro} \\emph{one} \\textbf{two} \\footnote{three} \\caption{four}\n",
       "Intro@9 one@22 two@35 three@50 four@66"},
      {"SkippedArguments", "tex",
       "\\label{sec:x}A \\ref{fig} B \\cite[p.~5]{knuth} C \\usepackage[utf8]{inputenc} D\n",
       "A@13 B@25 C@46 D@76"},
      {"Includegraphics", "tex", "\\includegraphics[width=3cm]{fig.png} after\n", "after@37"},
      {"Href", "tex", "\\href{http://x.org/a%20b}{Link text} \\url{http://y.org/%7E} done\n",
       "Link@26 text@31 done@60"},
      // A definition's text is printed where it is used: it is prose, in the preamble too.
      {"Newcommand", "tex", "\\newcommand{\\foo}[1]{body #1} \\def\\bar#1{kept} text\n",
       "body@21 kept@41 text@47"},
      {"DefinitionsInThePreamble", "tex",
       "\\documentclass{article}\n\\newcommand*{\\B}[2][dflt]{{\\bf#1} Some}\n"
       "\\def\\x{\\emph{Deep} \\label{lbl}words}\\usepackage{pkg} skipped\n"
       "\\begin{document}\nbody\n",
       "Some@58 Deep@77 words@94 body@142"},
      {"UnknownCommand", "tex", "\\mycommand{Argument words} \\LaTeX\\ rocks\n",
       "Argument@11 words@20 LaTeX@27 rocks@35"},
      // Logos are the letters they show, joined to the letters around them.
      {"Logos", "tex", "AUC\\TeX's \\LaTeX is Lua\\LaTeX{} and \\TeX\\ too\n",
       "AUCTeX's@0 LaTeX@10 is@17 LuaLaTeX@20 and@32 TeX@36 too@42"},
      {"Environments", "tex",
       "\\begin{itemize}[label=x]\n\\item[First] one\n\\end{itemize}\n\\begin{tabular}{lcr} a & b "
       "\\\\ \\end{tabular}\n",
       "First@31 one@38 a@77 b@81"},
      {"ArgumentWithoutBraces", "tex", "A \\input file.tex B \\label x C \\ref\\foo D\n",
       "A@0 B@18 C@29 D@40"},
  };
  expectWords(cases);
}

TEST(TexReadingTest, AccentsTiesDashesAndQuotesReadAsCharacters) {
  const ReadingCase cases[] = {
      {"Accents", "tex", "caf\\'e na\\\"{\\i}ve \\c{c}a Stra\\ss e \\v{S}koda \\`{a} \\~n\n",
       "café@0 naïve@7 ça@18 Straße@25 Škoda@35 à@45 ñ@51"},
      {"Ties", "tex", "Dr.~Smith\n", "Dr@0 Smith@4"},
      {"DashesAndQuotes", "tex", "pages 1--2 --- ``quoted'' and `single'\n",
       "pages@0 1@6 2@9 quoted@17 and@26 single@31"},
  };
  expectWords(cases);
}

}  // namespace
}  // namespace spellcheck
