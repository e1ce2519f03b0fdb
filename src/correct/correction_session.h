// The decisions of a correction session over one document, kept apart from the terminal:
// which unknown word is asked now, what each answer does to the text, going back one
// decision, and the corrected bytes at the end. Every byte but those of replaced words
// stays as it was.
#ifndef SPELLCHECK_CORRECT_CORRECTION_SESSION_H_
#define SPELLCHECK_CORRECT_CORRECTION_SESSION_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace spellcheck {

// An unknown word of the document: its bytes are text[offset, offset + length), and it
// starts at `line` and `column` as a report gives them.
struct WordPlace {
  std::size_t offset;
  std::uint32_t length;
  std::size_t line;
  std::size_t column;
};

// What a session carries over to the next document of the run: the words accepted for
// the run, and the words replaced at every later occurrence, with their replacements.
struct RunChoices {
  std::unordered_set<std::string> accepted;
  std::unordered_map<std::string, std::string> replaceEvery;
};

// The words asked are the places in document order, each once, and again while its
// replacement is unknown. Memory: the document's bytes are the caller's; 36 bytes a place
// and a hash entry a distinct word, 16 bytes a decision plus any text it brings.
class CorrectionSession {
 public:
  // Whether a word (a replacement, or a word of the document) needs no asking.
  using KnownWord = std::function<bool(std::string_view)>;

  // A session over `places`, the unknown words of `text` in document order (none
  // overlapping), each asked unless `known` says otherwise by the time it is reached or
  // `choices` settle it. REQUIRES: `text` outlives the session.
  CorrectionSession(std::string_view text, std::vector<WordPlace> places, KnownWord known,
                    RunChoices choices = RunChoices());
  CorrectionSession(const CorrectionSession&) = delete;
  CorrectionSession& operator=(const CorrectionSession&) = delete;

  // Adds `more` places after the last ones, for a document still being read; when every
  // earlier word was decided, the first of them that needs asking is asked.
  // REQUIRES: they come after the places given so far, in document order.
  void append(const std::vector<WordPlace>& more);

  // True once every word given has been decided: nothing is asked.
  bool done() const { return current_ >= places_.size(); }
  // The place asked now, and its word as it stands now (a replacement asked about again
  // is that replacement). REQUIRES: !done().
  const WordPlace& place() const { return places_[current_]; }
  std::string_view word() const;
  // The word as it stands in the document. REQUIRES: !done().
  std::string_view originalWord() const;
  // How many unknown words are still to come after this one, leaving out those of words
  // already accepted, added or replaced everywhere (a replacement that turns out unknown
  // is asked all the same).
  std::size_t left() const { return left_; }

  // The answers; each moves on to the next word to ask, or asks the same place again when
  // a replacement is unknown. REQUIRES: !done().
  // Replaces this word with `text`.
  void replace(std::string text);
  // Replaces this word with `text` here and wherever it comes again later in the run.
  void replaceEvery(std::string text);
  // Leaves this word as it is.
  void skip();
  // Leaves this word and every later one of the same bytes as they are, for the run. The
  // same answer, for a word just added to a word list (the caller's `known` may know it
  // now too).
  void accept();

  // Undoes the last decision and asks its word again. Returns false when there is none.
  bool back();

  // Whether the corrected text differs from the document.
  bool changed() const { return replacements_ > 0; }
  // How many decisions there are to go back over.
  std::size_t decisions() const { return decisions_.size(); }

  // The document with every replacement decided so far, including the later places that
  // replaceEvery() covers; the other bytes are as they were.
  std::string correctedText() const;

  // The bytes [from, to) of the document with the replacements decided so far and the word
  // asked as it stands now, for the screen; `at` gets where the word asked starts in them.
  // REQUIRES: !done(), and from <= place().offset <= place().offset + place().length <= to.
  // Cost: O(log places + to - from).
  std::string correctedAround(std::size_t from, std::size_t to, std::size_t* at) const;

  // The run's choices as they stand, for the next document.
  const RunChoices& choices() const { return choices_; }

 private:
  // Invariants: every decision is at the place asked when it was made, so all of them are
  // at or before current_, in order; back() pops the last and asks its place again. The
  // choices this session made are exactly those named in madeHere_, one per Accept and
  // ReplaceEvery decision standing, in the same order; each key of choices_ is set once,
  // since a word a choice settles is not asked again while the choice stands.
  enum class Kind : std::uint8_t { Skip, Accept, Replace, ReplaceEvery };
  struct Decision {
    std::size_t at;  // The place it was made at.
    Kind kind;
  };

  // The text of place `at` when nothing is asked there: its own replacement, else the
  // word with the run's replaceEvery() choices applied in turn, else the word.
  std::string_view textAt(std::size_t at) const;
  // Whether place `at`, holding `text`, needs asking.
  bool needsAsking(std::string_view text) const;
  // Moves current_ to the first place from `from` on that needs asking.
  void advanceFrom(std::size_t from);
  // Moves current_ to `to`, keeping remaining_ and left_.
  void moveTo(std::size_t to);
  // Records that the run's choices now settle `word`, or no longer do.
  void settle(std::string_view word, bool settled);
  // Sets a choice of this session at the place asked now, or undoes the last one.
  void makeChoice(std::string word, std::string replacement, bool every);
  void undoChoice();

  std::string_view text_;
  std::vector<WordPlace> places_;
  KnownWord known_;
  RunChoices choices_;
  // The place asked now; places_.size() once done.
  std::size_t current_ = 0;
  // Each distinct word of the places has a number: wordOf_[p] is place p's, numbers_
  // gives a word's. remaining_[w] counts the places after current_ with word w, and
  // settled_[w] tells whether the choices settle it; left_ is the sum of remaining_ over
  // the words not settled.
  std::vector<std::uint32_t> wordOf_;
  std::unordered_map<std::string_view, std::uint32_t> numbers_;
  std::vector<std::size_t> remaining_;
  std::vector<bool> settled_;
  std::size_t left_ = 0;
  // Places given a replacement of their own, with it; those of replaceEvery() are worked
  // out from choices_ instead.
  std::unordered_map<std::size_t, std::string> replaced_;
  // For each Replace and ReplaceEvery decision in turn, whether its place had a
  // replacement before, and which; popped as the decisions are undone.
  std::vector<std::pair<bool, std::string>> undoTexts_;
  std::vector<Decision> decisions_;
  // The keys of choices_ that this session set, in the order set, and whether each is a
  // replacement; they are undone by back().
  std::vector<std::pair<std::string, bool>> madeHere_;
  // For the replaceEvery() choices made here, the place each was made at: they apply to
  // later places only. Choices brought from earlier documents apply everywhere.
  std::unordered_map<std::string, std::size_t> madeAt_;
  // Replace and ReplaceEvery decisions standing.
  std::size_t replacements_ = 0;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_CORRECT_CORRECTION_SESSION_H_
