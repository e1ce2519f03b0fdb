// The HTML and XML reading: a byte-at-a-time tag machine with table scans for text and skips.
#include "html_reading.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace spellcheck {

namespace {

const ByteSet kTextStops("<&");
const ByteSet kCommentStops("->");
const ByteSet kSpace(" \t\r\n\f");
const ByteSet kTagNameEnd(" \t\r\n\f/>");
const ByteSet kAttrNameEnd(" \t\r\n\f/>=");
const ByteSet kUnquotedEnd(" \t\r\n\f>&");

// A name of up to 8 bytes as one number, its first byte lowest: names are told apart by
// one compare each.
constexpr std::uint64_t packed(std::string_view name) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) {
    value |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  }
  return value;
}

// packed() of a name of at most 8 bytes, as the tags come: one copy where the machine
// keeps numbers with their low byte first, as packed() puts the name's first byte.
std::uint64_t packedName(std::string_view name) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::uint64_t value = 0;
  // The zeroed value leaves the bytes past a short name 0, as packed() does. A longer name would
  // write past the 8 bytes, so isOneOf() checks the size before it calls this.
  std::memcpy(&value, name.data(), name.size());
  return value;
#else
  return packed(name);
#endif
}

// An insertion sort that can run at compile time, so the name lists below may be written in any
// order and still meet isOneOf()'s need for sorted numbers.
template <std::size_t N>
constexpr std::array<std::uint64_t, N> sorted(std::array<std::uint64_t, N> names) {
  for (std::size_t i = 1; i < N; ++i) {
    for (std::size_t j = i; j > 0 && names[j - 1] > names[j]; --j) {
      const std::uint64_t moved = names[j];
      names[j] = names[j - 1];
      names[j - 1] = moved;
    }
  }
  return names;
}

// REQUIRES: `names` sorted.
template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::uint64_t, N>& names) {
  if (name.empty() || name.size() > 8) return false;
  return std::binary_search(names.begin(), names.end(), packedName(name));
}

// Elements whose contents are not prose; they nest.
constexpr std::array<std::uint64_t, 6> kCodeElements = sorted<6>(
    {packed("code"), packed("pre"), packed("kbd"), packed("samp"), packed("var"), packed("tt")});

// Elements that may stand inside a word, so their tags are no gap. Every tag is looked
// up, so each name is a number (no name here is longer than 8 bytes), found by a binary
// search.
constexpr std::array<std::uint64_t, 26> kInlineElements = sorted<26>(
    {packed("a"),      packed("abbr"),   packed("b"),    packed("bdi"),      packed("bdo"),
     packed("cite"),   packed("del"),    packed("dfn"),  packed("em"),       packed("font"),
     packed("i"),      packed("ins"),    packed("mark"), packed("q"),        packed("s"),
     packed("small"),  packed("span"),   packed("sub"),  packed("sup"),      packed("u"),
     packed("strong"), packed("strike"), packed("big"),  packed("emphasis"), packed("phrase"),
     packed("wbr")});

bool isCodeElement(std::string_view name) { return isOneOf(name, kCodeElements); }

bool isInlineElement(std::string_view name) { return isOneOf(name, kInlineElements); }

}  // namespace

bool HtmlReading::valueIsProse() const {
  // attrLong_ marks an attribute name that overflowed attr_, and also a quoted string that stands
  // in a tag with no name before it; neither value is prose.
  if (skipDepth_ != 0 || attrLong_) return false;
  const std::string_view name = attr_.view();
  return name == "alt" || name == "title" || name == "aria-label" || name == "placeholder";
}

