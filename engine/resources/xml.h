#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

// The part of an XML document a property list needs: elements, their names and their text.
// Attributes, comments, processing instructions and the DOCTYPE are checked and read past.
struct XmlElement {
  std::string name;
  // The first text or CDATA run directly inside, entities decoded and line ends made "\n".
  // A run of only blanks between tags does not count; a CDATA section always does.
  std::string text;
  std::vector<XmlElement> children;

  bool operator==(const XmlElement&) const = default;
};

// Our own reader, small enough for every build (the browser and Android builds have no XML
// library). Gives the document element, or nullopt and "XML error: WHY at offset N".
std::optional<XmlElement> read_xml(std::string_view xml, std::string* error);

#if DUSK_HAVE_PUGIXML
// The same through pugixml, for the desktop builds that prefer it and to check ours against.
std::optional<XmlElement> read_xml_pugixml(std::string_view xml, std::string* error);
#endif

}  // namespace dusk
