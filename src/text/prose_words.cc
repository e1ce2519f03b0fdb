#include "prose_words.h"

#include <algorithm>
#include <array>

#include "unicode.h"

namespace spellcheck {
namespace {

// What a character is to the splitter. The classes below Continuation are those held for
// a token's characters; Space and NonAscii only sort bytes as they come.
constexpr unsigned char Other = 0;   // ends a piece: punctuation, symbols, controls, invalid bytes
constexpr unsigned char Letter = 1;  // L*
constexpr unsigned char Mark = 2;    // M*
constexpr unsigned char Digit = 3;   // Nd
constexpr unsigned char Underscore = 4;    // '_'
constexpr unsigned char Joiner = 5;        // an apostrophe or a hyphen that may stand inside a word
constexpr unsigned char Sign = 6;          // a sign the dictionaries count as part of their words
constexpr unsigned char Continuation = 7;  // a later byte of a character
constexpr unsigned char Space = 8;         // ASCII whitespace
constexpr unsigned char NonAscii = 9;      // a byte from 0x80 up: decode the character

constexpr std::array<unsigned char, 256> makeByteClasses() {
  std::array<unsigned char, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) {
    unsigned char cls = Other;
    if (byte >= 0x80) {
      cls = NonAscii;
    } else if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
      cls = Space;
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
      cls = Letter;
    } else if (byte >= '0' && byte <= '9') {
      cls = Digit;
    } else if (byte == '_') {
      cls = Underscore;
    } else if (byte == '\'' || byte == '-') {
      cls = Joiner;
    }
    classes[static_cast<std::size_t>(byte)] = cls;
  }
  return classes;
}

// The class of each byte as it comes; the fast path for ASCII.
constexpr std::array<unsigned char, 256> ByteClasses = makeByteClasses();

// The class of a character that is not whitespace, by the reading's own rules.
unsigned char plainClassOf(char32_t code) {
  if (code == 0x2019 || code == 0x02BC || code == 0x2010 || code == 0x2011) return Joiner;
  if (code == '_') return Underscore;
  switch (unicode::kindOf(code)) {
    case unicode::Kind::Letter:
      return Letter;
    case unicode::Kind::Mark:
      return Mark;
    case unicode::Kind::Digit:
      return Digit;
    default:
      return Other;
  }
}

// The class of each byte as it comes, with the dictionaries' signs: a symbol or
// punctuation they name, and the ASCII hyphen, become signs; the apostrophes stay joiners.
std::array<unsigned char, 256> byteClassesWith(const WordSigns* signs) {
  std::array<unsigned char, 256> classes = ByteClasses;
  if (signs == nullptr) return classes;
  for (char32_t byte = 0; byte < 0x80; ++byte) {
    unsigned char& cls = classes[byte];
    if ((cls == Other || byte == '-') && signs->holds(byte)) cls = Sign;
  }
  return classes;
}

// The class of a character that is not whitespace: an ASCII one by `table`, another by
// the reading's rules and the dictionaries' signs (the other hyphens stay joiners).
unsigned char classOfCode(char32_t code, const WordSigns* signs,
                          const std::array<unsigned char, 256>& table) {
  if (code < 0x80) return table[code];
  const unsigned char cls = plainClassOf(code);
  if (signs == nullptr || cls != Other) return cls;
  return signs->holds(code) ? Sign : cls;
}

// True when the `count` bytes at `bytes` (fewer than their lead byte asks for) start some
// valid UTF-8 character: the next bytes may complete it.
bool isCutShort(const unsigned char* bytes, std::size_t count) {
  const unsigned char lead = bytes[0];
  std::size_t need = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
  }
  if (count >= need) return false;
  for (std::size_t k = 1; k < count; ++k) {
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (k == 1) {
      // The second byte rules out overlong forms, surrogates and codes past U+10FFFF.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (bytes[k] < low || bytes[k] > high) return false;
  }
  return true;
}

