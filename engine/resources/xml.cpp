/*
 * Turns XML text into a tree of XmlElement in one forward pass, without recursion. read_xml builds
 * a Reader over the text, and its read loop hands character data to read_text and whatever starts
 * with '<' to markup; each step moves pos_ forward or records an error. Elements still being read
 * wait on the open_ stack, and close_element moves a finished one into its parent or, for the
 * outermost, into root_. The first error ends the loop and the result is nullopt, so a partial
 * tree never comes out.
 */
#include "engine/resources/xml.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dusk {

namespace {

// Far beyond any property list; keeps a hostile file from exhausting memory or the stack
// when the tree is torn down.
constexpr int kMaxDepth = 1000;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Bytes of a multi-byte UTF-8 sequence are 0x80 or above, so accented names pass without being
// decoded. The cast matters where char is signed: there those bytes are negative and would fail
// the last test.
bool is_name_start(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Picks the sequence length from the size of the code point. For example 0xE9 is below 0x800 and
// becomes two bytes: 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
void append_utf8(std::string& out, std::uint32_t c) {
  auto byte = [&](std::uint32_t b) { out.push_back(static_cast<char>(static_cast<std::uint8_t>(b))); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xF0 | (c >> 18));
    byte(0x80 | ((c >> 12) & 0x3F));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

// Only `a` is folded, so `lower` must already be in lower case. Setting bit 0x20 turns 'I' (0x49)
// into 'i' (0x69); the second comparison accepts characters that match as they stand.
bool equals_ignoring_case(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != lower[i] && a[i] != lower[i]) return false;
  return true;
}

// Editors on some systems still write <?xml version="1.0" encoding="ISO-8859-1"?>; such a
// document is read as Latin-1. Everything else is taken as UTF-8.
bool declares_latin1(std::string_view s) {
  // The blank after the target matters: without it <?xml-stylesheet ...?> would pass for the XML
  // declaration.
  if (s.size() < 6 || !s.starts_with("<?xml") || !is_space(s[5])) return false;
  for (std::size_t i = 6; i + 1 < s.size(); ++i) {
    if (s[i] == '?') return false;
    // The first "en" has to begin the word "encoding"; anything else there leaves the document as
    // UTF-8.
    if (s[i] != 'e' || s[i + 1] != 'n') continue;
    std::size_t at = i;
    if (s.substr(at, 8) != "encoding") return false;
    at += 8;
    while (at < s.size() && is_space(s[at])) ++at;
    if (at >= s.size() || s[at] != '=') return false;
    ++at;
    while (at < s.size() && is_space(s[at])) ++at;
    // Assumes a single quote when there is no double quote; the next line then rejects whatever is
    // neither, including the end of the text.
    const char quote = at < s.size() && s[at] == '"' ? '"' : '\'';
    if (at >= s.size() || s[at] != quote) return false;
    const std::size_t start = ++at;
    while (at < s.size() && is_name_char(s[at])) ++at;
    if (at >= s.size() || s[at] != quote) return false;
    const std::string_view name = s.substr(start, at - start);
    return equals_ignoring_case(name, "iso-8859-1") || equals_ignoring_case(name, "latin1");
  }
  return false;
}

// An element being read: its text is taken from the first run only.
struct OpenElement {
  XmlElement element;
  bool has_text = false;
};

// Meant for one read, which moves root_ out. s_ views either the caller's text, which must outlive
// the reader, or latin1_, so a copied or moved Reader could be left viewing the buffer of the old
// one.
class Reader {
 public:
  explicit Reader(std::string_view xml) : s_(xml) {
    if (declares_latin1(xml)) {
      // Latin-1 bytes equal their code points, so each one is encoded directly. The bytes are cast
      // to unsigned first, or 0xE9 could widen to a huge value where char is signed.
      for (char c : xml) append_utf8(latin1_, static_cast<unsigned char>(c));
      s_ = latin1_;
    }
    // Text ends at a NUL byte, as it would for any C-string based reader.
    if (const auto nul = s_.find('\0'); nul != std::string_view::npos) s_ = s_.substr(0, nul);
    // A UTF-8 byte order mark is stepped over here. Text starting with one never counts as Latin-1
    // above, because it does not begin with "<?xml".
    if (s_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }

  std::optional<XmlElement> read(std::string* error) {
    while (pos_ < s_.size() && error_.empty()) {
      // With no element open, before or after the document element, the loop jumps from '<' to
      // '<', so read_text runs only while open_ has an element to receive the text.
      if (open_.empty()) {
        // Text outside the document element is ignored.
        const auto lt = s_.find('<', pos_);
        if (lt == std::string_view::npos) break;
        pos_ = lt;
      } else if (s_[pos_] != '<') {
        read_text();
        continue;
      }
      markup();
    }
    // The text ran out without an error; what is left on the stack was never closed, and the
    // innermost such element is named.
    if (error_.empty() && !open_.empty()) fail("element <" + open_.back().element.name + "> is not closed");
    if (error_.empty() && !root_) fail("no document element");
    if (!error_.empty()) {
      if (error) *error = "XML error: " + error_ + " at offset " + std::to_string(error_at_);
      return std::nullopt;
    }
    return std::move(root_);
  }

 private:
  // Keeps the first failure only, with the position reached at that moment. The offset counts
  // bytes of s_, which for a Latin-1 document is the converted text.
  void fail(std::string why) {
    if (!error_.empty()) return;
    error_ = std::move(why);
    error_at_ = pos_;
  }
  // substr throws when pos_ is past the end, so pos_ must never exceed s_.size(); the code
  // advances only over characters it has already matched or found.
  bool at(std::string_view prefix) const { return s_.substr(pos_).starts_with(prefix); }
  // '\0' can stand for the end because the constructor cut the text at the first NUL.
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void skip_space() {
    while (pos_ < s_.size() && is_space(s_[pos_])) ++pos_;
  }
  // Moves past `terminator`; false when it never comes.
  bool skip_past(std::string_view terminator) {
    const auto end = s_.find(terminator, pos_);
    if (end == std::string_view::npos) return false;
    pos_ = end + terminator.size();
    return true;
  }
  // Returns an empty view and leaves pos_ alone when no name starts here; callers use that to
  // detect bad markup. The view points into s_, so it stays valid as reading goes on.
  std::string_view name() {
    const std::size_t start = pos_;
    if (is_name_start(peek())) {
      ++pos_;
      while (is_name_char(peek())) ++pos_;
    }
    return s_.substr(start, pos_ - start);
  }

  // Needs an open element. has_text is kept apart from the text itself so that an empty CDATA
  // section still counts as the first run and blocks later ones.
  void give_text(std::string text) {
    OpenElement& e = open_.back();
    if (e.has_text) return;
    e.has_text = true;
    // A decoded &#0; ends the text, as in a C string.
    if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    e.element.text = std::move(text);
  }

  // Character data up to the next tag; blank runs are layout, not text.
  void read_text() {
    const std::size_t end = std::min(s_.find('<', pos_), s_.size());
    const std::string_view raw = s_.substr(pos_, end - pos_);
    pos_ = end;
    bool blank = true;
    for (char c : raw) blank = blank && is_space(c);
    // Blankness is judged on the raw characters, so a run of just "&#32;" is text. When the
    // element already has its text, decoding is skipped as well.
    if (blank || open_.back().has_text) return;
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
      if (raw[i] == '&') {
        i = entity(raw, i, text);
      } else if (raw[i] == '\r') {
        // A line end of "\r\n" or a lone '\r' becomes one '\n'. Only raw characters are treated
        // so: a '\r' written as "&#13;" goes through entity and survives.
        text.push_back('\n');
        i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
      } else {
        text.push_back(raw[i++]);
      }
    }
    give_text(std::move(text));
  }

  // Decodes the reference at raw[i] == '&' into `out`; one that is not understood is kept as
  // it stands. Returns where reading goes on.
  static std::size_t entity(std::string_view raw, std::size_t i, std::string& out) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // Each reference is decoded once and reading resumes behind it, so "&amp;lt;" yields the text
    // "&lt;" and not "<".
    const std::string_view rest = raw.substr(i);
    for (const auto& [ref, c] : kNamed) {
      if (rest.starts_with(ref)) {
        out.push_back(c);
        return i + ref.size();
      }
    }
    // For "&#x41;" the digits start at index 3, code becomes 4 and then 4 * 16 + 1 = 65, and 'A'
    // is written. The ';' is at index 5, so reading goes on at i + 6.
    if (rest.starts_with("&#")) {
      const bool hex = rest.size() > 2 && rest[2] == 'x';
      std::size_t j = hex ? 3 : 2;
      std::uint32_t code = 0;
      bool digits = false;
      for (; j < rest.size(); ++j) {
        const char c = rest[j];
        std::uint32_t d;
        if (c >= '0' && c <= '9') {
          d = static_cast<std::uint32_t>(c - '0');
        } else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
          d = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        } else {
          break;
        }
        code = code * (hex ? 16u : 10u) + d;
        digits = true;
      }
      // Without a digit or the closing ';' nothing is decoded, and the '&' is copied as plain text
      // below.
      if (digits && j < rest.size() && rest[j] == ';') {
        append_utf8(out, code);
        return i + j + 1;
      }
    }
    // Only the '&' is consumed here; the caller copies the rest, so "&nbsp;" comes out unchanged.
    out.push_back('&');
    return i + 1;
  }

