#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

namespace render
{
class Image;
}

namespace tinyxml2
{
class XMLElement;
}

class OstrelFrameEntry;

// One layout folder read as a set of named animations, each a list of frame
// entries: the layers lying directly in the folder's sub-folder of that name
// (the root animation: directly in the folder). A data-sheet row may add a
// static picture. The frame entries are shared by every player of the
// description.
class SpriteDescription
{
public:
    using FrameList = std::vector<std::unique_ptr<OstrelFrameEntry>>;

    // The animations below folder of a container shared by many descriptions
    // (not kept); named "ostrel/" + folder.
    SpriteDescription(file::ImageContainer* container, const std::wstring& folder);
    // The container at the path name, kept open; no animations when it does
    // not open.
    explicit SpriteDescription(const std::wstring& name);
    // A data-sheet row: the container "ostrel/" + "psd" when the row names
    // one, and the static picture "ostrel/" + "img" when the row names one.
    explicit SpriteDescription(const tinyxml2::XMLElement* row);
    ~SpriteDescription();
    SpriteDescription(const SpriteDescription&) = delete;
    SpriteDescription& operator=(const SpriteDescription&) = delete;

    // Reads every animation name below the sub-folder (empty: the top level).
    void loadFromPsd(file::ImageContainer* container, const std::wstring& subFolder);

    // The first frame of the animation whose name is exactly frameName; null
    // when there is none.
    OstrelFrameEntry* findFrame(const std::wstring& frameName, const std::wstring& animation) const;
    // The frames of the animation ("" the root); null for a name never read.
    const FrameList* getAnimation(const std::string& name) const;

    std::wstring mName;
    std::unique_ptr<render::Image> mImage;
    bool mAnimated = false;
    std::wstring mImagePath;
    std::unique_ptr<file::ImageContainer> mContainer;
    std::map<std::string, FrameList> mAnimations;
};

// The animation names a sprite folder is read for, in reading order; the empty
// name is the root animation.
const std::vector<std::string>& spriteAnimationNames();