constexpr unsigned char OpeningMark = 1;  // trimmed off a token's start
constexpr unsigned char ClosingMark = 2;  // trimmed off a token's end
constexpr unsigned char AddressByte = 4;  // a byte every URL, e-mail address or path holds

constexpr std::array<unsigned char, 256> makeAsciiMarks() {
  std::array<unsigned char, 256> marks{};
  for (char c : std::string_view("([{<\"'`")) marks[static_cast<unsigned char>(c)] |= OpeningMark;
  for (char c : std::string_view(")]}>\"'`.,;:!?")) {
    marks[static_cast<unsigned char>(c)] |= ClosingMark;
  }
  for (char c : std::string_view("/:@.\\")) marks[static_cast<unsigned char>(c)] |= AddressByte;
  return marks;
}

// What each ASCII byte is to the trimming and to the address rules.
constexpr std::array<unsigned char, 256> AsciiMarks = makeAsciiMarks();

template <std::size_t N>
bool isOneOf(std::string_view mark, const std::string_view (&marks)[N]) {
  return std::find(marks, marks + N, mark) != marks + N;
}

constexpr std::string_view OpeningMarks[] = {"‘", "“", "„", "«", "‹", "¡", "¿"};
constexpr std::string_view ClosingMarks[] = {"’", "”", "»", "›", "…"};
constexpr std::string_view PathStarts[] = {"/", "./", "../", "~/", ".\\", "..\\", "\\\\"};

// True when the character `mark` is trimmed off a token's start before it is taken for
// an address.
bool isOpeningMark(std::string_view mark) {
  if (mark.size() == 1) return (AsciiMarks[static_cast<unsigned char>(mark[0])] & OpeningMark) != 0;
  return isOneOf(mark, OpeningMarks);
}

// The same for a token's end.
bool isClosingMark(std::string_view mark) {
  if (mark.size() == 1) return (AsciiMarks[static_cast<unsigned char>(mark[0])] & ClosingMark) != 0;
  return isOneOf(mark, ClosingMarks);
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// True when the trimmed token is a URL, an e-mail address or a path.
bool isAddress(std::string_view token) {
  std::size_t first = 0;
  while (first < token.size() &&
         (AsciiMarks[static_cast<unsigned char>(token[first])] & AddressByte) == 0) {
    ++first;
  }
  if (first == token.size()) return false;  // the common case: a plain word
  std::size_t slashes = 0;
  std::size_t atSign = std::string_view::npos;
  bool dotAfterAtSign = false;
  for (std::size_t i = first; i < token.size(); ++i) {
    switch (token[i]) {
      case '/':
        ++slashes;
        break;
      case ':':
        if (token.substr(i, 3) == "://") return true;
        break;
      case '@':
        if (atSign == std::string_view::npos) atSign = i;
        break;
      case '.':
        // Something between the '@' and the '.', and something after the '.'.
        if (atSign != std::string_view::npos && i > atSign + 1 && i + 1 < token.size()) {
          dotAfterAtSign = true;
        }
        break;
      default:
        break;
    }
  }
  if (atSign != std::string_view::npos && atSign > 0 && dotAfterAtSign) return true;
  if (slashes >= 2) return true;
  if (token.size() >= 4 && (token[0] == 'w' || token[0] == 'W') &&
      (token[1] == 'w' || token[1] == 'W') && (token[2] == 'w' || token[2] == 'W') &&
      token[3] == '.') {
    return true;
  }
  for (std::string_view start : PathStarts) {
    if (startsWith(token, start)) return true;
  }
  return token.size() >= 3 && isAsciiLetter(token[0]) && token[1] == ':' &&
         (token[2] == '\\' || token[2] == '/');
}

// A token of ASCII bytes that came whole in one text() call: split where it stands.
struct AsciiToken {
  static constexpr bool ascii = true;  // every character is one byte
  std::string_view bytes;
  std::uint64_t at;              // the document offset of bytes[0]
  const unsigned char* classes;  // the class of each byte

  unsigned char classAt(std::size_t pos) const {
    return classes[static_cast<unsigned char>(bytes[pos])];
  }
  std::uint64_t start(std::size_t pos) const { return at + pos; }
  std::uint64_t end(std::size_t pos) const { return at + pos + 1; }
};

}  // namespace

