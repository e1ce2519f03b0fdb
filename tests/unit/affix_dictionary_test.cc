/*
 * Checks which words AffixDictionary accepts and rejects, and what it reports, for small .aff and
 * .dic texts. Most tests hold a table of rows: runRows loads each row through the fixture's
 * make(), which writes both texts into the temporary folder, and expectVerdicts then asks check()
 * about the good and bad words. Tests that look at more than verdicts call make(), load() or
 * parse() themselves. make() reuses the same two file names, so a second call in a test overwrites
 * the files of the first.
 */
#include "affix_dictionary.h"

#include <string>
#include <vector>

#include "affix_test_util.h"

namespace spellcheck {
namespace {

// One dictionary and the words it must accept and reject.
struct Row {
  const char* name;
  const char* aff;
  const char* dic;
  std::vector<std::string> good;
  std::vector<std::string> bad;
};

class AffixDictionaryTest : public AffixFilesTest {
 protected:
  // Loads every row as its own dictionary, so flags and options set by one row cannot reach the
  // next.
  void runRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      auto d = make(row.aff, row.dic);
      // make() has already recorded the load error; this adds the row's name. Skipping the row
      // avoids dereferencing null and lets later rows run.
      if (d == nullptr) {
        ADD_FAILURE() << row.name << ": did not load";
        continue;
      }
      expectVerdicts(*d, row.name, row.good, row.bad);
    }
  }
};

// Digits with an inner dot or comma pass without any stem, and so does the empty word, while even
// the single letter "a" needs an entry.
TEST_F(AffixDictionaryTest, EmptyDictionaryRejectsWordsAndAcceptsNumbers) {
  auto d = make("", "");
  ASSERT_NE(d, nullptr);
  expectVerdicts(*d, "empty", {"", "2026", "3.14", "1,000"}, {"word", "a"});
  EXPECT_EQ(d->stemCount(), 0u);
}

// FLAG decides how the text after the slash is cut: one character per flag by default, two with
// long, numbers between commas with num. In "work/1000,5" the 1000 brings in the suffix "s" and 5
// names no rule; "worked" fails because its rule is 7.
TEST_F(AffixDictionaryTest, ReadsFlagTypesAliasesAndCharacterSets) {
  // With AF lines, the number after a slash picks a flag set, counting from 1 after the count
  // line: "try/1" has only A, "work/2" has A and B. check() takes UTF-8 whatever the files use, so
  // the byte \xe9 in the .dic answers to "café" and the raw "caf\xe9" is rejected.
  runRows({
      {"char flags",
       "SFX A Y 1\nSFX A 0 s .\n",
       "1\nwork/A\n",
       {"work", "works"},
       {"workA", "worked"}},
      {"long flags",
       "FLAG long\nSFX Aa Y 1\nSFX Aa 0 s .\nSFX Ab Y 1\nSFX Ab 0 ed .\n",
       "1\nwork/Aa\n",
       {"work", "works"},
       {"worked", "workAa"}},
      {"num flags",
       "FLAG num\nSFX 1000 Y 1\nSFX 1000 0 s .\nSFX 7 Y 1\nSFX 7 0 ed .\n",
       "1\nwork/1000,5\n",
       {"works"},
       {"worked"}},
      {"UTF-8 flags",
       "SET UTF-8\nFLAG UTF-8\nSFX Ä Y 1\nSFX Ä 0 s .\nSFX Ö Y 1\nSFX Ö 0 ed .\n",
       "1\nwork/Ä\n",
       {"works"},
       {"worked"}},
      {"aliases",
       "AF 2\nAF A\nAF AB\nSFX A Y 1\nSFX A 0 s .\nSFX B Y 1\nSFX B 0 ed .\n",
       "2\ntry/1\nwork/2\n",
       {"trys", "works", "worked"},
       {"tryed"}},
      {"aliases in affix flags",
       "AF 1\nAF B\nSFX A Y 1\nSFX A 0 able/1 .\nSFX B Y 1\nSFX B 0 s .\n",
       "1\ndrink/A\n",
       {"drinkable", "drinkables"},
       {"drinks"}},
      {"ISO8859-1 files",
       "SET ISO8859-1\nSFX A Y 1\nSFX A 0 \xe9 .\n",
       "1\ncaf/A\nna\xefve\n",
       {"café", "naïve", "NAÏVE"},
       {"caf\xe9", "cafe"}},
      {"KOI8-R files", "SET KOI8-R\n", "1\n\xd3\xcf\xcb\n", {"сок", "Сок", "СОК"}, {"cok"}},
      {"no SET, UTF-8 bytes", "", "1\nÜbung\n", {"Übung", "ÜBUNG"}, {"übung"}},
      // Without SET, a .dic that is not UTF-8 is ISO8859-1 even beside an ASCII .aff.
      {"no SET, ISO8859-1 bytes", "TRY abc\n", "1\ncaf\xe9\n", {"café", "CAFÉ"}, {"cafe"}},
  });
}

