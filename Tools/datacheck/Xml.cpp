/*
 * Wraps tinyxml2 for the file readers: ParseXml turns bytes into a checked root element, and the
 * other functions read attributes and child lists from there. Problems are added to the caller's
 * list and no exception is thrown here for bad XML. The attribute and list helpers accept a null
 * element, so callers can pass on the result of a failed child lookup untested.
 */
#include "Tools/datacheck/Xml.h"

#include "Tools/datacheck/Text.h"

namespace datacheck
{

std::string XmlError(const tinyxml2::XMLDocument& document)
{
    // ErrorStr() reads "Error=<name> ErrorID=<n> (0x..) Line number=<n>: <detail>".
    const std::string text = document.ErrorStr() != nullptr ? document.ErrorStr() : "";
    const size_t line = text.find("Line number=");
    // Searches from the line number on, so an earlier ": " cannot match. For "... Line number=3:
    // XMLElement name=a" the result is the error name followed by " (XMLElement name=a)"; without
    // a detail it is the name alone.
    const size_t detail = line == std::string::npos ? line : text.find(": ", line);
    const std::string name = document.ErrorName() != nullptr ? document.ErrorName() : "";
    return detail == std::string::npos ? name : name + " (" + text.substr(detail + 2) + ")";
}

// The returned root belongs to document, so the caller must keep document alive while using it or
// its elements.
const tinyxml2::XMLElement* ParseXml(tinyxml2::XMLDocument& document, const std::string& file,
                                     const std::string& bytes, const char* rootName,
                                     std::vector<Problem>& problems)
{
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
    {
        problems.push_back(Problem{file, document.ErrorLineNum(), "file",
                                   "does not parse: " + XmlError(document)});
        return nullptr;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Name()) != rootName)
    {
        problems.push_back(Problem{file, root != nullptr ? root->GetLineNum() : 0,
                                   root != nullptr ? root->Name() : "file",
                                   "the root element must be \"" + std::string(rootName) + "\""});
        return nullptr;
    }
    return root;
}

std::optional<std::string> Attribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    if (value == nullptr)
    {
        return std::nullopt;
    }
    return std::string(value);
}

int IntAttribute(const tinyxml2::XMLElement* element, const char* name, int fallback)
{
    const std::optional<std::string> text = Attribute(element, name);
    return text ? ReadInt(*text, fallback) : fallback;
}

float FloatAttribute(const tinyxml2::XMLElement* element, const char* name, float fallback)
{
    const std::optional<std::string> text = Attribute(element, name);
    return text ? ReadFloat(*text, fallback) : fallback;
}

bool BoolAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const std::optional<std::string> text = Attribute(element, name);
    if (!text)
    {
        return false;
    }
    // "false" needs no case of its own: it has no leading digits, so it reads as 0.
    return *text == "true" || ReadInt(*text, 0) != 0;
}

std::vector<const tinyxml2::XMLElement*> FromFirst(const tinyxml2::XMLElement* parent,
                                                   const char* name)
{
    std::vector<const tinyxml2::XMLElement*> elements;
    const tinyxml2::XMLElement* first =
        parent != nullptr ? parent->FirstChildElement(name) : nullptr;
    // The name picks the start and is not asked for again: for children a, step, b, step and the
    // name "step" the result is step, b, step.
    for (const tinyxml2::XMLElement* element = first; element != nullptr;
         element = element->NextSiblingElement())
    {
        elements.push_back(element);
    }
    return elements;
}

std::vector<const tinyxml2::XMLElement*> Children(const tinyxml2::XMLElement* parent)
{
    std::vector<const tinyxml2::XMLElement*> elements;
    for (const tinyxml2::XMLElement* element =
             parent != nullptr ? parent->FirstChildElement() : nullptr;
         element != nullptr; element = element->NextSiblingElement())
    {
        elements.push_back(element);
    }
    return elements;
}

} // namespace datacheck
