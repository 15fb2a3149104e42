/*
 * Makes sprite descriptions on demand and shares them between callers. Lookups scan one list;
 * getDescription and getProtoDescription append a new description when the scan finds none, while
 * loadAnimationFolder appends a whole layout's worth. The catalogue owns the descriptions, and
 * callers receive plain pointers into it. These stay good while the list grows, since the list
 * holds pointers, but not after clear.
 */
#include "Src/ostrel/Content/OstrelResources.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Resource/ResourceManager.h"
#include "Framework/GameApplication.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/SpriteDescription.h"

#include <tinyxml2.h>

namespace
{

// A row value that is set but would leave the data folder.
bool isRefused(const std::wstring& value)
{
    // isSafeDataPath also rejects an empty name, but here an empty value just means that the row
    // does not set it.
    return !value.empty() && !isSafeDataPath(value);
}

} // namespace

OstrelResources::OstrelResources() = default;

OstrelResources::~OstrelResources() = default;

std::vector<base::SingletoneBase*> OstrelResources::GetDependencies()
{
    std::vector<base::SingletoneBase*> dependencies;
    // A service that does not exist at the time of the call is left out of the list.
    if (framework::GameApplication* application = framework::GameApplication::Get())
    {
        dependencies.push_back(application);
    }
    if (resource::ResourceManager* resources = resource::ResourceManager::Peek())
    {
        dependencies.push_back(resources);
    }
    if (file::FileManager* files = file::FileManager::Peek())
    {
        dependencies.push_back(files);
    }
    return dependencies;
}

SpriteDescription* OstrelResources::findDescription(const std::wstring& name) const
{
    for (const auto& description : mDescriptions)
    {
        if (description->mName == name)
        {
            return description.get();
        }
    }
    return nullptr;
}

SpriteDescription* OstrelResources::getDescription(const std::wstring& name)
{
    if (SpriteDescription* found = findDescription(name))
    {
        return found;
    }
    // The new description is kept whatever its loading gave; the pointer returned is never null.
    mDescriptions.push_back(std::make_unique<SpriteDescription>(name));
    return mDescriptions.back().get();
}

SpriteDescription* OstrelResources::getProtoDescription(const tinyxml2::XMLElement* row)
{
    if (row == nullptr)
    {
        return nullptr;
    }
    const std::wstring psd = readRowText(row, "psd");
    const std::wstring img = readRowText(row, "img");
    if (psd.empty() && img.empty())
    {
        return nullptr;
    }
    // Both values are checked, even though a psd alone decides the match below, because the whole
    // row is handed to the new description.
    if (isRefused(psd) || isRefused(img))
    {
        PV_LOG(L"A data row names a picture outside the data folder: psd \"%s\", img \"%s\"\n") %
            psd % img;
        return nullptr;
    }
    // A row with a layout shares the description of that layout only; a row
    // with a picture alone shares the one of the same picture.
    for (const auto& description : mDescriptions)
    {
        // A row with psd "a.psd" and img "b.png" is compared by the name "ostrel/a.psd" alone; its
        // img plays no part in the search.
        const bool same = !psd.empty() ? description->mName == kGameFolder + psd
                                       : description->mImagePath == kGameFolder + img;
        if (same)
        {
            return description.get();
        }
    }
    mDescriptions.push_back(std::make_unique<SpriteDescription>(row));
    return mDescriptions.back().get();
}

void OstrelResources::loadAnimationFolder(const std::wstring& path)
{
    // The container is released on return, after the loop has built the descriptions from it. A
    // layout that cannot be opened adds nothing.
    std::unique_ptr<file::ImageContainer> container(
        file::FileManager::Instance()->OpenImageContainer(path));
    if (container == nullptr)
    {
        return;
    }
    std::vector<std::wstring> folders;
    container->ListFolders(std::wstring(), folders, true);
    for (const std::wstring& folder : folders)
    {
        // There is no search for an existing description here, so loading the same path twice
        // appends a second set, and name lookups keep finding the earlier one.
        mDescriptions.push_back(std::make_unique<SpriteDescription>(container.get(), folder));
    }
}

OstrelFrameEntry* OstrelResources::findFrame(const std::wstring& description,
                                             const std::wstring& frame,
                                             const std::wstring& animation) const
{
    // Uses the lookup that loads nothing, which lets this method stay const; a description has to
    // be stored beforehand for its frames to be found.
    const SpriteDescription* found = findDescription(description);
    return found != nullptr ? found->findFrame(frame, animation) : nullptr;
}

void OstrelResources::clear()
{
    // Pointers obtained earlier from the lookups, frames included, must not be used after this.
    mDescriptions.clear();
}
