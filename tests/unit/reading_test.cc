// Tests of the choice of reading by file name, and of every reading on huge and deeply nested
// input: an unclosed construct of 50 MB, or a million nested brackets, is read in pieces with
// bounded state, and the word after it is found once it closes.
#include "reading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recording_sink.h"

namespace spellcheck {
namespace {

// Only the last extension of the last path component counts, in either case, so "dir.md/file" is
// text and a backslash also separates folders. CMakeLists.txt is known by its whole name, ahead of
// what .txt would give. A manual section starts with one digit and may have letters after it, as
// in "perl.3pm"; "archive.10" is text.
TEST(ReadingTest, ModeForFileNameGoesByExtension) {
  const struct {
    const char* path;
    const char* mode;
  } cases[] = {
      {"README.md", "markdown"},
      {"doc/notes.MARKDOWN", "markdown"},
      {"a.mkd", "markdown"},
      {"index.html", "html"},
      {"page.htm", "html"},
      {"x.xhtml", "html"},
      {"feed.xml", "xml"},
      {"logo.svg", "xml"},
      {"paper.tex", "tex"},
      {"b.latex", "tex"},
      {"c.ltx", "tex"},
      {"ls.1", "nroff"},
      {"perl.3pm", "nroff"},
      {"x.man", "nroff"},
      {"main.c", "code:c"},
      {"a.h", "code:cpp"},
      {"a.cc", "code:cpp"},
      {"A.java", "code:java"},
      {"app.tsx", "code:js"},
      {"m.mjs", "code:js"},
      {"main.go", "code:go"},
      {"lib.rs", "code:rust"},
      {"P.cs", "code:cs"},
      {"run.sh", "code:shell"},
      {"x.zsh", "code:shell"},
      {"t.py", "code:python"},
      {"CMakeLists.txt", "code:cmake"},
      {"f.cmake", "code:cmake"},
      {"ci.yml", "code:yaml"},
      {"notes.txt", "text"},
      {"Makefile", "text"},
      {".bashrc", "text"},
      {"dir.md/file", "text"},
      {"archive.10", "text"},
      {"C:\\docs\\read.me.md", "markdown"},
  };
  for (const auto& c : cases) EXPECT_EQ(modeForFileName(c.path), c.mode) << c.path;
}

// Null is the answer for "text" as well as for an unknown or empty mode, so callers must handle
// it. Plain "code" without a language is a mode of its own.
TEST(ReadingTest, MakeReadingKnowsEveryMode) {
  const char* modes[] = {"markdown",   "html",      "xml",      "tex",        "nroff",
                         "code",       "code:c",    "code:cpp", "code:java",  "code:js",
                         "code:go",    "code:rust", "code:cs",  "code:shell", "code:python",
                         "code:cmake", "code:yaml"};
  for (const char* mode : modes) EXPECT_NE(makeReading(mode), nullptr) << mode;
  EXPECT_EQ(makeReading("text"), nullptr);
  EXPECT_EQ(makeReading("code:cobol"), nullptr);
  EXPECT_EQ(makeReading(""), nullptr);
}

// The readings of comments, strings, manual pages and HTML text skip the URLs in them.
// LaTeX is not among them: its URLs stand in \url and \href, and a bare one is a token
// of its own, which the word splitter skips.
TEST(ReadingTest, UrlsInProseAreSkipped) {
  const struct {
    const char* mode;
    std::string_view doc;
    const char* words;
  } cases[] = {
      {"code:cpp", "// See https://x.y/a_b?c=d for more\n", "See@3 for@27 more@31"},
      {"code:python", "s = 'at www.example.org/x'\n", "at@5"},
      {"nroff", "Visit HTTP://A.B/C, then ftp://x.y.\n", "Visit@0 then@20"},
      {"html", "<p>Go <a href=\"x\">https://a.b/?x=1&amp;y=2</a> now</p>", "Go@3 now@47"},
      {"html", "<p>whttp://a.b stays a word, as does http</p>",
       "whttp@3 a@11 b@13 stays@15 a@21 word@23 as@29 does@32 http@37"},
  };
  for (const auto& c : cases) {
    // The call below fills in both, so it must run before `same` is checked. Starting from false,
    // a value that was never set fails the test.
    bool same = false;
    std::string diff;
    EXPECT_EQ(wordsEveryWay(c.mode, c.doc, &same, &diff), c.words) << c.doc;
    EXPECT_TRUE(same) << c.doc << "\n" << diff;
  }
}

// Pipe mode feeds a document line by line: what is open at a line end (math, a comment, a
// fence, a string, a tag) stays open into the next line.
TEST(ReadingTest, LineByLineFeedingKeepsWhatIsOpen) {
  // In the first row the formula opened on line one closes on line two, so "x" and "y" are skipped
  // and B is found at 11. In the HTML row an attribute value runs over a line end, and both of its
  // words are reported.
  const struct {
    const char* mode;
    std::string_view doc;
    const char* words;
  } cases[] = {
      {"tex", "A $x +\n y$ B % note\n C \\begin{align}\n a \\\\ b\n\\end{align} D\n",
       "A@0 B@11 C@21 D@57"},
      {"markdown", "A `code\nspan` B\n```\nfenced\n```\nC <!--\nhidden\n--> D\n",
       "A@0 B@14 C@31 D@49"},
      {"html", "A <p\ntitle=\"Line\nbreak\">B</p> <!--\nx\n--> C\n",
       "A@0 Line@12 break@17 B@24 C@41"},
      {"code:python", "x = '''Doc\nstring''' # note\ny = \"a\"\n", "Doc@7 string@11 note@23 a@33"},
      {"nroff", ".de XX\nbody\n..\n.B bold\ntext \\fBx\\fR\n", "bold@18 text@23 x@31"},
  };
  for (const auto& c : cases) {
    std::vector<std::size_t> lines;
    for (std::size_t at = 0; at < c.doc.size();) {
      std::size_t end = c.doc.find('\n', at);
      // The line end stays with its line, and a last line without one runs to the end, so the
      // lengths add up to the whole document. "A $x +\n" gives 7.
      end = end == std::string_view::npos ? c.doc.size() : end + 1;
      lines.push_back(end - at);
      at = end;
    }
    RecordingSink whole = readInPieces(c.mode, c.doc, {});
    RecordingSink byLine = readInPieces(c.mode, c.doc, lines);
    EXPECT_EQ(byLine.prose(), whole.prose()) << c.doc;
    // The comparison above only shows that both feedings agree; this one shows that what they
    // agree on is right.
    EXPECT_EQ(whole.words(), c.words) << c.doc;
  }
}

// Feeds `unit` `count` times in 64 KiB pieces to `reading` from offset *at on.
void feedRepeated(Reading& reading, std::string_view unit, std::size_t count, std::uint64_t* at,
                  RecordingSink& sink) {
  // Rows without a closer come here with an empty unit. The loop below would never end on it, and
  // there is nothing to feed, so the offset stays as it is.
  if (unit.empty()) return;
  std::string piece;
  while (piece.size() < 65536) piece += unit;
  // A piece holds whole units and may pass 65536 bytes: for a unit of 7 bytes it is 9363 units, or
  // 65541 bytes.
  const std::size_t perPiece = piece.size() / unit.size();
  for (std::size_t left = count; left > 0;) {
    std::size_t k = std::min(left, perPiece);
    // The last round may need fewer units, so only a prefix of k units is sent, at the offset of
    // its first byte.
    reading.read(std::string_view(piece).substr(0, k * unit.size()), *at, sink);
    *at += k * unit.size();
    left -= k;
  }
}

// Each row feeds `head`, then the units, then the closers and at last `tail`, whose "After" must
// be the last word found.
TEST(ReadingTest, HugeOrDeepConstructsEndAndTheWordAfterIsFound) {
  // A budget in bytes: rows divide it by the length of their unit, so "line\n" is fed 52428800 / 5
  // = 10485760 times. If a unit changes, its divisor must change too.
  const std::size_t kBig = 50 << 20;
  const std::size_t kDeep = 1000000;
  const struct {
    const char* name;
    const char* mode;
    std::string_view head;
    // Some units almost close what `head` opens: "a</scrip" stops short of the end tag, and "]=]"
    // has one equals sign where "]==]" has two. Partial matches are thus started and given up over
    // and over.
    std::string_view unit;
    std::size_t count;
    std::string_view closer;  // Repeated `count` times after the units.
    std::string_view tail;
  } cases[] = {
      {"MarkdownFence", "markdown", "```\n", "x = 1;\n", kBig / 7, "", "```\nAfter\n"},
      {"MarkdownComment", "markdown", "<!--", "- x ", kBig / 4, "", "-->After"},
      {"MarkdownDisplayMath", "markdown", "$$", "x+", kBig / 2, "", "$$ After"},
      {"MarkdownDeepDestination", "markdown", "[a](", "(", kDeep, ")", ") After"},
      {"MarkdownTagAttribute", "markdown", "<a href=\"", "x", kBig, "", "\">After"},
      {"HtmlComment", "html", "<!--", "-", kBig, "", ">After"},
      {"HtmlScript", "html", "<script>", "a</scrip", kBig / 8, "", "</script>After"},
      {"HtmlNestedPre", "html", "", "<pre>", kDeep, "</pre>", "After"},
      {"HtmlLongTagName", "html", "<", "x", kBig, "", ">After"},
      {"TexComment", "tex", "%", "x", kBig, "", "\nAfter"},
      {"TexEquation", "tex", "\\begin{equation}", "x^2", kBig / 3, "", "\\end{equation} After"},
      {"TexDeepLabel", "tex", "\\label{", "{", kDeep, "}", "} After"},
      {"TexVerbatim", "tex", "\\begin{verbatim}", "\\end{verb", kBig / 9, "",
       "\\end{verbatim}After"},
      {"TexLongCommand", "tex", "\\", "x", kBig, "", " After"},
      {"NroffDefinition", "nroff", ".de XX\n", "line\n", kBig / 5, "", "..\nAfter\n"},
      {"NroffComment", "nroff", ".\\\" ", "x", kBig, "", "\nAfter\n"},
      {"ShellHereDocument", "code:shell", "cat <<EOF\n", "don't\n", kBig / 6, "", "EOF\n# After"},
      {"CmakeBracket", "code:cmake", "[==[", "]=]", kBig / 3, "", "]==] # After"},
      {"RustNestedComment", "code:rust", "", "/*", kDeep, "*/", " // After"},
      {"CCode", "code:c", "int x = ", "(1 + ", kBig / 5, "", "1; // After"},
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    std::unique_ptr<Reading> reading = makeReading(c.mode);
    std::uint64_t at = 0;
    reading->read(c.head, at, sink);
    at += c.head.size();
    feedRepeated(*reading, c.unit, c.count, &at, sink);
    feedRepeated(*reading, c.closer, c.count, &at, sink);
    reading->read(c.tail, at, sink);
    reading->finish(sink);
    const std::uint64_t total = at + c.tail.size();
    // `at` is where `tail` begins, so this is `at` plus the place of "After" in it: for
    // "```\nAfter\n" that is `at` + 4.
    const std::uint64_t after = total - c.tail.size() + c.tail.find("After");
    std::string words = sink.words();
    std::string want = "After@" + std::to_string(after);
    // A shorter list would make the subtraction below wrap around and substr throw, so the size is
    // asserted first. The message is cut to 200 characters because the list could be huge.
    ASSERT_GE(words.size(), want.size()) << c.name << ": " << words.substr(0, 200);
    // Only the end of the list is compared, so words that the construct itself may give do not
    // matter.
    EXPECT_EQ(words.substr(words.size() - want.size()), want) << c.name;
  }
}

}  // namespace
}  // namespace spellcheck