// A backslash keeps the slash in "and/or", and a field such as "po:verb" is cut off, yet the space
// in "a lot" stays in the word. The first line is a count only if it is a number, so "hello" there
// is a stem.
TEST_F(AffixDictionaryTest, ReadsDictionaryLineOddities) {
  // Each homonym brings its own forms: "workeds" would need A's suffix on top of B's, which
  // neither entry allows. In the BOM row the string is split after \xBF because a hex escape takes
  // in every hex digit that follows, and the "1" would become part of it.
  runRows({
      {"escaped slash", "", "1\nand\\/or\n", {"and/or"}, {"and"}},
      {"morphological fields",
       "SFX X Y 1\nSFX X 0 able . ds:able\n",
       "2\ndrink/X po:verb\nsing\tpo:verb al:sang\n",
       {"drink", "drinkable", "sing"},
       {"po:verb", "sing\tpo:verb"}},
      {"word pairs", "", "2\na lot\nin spite\n", {"a lot", "in spite"}, {"alot"}},
      {"no count line", "", "hello\nworld\n", {"hello", "world"}, {}},
      // A count far past what the file holds makes no room for it.
      {"a count of billions", "", "999999999\nhello\n", {"hello"}, {"world"}},
      {"a count past any number", "", "99999999999999999999999\nhello\n", {"hello"}, {}},
      {"CRLF and BOM",
       "\xEF\xBB\xBFSFX A Y 1\r\nSFX A 0 s .\r\n",
       "\xEF\xBB\xBF"
       "1\r\nwork/A\r\n",
       {"work", "works"},
       {"work\r"}},
      {"comment lines of blanks", "", "2\n\tThis is a licence\nhello\n", {"hello"}, {"This"}},
      {"homonyms",
       "SFX A Y 1\nSFX A 0 s .\nSFX B Y 1\nSFX B 0 ed .\n",
       "2\nwork/A\nwork/B\n",
       {"works", "worked"},
       {"workeds"}},
  });
}

