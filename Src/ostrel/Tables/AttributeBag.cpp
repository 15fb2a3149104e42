/*
 * Collects named numbers from XML into two maps, one of floats and one of their text forms. Both
 * ways of filling the bag end in store, which writes the two maps together.
 */
#include "Src/ostrel/Tables/AttributeBag.h"

#include "Core/Base/Formatter.h"

#include <tinyxml2.h>

AttributeBag::AttributeBag(const tinyxml2::XMLElement* element)
{
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        addParam(child);
    }
}

void AttributeBag::addParam(const tinyxml2::XMLElement* child)
{
    // A child without a name is stored under the empty name, so several such children replace one
    // another.
    const char* name = child->Attribute("name");
    store(name != nullptr ? name : "", child->FloatAttribute("value", 0.0f));
}

void AttributeBag::addAttributes(const tinyxml2::XMLElement* element)
{
    for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        if (!has(attribute->Name()))
        {
            store(attribute->Name(), attribute->FloatValue());
        }
    }
}

void AttributeBag::store(const std::string& name, float value)
{
    base::FormatSpec<char> text;
    text.AppendFloat(value);
    mFloats[name] = value;
    mStrings[name] = text.GetText();
}

float AttributeBag::getFloat(const std::string& name)
{
    // Reading a missing name inserts it, after which has reports it and addAttributes skips it;
    // getString inserts into the text map only.
    return mFloats[name];
}

std::string AttributeBag::getString(const std::string& name)
{
    return mStrings[name];
}