// Runs when the next byte cannot go on the entity, when entity_ is full, or at the end of the
// input. Both paths leave the byte that ended the entity unread.
void HtmlReading::dropEntity(ChunkOut& out) {
  if (!xml_ && entity_.size() > 1) {
    // HTML readers take a known name without its ';' ("&copy 2024").
    char utf8[8];
    std::size_t n = 0;
    if (namedEntity(entity_.view().substr(1)) != 0)
      n = decodeEntity(entity_.view().substr(1), utf8);
    if (n) {
      out.standIn(std::string_view(utf8, n), entityAt_, entity_.size());
      entity_.clear();
      state_ = entityReturn_;
      return;
    }
  }
  out.heldText(entity_.view(), entityAt_);
  entity_.clear();
  state_ = entityReturn_;
}

void HtmlReading::endTagName(ChunkOut& out) {
  if (tagNameLong_ || !isInlineElement(name_.view())) out.gap();
  state_ = kInTag;
}

// Runs at the '>' of a tag. An overlong name is treated as empty, so it matches no element: the
// tag opens and closes nothing.
void HtmlReading::endTag(ChunkOut&) {
  std::string_view name = tagNameLong_ ? std::string_view() : name_.view();
  state_ = kText;
  if (endTag_) {
    // A code-like end tag lowers the depth by one, whichever of these elements it names. The test
    // for 0 matters because skipDepth_ is unsigned: a stray "</code>" would wrap it and silence
    // the rest of the document.
    if (isCodeElement(name) && skipDepth_ > 0) --skipDepth_;
    return;
  }
  // A tag such as "<code/>" is read as having no contents, so it must not raise a depth that no
  // end tag would lower.
  if (selfClosing_) return;
  if (name == "script" || name == "style") {
    // rawName_ is a view, so it is set to a literal rather than to name, whose bytes in name_ are
    // cleared for a later tag.
    rawName_ = name == "script" ? "script" : "style";
    rawMatched_ = 0;
    state_ = kRawText;
  } else if (isCodeElement(name)) {
    ++skipDepth_;
  }
}

