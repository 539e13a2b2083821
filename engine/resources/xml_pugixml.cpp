/*
 * Parses the text with pugixml and copies the result into the same XmlElement tree that read_xml
 * gives, with errors in the same style. Parsing comes first, and copy_element then walks the
 * finished document recursively down to kMaxDepth.
 */
#include "engine/resources/xml.h"

#include <pugixml.hpp>

namespace dusk {

namespace {

// As deep as our own reader goes, so both give up on the same documents.
constexpr int kMaxDepth = 1000;

bool copy_element(const pugi::xml_node& from, XmlElement& to, int depth) {
  if (depth > kMaxDepth) return false;
  to.name = from.name();
  to.text = from.text().get();
  for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling()) {
    // Text, CDATA and comments are child nodes too; only elements go into children.
    if (c.type() != pugi::node_element) continue;
    if (!copy_element(c, to.children.emplace_back(), depth + 1)) return false;
  }
  return true;
}

}  // namespace

std::optional<XmlElement> read_xml_pugixml(std::string_view xml, std::string* error) {
  if (error) error->clear();
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) {
    if (error)
      *error = std::string("XML error: ") + result.description() + " at offset " + std::to_string(result.offset);
    return std::nullopt;
  }
  XmlElement root;
  // The document element counts as depth 1, so 1000 levels pass and the 1001st fails.
  if (!copy_element(doc.document_element(), root, 1)) {
    if (error) *error = "XML error: elements nested deeper than " + std::to_string(kMaxDepth);
    return std::nullopt;
  }
  return root;
}

}  // namespace dusk