// The token held in held_, classes_ and segments_.
struct ProseWords::HeldToken {
  static constexpr bool ascii = false;
  const ProseWords& words;
  std::string_view bytes;

  unsigned char classAt(std::size_t pos) const {
    return static_cast<unsigned char>(words.classes_[pos]);
  }
  const Segment& segmentOf(std::size_t pos) const {
    const std::vector<Segment>& segments = words.segments_;
    if (segments.size() == 1) return segments[0];
    // The last segment that starts at or before `pos`.
    auto after = std::upper_bound(segments.begin(), segments.end(), pos,
                                  [](std::size_t p, const Segment& s) { return p < s.pos; });
    return *(after - 1);
  }
  std::uint64_t start(std::size_t pos) const {
    const Segment& segment = segmentOf(pos);
    return segment.standIn ? segment.at : segment.at + (pos - segment.pos);
  }
  std::uint64_t end(std::size_t pos) const {
    const Segment& segment = segmentOf(pos);
    return segment.standIn ? segment.at + segment.length : segment.at + (pos - segment.pos) + 1;
  }
};

ProseWords::ProseWords(WordSink& words, const WordSigns* signs)
    : words_(words),
      signs_(signs != nullptr && !signs->empty() ? signs : nullptr),
      byteClasses_(byteClassesWith(signs_)),
      digitWords_(signs_ != nullptr && signs_->digits()),
      underscoreWords_(signs_ != nullptr && signs_->holds('_')) {
  held_.reserve(TokenLimit);
  classes_.reserve(TokenLimit);
  segments_.reserve(SegmentLimit);
  lookup_.reserve(MaxLookupBytes + 1);
}

void ProseWords::text(std::string_view bytes, std::uint64_t at) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t taken = 0;
  if (pendingCount_ > 0) taken = completePending(data, bytes.size(), at);
  takeText(data + taken, bytes.size() - taken, at + taken);
}

void ProseWords::standIn(std::string_view text, std::uint64_t at, std::uint64_t length) {
  flushPending();
  standInAt_ = at;
  standInLength_ = length;
  openStandIn_ = false;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char cls = byteClasses_[data[i]];
    if (cls == Space) {
      endToken();
      ++i;
    } else if (cls != NonAscii) {
      appendStandIn(data + i, 1, cls);
      ++i;
    } else {
      const unicode::Decoded d = unicode::decodeUtf8(text, i);
      if (d.valid && unicode::isWhitespace(d.code)) {
        endToken();
      } else {
        appendStandIn(data + i, d.length,
                      d.valid ? classOfCode(d.code, signs_, byteClasses_) : Other);
      }
      i += d.length;
    }
  }
  openStandIn_ = false;
}

void ProseWords::gap() {
  flushPending();
  endToken();
}

void ProseWords::finish() {
  flushPending();
  endToken();
}

