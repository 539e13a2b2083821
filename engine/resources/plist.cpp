/*
 * Converts property-list XML into nested dictionaries, arrays, strings, booleans and numbers. Text
 * is first read into a tree of elements, then plist_from_xml() finds the root dictionary and
 * parse_dict() and parse_value() call each other down the tree. A single bad element fails the
 * whole document, and the reason travels back through the error string.
 */
#include "engine/resources/plist.h"

#include <fstream>
#include <iterator>

#include "engine/base/decimal.h"
#include "engine/resources/read_file.h"
#include "engine/resources/xml.h"

namespace dusk {

namespace {

// Deeper documents are hostile or broken; the limit keeps recursion off the stack's edge.
constexpr int kMaxDepth = 64;

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// The whole (trimmed) text must be a number; a leading '+' is allowed, as editors write it.
std::optional<double> parse_number(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  return parse_decimal(s);
}

std::optional<PlistValue> parse_value(const XmlElement& node, int depth, std::string* error);

// Keeps the first reason given, so a later call cannot replace it; a null `error` is allowed.
void fail(std::string* error, std::string reason) {
  if (error && error->empty()) *error = std::move(reason);
}

std::optional<PlistValue> parse_dict(const XmlElement& node, int depth, std::string* error) {
  PlistDict dict;
  const std::vector<XmlElement>& c = node.children;
  // Children come in pairs, a key at each even index and its value right after it.
  for (std::size_t i = 0; i < c.size(); i += 2) {
    if (c[i].name != "key") {
      fail(error, "expected <key> in <dict>, found <" + c[i].name + ">");
      return std::nullopt;
    }
    // The end is tested first, so c[i + 1] is not read past the last child. With three children,
    // key, value, key, the last pass has i = 2 and i + 1 = 3, and the key is reported as having no
    // value.
    if (i + 1 == c.size() || c[i + 1].name == "key") {
      fail(error, "key \"" + c[i].text + "\" has no value");
      return std::nullopt;
    }
    auto value = parse_value(c[i + 1], depth + 1, error);
    if (!value) return std::nullopt;
    // A repeated key keeps its last value.
    dict.insert_or_assign(c[i].text, std::move(*value));
  }
  return PlistValue{std::move(dict)};
}

std::optional<PlistValue> parse_value(const XmlElement& node, int depth, std::string* error) {
  // The root dictionary counts as level 1 and each step inward adds one, so a value at level 64 is
  // still read and one at 65 fails the document.
  if (depth > kMaxDepth) {
    fail(error, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    return std::nullopt;
  }
  const std::string_view name = node.name;
  if (name == "dict") return parse_dict(node, depth, error);
  if (name == "array") {
    PlistArray array;
    for (const XmlElement& c : node.children) {
      auto v = parse_value(c, depth + 1, error);
      if (!v) return std::nullopt;
      array.push_back(std::move(*v));
    }
    return PlistValue{std::move(array)};
  }
  // Data and dates stay as the text in the file; nothing is decoded here.
  if (name == "string" || name == "data" || name == "date") return PlistValue{node.text};
  if (name == "true") return PlistValue{true};
  if (name == "false") return PlistValue{false};
  if (name == "integer" || name == "real") {
    // Integers are held as doubles too, so whole numbers beyond 2^53 may be rounded.
    if (auto v = parse_number(node.text)) return PlistValue{*v};
    fail(error, "bad <" + std::string(name) + "> \"" + std::string(trim(node.text)) + "\"");
    return std::nullopt;
  }
  fail(error, "unknown element <" + std::string(name) + ">");
  return std::nullopt;
}

}  // namespace

double PlistValue::number(double fallback) const {
  if (const double* d = std::get_if<double>(&value)) return *d;
  // A number written as a string still counts, so "+1.5" gives 1.5; text that is no number, and
  // any other type, gives the fallback.
  if (const std::string* s = std::get_if<std::string>(&value)) return parse_number(*s).value_or(fallback);
  return fallback;
}

std::string PlistValue::text(std::string_view fallback) const {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  return std::string(fallback);
}

std::optional<PlistDict> plist_from_xml(const XmlElement& document, std::string* error) {
  // fail() writes only into an empty string, so a message left from earlier use would hide the new
  // reason.
  if (error) error->clear();
  // Accept both <plist><dict>...</dict></plist> and a bare <dict> root.
  const XmlElement* root = &document;
  // Only the first child of <plist> is looked at; an empty <plist> leaves root null, which the
  // next test reports.
  if (root->name == "plist") root = root->children.empty() ? nullptr : &root->children.front();
  if (!root || root->name != "dict") {
    fail(error, root ? "root is <" + root->name + ">, not <dict>" : "no <dict> in the document");
    return std::nullopt;
  }
  auto value = parse_dict(*root, 1, error);
  if (!value) return std::nullopt;
  // parse_dict() returns nothing but dictionaries on success, so this get cannot meet another
  // type.
  return std::get<PlistDict>(std::move(value->value));
}

std::optional<PlistDict> parse_plist(std::string_view xml, std::string* error) {
#if DUSK_PLIST_PUGIXML
  const std::optional<XmlElement> document = read_xml_pugixml(xml, error);
#else
  const std::optional<XmlElement> document = read_xml(xml, error);
#endif
  if (!document) return std::nullopt;
  return plist_from_xml(*document, error);
}

std::optional<PlistDict> load_plist_file(const std::string& path, std::string* error) {
  // Far above any particle list (ours are a few KB).
  constexpr std::size_t kMaxPlistBytes = std::size_t{4} << 20;
  std::string xml;
  if (read_regular_file(path, kMaxPlistBytes, &xml, error) != ReadStatus::kOk) return std::nullopt;
  return parse_plist(xml, error);
}

}  // namespace dusk
