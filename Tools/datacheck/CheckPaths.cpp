/*
 * Checks that the files, pictures and layer folders with fixed names exist, that every level of
 * the setup sheet has its level file, and that no name holds a capital letter outside a short list
 * of exceptions. CheckPaths runs the three checks in turn; they keep no state between them. The
 * first two start from names and ask the data set for them, while the third walks the files that
 * are really there.
 */
#include "Tools/datacheck/Datacheck.h"

#include "Tools/datacheck/LevelFile.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Text.h"

#include <set>

namespace datacheck
{

namespace
{

// Files the code opens by fixed names.
const char* const kFixedFiles[] = {
    "data/game.xml",
    "logo/logo.ini",
    "ostrel/strings.csv",
    "ostrel/sounds_sheet.csv",
    "ostrel/units_sheet.csv",
    "ostrel/towers_sheet.csv",
    "ostrel/ammo_sheet.csv",
    "ostrel/spells_sheet.csv",
    "ostrel/setup_sheet.csv",
    "ostrel/unlocks.csv",
    "ostrel/upgrades.xml",
    "ostrel/tutorial.xml",
    "ostrel/Shaders/MobShader/DX/VS.hlsl",
    "ostrel/Shaders/MobShader/DX/PS.hlsl",
};

// Pictures the code loads by name, without a container.
const char* const kFixedPictures[] = {
    "ostrel/data/context/small_icons/income",
    "ostrel/data/loading",
    "ostrel/data/ui_parts/shadows/wywern_shadow",
    "ostrel/data/ui_parts/shadows/dragon_shadow",
};

// The only names with capitals: the mob shader's folder and files, and the
// shop's plate layer.
bool CapitalsAllowed(const std::string& path)
{
    // CheckCapitals asks about each leading part of a path, so the folders above the shader files
    // must be listed as well as the files. The dot after Layer_1 lets any extension pass but keeps
    // Layer_10.png out.
    return path == "ostrel/Shaders" || path == "ostrel/Shaders/MobShader" ||
           path == "ostrel/Shaders/MobShader/DX" || path == "ostrel/Shaders/MobShader/DX/VS.hlsl" ||
           path == "ostrel/Shaders/MobShader/DX/PS.hlsl" ||
           StartsWith(path, "ostrel/shop/item_plate/Layer_1.");
}

void CheckFixedNames(DataSet& data, Report& report)
{
    for (const char* path : kFixedFiles)
    {
        if (!data.IsFile(path))
        {
            report.Error(path, 0, "file", "missing");
        }
    }
    // Either of the two names will do; the error is given under the first one.
    if (!data.IsFile("ostrel/fx/fx2.ptc") && !data.IsFile("ostrel/fx/fx2.ptc.ptc"))
    {
        report.Error("ostrel/fx/fx2.ptc", 0, "file", "missing");
    }
    for (const char* font : kFonts)
    {
        const std::string path = std::string(font) + ".fnt";
        if (!data.IsFile(path))
        {
            report.Error(path, 0, "file", "missing");
        }
    }
    for (const char* music : kMusic)
    {
        if (!data.IsFile(music))
        {
            report.Error(music, 0, "file", "missing");
        }
    }
    for (const char* picture : kFixedPictures)
    {
        // These names carry no extension, so the test goes through LoosePicture and not IsFile.
        // Whether a picture decodes is not asked here.
        if (data.LoosePicture(picture).mFile.empty())
        {
            report.Error(picture, 0, "picture", "missing (no file of that name with an image "
                                                "extension)");
        }
    }
    // The two lists are merged in a set, so a folder named in both is reported once.
    std::set<std::string> folders(kSpriteContainers.begin(), kSpriteContainers.end());
    folders.insert(kLayouts.begin(), kLayouts.end());
    for (const std::string& folder : folders)
    {
        if (!data.IsLayerFolder(folder))
        {
            report.Error(folder + "/layers.xml", 0, folder, "missing layer folder");
        }
    }
}

// One file per level of the setup sheet, in both modes.
void CheckLevelFiles(DataSet& data, Report& report)
{
    for (const SetupLevel& level : data.GetSetup().AllLevels())
    {
        const std::string path = LevelPath(level.mEpisode, level.mLevel, level.mHardcore);
        if (!data.IsFile(path))
        {
            // The error points at the line of the setup sheet that asks for the level, since the
            // missing file has no line of its own.
            report.Error(kSetupFile, level.mLine, "episode " + std::to_string(level.mEpisode),
                         "missing level file " + path);
        }
    }
}

// Lookups lower the names of layer folders: a capital anywhere in a name
// hides the file from the game.
void CheckCapitals(DataSet& data, Report& report)
{
    // Holds the leading paths already reported, so a badly named folder with a hundred files gives
    // one error and not a hundred.
    std::set<std::string> reported;
    for (const std::string& path : data.ListFiles(""))
    {
        std::string prefix;
        for (const std::string& part : Split(path, '/'))
        {
            // For "ostrel/Foo/Bar.png" the prefix grows from "ostrel" to "ostrel/Foo", which is
            // reported. Bar.png is not reached until the folder has been renamed.
            prefix += (prefix.empty() ? "" : "/") + part;
            if (HasUpperCase(part) && !CapitalsAllowed(prefix))
            {
                if (reported.insert(prefix).second)
                {
                    report.Error(prefix, 0, "name",
                                 "capital letters in a file or folder name; names the game "
                                 "reads are lower case");
                }
                // The break stands outside the insert test, so later files in the same folder also
                // stop at the part already reported.
                break;
            }
        }
    }
}

} // namespace

void CheckPaths(DataSet& data, Report& report)
{
    CheckFixedNames(data, report);
    CheckLevelFiles(data, report);
    CheckCapitals(data, report);
}

} // namespace datacheck