void ProseWords::takeText(const unsigned char* bytes, std::size_t count, std::uint64_t at) {
  std::size_t i = 0;
  while (i < count) {
    const unsigned char cls = byteClasses_[bytes[i]];
    if (cls == Space) {
      endToken();
      ++i;
      continue;
    }
    if (cls != NonAscii) {
      std::size_t j = i + 1;
      if (cls == Letter) {
        while (j < count && byteClasses_[bytes[j]] == Letter) ++j;
        if (j < count && byteClasses_[bytes[j]] == Space && held_.empty() && !overflow_) {
          // The fastest path: a token of ASCII letters alone is one word, as it stands.
          const std::size_t length = j - i;
          if (length >= 2 && length <= MaxLookupBytes) {
            const std::string_view word(reinterpret_cast<const char*>(bytes + i), length);
            words_.word(ProseWord{word, word, at + i, at + j});
          }
          i = j + 1;  // The blank after it ends nothing more: no token is held.
          continue;
        }
      }
      while (j < count && byteClasses_[bytes[j]] < Continuation) ++j;
      if (j < count && byteClasses_[bytes[j]] == Space && held_.empty() && !overflow_) {
        // The fast path: a whole ASCII token, split where it stands without copying.
        if (j - i <= TokenLimit) {
          splitToken(AsciiToken{std::string_view(reinterpret_cast<const char*>(bytes + i), j - i),
                                at + i, byteClasses_.data()});
        }
        i = j + 1;  // As above.
        continue;
      }
      if (makeRoom(j - i) && addTextSegment(at + i, j - i)) {
        held_.append(reinterpret_cast<const char*>(bytes + i), j - i);
        for (std::size_t k = i; k < j; ++k) {
          classes_.push_back(static_cast<char>(byteClasses_[bytes[k]]));
        }
      }
      i = j;
      continue;
    }
    if (isCutShort(bytes + i, count - i)) {
      // The rest of this character comes with the next text().
      for (std::size_t k = i; k < count; ++k) {
        pending_[pendingCount_] = bytes[k];
        pendingAt_[pendingCount_] = at + k;
        ++pendingCount_;
      }
      return;
    }
    const unicode::Decoded d =
        unicode::decodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes), count), i);
    std::uint64_t offsets[4];
    for (std::size_t k = 0; k < d.length; ++k) offsets[k] = at + i + k;
    takeCharacter(bytes + i, d.length, d.code, d.valid, offsets);
    i += d.length;
  }
}

std::size_t ProseWords::completePending(const unsigned char* bytes, std::size_t count,
                                        std::uint64_t at) {
  // A window of the held bytes and as many new ones as the longest character could need.
  unsigned char window[7];
  std::uint64_t offsets[7];
  const std::size_t held = pendingCount_;
  std::copy(pending_, pending_ + held, window);
  std::copy(pendingAt_, pendingAt_ + held, offsets);
  const std::size_t added = std::min<std::size_t>(count, 4);
  for (std::size_t k = 0; k < added; ++k) {
    window[held + k] = bytes[k];
    offsets[held + k] = at + k;
  }
  const std::size_t size = held + added;
  pendingCount_ = 0;
  std::size_t pos = 0;
  while (pos < held) {
    if (added == count && isCutShort(window + pos, size - pos)) {
      // Still cut short: everything is held until the next text().
      for (std::size_t k = pos; k < size; ++k) {
        pending_[pendingCount_] = window[k];
        pendingAt_[pendingCount_] = offsets[k];
        ++pendingCount_;
      }
      return count;
    }
    const unicode::Decoded d =
        unicode::decodeUtf8(std::string_view(reinterpret_cast<const char*>(window), size), pos);
    takeCharacter(window + pos, d.length, d.code, d.valid, offsets + pos);
    pos += d.length;
  }
  return pos - held;
}

void ProseWords::flushPending() {
  const std::size_t held = pendingCount_;
  pendingCount_ = 0;
  std::size_t pos = 0;
  while (pos < held) {
    // Nothing follows: the held bytes read as they would at the end of the document.
    const unicode::Decoded d =
        unicode::decodeUtf8(std::string_view(reinterpret_cast<const char*>(pending_), held), pos);
    takeCharacter(pending_ + pos, d.length, d.code, d.valid, pendingAt_ + pos);
    pos += d.length;
  }
}

