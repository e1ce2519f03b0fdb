// Pipe mode in-process on bytes from the input: a word list, the piece capacity and the
// lines an editor would send. Checks every byte answered, said on standard error and
// appended to the personal list against a plain model that holds each line whole: its
// words found token by token (a token as long as a piece or longer is read as its first
// bytes), known or not by the lookup rules over the model's own words.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "dictionary_file.h"
#include "exit_status.h"
#include "fuzz_check.h"
#include "known_word.h"
#include "line_pieces.h"
#include "memory_file.h"
#include "pipe_mode.h"
#include "prose_words.h"
#include "temp_dir.h"
#include "text_words.h"
#include "unicode.h"

using namespace spellcheck;  // NOLINT: a program of its own, outside the project's namespace

namespace {

bool isSpace(char byte) { return std::string_view(" \t\n\r\f\v").find(byte) != std::string::npos; }

// The suggestions both sides use: the word backwards when its length is odd, else none.
std::vector<std::string> suggestionsFor(std::string_view word) {
  if (word.size() % 2 == 0) return {};
  return {std::string(word.rbegin(), word.rend())};
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The words of prose in `text`, which starts `at` bytes into its line.
struct WordsOf : WordSink {
  struct Word {
    std::string word, lookup;
    std::uint64_t at;
  };
  WordsOf(std::string_view text, std::uint64_t at) {
    ProseWords splitter(*this);
    splitter.text(text, at);
    splitter.finish();
  }
  void word(const ProseWord& w) override {
    found.push_back({std::string(w.word), std::string(w.lookup), w.at});
  }
  std::vector<Word> found;
};

struct Model {
  WordTree words;
  std::set<std::string> acceptedOnly;
  std::string out, errors, personal;
  int status = 0;
  bool terse = false;
  std::size_t capacity = 0;

  void refuse(const char* what, std::string_view word, const char* why) {
    errors +=
        std::string("spellcheck: cannot ") + what + " '" + std::string(word) + "': " + why + "\n";
    status = 2;
  }

  void keep(std::string_view rest, bool whole, char how) {
    const char* what = how == '@' ? "accept" : "add";
    if (!whole) return refuse(what, trimmed(rest).substr(0, MaxWordLength), "line too long");
    const std::string_view named = trimmed(rest);
    if (named.empty()) return;
    for (char byte : named) {
      if (isSpace(byte)) return refuse(what, named, "not one word");
      if (byte == '\0') return refuse(what, named, "it holds a NUL byte");
    }
    const std::optional<WordSpan> span = wordIn(named);
    if (!span) {
      return refuse(what, named,
                    named.size() > MaxWordLength ? "longer than a word list line holds (79 bytes)"
                                                 : "not a word");
    }
    std::string word(named.substr(span->start, span->length));
    if (how == '&') word = unicode::toLowerUtf8(word);
    const std::string stored = word;  // As typed, as a run with options keeps its lists.
    const bool held = words.search(stored) == 1;
    if (how == '@') {
      if (!held) acceptedOnly.insert(stored);
    } else if (!held || acceptedOnly.count(stored) != 0) {
      personal += word + "\n";  // A line of its own, in a list that starts missing.
      acceptedOnly.erase(stored);
    }
    if (!held) words.insert(stored);
  }

  // Where a word at byte `at` of `line` is said to start: in characters while the line up
  // to it is valid UTF-8 and no overlong token was cut before it, else in bytes.
  static std::size_t offsetOf(const std::string& line, std::size_t at, bool cutBefore) {
    const std::string_view before(line.data(), at);
    return !cutBefore && unicode::isValidUtf8(before) ? unicode::characterCount(before) : at;
  }

  void check(const std::string& line) {
    const bool caret = !line.empty() && line[0] == '^';
    bool cut = false;
    std::size_t at = 0;
    while (at < line.size()) {
      while (at < line.size() && isSpace(line[at])) ++at;
      std::size_t end = at;
      while (end < line.size() && !isSpace(line[end])) ++end;
      if (end == at) break;
      std::size_t start = at;
      std::size_t stop = end - at >= capacity ? at + capacity : end;
      cut = cut || end - at > capacity;  // The rest of the token was skipped.
      if (caret && start == 0) start = 1;
      const std::string_view token(line.data() + start, stop - start);
      // Each token on its own: whitespace around it splits the prose as it does the line.
      const WordsOf tokenWords(token, start);
      for (const WordsOf::Word& found : tokenWords.found) {
        if (isKnownWord(words, found.lookup)) {
          if (!terse) out += "*\n";
          continue;
        }
        const std::vector<std::string> offered = suggestionsFor(found.word);
        const std::string offset =
            std::to_string(offsetOf(line, static_cast<std::size_t>(found.at), cut));
        if (offered.empty()) {
          out += "# " + found.word + " " + offset + "\n";
        } else {
          out += "& " + found.word + " 1 " + offset + ": " + offered[0] + "\n";
        }
      }
      at = end;
    }
    out += "\n";
  }

  // The first piece of a line as long as a piece or longer: its first `capacity` bytes,
  // cut after their last whitespace, or before a carriage return that ends them.
  std::string_view firstPiece(std::string_view raw) const {
    std::string_view piece = raw.substr(0, capacity);
    if (piece.back() == '\r') return piece.substr(0, piece.size() - 1);
    std::size_t cut = piece.size();
    while (cut > 0 && !isSpace(piece[cut - 1])) --cut;
    return cut > 0 ? piece.substr(0, cut) : piece;
  }

  // One line as sent, without its line feed. It is held whole when it is shorter than a
  // piece (a carriage return counted); a carriage return that ends it is whitespace to
  // the reading and trimmed off a command's word, so dropping it changes nothing.
  void line(std::string raw) {
    const bool whole = raw.size() < capacity;
    if (!whole) {
      const char first = raw[0];
      if (first == '*' || first == '&' || first == '@') {
        return keep(firstPiece(raw).substr(1), false, first);
      }
    }
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const char first = raw.empty() ? '\0' : raw[0];
    const std::string_view rest = std::string_view(raw).substr(raw.empty() ? 0 : 1);
    switch (first) {
      case '*':
      case '&':
      case '@':
        return keep(rest, true, first);
      case '!':
        terse = true;
        return;
      case '%':
        terse = false;
        return;
      case '#':
      case '+':
      case '-':
      case '~':
      case '`':
        return;
      default:
        return check(raw);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  static TempDir* folder = new TempDir();  // One folder for the whole fuzzing session.
  const std::size_t capacity = 2 + data[0] % 32;
  std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t dictLength = std::min<std::size_t>(data[1] | (data[2] << 8), rest.size());
  const std::string dict = rest.substr(0, dictLength);
  std::string input = rest.substr(dictLength);
  // "+" would read the lines after it as TeX, which the model does not know: the fuzzer
  // for the readings covers them. Here it becomes "#", which changes nothing.
  for (std::size_t at = 0; at < input.size(); at = input.find('\n', at) + 1) {
    if (input[at] == '+') input[at] = '#';
    if (input.find('\n', at) == std::string::npos) break;
  }

  const std::string dictPath = folder->file("Dict.txt");
  const std::string personalPath = folder->file("personal.txt");
  folder->write("Dict.txt", dict);
  unlink(personalPath.c_str());

  Model model;
  model.capacity = capacity;
  LineBuffer lineBuffer{};
  model.words.keepCapitalForms();
  loadDictionary(dictPath, model.words, lineBuffer, nullptr, nullptr, ListCase::AsWritten);
  model.out = pipeBanner("1.2.3");
  for (std::size_t start = 0; start < input.size();) {
    std::size_t feed = input.find('\n', start);
    if (feed == std::string::npos) {
      model.line(input.substr(start));
      break;
    }
    model.line(input.substr(start, feed - start));
    start = feed + 1;
  }

  WordTree words;
  words.keepCapitalForms();
  loadDictionary(dictPath, words, lineBuffer, nullptr, nullptr, ListCase::AsWritten);
  RunDictionary dictionary(words);
  const int inputHandle = memfd_create("input", 0);
  check(write(inputHandle, input.data(), input.size()) == static_cast<ssize_t>(input.size()),
        "write input");
  lseek(inputHandle, 0, SEEK_SET);
  const int screen = memfd_create("screen", 0);
  const int errors = memfd_create("errors", 0);
  std::vector<std::string> learned;
  int status;
  {
    Console console(inputHandle, screen, errors);
    LinePieceReader reader(inputHandle, capacity);
    PipeSetup setup{dictionary, personalPath, suggestionsFor,
                    [&](std::string_view word) { learned.emplace_back(word); }, ""};
    const bool fine = runPipeMode(reader, console, setup, "1.2.3");
    status = finishRun(console, StatusRule::TroubleOnly, Outcome{!fine, false});
  }
  const std::string out = fileBytes(screen);
  const std::string said = fileBytes(errors);
  close(screen);
  close(errors);
  close(inputHandle);
  const std::string personal =
      access(personalPath.c_str(), F_OK) == 0 ? folder->read("personal.txt") : std::string();

  if (out != model.out)
    std::fprintf(stderr, "got:\n%s\nwant:\n%s\n", out.c_str(), model.out.c_str());
  check(out == model.out, "answers as the model");
  check(said == model.errors, "errors as the model");
  check(status == model.status, "exit status as the model");
  check(personal == model.personal, "personal list as the model");
  for (const std::string& word : learned) check(words.search(word) == 1, "learned word held");
  return 0;
}
