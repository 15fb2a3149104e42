#pragma once

#include <map>
#include <string>

namespace tinyxml2
{
class XMLElement;
}

// Named numbers read from XML: the "name" and "value" of an element's
// children (points, build spots, upgrade steps), and on request the
// element's own attributes. Each value is kept as a number and as that
// number written back to text, not as the text it was written with.
class AttributeBag
{
public:
    AttributeBag() = default;
    // One addParam per child element of any name, in document order.
    explicit AttributeBag(const tinyxml2::XMLElement* element);

    // The child's "name" with its "value" read as a number (0 when absent or
    // not a number); a later child of the same name replaces the earlier.
    void addParam(const tinyxml2::XMLElement* child);
    // Every attribute of the element itself, read the same way. A name the
    // bag already holds keeps its value, so name/value children win.
    void addAttributes(const tinyxml2::XMLElement* element);

    // A missing name reads as 0 (or empty) and is added so.
    float getFloat(const std::string& name);
    std::string getString(const std::string& name);

    bool has(const std::string& name) const { return mFloats.count(name) != 0; }

private:
    void store(const std::string& name, float value);

    std::map<std::string, float> mFloats;
    std::map<std::string, std::string> mStrings;
};