void ProseWords::takeCharacter(const unsigned char* bytes, std::size_t length, char32_t code,
                               bool valid, const std::uint64_t* at) {
  if (valid && unicode::isWhitespace(code)) {
    endToken();
    return;
  }
  const unsigned char cls = valid ? classOfCode(code, signs_, byteClasses_) : Other;
  if (bytes[0] >= 0x80) heldWide_ = true;
  if (at[length - 1] == at[0] + (length - 1)) {
    // The usual case: the bytes follow on in the document.
    if (!makeRoom(length) || !addTextSegment(at[0], length)) return;
    held_.append(reinterpret_cast<const char*>(bytes), length);
    classes_.push_back(static_cast<char>(cls));
    classes_.append(length - 1, static_cast<char>(Continuation));
    return;
  }
  for (std::size_t k = 0; k < length; ++k) {
    if (!makeRoom(1) || !addTextSegment(at[k], 1)) return;
    held_.push_back(static_cast<char>(bytes[k]));
    classes_.push_back(static_cast<char>(k == 0 ? cls : Continuation));
  }
}

void ProseWords::appendStandIn(const unsigned char* bytes, std::size_t count, unsigned char cls) {
  if (!makeRoom(count)) return;
  if (!openStandIn_) {
    if (segments_.size() == SegmentLimit) {
      dropToken();
      return;
    }
    segments_.push_back(
        {static_cast<std::uint32_t>(held_.size()), true, standInAt_, standInLength_});
    openStandIn_ = true;
  }
  held_.append(reinterpret_cast<const char*>(bytes), count);
  classes_.push_back(static_cast<char>(cls));
  classes_.append(count - 1, static_cast<char>(Continuation));
}

bool ProseWords::makeRoom(std::size_t count) {
  if (overflow_) return false;
  if (held_.size() + count <= TokenLimit) return true;
  dropToken();
  return false;
}

bool ProseWords::addTextSegment(std::uint64_t at, std::size_t count) {
  if (!segments_.empty()) {
    Segment& last = segments_.back();
    if (!last.standIn && last.at + last.length == at) {
      last.length += count;
      return true;
    }
  }
  if (segments_.size() == SegmentLimit) {
    dropToken();
    return false;
  }
  segments_.push_back({static_cast<std::uint32_t>(held_.size()), false, at, count});
  return true;
}

void ProseWords::dropToken() {
  heldWide_ = false;
  held_.clear();
  classes_.clear();
  segments_.clear();
  overflow_ = true;
  openStandIn_ = false;
}

void ProseWords::endToken() {
  if (held_.empty()) {  // Nothing held (segments_ is empty too): whitespace after whitespace.
    overflow_ = false;
    openStandIn_ = false;
    heldWide_ = false;
    return;
  }
  if (!overflow_) {
    if (segments_.size() == 1 && !segments_[0].standIn && !heldWide_) {
      // The usual held token: ASCII bytes that lie in the document as they are.
      splitToken(AsciiToken{held_, segments_[0].at, byteClasses_.data()});
    } else {
      splitToken(HeldToken{*this, held_});
    }
  }
  heldWide_ = false;
  held_.clear();
  classes_.clear();
  segments_.clear();
  overflow_ = false;
  openStandIn_ = false;
}

