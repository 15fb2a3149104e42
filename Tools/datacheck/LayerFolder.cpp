/*
 * Opens a layer folder in two ways and joins the results: tinyxml2 gives the elements as written
 * with their lines, and the engine's container gives the layers it really holds. The constructor
 * does both and fills the entries, which stay fixed afterwards. Listings are passed on to the
 * container, and pictures are found through it on first request, then decoded by the DataSet and
 * kept. After a failed opening there is no container, and listings and pictures come out empty.
 */
#include "Tools/datacheck/LayerFolder.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Tools/datacheck/DataSet.h"
#include "Tools/datacheck/Text.h"
#include "Tools/datacheck/Xml.h"

#include <tinyxml2.h>

namespace datacheck
{

namespace
{

std::wstring Wide(const std::string& text)
{
    return base::ToWideString(text, base::StringEncoding::Utf8);
}

std::string Narrow(const std::wstring& text)
{
    return base::ToNarrowString(text, base::StringEncoding::Utf8);
}

std::vector<std::string> Narrow(const std::vector<std::wstring>& texts)
{
    std::vector<std::string> narrow;
    for (const std::wstring& text : texts)
    {
        narrow.push_back(Narrow(text));
    }
    return narrow;
}

} // namespace

LayerFolder::LayerFolder(const std::string& folder, DataSet& data)
    : mData(data), mFolder(folder), mIndexFile(folder + "/layers.xml")
{
    const std::optional<std::string> bytes = data.Read(mIndexFile);
    if (!bytes)
    {
        mProblems.push_back(Problem{mIndexFile, 0, "file", "cannot be read"});
        return;
    }
    // Comes first because it sets mReadable; an index with a parse error or a wrong root is not
    // handed to the engine.
    ReadElements(*bytes);
    if (!mReadable)
    {
        return;
    }
    mContainer.reset(file::FileManager::Instance()->OpenImageContainer(Wide(folder)));
    if (mContainer == nullptr)
    {
        mProblems.push_back(Problem{mIndexFile, 0, "file", "the engine cannot open the folder"});
        // ReadElements had set this to true. The elements it read stay available.
        mReadable = false;
        return;
    }
    // The line of each name: its first element, the one the engine keeps.
    std::map<std::string, int> lines;
    for (const LayerElement& element : mElements)
    {
        if (element.mHasName)
        {
            lines.emplace(element.mName, element.mLine);
        }
    }
    for (int i = 0; i < mContainer->GetLayerCount(); ++i)
    {
        const base::ImageInfo* layer = mContainer->GetLayer(i);
        LayerEntry entry;
        entry.mName = Narrow(layer->mName);
        entry.mLine = lines.count(entry.mName) != 0 ? lines[entry.mName] : 0;
        entry.mX = int(layer->mRect.x);
        entry.mY = int(layer->mRect.y);
        entry.mWidth = int(layer->mRect.width);
        entry.mHeight = int(layer->mRect.height);
        entry.mInd = layer->mIndex;
        entry.mInAtlas = layer->mInAtlas;
        for (int axis = 0; axis < 2; ++axis)
        {
            entry.mAtlasOffset[axis] = layer->mAtlasOffset[axis];
            entry.mAtlasSize[axis] = layer->mAtlasSize[axis];
        }
        // emplace keeps the first index of a repeated name, so Find gives the first entry while
        // mEntries holds them all.
        mEntryByName.emplace(entry.mName, mEntries.size());
        mEntries.push_back(entry);
    }
}

// Defined here, where ImageContainer is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
LayerFolder::~LayerFolder() = default;

void LayerFolder::ReadElements(const std::string& bytes)
{
    tinyxml2::XMLDocument document(true);
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
    {
        mProblems.push_back(Problem{mIndexFile, document.ErrorLineNum(), "file",
                                    "does not parse: " + XmlError(document)});
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Name()) != "Layers")
    {
        mProblems.push_back(Problem{mIndexFile, root != nullptr ? root->GetLineNum() : 0,
                                    root != nullptr ? root->Name() : "file",
                                    "the root element must be \"Layers\""});
        return;
    }
    // Set once the root is right, so a "Layers" root without any Layer child is readable and has
    // no elements.
    mReadable = true;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("Layer");
         element != nullptr; element = element->NextSiblingElement("Layer"))
    {
        LayerElement layer;
        layer.mLine = element->GetLineNum();
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute();
             attribute != nullptr; attribute = attribute->Next())
        {
            layer.mAttributes.emplace(attribute->Name(), attribute->Value());
        }
        // mHasName tells a missing name from an empty one, since mName is empty in both cases.
        if (const char* name = element->Attribute("name"))
        {
            layer.mHasName = true;
            layer.mName = name;
        }
        mElements.push_back(layer);
    }
}

const LayerEntry* LayerFolder::Find(const std::string& name) const
{
    auto found = mEntryByName.find(name);
    return found == mEntryByName.end() ? nullptr : &mEntries[found->second];
}

int LayerFolder::LineOf(const std::string& name) const
{
    const LayerEntry* entry = Find(name);
    return entry != nullptr ? entry->mLine : 0;
}

std::vector<std::string> LayerFolder::ListLayers(const std::string& folder, bool recursive) const
{
    std::vector<std::wstring> names;
    if (mContainer != nullptr)
    {
        // The names are collected wide, as the engine writes them, and turned to UTF-8 on return.
        // Without a container the list is empty.
        mContainer->ListLayers(Wide(folder), recursive, names, false);
    }
    return Narrow(names);
}

std::vector<std::string> LayerFolder::ListFolders(const std::string& folder) const
{
    std::vector<std::wstring> names;
    if (mContainer != nullptr)
    {
        mContainer->ListFolders(Wide(folder), names, true);
    }
    return Narrow(names);
}

// The result is kept by layer name even when nothing was found, so a missing picture is searched
// for once.
const Picture& LayerFolder::PictureOf(const std::string& name)
{
    auto cached = mPictures.find(name);
    if (cached != mPictures.end())
    {
        return cached->second;
    }
    Picture picture;
    if (mContainer != nullptr)
    {
        int matched = 0;
        std::unique_ptr<file::ImageFileInfo> found(mContainer->OpenLayerFile(
            Wide(name), file::kImageExtensions, file::kImageExtensionCount, &matched));
        if (found != nullptr)
        {
            // An atlas texture is used as a path from the data root, while a layer's own file is
            // joined to this folder: "a.png" in "ui/menu" becomes "ui/menu/a.png".
            const std::string path = found->mInAtlas ? Narrow(found->mAtlasTexture)
                                                     : mFolder + "/" + Narrow(found->mFullPath);
            if (found->mInAtlas)
            {
                // Goes through the DataSet's cache, so layers that share an atlas decode it once.
                // The size is that of the whole texture, not of the layer's region.
                picture = mData.LoosePicture(path);
            }
            else
            {
                // The layer's own info goes along to the image loader, which a loose picture does
                // not have.
                picture = mData.DecodeFound(*found, path, matched, found.get());
            }
        }
    }
    return mPictures.emplace(name, picture).first->second;
}

bool LayerFolder::HasPicture(const std::string& name)
{
    // The first call for a name also decodes the picture. A file that was found but failed to
    // decode still counts as present; mDecoded tells the difference.
    return !PictureOf(name).mFile.empty();
}

} // namespace datacheck
