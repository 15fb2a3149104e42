#pragma once

#include <string>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

// Turns a semicolon-separated data sheet into rows of an XML document. The
// first line names the columns; every further line becomes an element
// "unit" with one attribute per column. Decimal commas become points. A row
// whose "parent" names the id of an earlier top-level row becomes that row's
// last child (a tier); any other row is appended to the section.
class CsvSheetReader
{
public:
    // A missing sheet adds no rows.
    static void loadSheetCsv(const std::string& path, tinyxml2::XMLDocument* document,
                             tinyxml2::XMLElement* section);
};
