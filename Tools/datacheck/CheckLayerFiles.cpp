/*
 * Checks the layer folders of a data set: what each index writes, the pictures behind it, and
 * files that nothing uses. CheckLayerFiles walks the listed folders and passes on the loader's own
 * problems; for a readable folder CheckElements then tests the raw elements and CheckPictures the
 * parsed entries. CheckPictures returns the set of files it met, and NoteUnusedFiles subtracts
 * that set from the folder's listing, so it has to run after it. Findings go to the shared Report,
 * and one bad layer does not stop the checks of the folder.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Text.h"

#include <cmath>
#include <map>
#include <set>

namespace datacheck
{

namespace
{

// The atlas attribute is optional and so is not listed; CheckName looks at it when it is written.
// Of these seven, name is exempt from the integer test.
const char* const kLayerAttributes[] = {"name", "x", "y", "width", "height", "opacity", "ind"};

// Listings lower only the folder part of a name, so a capital in a folder
// hides its layers. Leaf names keep their case: the shop's plate layer, and
// the anchors directly inside text/, which the screens key by the names the
// code uses ("levelResult", "killScore", ...).
bool CapitalsAllowed(const std::string& folder, const std::string& name)
{
    if (folder == "ostrel/shop" && name == "item_plate/Layer_1")
    {
        return true;
    }
    // 5 is the length of "text/", so the search starts behind that slash: "text/killScore" has no
    // further slash and may keep its capital, "text/a/killScore" has one at 6 and may not.
    return StartsWith(name, "text/") && name.find('/', 5) == std::string::npos;
}

// The attributes every Layer writes, as integers.
void CheckAttributes(const LayerFolder& folder, const LayerElement& element, Report& report)
{
    // Collected first, so that a layer lacking several attributes gets one message naming them
    // together.
    std::vector<std::string> missing;
    for (const char* attribute : kLayerAttributes)
    {
        auto found = element.mAttributes.find(attribute);
        if (found == element.mAttributes.end())
        {
            missing.push_back(attribute);
        }
        else if (std::string(attribute) != "name" && !IsInteger(found->second))
        {
            report.Error(folder.GetIndexFile(), element.mLine, element.mName,
                         std::string(attribute) + "=" + Quoted(found->second) +
                             " is not an integer");
        }
    }
    if (!missing.empty())
    {
        report.Error(folder.GetIndexFile(), element.mLine, element.mName,
                     "missing attributes: " + Join(missing, ", "));
    }
    // A value that is not an integer was reported by the loop above and is not reported twice. The
    // limits themselves pass: 0 and 255 are good, 256 is not.
    auto opacity = element.mAttributes.find("opacity");
    if (opacity != element.mAttributes.end() && IsInteger(opacity->second))
    {
        const int value = ReadInt(opacity->second);
        if (value < 0 || value > 255)
        {
            report.Error(folder.GetIndexFile(), element.mLine, element.mName,
                         "opacity " + opacity->second + " is outside 0-255");
        }
    }
}

void CheckName(DataSet& data, const LayerFolder& folder, const LayerElement& element,
               Report& report)
{
    const std::string& file = folder.GetIndexFile();
    const std::string& name = element.mName;
    if (HasUpperCase(name) && !CapitalsAllowed(folder.GetFolder(), name))
    {
        report.Error(file, element.mLine, name,
                     "capital letters in the layer name; the engine lists layer folders in "
                     "lower case only");
    }
    // The tests of this function are independent of each other, so one name can draw a capital
    // error, a '.' error and a path error together.
    if (name.find('.') != std::string::npos)
    {
        report.Error(file, element.mLine, name,
                     "a '.' in the layer name; button and anchor names end at the '.'");
    }
    if (CheckDataPath(report, name, file, element.mLine, name))
    {
        for (const std::string& part : Split(name, '/'))
        {
            if (part.empty())
            {
                report.Error(file, element.mLine, name, "an empty group or layer name");
                // One message per name is enough, however many of its parts are empty.
                break;
            }
        }
    }
    auto atlas = element.mAttributes.find("atlas");
    if (atlas != element.mAttributes.end() &&
        CheckDataPath(report, atlas->second, file, element.mLine, name))
    {
        // The atlas is named relative to the layer folder, so the folder is put in front before
        // the lookup.
        const Picture& picture = data.LoosePicture(folder.GetFolder() + "/" + atlas->second);
        // An empty mFile stands for a picture that was not found, a set mFile with mDecoded false
        // for one that was found but could not be decoded. The message below tells the two apart.
        if (picture.mFile.empty() || !picture.mDecoded)
        {
            report.Error(file, element.mLine, name,
                         "the atlas picture " + Quoted(atlas->second) +
                             (picture.mFile.empty() ? " is missing" : " does not decode"));
        }
    }
}

// Goes through the elements in file order and stops at the first one without a name, because the
// layers behind it are not read and checking them would say nothing about the game.
void CheckElements(DataSet& data, const LayerFolder& folder, Report& report)
{
    const std::vector<LayerElement>& elements = folder.GetElements();
    std::map<std::string, int> seen;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        const LayerElement& element = elements[i];
        if (!element.mHasName)
        {
            // An unnamed element in last place cuts nothing off and is not reported. With 10
            // elements and the unnamed one at index 6, the message counts 10 - 6 - 1 = 3 lost
            // layers.
            if (i + 1 < elements.size())
            {
                report.Error(folder.GetIndexFile(), element.mLine, "Layer",
                             "a Layer without a name ends the list: the " +
                                 std::to_string(elements.size() - i - 1) +
                                 " layers after it are never read");
            }
            return;
        }
        CheckAttributes(folder, element, report);
        CheckName(data, folder, element, report);
        // emplace leaves an existing entry as it is, so a third copy of a name is also reported
        // against the line of the first.
        auto [earlier, added] = seen.emplace(element.mName, element.mLine);
        if (!added)
        {
            report.Error(folder.GetIndexFile(), element.mLine, element.mName,
                         "the name repeats the layer of line " + std::to_string(earlier->second) +
                             "; the engine keeps the first");
        }
    }
}

// The pixel at a texture coordinate of a side of size pixels: -1 when the
// coordinate falls between pixels or outside the side.
int AtlasPixel(float coordinate, int size)
{
    // On a side of 256 pixels, 0.25 gives 64 and is accepted; 0.3 gives 76.8, which is 0.2 away
    // from 77, and yields -1.
    const float pixel = coordinate * float(size);
    const float whole = std::round(pixel);
    // The 0.01 absorbs float rounding in the product. A result equal to size is allowed, since the
    // right and bottom edges of a region lie there.
    if (std::fabs(pixel - whole) > 0.01f || whole < 0.0f || whole > float(size))
    {
        return -1;
    }
    return int(whole);
}

// An atlas member's region: whole pixels inside the atlas picture, of the
// size layers.xml gives the layer (the engine draws and hit-tests that
// region as the layer's picture).
void CheckAtlasRegion(const LayerFolder& folder, const LayerEntry& layer, const Picture& atlas,
                      Report& report)
{
    // Offset and size are fractions of the atlas. The four edges are turned into pixels and the
    // size is taken from their difference: offset 0.25 and size 0.5 on a width of 256 give left
    // 64, right 192 and a width of 128.
    const int left = AtlasPixel(layer.mAtlasOffset[0], atlas.mWidth);
    const int top = AtlasPixel(layer.mAtlasOffset[1], atlas.mHeight);
    const int right = AtlasPixel(layer.mAtlasOffset[0] + layer.mAtlasSize[0], atlas.mWidth);
    const int bottom = AtlasPixel(layer.mAtlasOffset[1] + layer.mAtlasSize[1], atlas.mHeight);
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
    {
        // Sizes are compared only when no edge is -1; a difference taken with -1 would be a
        // meaningless number.
        report.Error(folder.GetIndexFile(), layer.mLine, layer.mName,
                     "the atlas region (tu1, tv1, tu2, tv2) is not whole pixels inside the " +
                         std::to_string(atlas.mWidth) + " x " + std::to_string(atlas.mHeight) +
                         " atlas " + atlas.mFile);
    }
    else if (right - left != layer.mWidth || bottom - top != layer.mHeight)
    {
        report.Error(folder.GetIndexFile(), layer.mLine, layer.mName,
                     "the atlas region is " + std::to_string(right - left) + " x " +
                         std::to_string(bottom - top) + " but layers.xml gives " +
                         std::to_string(layer.mWidth) + " x " + std::to_string(layer.mHeight));
    }
}

// Every picture decodes and has the size layers.xml gives it; returns the
// files the layers use.
std::set<std::string> CheckPictures(LayerFolder& folder, Report& report)
{
    std::set<std::string> used;
    for (const LayerEntry& layer : folder.GetEntries())
    {
        const Picture& picture = folder.PictureOf(layer.mName);
        // Without a file there is nothing to compare or to mark as used.
        if (picture.mFile.empty())
        {
            continue;
        }
        // Inserted before the decode test, so that a broken picture is reported as broken and not
        // also noted as unused.
        used.insert(picture.mFile);
        // For an atlas member the picture is the whole atlas, so its size is not the layer's and
        // the region is compared instead. An atlas that does not decode is reported by CheckName
        // and skipped here.
        if (layer.mInAtlas)
        {
            if (picture.mDecoded)
            {
                CheckAtlasRegion(folder, layer, picture, report);
            }
            continue;
        }
        if (!picture.mDecoded)
        {
            report.Error(folder.GetIndexFile(), layer.mLine, layer.mName,
                         "the picture " + picture.mFile + " does not decode");
        }
        else if (picture.mWidth != layer.mWidth || picture.mHeight != layer.mHeight)
        {
            report.Error(folder.GetIndexFile(), layer.mLine, layer.mName,
                         "the picture is " + std::to_string(picture.mWidth) + " x " +
                             std::to_string(picture.mHeight) + " but layers.xml gives " +
                             std::to_string(layer.mWidth) + " x " + std::to_string(layer.mHeight));
        }
    }
    return used;
}

// Files of the folder that no layer uses (nested layer folders are their
// own).
void NoteUnusedFiles(DataSet& data, const LayerFolder& folder, const std::set<std::string>& used,
                     const std::vector<std::string>& layerFolders, Report& report)
{
    // The closing slash keeps a folder from matching a neighbour that merely begins with the same
    // letters, such as ostrel/ui and ostrel/ui_levelresult.
    const std::string prefix = folder.GetFolder() + "/";
    for (const std::string& path : data.ListFiles(folder.GetFolder()))
    {
        if (path == folder.GetIndexFile() || used.count(path) != 0)
        {
            continue;
        }
        bool nested = false;
        for (const std::string& other : layerFolders)
        {
            // For the folder a, the file a/b/1.png is passed over when a/b is a layer folder too;
            // it is judged when the turn of a/b comes.
            nested = nested || (other.size() > folder.GetFolder().size() &&
                                StartsWith(other, prefix) && StartsWith(path, other + "/"));
        }
        if (!nested)
        {
            report.Note(path, 0, "file", "no layer of " + folder.GetIndexFile() + " uses it");
        }
    }
}

} // namespace

void CheckLayerFiles(DataSet& data, Report& report)
{
    // Serves both as the list of folders to check and, in NoteUnusedFiles, as the list that tells
    // nested layer folders from plain sub-folders.
    const std::vector<std::string> layerFolders = data.ListLayerFolders();
    for (const std::string& path : layerFolders)
    {
        LayerFolder* folder = data.GetLayerFolder(path);
        if (folder == nullptr)
        {
            continue;
        }
        // Counted and its problems added before the readable test, so a folder with a broken index
        // still shows up in both.
        ++report.GetCounts().mLayerFolders;
        report.Add(folder->GetProblems());
        if (!folder->IsReadable())
        {
            continue;
        }
        CheckElements(data, *folder, report);
        const std::set<std::string> used = CheckPictures(*folder, report);
        NoteUnusedFiles(data, *folder, used, layerFolders, report);
    }
    // Runs once after the folders and does not ask whether a file lies inside a layer folder.
    for (const std::string& path : data.ListFiles(""))
    {
        if (EndsWith(path, ".psd"))
        {
            report.Error(path, 0, "file",
                         "a PSD container lists no layers; layouts are layer folders");
        }
    }
}

} // namespace datacheck
