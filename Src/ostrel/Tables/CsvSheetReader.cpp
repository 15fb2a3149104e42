#include "Src/ostrel/Tables/CsvSheetReader.h"

#include "Core/Base/StringUtils.h"
#include "Core/Base/Tokenizer.h"
#include "Core/File/FileUtils.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

#include <vector>

namespace
{

void dropFinalCarriageReturn(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
    {
        line.pop_back();
    }
}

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
    std::string text = file::ReadTextFile(base::ToWideString(path, base::StringEncoding::Utf8));
    base::Trim(text);
    base::Tokenizer<char> lines(text, '\n', true);

    std::string line;
    if (!lines.Next(&line))
    {
        return;
    }
    dropFinalCarriageReturn(line);
    const std::vector<std::string> columns = splitFields(line);

    while (lines.Next(&line))
    {
        for (char& c : line)
        {
            if (c == ',')
            {
                c = '.';
            }
        }
        dropFinalCarriageReturn(line);
        base::Trim(line);
        // A line holding only its carriage return is as blank as an empty
        // one; it must not become a row of id 0.
        if (line.empty())
        {
            continue;
        }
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