// An affix line gives the text to strip, the text to add and a condition, which is tested on the
// stem before stripping. With "y ies [^aeiou]y", "fly" loses its y and becomes "flies", while
// "play" has an a before the y and gets no such form.
TEST_F(AffixDictionaryTest, AppliesPrefixesSuffixesAndConditions) {
  // Taking "tried" apart removes "ied", puts back "y" and finds "try" with flag B. "tryed" fails
  // because the "ed" rule refuses stems in y, and "retry" because "try" lacks A. "reworked" needs
  // both flags on "work" and the cross product mark Y in both headers.
  const char* manualAff =
      "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n"
      "REP 2\nREP f ph\nREP ph f\n"
      "PFX A Y 1\nPFX A 0 re .\n"
      "SFX B Y 2\nSFX B 0 ed [^y]\nSFX B y ied y\n";
  // Flags on an affix act on the form it makes. In the circumfix row "leg" carries X and needs a
  // suffix line that carries X too, so "legnagyobb" passes and "legnagy" does not. With N on the
  // suffix "s", "foos" cannot stand until "en" follows it. COMPLEXPREFIXES moves the second level
  // from suffixes to prefixes, so "tekmetfoo" passes and "foosx" fails.
  runRows({
      {"the manual's example",
       manualAff,
       "3\nhello\ntry/B\nwork/AB\n",
       {"hello", "try", "tried", "work", "worked", "rework", "reworked"},
       {"tryed", "retry", "retried", "helloed", "re", "ied"}},
      {"classes and negation",
       "SFX A Y 2\nSFX A 0 es [sxz]\nSFX A 0 s [^sxz]\nPFX P Y 1\nPFX P 0 un [aeiou]\n",
       "3\nbox/A\ncat/A\nable/P\n",
       {"boxes", "cats", "unable"},
       {"boxs", "cates", "unbox"}},
      {"conditions longer than the strip",
       "SFX A Y 1\nSFX A y ies [^aeiou]y\n",
       "2\nfly/A\nplay/A\n",
       {"flies"},
       {"plaies", "flys"}},
      {"no cross product",
       "PFX P N 1\nPFX P 0 un .\nSFX S Y 1\nSFX S 0 s .\n",
       "1\ndo/PS\n",
       {"undo", "dos"},
       {"undos"}},
      {"cross product",
       "PFX P Y 1\nPFX P 0 un .\nSFX S Y 1\nSFX S 0 s .\n",
       "1\ndo/PS\n",
       {"undo", "dos", "undos"},
       {"unun"}},
      {"suffix on a suffix",
       "SFX Y Y 1\nSFX Y 0 s .\nSFX X Y 1\nSFX X 0 able/Y .\n",
       "1\ndrink/X\n",
       {"drink", "drinkable", "drinkables"},
       {"drinks", "drinkablesable"}},
      {"prefix named by a suffix",
       "PFX P Y 1\nPFX P 0 un .\nSFX S Y 1\nSFX S 0 s .\nSFX Q Y 1\nSFX Q 0 s .\n"
       "SFX R Y 1\nSFX R 0 able/PS .\n",
       "2\ndrink/RQ\ndrink/S\n",
       {"drink", "drinks", "drinkable", "drinkables", "undrinkable", "undrinkables"},
       {"undrink", "undrinks"}},
      {"circumfix",
       "CIRCUMFIX X\nPFX A Y 1\nPFX A 0 leg/X .\nPFX B Y 1\nPFX B 0 legesleg/X .\n"
       "SFX C Y 3\nSFX C 0 obb .\nSFX C 0 obb/AX .\nSFX C 0 obb/BX .\n",
       "1\nnagy/C\n",
       {"nagy", "nagyobb", "legnagyobb", "legeslegnagyobb"},
       {"legnagy", "legeslegnagy", "leglegnagyobb"}},
      {"need affix",
       "NEEDAFFIX N\nSFX A Y 1\nSFX A 0 s .\n",
       "2\nfoo/NA\nbar/A\n",
       {"foos", "bar", "bars"},
       {"foo"}},
      {"need affix with a plain homonym",
       "NEEDAFFIX N\nSFX A Y 1\nSFX A 0 s .\n",
       "2\nfoo/NA\nfoo\n",
       {"foo", "foos"},
       {}},
      {"need affix on a suffix",
       "NEEDAFFIX N\nSFX A Y 1\nSFX A 0 s/NB .\nSFX B Y 1\nSFX B 0 en .\n",
       "1\nfoo/A\n",
       {"foo", "foosen"},
       {"foos"}},
      {"zero affix satisfies need affix",
       "NEEDAFFIX N\nSFX A Y 1\nSFX A 0 0 .\n",
       "1\nfoo/NA\n",
       {"foo"},
       {}},
      {"forbidden word",
       "FORBIDDENWORD Z\nSFX A Y 1\nSFX A 0 s .\n",
       "2\nfoo/ZA\nbar/A\n",
       {"bar", "bars"},
       {"foo", "foos", "Foo"}},
      {"the first homonym decides (as in hunspell)",
       "FORBIDDENWORD Y\nSFX S Y 1\nSFX S 0 s .\n",
       "4\nfoo/SY\nfoo/S\nbar/S\nbar/SY\n",
       {"bar", "bars"},
       {"foo", "foos"}},
      {"forbidden flag on an affix forbids nothing (as in hunspell)",
       "FORBIDDENWORD W\nSFX A Y 1\nSFX A 0 eb/W .\n",
       "1\ncca/A\n",
       {"cca", "ccaeb"},
       {}},
      {"only in compound",
       "ONLYINCOMPOUND O\nCOMPOUNDFLAG C\n",
       "2\nfoo/OC\nbar/C\n",
       {"bar", "foobar", "barfoo"},
       {"foo"}},
      {"only-in-compound suffix",
       "ONLYINCOMPOUND O\nCOMPOUNDFLAG C\nCOMPOUNDPERMITFLAG P\nSFX A Y 1\nSFX A 0 s/OCP .\n",
       "2\nfoo/AC\nbar/C\n",
       {"foo", "foosbar", "foobar"},
       {"foos"}},
      {"strip needs a rest without FULLSTRIP",
       "SFX A Y 1\nSFX A ab cd .\n",
       "1\nab/A\n",
       {"ab"},
       {"cd"}},
      {"full strip", "FULLSTRIP\nSFX A Y 1\nSFX A ab cd .\n", "1\nab/A\n", {"ab", "cd"}, {}},
      {"complex prefixes",
       "COMPLEXPREFIXES\nPFX A Y 1\nPFX A 0 tek .\nPFX B Y 1\nPFX B 0 met/A .\n"
       "SFX S Y 1\nSFX S 0 s/T .\nSFX T Y 1\nSFX T 0 x .\n",
       "1\nfoo/BS\n",
       {"foo", "metfoo", "tekmetfoo", "foos"},
       {"tekfoo", "metmetfoo", "foosx"}},
      {"ignored characters",
       "IGNORE ^\nSFX A Y 1\nSFX A 0 ^s .\n",
       "1\nwo^rk/A\n",
       {"work", "works", "w^ork^s"},
       {"wok"}},
  });
}

