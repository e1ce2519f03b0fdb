// Tests of the HTML and XML reading: what each construct hands over as prose, as words with their
// offsets, the same whether the document comes whole, byte by byte or in random pieces.
#include "html_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_sink.h"

namespace spellcheck {
namespace {

TEST(HtmlReadingTest, TextBetweenTagsIsProse) {
  const ReadingCase cases[] = {
      {"Empty", "html", "", ""},
      {"TextBetweenTags", "html", "<p>Hello <em>big</em> world</p>", "Hello@3 big@13 world@22"},
      {"InlineTagInsideWord", "html", "<b>H</b>ello and a<br>b", "Hello@3 and@13 a@17 b@22"},
      {"LessThanInText", "html", "a < b and c<d", "a@0 b@4 and@6 c@10"},
  };
  expectWords(cases);
}

TEST(HtmlReadingTest, EntitiesReadAsCharacters) {
  const ReadingCase cases[] = {
      {"NamedEntities", "html", "caf&eacute; &amp; &nbsp;na&iuml;ve &rsquo;s &mdash; done",
       "café@0 naïve@24 s@42 done@52"},
      {"NumericEntities", "html", "&#233;t&#xE9; &#0; x", "été@0 �@14 x@19"},
      {"UnknownEntityIsText", "html", "&bogus; and &amp", "bogus@1 and@8"},
  };
  expectWords(cases);
}

TEST(HtmlReadingTest, CodeScriptCommentsAreSkipped) {
  const ReadingCase cases[] = {
      {"CodeElementsNest", "html", "a <pre>skip <code>more</code> still</pre> b <KBD>key</KBD> c",
       "a@0 b@42 c@59"},
      {"ScriptAndStyle", "html", "a<script>if (x<y) s=\"</b>\";</script>b <style>p{}</STYLE > c",
       "a@0 b@36 c@58"},
      {"Comment", "html", "a <!-- no -- words --> b", "a@0 b@23"},
      {"CdataAndDeclarations", "html",
       "<!DOCTYPE html><?xml version=\"1.0\"?>a <![CDATA[ skip ]] ]]> b", "a@36 b@60"},
      {"TagNameSplit", "html", "<sCrIpT type=\"t\">x</script>after", "after@27"},
  };
  expectWords(cases);
}

TEST(HtmlReadingTest, AttributesAReaderSeesAreProse) {
  const ReadingCase cases[] = {
      {"AltAndTitle", "html",
       "<img src=\"x.png\" alt=\"A caf&eacute; photo\" title='Nice one'> text",
       "A@22 café@24 photo@36 Nice@50 one@55 text@61"},
      {"OtherAttributesSkipped", "html", "<a href=\"http://x.y\" class=\"words here\">link</a>",
       "link@40"},
      {"UnquotedAttribute", "html", "<img alt=Sunset src=x> done", "Sunset@9 done@23"},
      // What a screen reader says, and what an empty field shows.
      {"AriaLabelAndPlaceholder", "html",
       "<button aria-label=\"Close window\">x</button><input placeholder='Search here'>",
       "Close@20 window@26 x@34 Search@64 here@71"},
      {"LongerNamesAreNotTaken", "html", "<p aria-labelledby=\"idname\" data-placeholder=\"nope\">ok</p>",
       "ok@52"},
  };
  expectWords(cases);
}

}  // namespace
}  // namespace spellcheck
