#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace datacheck
{

class DataSet;

inline const char* const kUnitsFile = "ostrel/units_sheet.csv";
inline const char* const kTowersFile = "ostrel/towers_sheet.csv";
inline const char* const kAmmoFile = "ostrel/ammo_sheet.csv";

// One data row of a unit, tower or ammunition sheet, read as the game reads
// it: every ',' made a '.', fields trimmed, the i-th field under the i-th
// column.
struct SheetRow
{
    int mLine = 0;
    // The fields as written (split at ';' and trimmed, ',' kept).
    std::vector<std::string> mWritten;
    std::map<std::string, std::string> mValues;
    int mId = 0;
    int mParent = -1;
    // The top-level row this row is a tier of; -1 for a top-level row.
    int mBase = -1;

    bool Has(const std::string& column) const { return mValues.count(column) != 0; }
    std::string Text(const std::string& column) const;
    int Int(const std::string& column) const;
    float Float(const std::string& column) const;
    // Non-zero (or "true").
    bool Bool(const std::string& column) const;
    // The flying flag: its leading integer is 1.
    bool Air() const;
    bool IsTopLevel() const { return mBase < 0; }
    // "unit 12 (tier of 11)"-style name for problem lines.
    std::string Describe(const char* kind) const;
};

struct Sheet
{
    std::string mFile;
    bool mFound = false;
    std::string mBytes;
    int mHeaderLine = 0;
    std::vector<std::string> mColumns;
    std::vector<SheetRow> mRows;

    // The tiers of the top-level row at index base, in file order.
    std::vector<const SheetRow*> TiersOf(int base) const;
    // The row the game finds for id in this sheet: each top-level row, then
    // its tiers; null when none.
    const SheetRow* Find(int id) const;
    // A top-level row of that id.
    const SheetRow* FindTopLevel(int id) const;
};

// The three sheets, read in the game's order (towers, units, ammunition).
struct Sheets
{
    Sheet mTowers;
    Sheet mUnits;
    Sheet mAmmo;

    // The prototype the game finds for id: units, then towers, then
    // ammunition.
    const SheetRow* FindProto(int id) const;
    bool Any() const { return mTowers.mFound || mUnits.mFound || mAmmo.mFound; }
};

Sheet ReadSheet(const std::string& file, const std::optional<std::string>& bytes);
Sheets ReadSheets(DataSet& data);

} // namespace datacheck
