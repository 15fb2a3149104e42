/*
 * Checks each line of the spell sheet against the ammunition sheet, the unlocks and the picture
 * files, then makes sure that no spell button is left without a line. A fault in one field does
 * not end the checks of its line, so a single run can report several. The map of spells seen
 * serves both the duplicate test and the final search for missing spells.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"

#include <map>

namespace datacheck
{

namespace
{

// The icon (the button, scaled by 70 / its width) and the cooldown cover.
void CheckPicture(DataSet& data, Report& report, const SpellLine& line, const std::string& path,
                  const char* what)
{
    const std::string element = "spell " + std::to_string(line.mSpell);
    if (!CheckDataPath(report, path, kSpellsFile, line.mLine, element))
    {
        return;
    }
    const Picture& picture = data.LoosePicture(path);
    // An empty mFile means that no picture was found. A size of 0 is refused along with failed
    // decodes, because the button's scale divides by the width.
    if (picture.mFile.empty())
    {
        report.Error(kSpellsFile, line.mLine, element,
                     std::string("the ") + what + " " + Quoted(path) + " is missing");
    }
    else if (!picture.mDecoded || picture.mWidth == 0 || picture.mHeight == 0)
    {
        report.Error(kSpellsFile, line.mLine, element,
                     std::string("the ") + what + " " + picture.mFile + " does not decode");
    }
}

} // namespace

void CheckSpells(DataSet& data, Report& report)
{
    const SpellsFile& spells = data.GetSpells();
    if (!spells.mFound)
    {
        return;
    }
    CheckSheetBytes(kSpellsFile, spells.mBytes, report);
    report.GetCounts().mSpellRows += int(spells.mLines.size());
    const Sheets& sheets = data.GetSheets();
    const UnlocksFile& unlocks = data.GetUnlocks();
    std::map<int, int> seen;
    for (const SpellLine& line : spells.mLines)
    {
        const std::string element = "spell " + std::to_string(line.mSpell);
        if (line.mFields.size() != 5)
        {
            report.Error(kSpellsFile, line.mLine, element,
                         std::to_string(line.mFields.size()) +
                             " fields; a line is label;prototype;icon;cover;spell id");
        }
        // Only a note: the line is still checked in full and still takes part in the duplicate
        // test.
        if (line.mSpell < 0 || line.mSpell >= kSpellCount)
        {
            report.Note(kSpellsFile, line.mLine, element, "the game adds buttons for spells 0-4 only");
        }
        auto [earlier, added] = seen.emplace(line.mSpell, line.mLine);
        if (!added)
        {
            report.Error(kSpellsFile, line.mLine, element,
                         "the spell has a line at " + std::to_string(earlier->second) + " already");
        }
        // Tested only when the ammunition sheet was found, or its absence would be repeated as an
        // error on every spell. The unlocks test below is guarded in the same way.
        if (sheets.mAmmo.mFound && sheets.mAmmo.Find(line.mPrototype) == nullptr)
        {
            report.Error(kSpellsFile, line.mLine, element,
                         "the prototype " + std::to_string(line.mPrototype) + " is not a row of " +
                             kAmmoFile);
        }
        if (unlocks.mFound && !unlocks.Names(line.mPrototype))
        {
            report.Error(kSpellsFile, line.mLine, element,
                         "the prototype " + std::to_string(line.mPrototype) + " is never in " +
                             kUnlocksFile + ", so the button never shows");
        }
        CheckPicture(data, report, line, line.mIcon, "icon");
        CheckPicture(data, report, line, line.mCover, "cover picture");
    }
    for (int spell = 0; spell < kSpellCount; ++spell)
    {
        // A spell counts as present even if its line had errors. A sheet without lines gives one
        // error for each spell.
        if (seen.count(spell) == 0)
        {
            report.Error(kSpellsFile, 0, "spell " + std::to_string(spell),
                         "missing; the level adds a button for each of spells 0-4");
        }
    }
}

} // namespace datacheck