template <typename Token>
void ProseWords::splitToken(const Token& token) {
  const std::string_view bytes = token.bytes;
  const std::size_t size = bytes.size();
  auto characterEnd = [&](std::size_t pos) {
    std::size_t end = pos + 1;
    if constexpr (Token::ascii) return end;
    while (end < size && token.classAt(end) == Continuation) ++end;
    return end;
  };

  // The token without its opening and closing marks, to be taken for an address.
  std::size_t begin = 0;
  std::size_t end = size;
  while (begin < end) {
    const std::size_t next = characterEnd(begin);
    if (!isOpeningMark(bytes.substr(begin, next - begin))) break;
    begin = next;
  }
  while (end > begin) {
    std::size_t last = end - 1;
    if constexpr (!Token::ascii) {
      while (last > begin && token.classAt(last) == Continuation) --last;
    }
    if (!isClosingMark(bytes.substr(last, end - last))) break;
    end = last;
  }
  if (isAddress(bytes.substr(begin, end - begin))) return;

  // The pieces, each handed over when it ends.
  Piece piece;
  std::size_t joiners = 0;  // joiners in a row since the piece's last word character
  bool joinerWide = false;  // the last joiner is not ASCII
  std::size_t pos = 0;
  while (pos < size) {
    const unsigned char cls = token.classAt(pos);
    const std::size_t next = characterEnd(pos);
    switch (cls) {
      case Letter:
      case Mark:
      case Digit:
      case Underscore:
        if (!piece.open) {
          piece = Piece();
          piece.open = true;
          piece.start = pos;
        } else if (joiners == 1 && joinerWide) {
          piece.wideJoiner = true;
        }
        joiners = 0;
        if (cls == Letter) ++piece.letters;
        if (cls == Digit) piece.digit = true;
        if (cls == Underscore) piece.underscore = true;
        piece.end = next;
        piece.trail = next;
        break;
      case Joiner:
        if (piece.open) {
          if (joiners == 0 && piece.trail == piece.end) {
            joiners = 1;
            joinerWide = next - pos > 1;
          } else {
            handPiece(token, piece);  // two in a row end it, as does one after a sign
            piece.open = false;
            joiners = 0;
          }
        }
        break;
      case Sign:
        // Signs join the word characters around them; after its last one they trail it.
        // One after a joiner ends the piece. A piece may start with signs, but not with
        // dots (`...und` reads as `und`).
        if (!piece.open) {
          if (token.bytes[pos] != '.') {
            piece = Piece();
            piece.open = true;
            piece.start = pos;
            piece.end = next;
            piece.trail = next;
          }
        } else if (joiners == 0) {
          piece.trail = next;
        } else {
          handPiece(token, piece);
          piece.open = false;
          joiners = 0;
        }
        break;
      default:
        if (piece.open) handPiece(token, piece);
        piece.open = false;
        joiners = 0;
        break;
    }
    pos = next;
  }
  if (piece.open) handPiece(token, piece);
}

template <typename Token>
void ProseWords::handPiece(const Token& token, const Piece& piece) {
  if (piece.letters < 2 || (piece.digit && !digitWords_) ||
      (piece.underscore && !underscoreWords_)) {
    return;
  }
  // Trailing signs: the dots at the very end are looked up, not reported (`Haus.` ends a
  // sentence, `usw.` is a word); the signs before them are part of the word (`Arbeits-`).
  std::size_t wordEnd = piece.trail;
  while (wordEnd > piece.end && token.bytes[wordEnd - 1] == '.') --wordEnd;
  const std::string_view word = token.bytes.substr(piece.start, wordEnd - piece.start);
  std::string_view lookup = token.bytes.substr(piece.start, piece.trail - piece.start);
  if (piece.wideJoiner) {
    lookup_.clear();
    for (std::size_t i = 0; i < word.size(); ++i) {
      const std::string_view rest = word.substr(i);
      if (rest.substr(0, 3) == "’") {
        lookup_.push_back('\'');
        i += 2;
      } else if (rest.substr(0, 2) == "ʼ") {
        lookup_.push_back('\'');
        i += 1;
      } else if (rest.substr(0, 3) == "‐" || rest.substr(0, 3) == "‑") {
        lookup_.push_back('-');
        i += 2;
      } else {
        lookup_.push_back(word[i]);
      }
      if (lookup_.size() > MaxLookupBytes) return;  // too long to look up
    }
    const std::size_t tail = piece.trail - wordEnd;
    if (lookup_.size() + tail > MaxLookupBytes) return;
    lookup_.append(token.bytes.data() + piece.start + word.size(), tail);
    lookup = lookup_;
  }
  if (lookup.size() > MaxLookupBytes) return;
  words_.word(ProseWord{word, lookup, token.start(piece.start), token.end(wordEnd - 1)});
}

}  // namespace spellcheck
