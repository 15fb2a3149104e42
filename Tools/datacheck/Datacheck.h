#pragma once

// The data validator: a data root in, the list of its problems out. Each
// family of checks is one function over a DataSet; it reads only what its
// rules need, so a test can run it on a small data root. A file another
// family owns is read silently (its own problems are that family's), and a
// missing file is reported once, by the paths family.

#include "Tools/datacheck/DataSet.h"
#include "Tools/datacheck/Report.h"

#include <filesystem>
#include <vector>

namespace datacheck
{

// Fixed files and folders, level files of the setup sheet, capitals in names.
void CheckPaths(DataSet& data, Report& report);
// Every layers.xml: attributes, names, pictures and their sizes.
void CheckLayerFiles(DataSet& data, Report& report);
// The eight sprite containers, the descriptions and frames the code uses.
void CheckSprites(DataSet& data, Report& report);
// The unit, tower and ammunition sheets.
void CheckSheets(DataSet& data, Report& report);
// The setup sheet and unlocks.csv.
void CheckCampaign(DataSet& data, Report& report);
void CheckSpells(DataSet& data, Report& report);
void CheckUpgrades(DataSet& data, Report& report);
void CheckLevels(DataSet& data, Report& report);
void CheckScenes(DataSet& data, Report& report);
void CheckTutorial(DataSet& data, Report& report);
// The screens' layouts.
void CheckLayouts(DataSet& data, Report& report);
// Fonts, the effect file and the mob shader.
void CheckMedia(DataSet& data, Report& report);
// The fixed texts and the tutorial's texts against the boxes they are wrapped in.
void CheckTextBoxes(DataSet& data, Report& report);
void CheckStrings(DataSet& data, Report& report);
// The sounds sheet, sound files and music.
void CheckSounds(DataSet& data, Report& report);
// The logo pages, side pictures, loading picture, income icon and game.xml.
void CheckOtherFiles(DataSet& data, Report& report);

struct Family
{
    const char* mName;
    void (*mCheck)(DataSet& data, Report& report);
};

// Every family, in the order a full check runs them.
const std::vector<Family>& GetFamilies();

// Runs one family; anything it throws becomes a problem line instead of
// ending the run.
void RunFamily(const Family& family, DataSet& data, Report& report);

// Every family on the data root.
Report CheckDataRoot(const std::filesystem::path& root);

} // namespace datacheck
