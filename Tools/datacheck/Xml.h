#pragma once

#include "Tools/datacheck/Report.h"

#include <tinyxml2.h>

#include <optional>
#include <string>
#include <vector>

namespace datacheck
{

// Parses bytes as the game's XML reader does and checks the root element's
// name. Null (with a problem line) when the text does not parse or the root
// is another element.
const tinyxml2::XMLElement* ParseXml(tinyxml2::XMLDocument& document, const std::string& file,
                                     const std::string& bytes, const char* rootName,
                                     std::vector<Problem>& problems);

// Why the document did not parse: tinyxml2's error name and what it names.
std::string XmlError(const tinyxml2::XMLDocument& document);

// An attribute's text; nothing when it is not written.
std::optional<std::string> Attribute(const tinyxml2::XMLElement* element, const char* name);
// The attribute read as the game reads an integer ("%d") or a float ("%f"),
// fallback when it is missing or not a number.
int IntAttribute(const tinyxml2::XMLElement* element, const char* name, int fallback = 0);
float FloatAttribute(const tinyxml2::XMLElement* element, const char* name,
                     float fallback = 0.0f);
// A boolean as the game reads one: an integer (non-zero true) or true/false.
bool BoolAttribute(const tinyxml2::XMLElement* element, const char* name);

// The element and every later sibling element, whatever their names: the
// lists the game reads "from the first <name> on".
std::vector<const tinyxml2::XMLElement*> FromFirst(const tinyxml2::XMLElement* parent,
                                                   const char* name);
// Every child element of parent, whatever its name.
std::vector<const tinyxml2::XMLElement*> Children(const tinyxml2::XMLElement* parent);

} // namespace datacheck