// Capitals may be added at the start or throughout, but an entry's own may not be dropped: "Paris"
// allows "PARIS" and not "paris". An entry of mixed case allows itself and all capitals, so "Ipod"
// fails.
TEST_F(AffixDictionaryTest, FollowsCapitalisationRules) {
  auto d = make(
      "SET UTF-8\nKEEPCASE K\nCHECKSHARPS\nSFX S Y 1\nSFX S 0 s .\nSFX M Y 1\nSFX M 0 's .\n"
      "PFX D Y 1\nPFX D 0 d' .\n",
      "13\nhello/S\nParis\niPod\nMcDonald\nNASA/M\nmm/K\nStraße\nüber\nécole\nFoo/K\nmaß/K\n"
      "O'Neill\nAix/D\n");
  ASSERT_NE(d, nullptr);
  // K rules out "Mm" and "FOO", but with CHECKSHARPS it is looser for a stem with ß: "Maß" and
  // "MASS" pass, and "MAß" fails. Affixes follow the word into capitals, so "NASA'S" and "D'AIX"
  // match the lower-case "'s" and "d'".
  struct {
    const char* word;
    bool want;
  } cases[] = {
      {"hello", true},     {"Hello", true},     {"HELLO", true},    {"hellos", true},
      {"HELLOS", true},    {"hEllo", false},    {"Paris", true},    {"PARIS", true},
      {"paris", false},    {"pARIS", false},    {"iPod", true},     {"IPOD", true},
      {"ipod", false},     {"Ipod", false},     {"McDonald", true}, {"MCDONALD", true},
      {"Mcdonald", false}, {"mcdonald", false}, {"NASA", true},     {"nasa", false},
      {"Nasa", false},     {"mm", true},        {"Mm", false},      {"MM", false},
      {"Straße", true},    {"STRASSE", true},   {"straße", false},  {"Strasse", false},
      {"über", true},      {"Über", true},      {"ÜBER", true},     {"école", true},
      {"École", true},     {"ÉCOLE", true},     {"Foo", true},      {"FOO", false},
      {"foo", false},      {"maß", true},       {"MASS", true},     {"Maß", true},
      {"MAß", false},      {"O'Neill", true},   {"O'NEILL", true},  {"o'neill", false},
      {"NASA's", true},    {"NASA'S", true},    {"d'Aix", true},    {"D'AIX", true},
      {"d'aix", false},
  };
  for (const auto& c : cases) EXPECT_EQ(d->check(c.word), c.want) << c.word;

  // A re-cased word goes by the first homonym that is a word by itself (hunspell's order).
  auto keepFirst = make("KEEPCASE K\n", "2\ncc/K\ncc\n");
  // The entry with K comes first and is a word by itself, so the plain "cc" after it does not
  // bring the capitals back.
  expectVerdicts(*keepFirst, "KEEPCASE homonym first", {"cc"}, {"Cc", "CC"});
  auto keepSecond = make("KEEPCASE K\n", "2\nin\nin/K\n");
  expectVerdicts(*keepSecond, "KEEPCASE homonym second", {"in", "In", "IN"}, {});
  auto needFirst = make("KEEPCASE K\nNEEDAFFIX N\nSFX S Y 1\nSFX S 0 0 .\n", "2\nmin/SN\nmin/K\n");
  // N keeps the first "min" from being a word by itself, so it is passed over and "min/K" decides
  // about the capitals.
  expectVerdicts(*needFirst, "virtual stem, then KEEPCASE", {"min"}, {"Min", "MIN"});
}

TEST_F(AffixDictionaryTest, TurkishCaseUsesDottedAndDotlessI) {
  // Under tr_TR, i pairs with İ and ı with I. Lowering "IZMIR" gives "ızmır", which is no stem,
  // and "İLİK" gives "ilik", not "ılık".
  auto d = make("SET UTF-8\nLANG tr_TR\n", "2\nizmir\nılık\n");
  ASSERT_NE(d, nullptr);
  expectVerdicts(*d, "tr_TR", {"izmir", "İzmir", "İZMİR", "ılık", "ILIK", "Ilık"},
                 {"IZMIR", "Izmir", "İLİK"});
  auto other = make("SET UTF-8\n", "1\nizmir\n");
  expectVerdicts(*other, "no LANG", {"IZMIR", "Izmir"}, {});
  // Asked after a second load without LANG, so the language belongs to the dictionary and not to a
  // shared setting.
  EXPECT_EQ(d->language(), "tr_TR");
}

