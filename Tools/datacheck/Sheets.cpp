/*
 * Turns semicolon-separated sheet bytes into rows whose values are looked up by column name, and
 * finds rows by id. ReadSheet takes the first non-blank line as the column names, builds one
 * SheetRow from each later one, and ties a tier to its base row through mBase, an index into
 * mRows. Lookups walk mRows and use that index to reach the tiers. The pointers they return point
 * into mRows, so they hold only while that vector is neither changed nor destroyed.
 */
#include "Tools/datacheck/Sheets.h"

#include "Tools/datacheck/DataSet.h"
#include "Tools/datacheck/Text.h"

#include <algorithm>

namespace datacheck
{

namespace
{

std::string WithoutFinalCr(std::string text)
{
    if (!text.empty() && text.back() == '\r')
    {
        text.pop_back();
    }
    return text;
}

std::vector<std::string> TrimmedFields(const std::string& line)
{
    // A final CR has to be gone by now: Trim strips spaces and tabs by default, not CR.
    std::vector<std::string> fields = Split(Trim(line), ';');
    for (std::string& field : fields)
    {
        field = Trim(field);
    }
    return fields;
}

} // namespace

std::string SheetRow::Text(const std::string& column) const
{
    auto found = mValues.find(column);
    return found != mValues.end() ? found->second : std::string();
}

int SheetRow::Int(const std::string& column) const
{
    return ReadInt(Text(column), 0);
}

float SheetRow::Float(const std::string& column) const
{
    return ReadFloat(Text(column), 0.0f);
}

bool SheetRow::Bool(const std::string& column) const
{
    const std::string text = Text(column);
    return text == "true" || ReadInt(text, 0) != 0;
}

// Narrower than Bool: a value of 2 is true there but does not count as flying here.
bool SheetRow::Air() const
{
    return ReadInt(Text("air"), 0) == 1;
}

std::string SheetRow::Describe(const char* kind) const
{
    return std::string(kind) + " " + std::to_string(mId);
}

std::vector<const SheetRow*> Sheet::TiersOf(int base) const
{
    std::vector<const SheetRow*> tiers;
    for (const SheetRow& row : mRows)
    {
        if (row.mBase == base)
        {
            tiers.push_back(&row);
        }
    }
    return tiers;
}

// Tiers are tried right after their base row, so with duplicate ids a tier of the first row wins
// over a second top-level row, even one that stands earlier in the file than the tier.
const SheetRow* Sheet::Find(int id) const
{
    for (size_t i = 0; i < mRows.size(); ++i)
    {
        if (!mRows[i].IsTopLevel())
        {
            continue;
        }
        if (mRows[i].mId == id)
        {
            return &mRows[i];
        }
        for (const SheetRow* tier : TiersOf(int(i)))
        {
            if (tier->mId == id)
            {
                return tier;
            }
        }
    }
    return nullptr;
}

const SheetRow* Sheet::FindTopLevel(int id) const
{
    for (const SheetRow& row : mRows)
    {
        if (row.IsTopLevel() && row.mId == id)
        {
            return &row;
        }
    }
    return nullptr;
}

const SheetRow* Sheets::FindProto(int id) const
{
    for (const Sheet* sheet : {&mUnits, &mTowers, &mAmmo})
    {
        if (const SheetRow* row = sheet->Find(id))
        {
            return row;
        }
    }
    return nullptr;
}

Sheet ReadSheet(const std::string& file, const std::optional<std::string>& bytes)
{
    Sheet sheet;
    sheet.mFile = file;
    if (!bytes)
    {
        return sheet;
    }
    sheet.mFound = true;
    sheet.mBytes = *bytes;
    std::vector<TextLine> lines = SheetLines(*bytes);
    if (lines.empty())
    {
        // mFound is already set, which tells a blank file from an absent one.
        return sheet;
    }
    sheet.mHeaderLine = lines.front().mNumber;
    sheet.mColumns = TrimmedFields(WithoutFinalCr(lines.front().mText));
    for (size_t i = 1; i < lines.size(); ++i)
    {
        SheetRow row;
        row.mLine = lines[i].mNumber;
        row.mWritten = TrimmedFields(WithoutFinalCr(lines[i].mText));
        std::string read = lines[i].mText;
        // Replaced before the split, so "1,5" is stored as "1.5"; mWritten was filled above and
        // keeps the comma.
        std::replace(read.begin(), read.end(), ',', '.');
        const std::vector<std::string> fields = TrimmedFields(WithoutFinalCr(read));
        // Surplus fields are dropped. Columns beyond the last field get no entry, so Has is false
        // for them.
        for (size_t f = 0; f < fields.size() && f < sheet.mColumns.size(); ++f)
        {
            row.mValues[sheet.mColumns[f]] = fields[f];
        }
        row.mId = row.Int("id");
        int parent = -1;
        row.mParent = LeadingInt(row.Text("parent"), &parent) ? parent : -1;
        if (row.mParent != -1)
        {
            // Only rows already read are searched, so a tier must follow its base. A parent that
            // is unknown or itself a tier leaves mBase at -1, and the row counts as top-level.
            for (size_t earlier = 0; earlier < sheet.mRows.size(); ++earlier)
            {
                const SheetRow& candidate = sheet.mRows[earlier];
                if (candidate.IsTopLevel() && candidate.mId == row.mParent)
                {
                    row.mBase = int(earlier);
                    break;
                }
            }
        }
        sheet.mRows.push_back(row);
    }
    return sheet;
}

Sheets ReadSheets(DataSet& data)
{
    Sheets sheets;
    sheets.mTowers = ReadSheet(kTowersFile, data.Read(kTowersFile));
    sheets.mUnits = ReadSheet(kUnitsFile, data.Read(kUnitsFile));
    sheets.mAmmo = ReadSheet(kAmmoFile, data.Read(kAmmoFile));
    return sheets;
}

} // namespace datacheck