void HtmlReading::read(std::string_view b, std::uint64_t at, ProseSink& sink) {
  ChunkOut out(b, at, sink);
  const std::size_t n = b.size();
  std::size_t i = 0;
  // Where a case changes state_ and leaves i alone, the new state reads the same byte again; this
  // is how one '>' can end a name and then the tag as well.
  while (i < n) {
    const char c = b[i];
    switch (state_) {
      case kText: {
        // Text inside code elements is scanned too but not handed over: a '<' must still be seen
        // there, or the end tag that lowers skipDepth_ would be missed.
        std::size_t j = kTextStops.scan(b, i);
        if (skipDepth_ == 0) out.prose(i, j);
        i = j;
        if (i == n) break;
        if (b[i] == '<') {
          // The offset is kept because the next byte may come in a later read(), when this '<' is
          // no longer in the chunk.
          ltAt_ = at + i;
          state_ = kLt;
        } else if (skipDepth_ == 0) {
          entity_.clear();
          entity_.push('&');
          entityAt_ = at + i;
          entityReturn_ = kText;
          state_ = kEntity;
        }
        ++i;
        break;
      }
      case kEntity:
        if (c == ';') {
          char utf8[8];
          std::size_t len = decodeEntity(entity_.view().substr(1), utf8);
          if (len) {
            out.standIn(std::string_view(utf8, len), entityAt_, entity_.size() + 1);
          } else {
            out.heldText(entity_.view(), entityAt_);
            out.prose(i);
          }
          entity_.clear();
          state_ = entityReturn_;
          ++i;
        } else if ((isAsciiAlnum(c) || (c == '#' && entity_.size() == 1)) && !entity_.full()) {
          // '#' is taken only right after '&', as in "&#65;". Once entity_ is full, a further
          // letter or digit goes to dropEntity() instead, which keeps the held bytes bounded.
          entity_.push(c);
          ++i;
        } else {
          dropEntity(out);  // c is read again in the state the entity came from.
        }
        break;
      case kLt:
        if (isAsciiLetter(c) || c == '/') {
          endTag_ = c == '/';
          selfClosing_ = false;
          name_.clear();
          tagNameLong_ = false;
          state_ = kTagName;
          if (!endTag_) continue;  // The letter is the name's first.
        } else if (c == '!') {
          state_ = kBang;
        } else if (c == '?') {
          dashes_ = 0;
          state_ = kPi;
        } else {
          if (skipDepth_ == 0) out.heldText("<", ltAt_);
          state_ = kText;
          continue;
        }
        ++i;
        break;
      case kTagName: {
        std::size_t j = kTagNameEnd.scan(b, i);
        for (std::size_t k = i; k < j; ++k)
          if (!name_.push(asciiLower(b[k]))) tagNameLong_ = true;
        i = j;
        if (i == n) break;
        if (name_.empty() && !tagNameLong_) {
          state_ = kDecl;  // "</>" or "</ x": nothing to read in it.
          break;
        }
        endTagName(out);
        break;
      }
      case kInTag:
        if (c == '>') {
          endTag(out);
        } else if (c == '/') {
          selfClosing_ = true;
        } else if (c == '"' || c == '\'') {
          quote_ = c;
          attr_.clear();
          // A quoted string without an attribute name: marked as overlong, so it is skipped as no
          // prose, while a '>' inside it still does not end the tag.
          attrLong_ = true;
          state_ = kValueQuoted;
        } else if (!kSpace.has(c)) {
          selfClosing_ = false;
          attr_.clear();
          attrLong_ = false;
          state_ = kAttrName;
          continue;
        }
        ++i;
        break;
      case kAttrName: {
        std::size_t j = kAttrNameEnd.scan(b, i);
        for (std::size_t k = i; k < j; ++k)
          if (!attr_.push(asciiLower(b[k]))) attrLong_ = true;
        i = j;
        if (i < n) state_ = kAfterAttrName;
        break;
      }
      case kAfterAttrName:
        if (c == '=') {
          state_ = kBeforeValue;
          ++i;
        } else if (kSpace.has(c)) {
          ++i;
        } else {
          state_ = kInTag;
        }
        break;
      case kBeforeValue:
        if (c == '"' || c == '\'') {
          quote_ = c;
          state_ = kValueQuoted;
          // An inline element's tag is no gap, so without this one the value would join the word
          // before the tag, as in "see<a title='more'>".
          if (valueIsProse()) out.gap();
          ++i;
        } else if (kSpace.has(c)) {
          ++i;
        } else if (c == '>') {
          state_ = kInTag;
        } else {
          state_ = kValueUnquoted;
          if (valueIsProse()) out.gap();
        }
        break;
      case kValueQuoted: {
        const bool prose = valueIsProse();
        std::size_t j = i;
        while (j < n && b[j] != quote_ && b[j] != '&') ++j;
        if (prose) out.prose(i, j);
        i = j;
        if (i == n) break;
        if (b[i] == '&' && prose) {
          entity_.clear();
          entity_.push('&');
          entityAt_ = at + i;
          entityReturn_ = kValueQuoted;
          state_ = kEntity;
        } else if (b[i] == quote_) {
          if (prose) out.gap();
          state_ = kInTag;
        }
        ++i;
        break;
      }
      case kValueUnquoted: {
        const bool prose = valueIsProse();
        std::size_t j = kUnquotedEnd.scan(b, i);
        if (prose) out.prose(i, j);
        i = j;
        if (i == n) break;
        if (b[i] == '&') {
          if (prose) {
            entity_.clear();
            entity_.push('&');
            entityAt_ = at + i;
            entityReturn_ = kValueUnquoted;
            state_ = kEntity;
          }
          ++i;
        } else {
          if (prose) out.gap();
          state_ = kInTag;
        }
        break;
      }
      case kBang:
        if (c == '-') {
          state_ = kBangDash;
        } else if (c == '[') {
          matched_ = 0;
          state_ = kCdataOpen;
        } else {
          state_ = kDecl;
          continue;
        }
        ++i;
        break;
      case kBangDash:
        if (c == '-') {
          dashes_ = 0;
          state_ = kComment;
          ++i;
        } else {
          state_ = kDecl;
        }
        break;
      case kComment: {
        // Ends at "-->" (or "--!>"'s cousin "--" followed by '>').
        while (i < n) {
          std::size_t j = kCommentStops.scan(b, i);
          // Another byte in between breaks the run of dashes. The count outlives the chunk, so
          // "--" at the end of one and '>' at the start of the next still close the comment;
          // "--->" does too, with a count of 3.
          if (j > i) dashes_ = 0;
          i = j;
          if (i == n) break;
          if (b[i] == '-') {
            ++dashes_;
          } else if (dashes_ >= 2) {
            out.gap();
            state_ = kText;
            ++i;
            break;
          } else {
            dashes_ = 0;
          }
          ++i;
        }
        break;
      }
      case kCdataOpen:
        // matched_ is the index of the letter expected next, 0 to 5, and the match is exact in
        // case. A wrong byte makes the whole a declaration, skipped to its '>'.
        if (c == "CDATA["[matched_]) {
          if (++matched_ == 6) {
            dashes_ = 0;
            state_ = kCdata;
          }
          ++i;
        } else {
          state_ = kDecl;
        }
        break;
      case kCdata:
        // Ends at "]]>"; dashes_ counts the ']' just before.
        if (c == ']') {
          ++dashes_;
        } else if (c == '>' && dashes_ >= 2) {
          out.gap();
          state_ = kText;
        } else {
          dashes_ = 0;
          // c is not ']' here, so the search moves on by at least one byte.
          std::size_t j = findByte(b, i, ']');
          i = j;
          continue;
        }
        ++i;
        break;
      case kDecl: {
        std::size_t j = findByte(b, i, '>');
        i = j;
        if (i < n) {
          out.gap();
          state_ = kText;
          ++i;
        }
        break;
      }
      case kPi:
        // Ends at "?>"; dashes_ says whether the byte before was '?'.
        if (c == '>' && dashes_) {
          out.gap();
          state_ = kText;
        } else {
          dashes_ = c == '?';
        }
        ++i;
        break;
      case kRawText: {
        if (rawMatched_ == 0) {
          i = findByte(b, i, '<');
          if (i == n) break;
          rawMatched_ = 1;
          ++i;
          break;
        }
        // rawMatched_ bytes of "</name" are matched; then a byte that ends a tag name.
        const std::size_t want = rawName_.size() + 2;
        // Tested one byte after the name: for "script" 8 bytes are matched, and the next byte
        // decides. A '>' or a space ends the element, while the 's' of "</scripts" starts the
        // search over.
        if (static_cast<std::size_t>(rawMatched_) == want) {
          if (kTagNameEnd.has(c)) {
            endTag_ = true;
            name_.clear();
            tagNameLong_ = true;  // Nothing to do at its end.
            out.gap();
            state_ = kInTag;
          } else {
            rawMatched_ = 0;
          }
          continue;
        }
        char expect = rawMatched_ == 1 ? '/' : rawName_[rawMatched_ - 2];
        if (asciiLower(c) == expect) {
          ++rawMatched_;
          ++i;
        } else {
          // c is not taken: in "<</script>" the second '<' fails to match '/', and must be read
          // again to begin the real end tag.
          rawMatched_ = 0;
        }
        break;
      }
    }
  }
}

// Hands over what is still held, then returns to the starting state for another document. The held
// '<' is tested before skipDepth_ is cleared, since inside a code element it is no prose.
void HtmlReading::finish(ProseSink& sink) {
  ChunkOut out(std::string_view(), 0, sink);
  if (state_ == kEntity) dropEntity(out);
  if (state_ == kLt && skipDepth_ == 0) out.heldText("<", ltAt_);
  state_ = kText;
  skipDepth_ = 0;
}

}  // namespace spellcheck