  // Called with pos_ on a '<'. Each branch moves past a whole construct or fails, which is what
  // guarantees that the loop in read ends.
  void markup() {
    if (at("<?")) {
      pos_ += 2;
      if (name().empty()) return fail("bad processing instruction");
      if (!skip_past("?>")) return fail("processing instruction is not closed");
    } else if (at("<!--")) {
      pos_ += 4;
      if (!skip_past("-->")) return fail("comment is not closed");
    } else if (at("<![CDATA[")) {
      pos_ += 9;
      const auto end = s_.find("]]>", pos_);
      if (end == std::string_view::npos) return fail("CDATA section is not closed");
      std::string text;
      // No entities are decoded in CDATA. A '\r' directly before '\n' is dropped and any other
      // becomes '\n', the same line ends read_text produces.
      for (std::size_t i = pos_; i < end; ++i) {
        if (s_[i] != '\r') {
          text.push_back(s_[i]);
        } else if (i + 1 >= end || s_[i + 1] != '\n') {
          text.push_back('\n');
        }
      }
      pos_ = end + 3;
      // A CDATA section outside the document element is skipped like other text there; give_text
      // would have no element to write to.
      if (!open_.empty()) give_text(std::move(text));
    } else if (at("<!DOCTYPE")) {
      if (!open_.empty()) return fail("DOCTYPE inside an element");
      skip_doctype();
    } else if (at("</")) {
      end_tag();
    } else if (pos_ + 1 < s_.size() && is_name_start(s_[pos_ + 1])) {
      start_tag();
    } else {
      fail("unrecognised tag");
    }
  }

