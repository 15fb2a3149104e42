/*
 * Runs the full check of a data root: one DataSet and one Report pass through the families in
 * table order, and the filled Report is returned. What an earlier family made the DataSet read is
 * there for the later ones. An exception ends only the family that threw it.
 */
#include "Tools/datacheck/Datacheck.h"

#include <exception>

namespace datacheck
{

const std::vector<Family>& GetFamilies()
{
    static const std::vector<Family> kFamilies = {
        {"paths", CheckPaths},
        {"layers.xml", CheckLayerFiles},
        {"sprite containers", CheckSprites},
        {"sheets", CheckSheets},
        {"setup and unlocks", CheckCampaign},
        {"spells", CheckSpells},
        {"upgrades", CheckUpgrades},
        {"levels", CheckLevels},
        {"scenes", CheckScenes},
        {"tutorial", CheckTutorial},
        {"UI layouts", CheckLayouts},
        {"fonts, effects and shader", CheckMedia},
        {"texts in their boxes", CheckTextBoxes},
        {"strings", CheckStrings},
        {"sounds and music", CheckSounds},
        {"other files", CheckOtherFiles},
    };
    return kFamilies;
}

void RunFamily(const Family& family, DataSet& data, Report& report)
{
    try
    {
        // Problems the family reported before it threw stay in the report.
        family.mCheck(data, report);
    }
    catch (const std::exception& error)
    {
        report.Error("", 0, family.mName,
                     std::string("the checks stopped early: ") + error.what());
    }
    catch (...)
    {
        report.Error("", 0, family.mName, "the checks stopped early");
    }
}

Report CheckDataRoot(const std::filesystem::path& root)
{
    Report report;
    std::error_code error;
    // Tested before the DataSet exists, because its constructor moves the engine's current folder
    // to the root.
    if (!std::filesystem::is_directory(root, error))
    {
        report.Error(root.string(), 0, "data root", "is not a folder");
        return report;
    }
    DataSet data(root);
    for (const Family& family : GetFamilies())
    {
        RunFamily(family, data, report);
    }
    // Read after the last family, as each of them may decode more pictures.
    report.GetCounts().mPictures = data.GetDecodedPictureCount();
    return report;
}

} // namespace datacheck