// With B, M and E for begin, middle and end, "foobarbarbaz" reads B M M E, while "foobar" has no
// end. CHECKCOMPOUNDDUP looks at the last two parts: "foofoobar" passes, "foobarbar" does not.
// Under CHECKCOMPOUNDREP, "szervíz" is szer and víz, but the pair í to i turns it into the entry
// "szerviz", so it is refused, even inside a longer compound.
TEST_F(AffixDictionaryTest, BuildsCompoundsFromFlags) {
  // A pattern's third field stands for both ends at the boundary: in "fozar", z is put back as
  // "ob", giving foo and bar; in "fur", u is put back as "ooba". Among the ordinals, n*1t reads
  // "1012th" as 1 and 0 with n, 1 with flag 1 and "2th" with t. "11st" fails under n*mp because
  // the digit before "1st" must carry m, and 1 does not.
  runRows({
      {"compound flag",
       "COMPOUNDFLAG X\n",
       "2\nfoo/X\nbar/X\n",
       {"foobar", "barfoo", "foofoobar"},
       {"fooba", "foox", "xfoo"}},
      {"begin, middle and end",
       "COMPOUNDBEGIN B\nCOMPOUNDMIDDLE M\nCOMPOUNDEND E\n",
       "3\nfoo/B\nbar/M\nbaz/E\n",
       {"foobaz", "foobarbaz", "foobarbarbaz"},
       {"bazfoo", "foobar", "barbaz", "foofoo"}},
      {"compound min",
       "COMPOUNDFLAG X\nCOMPOUNDMIN 4\n",
       "3\nfoo/X\nbarr/X\nquux/X\n",
       {"barrquux"},
       {"foobarr", "barrfoo"}},
      {"compound word max",
       "COMPOUNDFLAG X\nCOMPOUNDWORDMAX 2\n",
       "2\nfoo/X\nbar/X\n",
       {"foobar"},
       {"foobarfoo"}},
      {"duplicates at the end",
       "COMPOUNDFLAG X\nCHECKCOMPOUNDDUP\n",
       "2\nfoo/X\nbar/X\n",
       {"foobar", "foobarfoo", "foofoobar"},
       {"foofoo", "foobarbar", "foofoofoo"}},
      {"REP faults",
       "COMPOUNDFLAG X\nCHECKCOMPOUNDREP\nREP 1\nREP i y\n",
       "3\nfoo/X\nbar/X\nfoobyr\n",
       {"barfoo", "foobyr"},
       {"foobir"}},
      {"REP faults in two parts side by side",
       "COMPOUNDFLAG A\nCHECKCOMPOUNDREP\nREP 1\nREP í i\n",
       "4\nszer/A\nvíz/A\nszerviz\nkocsi/A\n",
       {"vízszer", "szerkocsi", "kocsivíz"},
       {"szervíz", "szervízkocsi", "kocsiszervíz"}},
      {"REP faults off",
       "COMPOUNDFLAG X\nREP 1\nREP i y\n",
       "3\nfoo/X\nbir/X\nfoobyr\n",
       {"foobir"},
       {}},
      {"capitals at the boundary",
       "COMPOUNDFLAG X\nCHECKCOMPOUNDCASE\n",
       "3\nfoo/X\nBar/X\n-/X\n",
       {"Barfoo", "foo-Bar"},
       {"fooBar"}},
      {"triple letters",
       "COMPOUNDFLAG X\nCHECKCOMPOUNDTRIPLE\n",
       "3\nfoo/X\noxe/X\nbar/X\n",
       {"foobar", "baroxe"},
       {"foooxe"}},
      {"simplified triple",
       "COMPOUNDFLAG X\nCHECKCOMPOUNDTRIPLE\nSIMPLIFIEDTRIPLE\n",
       "2\nschiff/X\nfahrt/X\n",
       {"schiffahrt"},
       {"schifffahrt"}},
      {"compound patterns",
       "COMPOUNDFLAG X\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN oo b\n",
       "3\nfoo/X\nbar/X\nbaz/X\n",
       {"barfoo", "foofoo", "barbaz"},
       {"foobar", "foobaz"}},
      {"compound pattern with flags",
       "COMPOUNDFLAG X\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN o/A b/B\n",
       "3\nfoo/XA\nbar/XB\nbaz/X\n",
       {"foobaz", "barfoo"},
       {"foobar"}},
      {"compound pattern replacement",
       "COMPOUNDFLAG X\nCOMPOUNDMIN 1\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN o b z\n",
       "2\nfoo/X\nbar/X\n",
       {"fozar"},
       {"foobar"}},
      {"a replacement's boundary is asked of its own pattern only",
       "COMPOUNDFLAG A\nCOMPOUNDMIN 1\nCHECKCOMPOUNDPATTERN 2\nCHECKCOMPOUNDPATTERN o b z\n"
       "CHECKCOMPOUNDPATTERN oo ba u\n",
       "2\nfoo/A\nbar/A\n",
       {"barfoo", "fozar", "fur"},
       {"foobar"}},
      {"a replacement with flags",
       "COMPOUNDFLAG A\nCOMPOUNDMIN 1\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN o/X b/Y z\n",
       "4\nfoo/A\nboo/AX\nbar/A\nban/AY\n",
       {"bozan", "foobar", "boobar", "fooban"},
       {"booban", "fozar", "bozar", "fozan"}},
      {"a joining suffix stands inside only",
       "ONLYINCOMPOUND O\nCOMPOUNDFLAG A\nCOMPOUNDPERMITFLAG P\nSFX B Y 1\nSFX B 0 s/OP .\n",
       "2\nfoo/A\npseudo/AB\n",
       {"foopseudo", "pseudosfoo"},
       {"pseudos", "foopseudos"}},
      {"a joining suffix that makes an end",
       "COMPOUNDBEGIN U\nCOMPOUNDEND W\nCOMPOUNDPERMITFLAG P\nONLYINCOMPOUND X\nSFX A Y 2\n"
       "SFX A 0 s/UPX .\n"
       "SFX A 0 0/WX .\n",
       "2\narbeit/A\nhaus/U\n",
       {"arbeit", "hausarbeit", "arbeitsarbeit"},
       {"arbeits", "hausarbeits"}},
      {"an entry of two words keeps out their compound",
       "COMPOUNDFLAG Y\n",
       "4\nword/Y\ncompound/Y\nroot/Y\ncompound word\n",
       {"wordcompound", "rootword", "compoundroot"},
       {"compoundword", "rootcompoundword"}},
      {"a zero affix leaves a part unmodified for a pattern's 0",
       "COMPOUNDFLAG A\nCOMPOUNDPERMITFLAG P\nCHECKCOMPOUNDPATTERN 1\n"
       "CHECKCOMPOUNDPATTERN 0/X /X\nSFX S Y 2\nSFX S 0 /AP .\nSFX S 0 s/AP .\n",
       "3\nzout/SX\nsuiker/SX\ntest/A\n",
       {"zouttest", "zoutssuiker", "suikertest"},
       {"zoutsuiker", "suikerzout"}},
      {"forms of a forbidden word are no compounds",
       "FORBIDDENWORD F\nCOMPOUNDFLAG W\nSFX S Y 1\nSFX S 0 s .\n",
       "4\nfoo/WS\nword/W\nbar/WS\nfoowordbar/FS\n",
       {"fooword", "wordbar", "barwordfoos"},
       {"foowordbar", "foowordbars"}},
      {"forbid flag",
       "COMPOUNDFLAG X\nCOMPOUNDFORBIDFLAG F\nSFX A Y 1\nSFX A 0 s/F .\n",
       "2\nfoo/XA\nbar/X\n",
       {"foobar", "foos", "barfoos"},
       {"foosbar"}},
      {"suffix inside needs permit",
       "COMPOUNDFLAG X\nCOMPOUNDPERMITFLAG P\nSFX A Y 1\nSFX A 0 s .\nSFX B Y 1\nSFX B 0 e/P .\n",
       "2\nfoo/XAB\nbar/X\n",
       {"barfoos", "fooebar"},
       {"foosbar"}},
      {"prefix inside needs permit",
       "COMPOUNDFLAG X\nCOMPOUNDPERMITFLAG P\nPFX A Y 1\nPFX A 0 un .\nPFX B Y 1\nPFX B 0 re/P .\n",
       "2\nfoo/XAB\nbar/X\n",
       {"unfoobar", "barrefoo"},
       {"barunfoo"}},
      {"force upper case",
       "COMPOUNDFLAG X\nFORCEUCASE U\n",
       "2\nfoo/X\nbar/XU\n",
       {"Foobar", "FOOBAR", "barfoo"},
       {"foobar"}},
      {"compound rules (en_US ordinals)",
       "COMPOUNDMIN 1\nONLYINCOMPOUND c\nCOMPOUNDRULE 2\nCOMPOUNDRULE n*1t\nCOMPOUNDRULE n*mp\n",
       "8\n0/nm\n1/n1\n1st/p\n1th/tc\n2/nm\n2nd/p\n2th/tc\n4th/pt\n",
       {"1st", "2nd", "11th", "12th", "21st", "22nd", "104th", "1012th"},
       {"1th", "11st", "12nd", "2th", "1st1"}},
      {"compound rules with long flags",
       "FLAG long\nCOMPOUNDRULE 1\nCOMPOUNDRULE (aa)*(bb)\n",
       "2\nfoo/aa\nbar/bb\n",
       {"foobar", "foofoobar", "bar"},
       {"barfoo",
        "foo"
        "foo"}},
  });
}

