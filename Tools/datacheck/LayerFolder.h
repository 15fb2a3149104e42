#pragma once

#include "Tools/datacheck/Report.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

namespace datacheck
{

class DataSet;

// A decoded picture file: which file the engine found for a name, and its
// size as the engine's image loader decodes it.
struct Picture
{
    std::string mFile; // relative to the data root; empty when none was found
    bool mDecoded = false;
    int mWidth = 0;
    int mHeight = 0;
};

// One Layer element of layers.xml as written, with its line.
struct LayerElement
{
    int mLine = 0;
    bool mHasName = false;
    std::string mName;
    // The attributes written, by name.
    std::map<std::string, std::string> mAttributes;
};

// One layer as the engine lists it, with the line of its element.
struct LayerEntry
{
    std::string mName;
    int mLine = 0;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mInd = 0;
    bool mInAtlas = false;
    float mAtlasOffset[2] = {0.0f, 0.0f}; // the member's region of its atlas, in texture units
    float mAtlasSize[2] = {1.0f, 1.0f};
};

// A layer folder opened through the engine's file manager (the current folder
// is the data root) and read again with line numbers. The engine's container
// answers the listings, so they follow the engine's rules exactly.
class LayerFolder
{
public:
    LayerFolder(const std::string& folder, DataSet& data);
    ~LayerFolder();

    const std::string& GetFolder() const { return mFolder; }
    // "<folder>/layers.xml", the file problems are reported against.
    const std::string& GetIndexFile() const { return mIndexFile; }
    // The index parsed and its root is "Layers".
    bool IsReadable() const { return mReadable; }
    // Problems of the index itself: parse errors, a wrong root.
    const std::vector<Problem>& GetProblems() const { return mProblems; }

    const std::vector<LayerElement>& GetElements() const { return mElements; }
    // The layers the engine holds, in its list order.
    const std::vector<LayerEntry>& GetEntries() const { return mEntries; }
    const LayerEntry* Find(const std::string& name) const;
    // The line of the layer, or 0 when there is none.
    int LineOf(const std::string& name) const;

    // The engine's listings: full layer names directly in folder (or below it
    // when recursive), and the group names directly inside folder.
    std::vector<std::string> ListLayers(const std::string& folder, bool recursive) const;
    std::vector<std::string> ListFolders(const std::string& folder) const;

    // The picture of a layer, found with the engine's image extensions and
    // decoded; mFile is empty for a layer without a picture file.
    const Picture& PictureOf(const std::string& name);
    bool HasPicture(const std::string& name);

private:
    void ReadElements(const std::string& bytes);

    DataSet& mData;
    std::string mFolder;
    std::string mIndexFile;
    bool mReadable = false;
    std::vector<Problem> mProblems;
    std::vector<LayerElement> mElements;
    std::vector<LayerEntry> mEntries;
    std::map<std::string, size_t> mEntryByName;
    std::unique_ptr<file::ImageContainer> mContainer;
    std::map<std::string, Picture> mPictures;
};

} // namespace datacheck
