/*
 * Checks the layer lists of the scenes that the levels use: where the kind prefixes stand,
 * reserved names, effect markers, and the order and ind of the plain pictures. CheckScenes goes
 * from the setup sheet through the level files to the scene folders, then hands each readable
 * folder to CheckScene. That function makes one pass over the layers and gathers the plain
 * pictures, which it then judges as a group.
 */
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/LevelFile.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Text.h"

#include <map>
#include <set>

namespace datacheck
{

namespace
{

bool IsPrefix(char c)
{
    return c == '$' || c == '^';
}

// A scene draws every layer, sorted by ind; the first character of the full
// name picks the kind ('$' depth-sorted, '^' overhangs, others plain).
void CheckScene(LayerFolder& scene, Report& report)
{
    const std::string& file = scene.GetIndexFile();
    // Keeps the plain pictures in the order of the index file, which the comparison of neighbours
    // at the end depends on.
    std::vector<const LayerEntry*> plain;
    for (const LayerEntry& layer : scene.GetEntries())
    {
        const std::string& name = layer.mName;
        const std::vector<std::string> parts = Split(name, '/');
        // Starts at 1 because part 0 is where a prefix does count: "^a/b" passes, "a/^b" is
        // reported. One report per layer is enough, hence the break.
        for (size_t i = 1; i < parts.size(); ++i)
        {
            if (!parts[i].empty() && IsPrefix(parts[i][0]))
            {
                report.Error(file, layer.mLine, name,
                             "'$' and '^' work on top-level layers only; here the layer is "
                             "drawn as plain background");
                break;
            }
        }
        if (StartsWith(name, "#"))
        {
            report.Error(file, layer.mLine, name,
                         "names beginning with '#' are kept for build spots and boost icons");
        }
        const bool marker = StartsWith(name, "fx/");
        if (marker && scene.HasPicture(name))
        {
            report.Error(file, layer.mLine, name,
                         "an fx marker only places an effect; it has no picture");
        }
        // A layer without a picture can't serve as ground, so it is left out, as are markers and
        // prefixed layers. The empty test must come before name[0].
        if (!marker && !name.empty() && !IsPrefix(name[0]) && scene.HasPicture(name))
        {
            plain.push_back(&layer);
            if (layer.mInd < 0)
            {
                report.Error(file, layer.mLine, name,
                             "ind " + std::to_string(layer.mInd) +
                                 ": a plain picture below 0 is drawn over the build spots");
            }
        }
    }
    if (plain.empty())
    {
        report.Error(file, 0, scene.GetFolder(), "no plain picture: the scene has no ground");
    }
    // Each picture is compared with the one listed before it. With ind 30, 20, 20 the third gets
    // the note, since equal values count as not descending. Only the first such place in a scene
    // is noted.
    for (size_t i = 1; i < plain.size(); ++i)
    {
        if (plain[i]->mInd >= plain[i - 1]->mInd)
        {
            report.Note(file, plain[i]->mLine, plain[i]->mName,
                        "plain pictures are drawn in the reverse of their ind order; listed "
                        "from bottom to top their ind descends");
            break;
        }
    }
}

} // namespace

void CheckScenes(DataSet& data, Report& report)
{
    // Levels may share a scene; the set makes sure that its folder is checked once.
    std::set<std::string> scenes;
    for (const SetupLevel& level : data.GetSetup().AllLevels())
    {
        const LevelFile* file =
            data.GetLevel(LevelPath(level.mEpisode, level.mLevel, level.mHardcore));
        // A level that did not load, or whose scene folder is empty or faulty, adds no scene and
        // is not reported here.
        if (file != nullptr && !file->SceneFolder().empty() && !PathFault(file->SceneFolder()))
        {
            scenes.insert(file->SceneFolder());
        }
    }
    for (const std::string& path : scenes)
    {
        LayerFolder* scene = data.GetLayerFolder(path);
        if (scene != nullptr && scene->IsReadable())
        {
            CheckScene(*scene, report);
        }
    }
}

} // namespace datacheck
