// Reads HTML and XML documents (HTML, XHTML, XML, SVG): the text between tags and the values of
// the attributes a reader sees or hears (alt, title, aria-label, placeholder) are prose, with
// character entities read as the characters they name.
// Tags, comments, CDATA sections, <?...?>, <!...> declarations and the contents of script, style,
// code, pre, kbd, samp, var and tt elements are skipped.
//
// Streaming: state is a few counters and short held names; memory stays bounded whatever the
// input. Tag and attribute names longer than 16 bytes are read as names of no particular meaning;
// an entity longer than 32 bytes is prose. A tag is a gap unless it names an inline element
// (b, i, em, strong, span, a, ...), which may stand inside a word ("<b>H</b>ello").
// Cost: one pass over the bytes; text and skipped contents are scanned with byte tables.
#ifndef SPELLCHECK_TEXT_HTML_READING_H_
#define SPELLCHECK_TEXT_HTML_READING_H_

#include <cstdint>
#include <string_view>

#include "reading.h"
#include "reading_support.h"

namespace spellcheck {

class HtmlReading : public Reading {
 public:
  // `xml` drops the HTML leniencies: entities need their ';'.
  explicit HtmlReading(bool xml) : xml_(xml) {}
  HtmlReading(const HtmlReading&) = delete;
  HtmlReading& operator=(const HtmlReading&) = delete;

  void read(std::string_view bytes, std::uint64_t at, ProseSink& prose) override;
  void finish(ProseSink& prose) override;

 private:
  enum State : std::uint8_t {
    kText,
    kEntity,
    kLt,
    kTagName,
    kInTag,
    kAttrName,
    kAfterAttrName,
    kBeforeValue,
    kValueQuoted,
    kValueUnquoted,
    kBang,
    kBangDash,
    kComment,
    kCdataOpen,
    kCdata,
    kDecl,
    kPi,
    kRawText,
  };
  void endTagName(ChunkOut& out);
  void endTag(ChunkOut& out);
  // The held entity did not complete: hands its bytes over as prose.
  void dropEntity(ChunkOut& out);
  bool valueIsProse() const;

  // Invariants:
  // - skipDepth_ counts the open code-like elements; text is prose only when it is 0.
  // - entity_ holds "&..." while state_ is kEntity; entityAt_ is its offset and entityReturn_
  //   the state it came from (kText, kValueQuoted or kValueUnquoted).
  // - name_ holds the lowercased tag name (tagNameLong_ when it overflowed) from kTagName until
  //   the tag ends; attr_ likewise the current attribute name.
  // - in kRawText, rawName_ is "script" or "style" and rawMatched_ counts the bytes of
  //   "</name" matched so far.
  const bool xml_;
  State state_ = kText;
  State entityReturn_ = kText;
  std::uint64_t skipDepth_ = 0;
  Held<32> entity_;
  std::uint64_t entityAt_ = 0;
  std::uint64_t ltAt_ = 0;
  Held<16> name_;
  bool tagNameLong_ = false;
  bool endTag_ = false;
  bool selfClosing_ = false;
  Held<16> attr_;
  bool attrLong_ = false;
  char quote_ = 0;
  int dashes_ = 0;
  int matched_ = 0;
  std::string_view rawName_;
  int rawMatched_ = 0;
};

}  // namespace spellcheck

#endif  // SPELLCHECK_TEXT_HTML_READING_H_
