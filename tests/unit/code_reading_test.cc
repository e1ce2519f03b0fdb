// Tests of the source-file reading: what each construct hands over as prose, as words with their
// offsets, the same whether the document comes whole, byte by byte or in random pieces.
#include "code_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_sink.h"

namespace spellcheck {
namespace {

TEST(CodeReadingTest, CommentsAndStringsAreProse) {
  const ReadingCase cases[] = {
      {"CEmpty", "code:c", "", ""},
      {"CComments", "code:c", "int a; // line comment\n/* block\n comment */ int b;\n",
       "line@10 comment@15 block@26 comment@33"},
      {"CStrings", "code:c", "puts(\"Hello, world\\n\"); char c = '\"'; x = \"two\";\n",
       "Hello@6 world@13 two@43"},
      {"CUnclosedStringEndsAtLine", "code:c", "s = \"open\nint x; // comment\n",
       "open@5 comment@20"},
      {"JsSingleQuotes", "code:js", "let s = 'single words'; // fine\n",
       "single@9 words@16 fine@27"},
      {"CBlockCommentPunctuation", "code:c", "/* read/write *not* a*/b */ x\n",
       "read@3 write@8 not@15 a@20"},
      {"CIncludeFileIsSkippedAndACommentAfterItIsChecked", "code:c",
       "#include \"my_file.h\"\n  #  include <x.h> // line checked\n#define MSG \"Hello there\" // "
       "note\n",
       "line@43 checked@48 Hello@69 there@75 note@85"},
  };
  expectWords(cases);
}

TEST(CodeReadingTest, EscapesAndPlaceholdersAreGaps) {
  // Offsets count the source as written, escapes included: in "tab\there" the escape takes 8 and
  // 9, so "here" starts at 10 and its t is not joined to the word. In "100% sure" the percent sign
  // must not swallow the s, though "% s" could be read as a conversion. In the C# verbatim string
  // a backslash is an ordinary character, and a doubled quote does not end the string.
  const ReadingCase cases[] = {
      {"CPlaceholders", "code:c", "printf(\"%s has %d items %-5.2f %% 100% sure %lu\");\n",
       "has@11 items@18 100@34 sure@39"},
      {"CEscapes", "code:c", "s = \"tab\\there \\x41 \\u00e9t\\u00E9 end\\\"quote\";\n",
       "tab@5 here@10 t@26 end@34 quote@39"},
      // The name of "%(name)s" may hold conversion letters: it is skipped whole.
      {"PythonPercentNames", "code:python", "help = \"%(default)s and %(prog)s usage\"\n",
       "and@20 usage@33"},
      {"PythonFormat", "code:python",
       "print(f\"{count} files in {path!r}\", \"{0:>8} and {} and {{braces}}\")\n",
       "files@16 in@22 and@44 and@51 braces@57"},
      {"CsVerbatim", "code:cs", "var p = @\"C:\\path \"\"quoted\"\"\"; var s = $\"Hi {name}!\";\n",
       "C@10 path@13 quoted@20 Hi@41"},
  };
  expectWords(cases);
}

TEST(CodeReadingTest, LanguageStringForms) {
  // Many rows hold a quote that opens nothing: C++ digit separators, the apostrophe in a
  // JavaScript regex, a Rust lifetime. The comment or string after it proves that the reader kept
  // its place. Nesting has to unwind too: "bye" belongs to the outer template, and "still" to the
  // outer Rust comment after the inner one closes.
  const ReadingCase cases[] = {
      {"CppRawAndSeparators", "code:cpp",
       "int n = 1'000'000; auto r = R\"d(raw \"text\" here)d\"; // done\n",
       "raw@32 text@37 here@43 done@55"},
      {"JavaTextBlock", "code:java",
       "String s = \"\"\"\n    Text block\n    \"\"\"; String e = \"\"; // end\n",
       "Text@19 block@24 end@57"},
      {"JsTemplateAndRegex", "code:js",
       "let t = `Hello ${user.name} and ${`inner ${x}`} bye`; let r = /don't/g; // ok\n",
       "Hello@9 and@28 inner@35 bye@48 ok@75"},
      {"GoRawString", "code:go", "s := `raw\nmulti` + \"%v value\"; r := 'x' // go\n",
       "raw@6 multi@10 value@23 go@43"},
      {"RustStrings", "code:rust",
       "let s = r#\"raw \"text\"\"#; fn f<'a>(x: &'a str) { let c = '\"'; } /* outer /* inner */ "
       "still */ \"{} done\"\n",
       "raw@11 text@16 outer@66 inner@75 still@84 done@97"},
      // A raw string with no # ends at its first quote, and the code goes on after it.
      {"RustRawStringWithoutHashes", "code:rust", "let s = r\"raw\"; call(wordy); // after\n",
       "raw@10 after@32"},
      {"PythonDocstring", "code:python",
       "def f():\n    \"\"\"Docstring words.\"\"\"\n    return 'it''s' # comment\n",
       "Docstring@16 words@26 it@48 s@52 comment@57"},
  };
  expectWords(cases);
}

TEST(CodeReadingTest, ScriptAndConfigFiles) {
  // A # opens a comment only in the right place: not in the shell's ${#arr}, nor in YAML's a#b.
  // The apostrophe in YAML's unquoted "don't" opens no string. Here-document bodies are skipped up
  // to their end word, which may be indented by tabs after <<-, while the shift in $((1 << 2)) and
  // the <<< form start no such body, so "three" and "four" are still found.
  const ReadingCase cases[] = {
      {"ShellCommentsAndStrings", "code:shell",
       "echo \"Hello $USER and ${HOME} at $(date)\" # comment\nx=${#arr} 'single $text'\n",
       "Hello@6 and@18 at@30 comment@44 single@63 text@71"},
      {"Cmake", "code:cmake",
       "# comment\nmessage(STATUS \"Found ${PKG} library\") #[[ bracket\ncomment ]] [[skip]] "
       "done\n",
       "comment@2 Found@26 library@39 bracket@53 comment@61"},
      {"Yaml", "code:yaml",
       "key: don't check # comment\nother: 'quoted ''text'''\nurl: a#b\nq: \"double \\\"q\\\"\"\n",
       "comment@19 quoted@35 text@44 double@65 q@74"},
      {"ShellHereDocument", "code:shell",
       "cat <<EOF > f\nDon't quote me\nEOF\necho \"after\" # c\ncat <<- 'END'\n\tIt's\n\tEND\necho "
       "\"two\"\nx=$((1 << 2)) # three\ncat <<<\"four\"\n",
       "after@39 c@48 two@81 three@102 four@116"},
  };
  expectWords(cases);
}

}  // namespace
}  // namespace spellcheck
