// The screen of a correction session as text: the place, the word's line marked with a
// line either side, long lines cut around the word, and the document's bytes made harmless.
#include "correction_screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "unicode.h"

namespace spellcheck {

namespace {

ScreenState stateFor(const std::string& text, const std::string& word, std::size_t line,
                     std::size_t column) {
  ScreenState state;
  state.file = "notes.txt";
  state.text = text;
  state.place = {text.find(word), static_cast<std::uint32_t>(word.size()), line, column};
  state.word = std::string_view(text).substr(state.place.offset, word.size());
  state.highlight = Highlight::Brackets;
  return state;
}

// The lines of `screen` from the first to the blank line after the document's lines.
std::string documentLines(const std::string& screen) {
  const std::size_t start = screen.find("\n\n") + 2;
  return screen.substr(start, screen.find("\n\n", start) - start + 1);
}

TEST(CorrectionScreenTest, ShowsThePlaceTheLinesAroundAndTheSuggestions) {
  const std::string text = "Dear Sam,\nI recieve your letter.\r\nYours,\nJo\n";
  ScreenState state = stateFor(text, "recieve", 2, 3);
  state.suggestions = {"receive", "relieve"};
  state.left = 3;
  const std::string screen = correctionScreen(state);
  EXPECT_EQ(screen.substr(0, screen.find('\n')), "notes.txt:2:3   3 more unknown words");
  EXPECT_EQ(documentLines(screen),
            "      1 Dear Sam,\n"
            "      2 I [[recieve]] your letter.\n"
            "      3 Yours,\n");
  EXPECT_NE(screen.find("\n0 receive  1 relieve\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("space skip"), std::string::npos);
}

// While the suggestions are looked for, the screen says so, whatever message it shows;
// only a search that found none says there are none.
TEST(CorrectionScreenTest, SaysWhetherTheSuggestionsAreStillLookedFor) {
  const std::string text = "teh";
  ScreenState state = stateFor(text, "teh", 1, 1);
  state.message = "spellcheck: a.txt: No such file or directory";
  state.suggesting = true;
  std::string screen = correctionScreen(state);
  EXPECT_NE(screen.find("\n\nLooking for suggestions...\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("No suggestions."), std::string::npos) << screen;
  EXPECT_NE(screen.find(state.message), std::string::npos) << screen;
  state.suggesting = false;
  screen = correctionScreen(state);
  EXPECT_NE(screen.find("\n\nNo suggestions.\n"), std::string::npos) << screen;
}

TEST(CorrectionScreenTest, ReverseVideoMarksTheWord) {
  const std::string text = "teh";
  ScreenState state = stateFor(text, "teh", 1, 1);
  state.highlight = Highlight::ReverseVideo;
  EXPECT_NE(correctionScreen(state).find("\x1b[7mteh\x1b[27m"), std::string::npos);
}

TEST(CorrectionScreenTest, DocumentBytesCannotDriveTheTerminal) {
  const struct {
    const char* name;
    std::string line;
    std::string shown;
  } cases[] = {
      {"escape sequence", "\x1b[2Jteh", "?[2J[[teh]]"},
      {"tab and bell", "\t\ateh", " ?[[teh]]"},
      {"invalid UTF-8 and a C1 control", "\xff\xc2\x9bteh", "??[[teh]]"},
      {"valid UTF-8 stays", "caf\xc3\xa9 teh", "caf\xc3\xa9 [[teh]]"},
      {"a cut UTF-8 character", "\xe2\x82 teh", "?? [[teh]]"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string text = row.line;
    const std::string screen = correctionScreen(stateFor(text, "teh", 1, 1));
    EXPECT_EQ(documentLines(screen), "      1 " + row.shown + "\n");
  }
}

TEST(CorrectionScreenTest, LongLineIsCutAroundTheWord) {
  const std::string text = std::string(5000, 'a') + " teh " + std::string(5000, 'b') + "\n";
  ScreenState state = stateFor(text, "teh", 1, 5002);
  state.width = 40;
  const std::string line = documentLines(correctionScreen(state));
  EXPECT_EQ(line.size(), 40 + 4 + 1u) << line;  // The marks and the line end are extra.
  EXPECT_EQ(line.substr(0, 11), "      1 ...");
  EXPECT_NE(line.find(" [[teh]] "), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 4), "...\n");
}

// The columns a terminal gives `line`: two for a wide character, one for every other.
std::size_t terminalColumns(std::string_view line) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size();) {
    const unicode::Decoded character = unicode::decodeUtf8(line, at);
    columns += unicode::columnsOf(character.code);
    at += character.length;
  }
  return columns;
}

// Wide characters (CJK ideographs take two columns each) are cut to the screen's width
// too: no line of the document wraps.
TEST(CorrectionScreenTest, WideCharactersTakeTwoColumnsWhenLinesAreCut) {
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\xe6\xbc\xa2";  // 漢
  const std::string text = wide + "\n" + wide + " teh " + wide + "\n" + wide + "\n";
  ScreenState state = stateFor(text, "teh", 2, 201);
  state.width = 41;
  std::istringstream lines(documentLines(correctionScreen(state)));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    const std::size_t marks = line.find("[[") == std::string::npos ? 0 : 4;
    EXPECT_LE(terminalColumns(line) - marks, 41u) << line;
    EXPECT_GE(terminalColumns(line) - marks, 39u) << line;  // Filled, but for a half.
  }
  EXPECT_EQ(count, 3);
  std::string typed = std::string("ab") + wide;
  EXPECT_EQ(terminalColumns(shownText(typed, 9)), 8u);  // The last four, not half of one.
}

TEST(CorrectionScreenTest, KeysListsEveryKey) {
  const std::string text = "teh";
  ScreenState state = stateFor(text, "teh", 1, 1);
  state.keys = true;
  const std::string screen = correctionScreen(state);
  for (const char* key : {"0-9 ", "r ", "R ", "space ", "a ", "i ", "u ", "b ", "x ", "q ", "? "}) {
    EXPECT_NE(screen.find(std::string("\n") + key), std::string::npos) << key;
  }
}

}  // namespace

}  // namespace spellcheck