// U, V and W mark forms that begin a compound, stand inside it or end it; P permits an affix at an
// inner boundary, and X keeps a form from standing alone. So "Arbeits" is refused while
// "Arbeitscomputer" passes.
TEST_F(AffixDictionaryTest, AcceptsTheManualsGermanCompounds) {
  // The compounding example of hunspell(5), with its lists of accepted and rejected words.
  std::string aff =
      "LANG de_DE\nCOMPOUNDBEGIN U\nCOMPOUNDMIDDLE V\nCOMPOUNDEND W\nCOMPOUNDPERMITFLAG P\n"
      "ONLYINCOMPOUND X\nCHECKCOMPOUNDCASE\nCOMPOUNDMIN 1\nWORDCHARS -\n"
      "SFX A Y 3\nSFX A 0 s/UPX .\nSFX A 0 s/VPDX .\nSFX A 0 0/WXD .\n"
      "SFX B Y 2\nSFX B 0 0/UPX .\nSFX B 0 0/VWXDP .\n"
      "SFX C Y 1\nSFX C 0 n/WD .\n"
      "FORBIDDENWORD Z\nPFX - Y 1\nPFX - 0 -/P .\n"
      "PFX D Y 26\n";
  for (char c = 'A'; c <= 'Z'; ++c) {
    // For A the line is "PFX D A a/PX A": strip A and add a when the word starts with A. This
    // makes the "arbeit" in "Computerarbeit", which X bars on its own. The cast is needed because
    // the arithmetic on c yields an int, which + cannot append to a string.
    aff += std::string("PFX D ") + c + " " + static_cast<char>(c - 'A' + 'a') + "/PX " + c + "\n";
  }
  // The flag "-" puts a dash before the word as it stands, so "Computerarbeits-Computer" keeps its
  // capital and "Computerarbeits-computer" is refused.
  auto d = make(aff, "4\nArbeit/A-\nComputer/BC-\n-/W\nArbeitsnehmer/Z\n");
  ASSERT_NE(d, nullptr);
  expectVerdicts(
      *d, "German",
      {"Computer", "Computern", "Arbeit", "Arbeits-", "Computerarbeit", "Computerarbeits-",
       "Arbeitscomputer", "Arbeitscomputern", "Computerarbeitscomputer", "Computerarbeitscomputern",
       "Arbeitscomputerarbeit", "Computerarbeits-Computer", "Computerarbeits-Computern"},
      {"computer", "arbeit", "Arbeits", "arbeits", "ComputerArbeit", "ComputerArbeits",
       "Arbeitcomputer", "ArbeitsComputer", "Computerarbeitcomputer", "ComputerArbeitcomputer",
       "ComputerArbeitscomputer", "Arbeitscomputerarbeits", "Computerarbeits-computer",
       "Arbeitsnehmer"});
}

