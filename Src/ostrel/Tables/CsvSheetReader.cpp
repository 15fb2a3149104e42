#include "Src/ostrel/Tables/CsvSheetReader.h"

#include "Core/Base/StringUtils.h"
#include "Core/Base/Tokenizer.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

#include <algorithm>
#include <vector>

namespace
{

// The fields of a line split at ';', empty ones kept, each trimmed.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    base::Tokenizer<char> tokens(line, ';');
    std::string field;
    while (tokens.Next(&field))
    {
        fields.push_back(field);
    }
    return fields;
}

// The first top-level row of the section with that id, or null.
tinyxml2::XMLElement* findTopLevelRow(tinyxml2::XMLElement* section, int id)
{
    for (tinyxml2::XMLElement* row = section->FirstChildElement(); row != nullptr;
         row = row->NextSiblingElement())
    {
        if (row->IntAttribute("id", 0) == id)
        {
            return row;
        }
    }
    return nullptr;
}

void appendRow(tinyxml2::XMLElement* section, tinyxml2::XMLElement* row)
{
    const int parent = readParentId(row);
    tinyxml2::XMLElement* base = parent == -1 ? nullptr : findTopLevelRow(section, parent);
    (base != nullptr ? base : section)->InsertEndChild(row);
}

} // namespace

void CsvSheetReader::loadSheetCsv(const std::string& path, tinyxml2::XMLDocument* document,
                                  tinyxml2::XMLElement* section)
{
    // The lines come without their final carriage return; a line that held
    // only one is no line, so it cannot become a row of id 0.
    const std::vector<std::string> lines =
        readSheetLines(base::ToWideString(path, base::StringEncoding::Utf8));
    if (lines.empty())
    {
        return;
    }
    const std::vector<std::string> columns = splitFields(lines.front());
    for (size_t n = 1; n < lines.size(); ++n)
    {
        std::string line = lines[n];
        std::replace(line.begin(), line.end(), ',', '.');
        base::Trim(line);
        const std::vector<std::string> fields = splitFields(line);
        tinyxml2::XMLElement* row = document->NewElement("unit");
        for (size_t i = 0; i < fields.size() && i < columns.size(); ++i)
        {
            if (!columns[i].empty())
            {
                row->SetAttribute(columns[i].c_str(), fields[i].c_str());
            }
        }
        appendRow(section, row);
    }
}