  // <!DOCTYPE ... [ <!ELEMENT ...> ... ]>: declarations nest as <! ... >, and quoted strings,
  // comments, processing instructions and <![ ... ]]> sections are skipped whole. Any other
  // tag in it is an error.
  void skip_doctype() {
    // Steps over the "<!" of the DOCTYPE itself, which is depth 0. In <!DOCTYPE a [<!ELEMENT a
    // ANY>]> the inner "<!" raises depth to 1, the first '>' brings it back to 0, and the second
    // '>' returns.
    pos_ += 2;
    int depth = 0;
    while (pos_ < s_.size()) {
      // Must be tested before "<!", which is a prefix of it; otherwise a section would be counted
      // as a declaration.
      if (at("<![")) {
        if (!skip_ignored_section()) return fail("DOCTYPE section is not closed");
      } else if (at("<!") && !at("<!-")) {
        pos_ += 2;
        ++depth;
      } else if (at("<?")) {
        pos_ += 2;
        if (!skip_past("?>")) return fail("DOCTYPE is not closed");
      } else if (at("<!--")) {
        pos_ += 4;
        if (!skip_past("-->")) return fail("DOCTYPE is not closed");
      } else if (at("<")) {
        return fail("tag inside the DOCTYPE");
      } else if (peek() == '"' || peek() == '\'') {
        // A '>' inside a quoted string must not close a declaration, so the whole string is jumped
        // over.
        const auto close = s_.find(s_[pos_], pos_ + 1);
        if (close == std::string_view::npos) return fail("DOCTYPE is not closed");
        pos_ = close + 1;
      } else if (s_[pos_++] == '>') {
        if (depth-- == 0) return;
      }
    }
    fail("DOCTYPE is not closed");
  }

