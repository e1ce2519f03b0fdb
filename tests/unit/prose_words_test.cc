#include "prose_words.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "allocation_count.h"

namespace spellcheck {
namespace {

// A reported word held in strings of its own, so it stays valid after the callback returns. The
// range is in bytes and half open: "hi" in "  hi there" is 2 to 4.
struct Word {
  std::string word;
  std::string lookup;
  std::uint64_t at;
  std::uint64_t end;
  bool operator==(const Word& o) const {
    // The offsets count too: the right word at the wrong place is a failure.
    return word == o.word && lookup == o.lookup && at == o.at && end == o.end;
  }
};

// Found by GoogleTest through the namespace of Word, so a failed comparison prints words and
// offsets instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Word& w) {
  return out << "{" << w.word << " / " << w.lookup << " @" << w.at << "-" << w.end << "}";
}

// Appends words in the order they are reported, so comparing two lists checks the order as well.
class Collector : public WordSink {
 public:
  void word(const ProseWord& w) override {
    words.push_back({std::string(w.word), std::string(w.lookup), w.at, w.end});
  }
  std::vector<Word> words;
};

// A null `signs` means that no dictionary adds signs to the words. The text is given offset 0, so
// the ranges are positions in `prose`.
std::vector<Word> wordsOf(std::string_view prose, const WordSigns* signs = nullptr) {
  Collector sink;
  ProseWords words(sink, signs);
  words.text(prose, 0);
  words.finish();
  return sink.words;
}

// The lookup forms of the words of `prose`, joined by spaces.
std::string lookupsOf(std::string_view prose) {
  std::string joined;
  for (const Word& w : wordsOf(prose)) {
    // The space goes before each word but the first, so prose without words gives an empty string.
    if (!joined.empty()) joined += ' ';
    joined += w.lookup;
  }
  return joined;
}

// The rows show when a token gives words and when it gives none. A word needs two letters, so
// "km/h" gives only "km", and a letter with its combining accent counts as one. Without dictionary
// signs, a digit or underscore joined to letters drops the word. One slash splits, as in "and/or",
// but a second makes the token a path and nothing is reported.
TEST(ProseWordsTest, WordsOfProse) {
  struct {
    const char* prose;
    const char* want;  // lookup forms
  } cases[] = {
      {"", ""},
      {"Hello world", "Hello world"},
      {"  tabs\tand\nnew\x0Blines\r\n", "tabs and new lines"},
      {"and/or time=WORD LS(1)", "and or time WORD LS"},
      {"a I e.g. i.e. x", ""},
      {"mp3 x86 0x12d0 UTF-8 COVID-19 COVID-19's 1990s v2", ""},
      {"42 3.14 -7 1,000", ""},
      {"snake_case __init__ _id id_", ""},
      {"don't rock'n'roll well-known state-of-the-art",
       "don't rock'n'roll well-known state-of-the-art"},
      {"don’t it’s Ukraineʼs well‐known non‑breaking",
       "don't it's Ukraine's well-known non-breaking"},
      {"'quoted' -dash- trailing' 'leading", "quoted dash trailing leading"},
      {"foo--bar it''s x-'y", "foo bar it"},
      {"(word) [list], end. “quoted” «guillemets» ¿qué? ¡sí!",
       "word list end quoted guillemets qué sí"},
      {"café naïve Straße Σοφία ǅemal", "café naïve Straße Σοφία ǅemal"},
      {"e\xCC\x81te\xCC\x81 x\xCC\x81", "e\xCC\x81te\xCC\x81"},  // combining acute: one letter
      {"€uro —dash— 5€ a+b", "uro dash"},
      {"soft\xC2\xADhyphen zero\xE2\x80\x8Bwidth", "soft hyphen zero width"},
      {"word\xC2\xA0word\xE2\x80\x83"
       "end\xE3\x80\x80"
       "fin\xC2\x85last",
       "word word end fin last"},
      {"line\xE2\x80\xA8sep", "line sep"},
      {"ab\xFF"
       "cd ab\xC3"
       "cd ab\xED\xA0\x80"
       "cd ab\xC0\xAF"
       "cd",
       "ab cd ab cd ab cd ab cd"},
      {std::string_view("ab\0cd", 5).data(), "ab"},  // the literal stops at NUL; see below
      {"see http://example.com/x and https://a.b, ftp://x", "see and"},
      {"www.example.com WWW.Example.org (www.a.b).", ""},
      {"mail a@b.c or <user@example.com>. mailto:x@y.z", "mail or"},
      {"@mention foo@bar me@. a@b.", "mention foo bar me"},
      {"./a ../a ~/a /usr/lib a/b/c C:\\x D:/y \\\\server\\share .\\run ..\\up", ""},
      {"(/usr/lib). either/or/both", ""},
      {"km/h and/or", "km and or"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(lookupsOf(row.prose), row.want) << "prose: " << row.prose;
  }
  // Given with its length, the NUL reaches the splitter and separates the two words as a space
  // would.
  EXPECT_EQ(lookupsOf(std::string_view("ab\0cd", 5)), "ab cd");
}

// Offsets count bytes, not characters: in "don’t." the apostrophe takes three bytes, so the word
// ends at 3 + 3 + 1 = 7. The lookup form has the plain apostrophe while the written form keeps the
// original.
TEST(ProseWordsTest, WordsAreReportedAsWrittenWithTheirOffsets) {
  struct {
    const char* prose;
    std::vector<Word> want;
  } cases[] = {
      {"  hi there", {{"hi", "hi", 2, 4}, {"there", "there", 5, 10}}},
      {"don’t.", {{"don’t", "don't", 0, 7}}},
      {"«café»", {{"café", "café", 2, 7}}},
      {"x—ab", {{"ab", "ab", 4, 6}}},
      {"ab-", {{"ab", "ab", 0, 2}}},
  };
  for (const auto& row : cases) EXPECT_EQ(wordsOf(row.prose), row.want) << row.prose;
}

// The signs of a dictionary whose WORDCHARS are `chars`.
WordSigns signsOf(std::string_view chars) {
  WordSigns signs;
  signs.add(chars);
  return signs;
}

// The lookup form and the range can differ in length here. "Haus." at 10 is looked up with its
// dot, yet the range 10 to 14 leaves the dot out. Dots in front are dropped from both: "...und"
// starts at 15 and its word at 18.
TEST(ProseWordsTest, DictionarySignsArePartOfItsWords) {
  // German's (ß is a letter already) and en_US's with its ordinals.
  const WordSigns german = signsOf("ß-.");
  // The curly apostrophe is a sign here, yet it is still looked up as the plain one, as the row
  // with "don’t" shows.
  const WordSigns ordinals = signsOf("0123456789’");
  const WordSigns percent = signsOf("%_");
  struct {
    // Points at the sets above, which must outlive the table. Null rows repeat a prose without
    // signs to show that the signs make the difference.
    const WordSigns* signs;
    const char* prose;
    std::vector<Word> want;
  } cases[] = {
      // Dots inside join; those at the end are looked up but not reported.
      {&german,
       "z.B. usw. Haus.",
       {{"z.B", "z.B.", 0, 3}, {"usw", "usw.", 5, 8}, {"Haus", "Haus.", 10, 14}}},
      {&german,
       "OpenOffice.org ...und",
       {{"OpenOffice.org", "OpenOffice.org", 0, 14}, {"und", "und", 18, 21}}},
      // Hyphens belong to the word at both ends and in a row.
      {&german,
       "Arbeits- -foo a--b",
       {{"Arbeits-", "Arbeits-", 0, 8}, {"-foo", "-foo", 9, 13}, {"a--b", "a--b", 14, 18}}},
      // A sign after a joiner ends the word; apostrophes stay joiners.
      {&german, "dogs'. 'Haus'", {{"dogs", "dogs", 0, 4}, {"Haus", "Haus", 8, 12}}},
      // Signs alone, or with fewer than two letters, are no word.
      {&german, "- -- ... 1.5 x.", {}},
      // Digits with letters make words only when the signs hold digits.
      {&ordinals,
       "1st 10th mp3 42",
       {{"1st", "1st", 0, 3}, {"10th", "10th", 4, 8}, {"mp3", "mp3", 9, 12}}},
      {nullptr, "1st 10th mp3 42", {}},
      {&ordinals, "don’t", {{"don’t", "don't", 0, 7}}},
      // Other signs at the end are part of the word, as '_' is.
      {&percent,
       "Preis% snake_case",
       {{"Preis%", "Preis%", 0, 6}, {"snake_case", "snake_case", 7, 17}}},
      {nullptr, "Preis% snake_case", {{"Preis", "Preis", 0, 5}}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(wordsOf(row.prose, row.signs), row.want) << row.prose;
  }
}

// The cut visits each inner byte position, so it also falls inside characters of several bytes and
// between a word and its trailing dots. Whether a dot joins or ends a word depends on what
// follows, so that decision has to survive the cut.
TEST(ProseWordsTest, SignedWordsReadTheSameHoweverTheTextIsCut) {
  const WordSigns signs = signsOf("-.’0123456789%€");
  const std::string prose =
      "z.B. Haus... -foo Arbeits- 1st OpenOffice.org caf\xC3\xA9. 10%-Preis €uro-x don’t.";
  const std::vector<Word> whole = wordsOf(prose, &signs);
  // Two empty lists would compare equal, and the loop would then prove nothing.
  ASSERT_FALSE(whole.empty());
  for (std::size_t cut = 1; cut < prose.size(); ++cut) {
    Collector sink;
    ProseWords words(sink, &signs);
    words.text(std::string_view(prose).substr(0, cut), 0);
    // The second piece starts at byte `cut` of the document; passing 0 would shift the ranges of
    // its words.
    words.text(std::string_view(prose).substr(cut), cut);
    words.finish();
    ASSERT_EQ(sink.words, whole) << "cut at " << cut;
  }
}

// A word one byte over the limit is dropped whole, not shortened to fit.
TEST(ProseWordsTest, LongestWordIsTheLongestLineOfAWordList) {
  const std::string longest(ProseWords::MaxLookupBytes, 'a');
  EXPECT_EQ(lookupsOf(longest), longest);
  EXPECT_EQ(lookupsOf(longest + "a"), "");
  // The lookup form counts: ’ is three bytes written but one looked up.
  const std::string written = std::string(ProseWords::MaxLookupBytes - 2, 'a') + "’b";
  // With M for the limit, the lookup form has (M - 2) + 1 + 1 = M bytes while the written form has
  // M + 2, so measuring the written form would drop the word. The count is asserted first because
  // the next line reads element 0.
  ASSERT_EQ(wordsOf(written).size(), 1u);
  EXPECT_EQ(wordsOf(written)[0].lookup.size(), ProseWords::MaxLookupBytes);
  // Here punctuation ends the overlong word, not the end of the input, and it is dropped all the
  // same.
  EXPECT_EQ(lookupsOf(std::string(ProseWords::MaxLookupBytes + 1, 'b') + "!"), "");
}

TEST(ProseWordsTest, StandInsReadAsTheirTextAndSpanTheirBytes) {
  // One call to replay. `length` matters only for StandIn, as Text covers its own bytes, and Gap
  // uses none of the other fields.
  struct Call {
    enum { Text, StandIn, Gap } kind;
    const char* text;
    std::uint64_t at;
    std::uint64_t length;
  };
  struct {
    const char* name;
    std::vector<Call> calls;
    std::vector<Word> want;
  } cases[] = {
      {"entity ends a word",
       {{Call::Text, "caf", 0, 0}, {Call::StandIn, "é", 3, 8}, {Call::Text, " bar", 11, 0}},
       {{"café", "café", 0, 11}, {"bar", "bar", 12, 15}}},
      {"entity inside a word",
       {{Call::Text, "na", 0, 0}, {Call::StandIn, "ï", 2, 6}, {Call::Text, "ve", 8, 0}},
       {{"naïve", "naïve", 0, 10}}},
      {"entity starts a word",
       {{Call::StandIn, "É", 0, 8}, {Call::Text, "cole", 8, 0}},
       {{"École", "École", 0, 12}}},
      {"apostrophe entity",
       {{Call::Text, "don", 0, 0}, {Call::StandIn, "’", 3, 7}, {Call::Text, "t", 10, 0}},
       {{"don’t", "don't", 0, 11}}},
      {"space entity separates",
       {{Call::Text, "foo", 0, 0}, {Call::StandIn, "\xC2\xA0", 3, 6}, {Call::Text, "bar", 9, 0}},
       {{"foo", "foo", 0, 3}, {"bar", "bar", 9, 12}}},
      {"empty stand-in joins",
       {{Call::Text, "hy", 0, 0}, {Call::StandIn, "", 2, 5}, {Call::Text, "phen", 7, 0}},
       {{"hyphen", "hyphen", 0, 11}}},
      {"symbol entity splits",
       {{Call::Text, "AT", 0, 0}, {Call::StandIn, "&", 2, 5}, {Call::Text, "TX", 7, 0}},
       {{"AT", "AT", 0, 2}, {"TX", "TX", 7, 9}}},
      {"words inside one stand-in",
       {{Call::StandIn, "ab cd", 4, 10}},
       {{"ab", "ab", 4, 14}, {"cd", "cd", 4, 14}}},
      {"gap separates",
       {{Call::Text, "foo", 0, 0}, {Call::Gap, "", 0, 0}, {Call::Text, "bar", 10, 0}},
       {{"foo", "foo", 0, 3}, {"bar", "bar", 10, 13}}},
      {"gap ends a cut character",
       {{Call::Text, "ab\xC3", 0, 0},
        {Call::Gap, "", 0, 0},
        {Call::Text,
         "\xA9"
         "cd",
         3, 0}},
       {{"ab", "ab", 0, 2}, {"cd", "cd", 4, 6}}},
      {"stand-in makes an address",
       {{Call::Text, "http", 0, 0}, {Call::StandIn, ":", 4, 5}, {Call::Text, "//x.y", 9, 0}},
       {}},
      {"text that does not follow on",
       {{Call::Text, "ab", 0, 0}, {Call::Text, "cd", 100, 0}},
       {{"abcd", "abcd", 0, 102}}},
  };
  for (const auto& row : cases) {
    Collector sink;
    ProseWords words(sink);
    // The calls go to one object in order, since a word may be built from several of them.
    for (const Call& call : row.calls) {
      if (call.kind == Call::Text) words.text(call.text, call.at);
      if (call.kind == Call::StandIn) words.standIn(call.text, call.at, call.length);
      if (call.kind == Call::Gap) words.gap();
    }
    words.finish();
    EXPECT_EQ(sink.words, row.want) << row.name;
  }
}

// Prose with something of every rule: cut into pieces anywhere, it must read the same.
std::string mixedProse() {
  // The literals are broken after some bytes because a hex escape takes in the hex digits that
  // follow: without the break, the c and d of "cd" would become part of \xFF.
  std::string prose =
      "Hello, world! don’t stop—the well-known ‘state‐of‐the‐art’ café (naïve) Straße.\n"
      "mp3 x86 UTF-8 snake_case http://example.com/a?b=c a@b.c ~/x /usr/lib a/b/c C:\\x\n"
      "ǅemal Σοφία e\xCC\x81te\xCC\x81 ab\xFF"
      "cd \xF0\x9F\x98\x80smile\xE2\x80\x83wide\xC2\xA0nbsp "
      "cut\xE2\x82 short\xF0\x9F\x98 x\xED\xA0\x80y over\xC0\xAFlong";
  // The text holds a NUL, so its length is spelled out; 47 reaches to the end of "end" and must
  // change with the text.
  prose += std::string_view(" ab\0cd and/or e.g. www.x.org it''s foo--bar end", 47);
  prose += ' ';
  // With T for TokenLimit, this token has (T - 3) + 2 = T - 1 bytes and its word is found. The
  // next has T + 1 and gives none. The accented one has 2 + (T - 6) + 4 = T bytes and is still
  // held; its first "é" is a single letter, so only "éé" is reported.
  prose += std::string(ProseWords::TokenLimit - 3, '.') + "ok";  // just within the limit
  prose += ' ';
  prose += std::string(ProseWords::TokenLimit - 1, '.') + "no";         // just past it
  prose += " é" + std::string(ProseWords::TokenLimit - 6, '.') + "éé";  // held, within it
  prose += " last";
  return prose;
}

TEST(ProseWordsTest, PiecesReadAsTheWhole) {
  const std::string prose = mixedProse();
  const std::vector<Word> whole = wordsOf(prose);
  std::string lookups;
  for (const Word& w : whole) lookups += w.lookup + " ";
  // Checked against fixed text first, so that the cut readings below are compared with a right
  // answer and not just with each other. Each word adds a space, hence the one at the end.
  EXPECT_EQ(lookups,
            "Hello world don't stop the well-known state-of-the-art café naïve Straße ǅemal Σοφία "
            "e\xCC\x81te\xCC\x81 ab cd smile wide nbsp cut short over long ab cd and or it foo bar "
            "end ok éé last ");

  // Byte by byte.
  {
    Collector sink;
    ProseWords words(sink);
    // Each piece is a temporary that is gone after the call, so text carried over to the next call
    // cannot be a view into it.
    for (std::size_t i = 0; i < prose.size(); ++i) words.text(prose.substr(i, 1), i);
    words.finish();
    EXPECT_EQ(sink.words, whole);
  }
  // Random cuts, some of them empty.
  std::mt19937 random(7);
  // The generator is seeded once, outside the loop, so the rounds cut differently while a rerun
  // with the same library repeats them.
  for (int round = 0; round < 200; ++round) {
    Collector sink;
    ProseWords words(sink);
    std::size_t at = 0;
    while (at < prose.size()) {
      // The range includes 0, which gives an empty piece and leaves `at` where it is.
      const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 12)(random);
      const std::string piece = prose.substr(at, length);
      words.text(piece, at);
      // Advances by the real size, because substr returns less than `length` at the end of the
      // prose.
      at += piece.size();
    }
    words.finish();
    ASSERT_EQ(sink.words, whole) << "round " << round;
  }
}

// The first document ends with two bytes of a three-byte character and the second begins with the
// byte that would complete it. After finish that byte is a stray one at offset 0, so "second" runs
// from 1 to 7.
TEST(ProseWordsTest, ObjectIsReadyForANewDocumentAfterFinish) {
  Collector sink;
  ProseWords words(sink);
  words.text("first \xE2\x82", 0);
  words.finish();
  words.text(
      "\xAC"
      "second",
      0);
  words.finish();
  const std::vector<Word> want = {{"first", "first", 0, 5}, {"second", "second", 1, 7}};
  EXPECT_EQ(sink.words, want);
}

// A token can be far longer than what is kept of it: feeding must not allocate, the token gives no
// word, and the word after it is still found at the right offset.
TEST(ProseWordsTest, HugeTokensCostNoMemory) {
  struct {
    const char* name;
    std::string piece;  // repeated without whitespace
  } cases[] = {
      {"letters", std::string(65536, 'a')},
      {"punctuation", std::string(65536, '/')},
      {"accented",
       [] {
         std::string s;
         for (int i = 0; i < 16384; ++i) s += "é";
         return s;
       }()},
  };
  for (const auto& row : cases) {
    Collector sink;
    // Room is made before the count is taken, so growth of this vector cannot disturb it.
    sink.words.reserve(4);
    ProseWords words(sink);
    // Taken after the splitter is built, so only allocations made while feeding are counted.
    const std::size_t before = allocationCount();
    std::uint64_t at = 0;
    for (int i = 0; i < 256; ++i) {  // 16 MiB and more
      words.text(row.piece, at);
      at += row.piece.size();
    }
    for (int i = 0; i < 10000; ++i) words.standIn("x", at++, 1);  // past the segment limit too
    EXPECT_EQ(allocationCount(), before) << row.name;
    words.text(" word", at);
    words.finish();
    ASSERT_EQ(sink.words.size(), 1u) << row.name;
    // The space sits at `at` and ends the huge token, so "word" starts one byte later and ends at
    // `at` + 5.
    EXPECT_EQ(sink.words[0], (Word{"word", "word", at + 1, at + 5})) << row.name;
  }
}

TEST(ProseWordsTest, TokenOfTooManyPiecesGivesNoWord) {
  // Stand-ins for '.' and then a word: SegmentLimit pieces in all are held, one more not.
  for (std::size_t standIns : {ProseWords::SegmentLimit - 1, ProseWords::SegmentLimit}) {
    Collector sink;
    ProseWords words(sink);
    std::uint64_t at = 0;
    for (std::size_t i = 0; i < standIns; ++i, at += 5) words.standIn(".", at, 5);
    words.text("ab", at);
    words.finish();
    const bool held = standIns < ProseWords::SegmentLimit;
    ASSERT_EQ(sink.words.size(), held ? 1u : 0u) << standIns;
    if (held) {
      EXPECT_EQ(sink.words[0], (Word{"ab", "ab", at, at + 2}));
    }
  }
}

}  // namespace
}  // namespace spellcheck
