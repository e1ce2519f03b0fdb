// Prints how fast each reading reads a generated 10 MB document of its kind, in MB/s.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "reading.h"

namespace {

// Counts what it is handed, so that the work cannot be optimised away.
class CountingSink : public spellcheck::ProseSink {
 public:
  void text(std::string_view bytes, std::uint64_t) override { bytes_ += bytes.size(); }
  void standIn(std::string_view text, std::uint64_t, std::uint64_t) override {
    bytes_ += text.size();
  }
  void gap() override { ++gaps_; }
  std::uint64_t bytes_ = 0;
  std::uint64_t gaps_ = 0;
};

// Appends whole units, so no construct is cut off at the end and the result can pass size by up to
// one unit less a byte; the reserve covers that.
std::string repeatTo(const std::string& unit, std::size_t size) {
  std::string doc;
  doc.reserve(size + unit.size());
  while (doc.size() < size) doc += unit;
  return doc;
}

}  // namespace

int main() {
  const std::size_t kSize = 10 << 20;
  const struct {
    // Passed to makeReading, whose result is used without a test, so each mode must be one it
    // knows.
    const char* mode;
    std::string unit;
  } docs[] = {
      {"markdown",
       "# A heading\n\nSome **bold** text with a [link](http://x.y/z) and `code`, caf&eacute; "
       "and more words in a paragraph that goes on.\n\n```\nfenced code\n```\n- a list item\n"},
      {"html",
       "<p class=\"x\">Some <b>bold</b> text &amp; caf&eacute; with <a href=\"/x\" title=\"A "
       "title\">a link</a>.</p>\n<pre>code here</pre><!-- comment -->\n"},
      {"tex",
       "\\section{Intro} Some \\emph{text} with caf\\'e and $x^2$ math, see~\\cite{k}. % note\n"
       "\\begin{equation} E = mc^2 \\end{equation} More words -- and ``quotes''.\n"},
      {"nroff",
       ".SH DESCRIPTION\nSome \\fBbold\\fR text with \\-a option and \\(em dashes.\n.TP\n"
       ".B \\-v\nBe verbose about it.\n.\\\" comment\n"},
      {"code:cpp",
       "// A comment with words.\nint main() { printf(\"Hello %s\\n\", name); /* block */ "
       "return x + y * 2; }\n"},
      {"code:python", "def f(x):\n    \"\"\"Docstring words.\"\"\"\n    return 'it' + x  # note\n"},
  };
  for (const auto& d : docs) {
    const std::string doc = repeatTo(d.unit, kSize);
    double best = 1e9;
    // Shared by the five rounds, so its byte count adds up over them and is divided by 5 when
    // printed.
    CountingSink sink;
    for (int round = 0; round < 5; ++round) {
      // A fresh reading for each round, since finish() ends the one before; it is made before the
      // clock starts, so its construction is not timed.
      std::unique_ptr<spellcheck::Reading> reading = spellcheck::makeReading(d.mode);
      auto start = std::chrono::steady_clock::now();
      // Pieces of 64 KiB, each with its offset in the document; substr shortens the last one to
      // what is left.
      for (std::size_t at = 0; at < doc.size(); at += 65536)
        reading->read(std::string_view(doc).substr(at, 65536), at, sink);
      reading->finish(sink);
      std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      // The fastest round counts, being the one least disturbed by other work on the machine.
      if (took.count() < best) best = took.count();
    }
    // MB here means 1,000,000 bytes although kSize is 10 * 2^20: 10,485,760 bytes in 0.05 s print
    // as 209.7 MB/s.
    std::printf("%-12s %8.1f MB/s  (%zu bytes, %llu prose bytes per run)\n", d.mode,
                doc.size() / best / 1e6, doc.size(),
                static_cast<unsigned long long>(sink.bytes_ / 5));
  }
  return 0;
}
