#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dusk {

struct PlistValue;
struct XmlElement;
using PlistDict = std::map<std::string, PlistValue, std::less<>>;
using PlistArray = std::vector<PlistValue>;

// One value of an XML property list: <true/>/<false/>, <integer>, <real>, <string>, <data>
// (kept as its base64 text), <array>, <dict>.
struct PlistValue {
  std::variant<std::monostate, bool, double, std::string, PlistArray, PlistDict> value;

  // Numbers, and numeric strings, as a double; `fallback` for anything else.
  double number(double fallback = 0) const;
  // Strings as they are; `fallback` for anything else.
  std::string text(std::string_view fallback = {}) const;
  const PlistDict* dict() const { return std::get_if<PlistDict>(&value); }
};

// Parses a property list document whose root is a <dict>. Malformed input gives nullopt and a
// reason in `error`; it never throws. The XML reader is pugixml or our own, as configured.
std::optional<PlistDict> parse_plist(std::string_view xml, std::string* error);
// The same for a document already read (by either XML reader; see engine/resources/xml.h).
std::optional<PlistDict> plist_from_xml(const XmlElement& document, std::string* error);
std::optional<PlistDict> load_plist_file(const std::string& path, std::string* error);

}  // namespace dusk