// A word that is no entry is cut at the break patterns, and its pieces are checked. With "-"
// alone, "-foo" fails because a dash at the start needs the pattern "^-". In "bar.baz." the cut
// comes after "bar" and "baz." is found with its dot; "foo.baz" fails since "baz" is no entry.
TEST_F(AffixDictionaryTest, BreaksWordsAndConvertsInput) {
  // ICONV rewrites the checked word before the lookup, so "don’t" is looked up as "don't". Without
  // it, a curly apostrophe in a stem also answers to the straight one, but not the reverse:
  // "can't" passes and "won’t" fails.
  runRows({
      {"default breaks",
       "",
       "2\nfoo\nbar\n",
       {"foo-bar", "bar-foo-bar", "-foo", "foo-"},
       {"foo-baz", "-", "foo-baz-bar"}},
      {"one break", "BREAK 1\nBREAK -\n", "2\nfoo\nbar\n", {"foo-bar"}, {"-foo", "foo-"}},
      {"no breaks", "BREAK 0\n", "2\nfoo\nbar\n", {"foo"}, {"foo-bar"}},
      {"n-dash breaks", "BREAK 1\nBREAK –\n", "2\nfoo\nbar\n", {"foo–bar"}, {"foo-bar"}},
      {"dots no form holds, between words",
       "BREAK 1\nBREAK .\n",
       "3\nfoo\nbar\nbaz.\n",
       {"foo.bar", "baz.", "bar.baz."},
       {"foo.", "foo.baz", "foo..bar"}},
      {"curly apostrophes in the stems",
       "SET UTF-8\nWORDCHARS ’\n",
       "2\ncan’t\nwon't\n",
       {"can’t", "can't", "won't"},
       {"won’t", "cant"}},
      {"input conversion",
       "ICONV 2\nICONV ’ '\nICONV ﬁ fi\n",
       "2\ndon't\nfind\n",
       {"don’t", "ﬁnd", "don't"},
       {"don`t"}},
  });
}

