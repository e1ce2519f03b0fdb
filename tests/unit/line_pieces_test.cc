// The line piece reader over files of a few bytes and a tiny capacity, so that lines are
// cut into many pieces, and against a plain model over random inputs.
#include "line_pieces.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "platform.h"
#include "temp_dir.h"

namespace spellcheck {

namespace {

bool isSpace(char byte) { return std::string_view(" \t\n\r\f\v").find(byte) != std::string::npos; }

// Every piece of `bytes`, read with `capacity`, as "offset[flags]text|", the flags F
// (first), L (last) and C (token cut); then "end" or "error".
std::string piecesOf(const TempDir& dir, const std::string& bytes, std::size_t capacity) {
  dir.write("input", bytes);
  const int handle = ::open(dir.file("input").c_str(), O_RDONLY);
  EXPECT_GE(handle, 0);
  LinePieceReader reader(handle, capacity);
  std::string out;
  LinePiece piece;
  for (int guard = 0; guard < 100000; ++guard) {
    const PieceResult result = reader.next(piece);
    if (result != PieceResult::Piece) {
      out += result == PieceResult::End ? "end" : "error";
      break;
    }
    out += std::to_string(piece.offset) + "[" + (piece.first ? "F" : "") + (piece.last ? "L" : "") +
           (piece.tokenCut ? "C" : "") + "]" + std::string(piece.text) + "|";
  }
  ::close(handle);
  return out;
}

TEST(LinePiecesTest, EmptyInputHasNoLine) {
  TempDir dir;
  EXPECT_EQ(piecesOf(dir, "", 8), "end");
}

TEST(LinePiecesTest, CutsLongLinesAfterWhitespace) {
  const struct {
    const char* name;
    std::string bytes;
    std::size_t capacity;
    std::string want;
  } cases[] = {
      {"lines that fit", "ab\ncd\n", 8, "0[FL]ab|0[FL]cd|end"},
      {"empty lines", "\n\n", 8, "0[FL]|0[FL]|end"},
      {"last line without a line end", "ab\ncd", 8, "0[FL]ab|0[FL]cd|end"},
      {"carriage return before the line end dropped", "ab\r\n\r\n", 8, "0[FL]ab|0[FL]|end"},
      {"carriage return inside a line kept", "a\rb\n", 8, "0[FL]a\rb|end"},
      {"cut after the last space", "one two three\n", 10, "0[F]one two |8[L]three|end"},
      {"a line of exactly the capacity ends in an empty piece", "abc d\n", 5, "0[F]abc |4[L]d|end"},
      {"a full piece with no line end yet is cut", "abcd \n", 5, "0[F]abcd |5[L]|end"},
      {"a token longer than a piece is cut and its rest skipped", "abcdefghij kl\n", 4,
       "0[FC]abcd|10[L] kl|end"},
      {"a cut token that ends the line", "abcdefgh\nxy\n", 4, "0[FC]abcd|8[L]|0[FL]xy|end"},
      {"a cut token that ends the input", "abcdefgh", 4, "0[FC]abcd|8[L]|end"},
      {"tabs and form feeds are whitespace", "ab\tcd\fef\n", 4, "0[F]ab\t|3[]cd\f|6[L]ef|end"},
      {"a carriage return at a cut waits for its line end", "abc\r\nd\n", 4,
       "0[F]abc|3[L]|0[FL]d|end"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(piecesOf(dir, c.bytes, c.capacity), c.want);
  }
}

// The model: split at line feeds, drop a carriage return before each, and check that the
// pieces put together give each line back, every byte at its offset, the skipped ones
// excepted, and that every cut is after whitespace or inside a token too long to hold.
TEST(LinePiecesTest, PiecesPutTogetherGiveTheLinesBack) {
  std::mt19937 random(17);
  TempDir dir;
  const std::string alphabet = "ab \n\r\t";
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string bytes;
    const int length = random() % 60;
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    const std::size_t capacity = 2 + random() % 8;

    std::vector<std::string> want;
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t feed = bytes.find('\n', start);
      const bool ended = feed != std::string::npos;
      if (!ended) feed = bytes.size();
      std::string line = bytes.substr(start, feed - start);
      if (ended && !line.empty() && line.back() == '\r') line.pop_back();
      want.push_back(line);
      start = feed + 1;
    }

    dir.write("input", bytes);
    const int handle = ::open(dir.file("input").c_str(), O_RDONLY);
    LinePieceReader reader(handle, capacity);
    std::vector<std::string> got;
    std::string line;
    LinePiece piece;
    while (reader.next(piece) == PieceResult::Piece) {
      if (piece.first) line.clear();
      ASSERT_LE(piece.text.size(), capacity);
      ASSERT_LE(line.size(), piece.offset);
      // A skipped part of a cut token: fill it from the model's line.
      ASSERT_LT(got.size(), want.size());
      line += want[got.size()].substr(line.size(), piece.offset - line.size());
      line += std::string(piece.text);
      if (!piece.last && !piece.tokenCut) {
        // No token split: the piece ends in whitespace, or whitespace follows it.
        const std::string& whole = want[got.size()];
        ASSERT_TRUE(isSpace(piece.text.back()) || line.size() >= whole.size() ||
                    isSpace(whole[line.size()]));
      }
      if (piece.last) got.push_back(line);
    }
    ::close(handle);
    EXPECT_EQ(got, want) << bytes;
  }
}

}  // namespace

}  // namespace spellcheck
