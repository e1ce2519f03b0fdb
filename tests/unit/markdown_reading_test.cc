// Tests of the Markdown reading: what each construct hands over as prose, as words with their
// offsets, the same whether the document comes whole, byte by byte or in random pieces.
#include "markdown_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_sink.h"

namespace spellcheck {
namespace {

// An expected entry is word@offset, where the offset counts from the start of the source with the
// marks included. Marks inside a word leave no gap: un*believ*able is one word at 27, the place of
// its first letter.
TEST(MarkdownReadingTest, TextAndInlineMarksAreProse) {
  // An underscore that stays literal still parts words, whether escaped (a\_b gives a and b) or
  // inside snake_case_name. An entity becomes its character, and a word that begins with one is
  // placed at the ampersand, so été is at 18.
  const ReadingCase cases[] = {
      {"Empty", "markdown", "", ""},
      {"Paragraph", "markdown", "Hello world\n", "Hello@0 world@6"},
      {"Emphasis", "markdown", "Some **bold** and _it_ and un*believ*able\n",
       "Some@0 bold@7 and@14 it@19 and@23 unbelievable@27"},
      {"Strikethrough", "markdown", "An ~~old~~ word\n", "An@0 old@5 word@11"},
      {"Heading", "markdown", "## Heading text\n", "Heading@3 text@11"},
      {"Blockquote", "markdown", "> Quoted words\n> more\n", "Quoted@2 words@9 more@17"},
      {"Table", "markdown", "| Name | Value |\n|------|-------|\n| one  | two   |\n",
       "Name@2 Value@9 one@36 two@43"},
      {"Escapes", "markdown", "Not \\*emphasis\\* and a\\_b\n",
       "Not@0 emphasis@6 and@17 a@21 b@24"},
      {"Entities", "markdown", "Caf&eacute; &amp; &#233;t&#xE9;\n", "Café@0 été@18"},
      {"UnderscoreEmphasisAndIntraword", "markdown",
       "An _emphasised_ word, __strong__ one and snake_case_name stays\n",
       "An@0 emphasised@4 word@16 strong@24 one@33 and@37 snake@41 case@47 name@52 stays@57"},
  };
  expectWords(cases);
}

// Skipped code must still count towards the offsets: After is at 35 because the whole fence lies
// before it.
TEST(MarkdownReadingTest, CodeIsSkipped) {
  // Three tildes do not close a fence opened with four, so "still" stays code. Four spaces mean
  // code after a blank line but only continue a paragraph when they follow its text. An unclosed
  // fence hides everything to the end of the input, while a lone backtick turns out to be plain
  // text once its paragraph ends, and the words after it must come back.
  const ReadingCase cases[] = {
      {"FencedBacktick", "markdown", "Before\n\n```js\nvar skipped = 1;\n```\nAfter\n",
       "Before@0 After@35"},
      {"FencedTildeLonger", "markdown", "~~~~\nskip\n~~~\nstill\n~~~~\nAfter\n", "After@25"},
      {"FenceInList", "markdown", "- item\n\n  ```\n  skip\n  ```\n- next\n", "item@2 next@29"},
      {"UnclosedFence", "markdown", "```\nnever closed\n", ""},
      {"IndentedCode", "markdown", "Text\n\n    indented code\n\nMore\n", "Text@0 More@25"},
      {"IndentedContinuation", "markdown", "Text\n    continued\n", "Text@0 continued@9"},
      {"ListContinuation", "markdown", "- item\n\n  continued para\n",
       "item@2 continued@10 para@20"},
      {"CodeSpan", "markdown", "Use `code here` and ``a ` b`` now\n", "Use@0 and@16 now@30"},
      {"UnclosedCodeSpan", "markdown", "A ` tick alone\n\nNext\n", "A@0 tick@4 alone@9 Next@16"},
  };
  expectWords(cases);
}

// Each skipped form is paired with a near miss that must stay prose: a bracket with no colon after
// it, words beginning with w, and the tag codex next to code.
TEST(MarkdownReadingTest, LinkTextsAreProseDestinationsAreNot) {
  // A pre element runs on across a blank line, and a script ends at its closing tag in either
  // letter case, with the <b> in its string ignored.
  const ReadingCase cases[] = {
      {"LinkAndImage", "markdown",
       "See [the docs](http://x.y/z \"Title\") and ![a picture](p.png)\n",
       "See@0 the@5 docs@9 and@37 a@43 picture@45"},
      {"ReferenceLink", "markdown", "See [text][ref] now\n\n[ref]: http://x.y \"Title\"\n",
       "See@0 text@5 now@16"},
      {"NotADefinition", "markdown", "[bracket] text\n", "bracket@1 text@10"},
      {"Footnote", "markdown", "[^1]: Footnote words\n", "Footnote@6 words@15"},
      {"Autolink", "markdown", "Go <https://x.y/z> or <me@x.y> now\n", "Go@0 or@19 now@31"},
      {"BareUrl", "markdown", "Visit https://example.com/path?q=1 or www.example.org today\n",
       "Visit@0 or@35 today@54"},
      {"NotUrl", "markdown", "The whole world\n", "The@0 whole@4 world@10"},
      {"Html", "markdown",
       "Some <span class=\"x\">inner</span> text <!-- hidden\ncomment --> end\n",
       "Some@0 inner@21 text@34 end@63"},
      {"HtmlCodeElements", "markdown",
       "Text <pre>\nskip\n\nthis</pre> after <code>x</code> and <codex>y</codex> "
       "end\n<script>\nvar a = \"<b>\";\n</SCRIPT>\nlast\n",
       "Text@0 after@28 and@49 y@60 end@70 last@108"},
  };
  expectWords(cases);
}

// Both constructs share their marks with ordinary text, so the place of the mark decides.
TEST(MarkdownReadingTest, FrontMatterAndMathAreSkipped) {
  // Three dashes open front matter only at the very start; taken as an opening further down, they
  // would swallow More. In "$5 and $10" the two dollars must not pair up as math, or "5 and" would
  // be lost.
  const ReadingCase cases[] = {
      {"FrontMatter", "markdown", "---\ntitle: skipped\n---\nBody\n", "Body@23"},
      {"NoFrontMatterLater", "markdown", "Body\n\n---\n\nMore\n", "Body@0 More@11"},
      {"Math", "markdown", "Area $\\pi r^2$ and $$\\int x$$ done\n", "Area@0 and@15 done@30"},
      {"Dollars", "markdown", "Costs $5 and $10 today\n", "Costs@0 5@7 and@9 10@14 today@17"},
  };
  expectWords(cases);
}

}  // namespace
}  // namespace spellcheck
