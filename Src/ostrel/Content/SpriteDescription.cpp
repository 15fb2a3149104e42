/*
 * Reads the layers of an image container into named frame lists and finds frames in them by
 * animation and name. The constructors differ in where the container comes from: lent by the
 * caller, opened from a path, or named by a data row that may also bring a static picture. When
 * there is a container, each of them fills the lists through loadFromPsd, and the lookups then
 * only read.
 */
#include "Src/ostrel/Content/SpriteDescription.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"

#include <tinyxml2.h>

namespace
{

std::unique_ptr<file::ImageContainer> openContainer(const std::wstring& path)
{
    return std::unique_ptr<file::ImageContainer>(
        file::FileManager::Instance()->OpenImageContainer(path));
}

} // namespace

const std::vector<std::string>& spriteAnimationNames()
{
    // The list is built on the first call and shared by later ones, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list = {"rotate"};
        for (int i = 0; i < 16; ++i)
        {
            // The number is padded to two digits: 7 gives "f_07" and 12 gives "f_12".
            list.push_back(std::string("f_") + char('0' + i / 10) + char('0' + i % 10));
        }
        for (const char* name : {"blast", "idle", "shot", "pivot", "fire", "s_point", "",
                                 "base_point", "walk", "death", "special"})
        {
            list.push_back(name);
        }
        return list;
    }();
    return names;
}

SpriteDescription::SpriteDescription(file::ImageContainer* container, const std::wstring& folder)
    : mName(kGameFolder + folder), mAnimated(true), mImagePath(kGameFolder + folder)
{
    // The lent container is used only during this call; mContainer stays null.
    loadFromPsd(container, folder);
}

SpriteDescription::SpriteDescription(const std::wstring& name) : mName(name), mAnimated(true)
{
    if (!isSafeDataPath(name))
    {
        PV_LOG(L"Sprite %s is not a path inside the data folder\n") % name;
        return;
    }
    mContainer = openContainer(name);
    if (mContainer != nullptr)
    {
        loadFromPsd(mContainer.get(), std::wstring());
    }
}

// A row without a "psd" value keeps mAnimated false, and a path that fails the check is never
// opened or loaded.
SpriteDescription::SpriteDescription(const tinyxml2::XMLElement* row)
{
    const std::wstring psd = readRowText(row, "psd");
    const std::wstring img = readRowText(row, "img");
    mName = kGameFolder + psd;
    mImagePath = kGameFolder + img;
    if (!psd.empty() && isSafeDataPath(psd))
    {
        mAnimated = true;
        mContainer = openContainer(mName);
        if (mContainer != nullptr)
        {
            loadFromPsd(mContainer.get(), std::wstring());
        }
    }
    if (!img.empty() && isSafeDataPath(img))
    {
        mImage.reset(loadGameImage(mImagePath, nullptr));
    }
}

SpriteDescription::~SpriteDescription() = default;

void SpriteDescription::loadFromPsd(file::ImageContainer* container, const std::wstring& subFolder)
{
    const std::string prefix = base::ToNarrowString(subFolder, base::StringEncoding::Utf8);
    for (const std::string& animation : spriteAnimationNames())
    {
        // Indexing creates the list before the container is checked, so a name that was read but
        // has no layers yields an empty list from getAnimation, not null.
        FrameList& frames = mAnimations[animation];
        if (container == nullptr)
        {
            continue;
        }
        // With the prefix "tower", "idle" is read from "tower/idle"; without a prefix, from
        // "idle".
        const std::string folder = prefix.empty() ? animation : prefix + "/" + animation;
        std::vector<std::wstring> layers;
        container->ListLayers(base::ToWideString(folder, base::StringEncoding::Utf8), false, layers,
                              false);
        for (const std::wstring& name : layers)
        {
            auto entry = std::make_unique<OstrelFrameEntry>();
            entry->mName = name;
            // A layer that is not found keeps the entry's default rectangle and index, but the
            // entry is still added.
            if (const base::ImageInfo* layer = container->FindLayer(name))
            {
                entry->mRect = layer->mRect;
                entry->mLayerIndex = layer->mIndex;
            }
            entry->mImage = loadGameImage(name, container);
            entry->mOwnsImage = true;
            frames.push_back(std::move(entry));
        }
    }
}

OstrelFrameEntry* SpriteDescription::findFrame(const std::wstring& frameName,
                                               const std::wstring& animation) const
{
    const FrameList* frames =
        getAnimation(base::ToNarrowString(animation, base::StringEncoding::Utf8));
    if (frames == nullptr)
    {
        return nullptr;
    }
    for (const auto& frame : *frames)
    {
        if (frame->mName == frameName)
        {
            return frame.get();
        }
    }
    return nullptr;
}

const SpriteDescription::FrameList* SpriteDescription::getAnimation(const std::string& name) const
{
    // A find, unlike indexing, adds no empty list for an unknown name.
    auto found = mAnimations.find(name);
    return found != mAnimations.end() ? &found->second : nullptr;
}