TEST_F(AffixDictionaryTest, ReportsWordCharactersAndBreaks) {
  auto d =
      make("SET UTF-8\nLANG en_US\nWORDCHARS 0123456789’\nBREAK 2\nBREAK -\nBREAK –\n", "1\nfoo\n");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->wordChars(), "0123456789’");
  EXPECT_EQ(d->breakPatterns(), (std::vector<std::string>{"-", "–"}));
  EXPECT_EQ(d->language(), "en_US");
  EXPECT_TRUE(d->digitsInWords());

  auto plain = make("", "1\nfoo\n");
  // Without BREAK lines three patterns hold: a dash inside, at the start and at the end.
  EXPECT_EQ(plain->breakPatterns(), (std::vector<std::string>{"-", "^-", "-$"}));
  EXPECT_FALSE(plain->digitsInWords());
  auto ordinals = make("COMPOUNDMIN 1\nCOMPOUNDRULE 1\nCOMPOUNDRULE n*mp\n", "2\n1/nm\n1st/p\n");
  // There is no WORDCHARS line here; the compound rule with its digit entries is enough.
  EXPECT_TRUE(ordinals->digitsInWords());
}

TEST_F(AffixDictionaryTest, AddedWordsFollowTheCaseRules) {
  auto d = make("", "1\nfoo\n");
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->check("grep"));
  d->add("grep");
  d->add("GitHub");
  expectVerdicts(*d, "added", {"grep", "Grep", "GREP", "GitHub", "GITHUB", "foo"},
                 {"github", "Github"});
}

TEST_F(AffixDictionaryTest, ReportsFilesThatCannotBeUsed) {
  std::string err;
  EXPECT_EQ(AffixDictionary::load(pathOf("none.aff"), pathOf("none.dic"), &err), nullptr);
  EXPECT_EQ(err, pathOf("none.aff") + ": No such file or directory");

  // An empty .aff is valid, so loading gets as far as the missing .dic.
  write("ok.aff", "");
  EXPECT_EQ(AffixDictionary::load(pathOf("ok.aff"), pathOf("none.dic"), &err), nullptr);
  EXPECT_EQ(err, pathOf("none.dic") + ": No such file or directory");

  write("bad.aff", "# comment\nFLAG wide\n");
  write("bad.dic", "1\nfoo\n");
  EXPECT_EQ(AffixDictionary::load(pathOf("bad.aff"), pathOf("bad.dic"), &err), nullptr);
  EXPECT_EQ(err, pathOf("bad.aff") + ":2: unknown FLAG type wide");

  // parse() takes the texts themselves, so its message says "aff" where load() gives a path.
  EXPECT_EQ(AffixDictionary::parse("SET ISCII-DEVANAGARI\n\xff", "1\nfoo\n", &err), nullptr);
  EXPECT_EQ(err, "aff: unknown character set ISCII-DEVANAGARI");
}

TEST_F(AffixDictionaryTest, ToleratesMalformedLines) {
  auto d = make(
      "PFX\nSFX A\nSFX A Y\nSFX B Y 1\nSFX B 0\nSFX C Y x\nREP\nREP 1\nREP a\nMAP 1\nMAP\n"
      "COMPOUNDRULE 1\nCOMPOUNDRULE *?\nCHECKCOMPOUNDPATTERN 1\nCHECKCOMPOUNDPATTERN x\n"
      "SFX D Y 1\nSFX D 0 s [abc\nAF 1\nAF\nKEEPCASE\nCOMPOUNDMIN x\n",
      "1\n/\nfoo/B\nbar/D\n\\\n/A/B\n");
  ASSERT_NE(d, nullptr);
  // The stems survive, but their broken rules give no forms: B has no text to add, and D's
  // condition has an unclosed bracket.
  expectVerdicts(*d, "malformed", {"foo", "bar"}, {"bars", "foos"});
}

TEST_F(AffixDictionaryTest, PathologicalCompoundsEndInBoundedWork) {
  // Every split of a long run of a's is a compound candidate; the search must give up.
  auto d = make(
      "COMPOUNDFLAG X\nCOMPOUNDMIN 1\nCHECKCOMPOUNDDUP\nSFX A Y 2\nSFX A 0 a .\n"
      "SFX A 0 aa/A .\nPFX P Y 1\nPFX P 0 a .\n",
      "4\na/XAP\naa/XAP\naaa/XAP\nb/XAP\n");
  ASSERT_NE(d, nullptr);
  const std::string longWord(300, 'a');
  d->check(longWord + "c");
  d->check(std::string(60, 'a') + "c");
  // Legal splits exist, such as aa and a in turn 666 times and then aa, so this refusal comes from
  // a limit and not from the rules.
  EXPECT_FALSE(d->check(std::string(2000, 'a')));
  EXPECT_LE(d->suggest(std::string(40, 'a') + "c", 5).size(), 5u);
  EXPECT_FALSE(d->check("a\xff\xc3"));  // bytes that are not UTF-8
  // The two bytes begin a three-byte character that "a" cuts short. The string is split because
  // the hex escape would take in the "a" as a digit.
  d->suggest(
      "\xe2\x82"
      "a",
      3);
}

}  // namespace
}  // namespace spellcheck
