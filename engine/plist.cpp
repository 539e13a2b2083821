/*
 * Parses XML property lists into nested PlistValue objects under a root dict. load_plist_file
 * reads the file and passes its text to parse_plist, which has pugixml build the tree, steps past
 * an optional <plist> wrapper and hands the dict to parse_dict. parse_dict and parse_value then
 * call each other down the tree, and one bad element discards the whole result. number() and
 * text() read single values back, with a fallback for unsuitable types.
 */
#include "engine/plist.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

namespace dusk {

namespace {

// Deeper documents are hostile or broken; the limit keeps recursion off the stack's edge.
constexpr int kMaxDepth = 64;

// The result is a view into the caller's characters, so it must not outlive them. Text of blanks
// alone gives an empty view.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// The whole (trimmed) text must be a number; a leading '+' is allowed, as editors write it.
std::optional<double> parse_number(std::string_view s) {
  s = trim(s);
  // from_chars does not accept a leading '+', so it is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Checking `end` rejects trailing characters: "12px" stops at 'p' and is no number.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<PlistValue> parse_value(const pugi::xml_node& node, int depth, std::string* error);

// Keeps the first reason recorded, so `error` must be empty when parsing starts; parse_plist
// clears it.
void fail(std::string* error, std::string reason) {
  if (error && error->empty()) *error = std::move(reason);
}

std::optional<PlistValue> parse_dict(const pugi::xml_node& node, int depth, std::string* error) {
  PlistDict dict;
  pugi::xml_node child = node.first_child();
  // Skips the comments and stray text between elements; gives a null node at the end of the list.
  auto next_element = [](pugi::xml_node n) {
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    return n;
  };
  for (child = next_element(child); child; child = next_element(child.next_sibling())) {
    if (std::string_view(child.name()) != "key") {
      fail(error, "expected <key> in <dict>, found <" + std::string(child.name()) + ">");
      return std::nullopt;
    }
    std::string key = child.text().get();
    pugi::xml_node value_node = next_element(child.next_sibling());
    if (!value_node || std::string_view(value_node.name()) == "key") {
      fail(error, "key \"" + key + "\" has no value");
      return std::nullopt;
    }
    auto value = parse_value(value_node, depth + 1, error);
    if (!value) return std::nullopt;
    // For a repeated key the last value wins.
    dict.insert_or_assign(std::move(key), std::move(*value));
    // Moves onto the value, so the loop's step continues with the element after it instead of
    // taking the value for a key.
    child = value_node;
  }
  return PlistValue{std::move(dict)};
}

std::optional<PlistValue> parse_value(const pugi::xml_node& node, int depth, std::string* error) {
  // The root dict is level 1, so 64 nested dicts pass, but a value inside the 64th is at level 65
  // and is refused.
  if (depth > kMaxDepth) {
    fail(error, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    return std::nullopt;
  }
  const std::string_view name = node.name();
  if (name == "dict") return parse_dict(node, depth, error);
  if (name == "array") {
    PlistArray array;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      auto v = parse_value(c, depth + 1, error);
      if (!v) return std::nullopt;
      array.push_back(std::move(*v));
    }
    return PlistValue{std::move(array)};
  }
  // Data and dates stay as the text in the file; nothing is decoded here.
  if (name == "string" || name == "data" || name == "date") return PlistValue{std::string(node.text().get())};
  if (name == "true") return PlistValue{true};
  if (name == "false") return PlistValue{false};
  if (name == "integer" || name == "real") {
    const std::string_view text = node.text().get();
    // Integers are stored as double too, so they are exact only up to 2^53.
    if (auto v = parse_number(text)) return PlistValue{*v};
    fail(error, "bad <" + std::string(name) + "> \"" + std::string(trim(text)) + "\"");
    return std::nullopt;
  }
  fail(error, "unknown element <" + std::string(name) + ">");
  return std::nullopt;
}

}  // namespace

double PlistValue::number(double fallback) const {
  if (const double* d = std::get_if<double>(&value)) return *d;
  // A number written as <string> also counts: "12" gives 12, while "abc" or a boolean gives the
  // fallback.
  if (const std::string* s = std::get_if<std::string>(&value)) return parse_number(*s).value_or(fallback);
  return fallback;
}

std::string PlistValue::text(std::string_view fallback) const {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return std::string(fallback);
}

std::optional<PlistDict> parse_plist(std::string_view xml, std::string* error) {
  if (error) error->clear();
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    fail(error, std::string("XML error: ") + result.description() + " at offset " + std::to_string(result.offset));
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  // Accept both <plist><dict>...</dict></plist> and a bare <dict> root.
  if (std::string_view(root.name()) == "plist") {
    // Whitespace or comments may precede the dict. An empty <plist> leaves a null node, which the
    // next test reports.
    pugi::xml_node inner = root.first_child();
    while (inner && inner.type() != pugi::node_element) inner = inner.next_sibling();
    root = inner;
  }
  if (!root || std::string_view(root.name()) != "dict") {
    fail(error, root ? "root is <" + std::string(root.name()) + ">, not <dict>" : "no <dict> in the document");
    return std::nullopt;
  }
  auto value = parse_dict(root, 1, error);
  if (!value) return std::nullopt;
  // parse_dict returns a PlistDict whenever it succeeds, so this get cannot throw; the rvalue lets
  // the dict be moved out.
  return std::get<PlistDict>(std::move(value->value));
}

std::optional<PlistDict> load_plist_file(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Assigned directly instead of through fail(), which would keep any text the caller's string
    // already held.
    if (error) *error = "file not found";
    return std::nullopt;
  }
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal; bad() singles out a real read failure, so a partial
  // text is not parsed.
  if (in.bad()) {
    if (error) *error = "read error";
    return std::nullopt;
  }
  return parse_plist(xml, error);
}

}  // namespace dusk