  // <![ ... ]]>, which may nest.
  bool skip_ignored_section() {
    // The opening "<![" is depth 0, so the matching "]]>" is the one met when depth is 0; each
    // nested section adds one and takes it off again.
    pos_ += 3;
    int depth = 0;
    while (pos_ < s_.size()) {
      if (at("<![")) {
        pos_ += 3;
        ++depth;
      } else if (at("]]>")) {
        pos_ += 3;
        if (depth-- == 0) return true;
      } else {
        ++pos_;
      }
    }
    return false;
  }

  // markup has already seen a name character behind the '<', so the element name is never empty.
  void start_tag() {
    ++pos_;
    // Checked before the push, so exactly kMaxDepth elements may be open at once.
    if (open_.size() >= static_cast<std::size_t>(kMaxDepth))
      return fail("elements nested deeper than " + std::to_string(kMaxDepth));
    OpenElement e;
    e.element.name = std::string(name());
    bool empty = false;
    for (;;) {
      // Remembers whether a blank came before the next item: <a b="1"c="2"> is rejected at c,
      // while <a> and <a/> need no blank.
      const bool spaced = pos_ < s_.size() && is_space(s_[pos_]);
      skip_space();
      if (at("/>")) {
        pos_ += 2;
        empty = true;
        break;
      }
      if (at(">")) {
        ++pos_;
        break;
      }
      if (!spaced || !is_name_start(peek())) return fail("bad start tag <" + e.element.name + ">");
      name();
      skip_space();
      if (peek() != '=') return fail("attribute without a value in <" + e.element.name + ">");
      ++pos_;
      skip_space();
      const char quote = peek();
      if (quote != '"' && quote != '\'') return fail("unquoted attribute in <" + e.element.name + ">");
      // Searching for the matching quote lets a value hold '>', '<' or the other kind of quote.
      // The value itself is dropped.
      const auto close = s_.find(quote, pos_ + 1);
      if (close == std::string_view::npos) return fail("attribute is not closed in <" + e.element.name + ">");
      pos_ = close + 1;
    }
    open_.push_back(std::move(e));
    // <a/> takes the same path as <a></a>, so it ends up in its parent in the same way.
    if (empty) close_element();
  }

  void end_tag() {
    pos_ += 2;
    const std::string_view closing = name();
    skip_space();
    if (peek() != '>') return fail("bad end tag");
    // Tags must close in strict reverse order, so only the innermost open element is compared.
    if (open_.empty() || closing != open_.back().element.name) {
      return fail("</" + std::string(closing) + "> does not close " +
                  (open_.empty() ? std::string("anything") : "<" + open_.back().element.name + ">"));
    }
    ++pos_;
    close_element();
  }

  // The element is moved out before the pop destroys its slot; after the pop, back() is the
  // parent. Children are added as they close, which keeps siblings in document order.
  void close_element() {
    XmlElement done = std::move(open_.back().element);
    open_.pop_back();
    if (!open_.empty()) {
      open_.back().element.children.push_back(std::move(done));
    } else if (!root_) {
      root_ = std::move(done);
    }
  }

  std::string latin1_;  // the document converted to UTF-8, when it declares ISO-8859-1
  std::string_view s_;
  std::size_t pos_ = 0;
  std::vector<OpenElement> open_;  // outermost first
  std::optional<XmlElement> root_;
  std::string error_;
  std::size_t error_at_ = 0;
};

}  // namespace

std::optional<XmlElement> read_xml(std::string_view xml, std::string* error) {
  if (error) error->clear();
  return Reader(xml).read(error);
}

}  // namespace dusk
