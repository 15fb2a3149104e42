#pragma once

#include "Core/Base/Singletone.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class OstrelFrameEntry;
class SpriteDescription;

// The catalogue of sprite descriptions, searched from the front in the order
// they were made; the first match wins.
class OstrelResources : public base::Singletone<OstrelResources>
{
public:
    OstrelResources();
    ~OstrelResources() override;

    // The descriptions' pictures go while the application's renderer, the
    // resource manager and the file manager still exist.
    std::vector<base::SingletoneBase*> GetDependencies() override;

    // The stored description of that name, or null; loads nothing.
    SpriteDescription* findDescription(const std::wstring& name) const;
    // The stored description of that name, else a new one loaded by name.
    SpriteDescription* getDescription(const std::wstring& name);
    // The description of a data-sheet row: with a "psd" value the one named
    // "ostrel/" + psd, else the one whose picture is "ostrel/" + img; made
    // when there is none yet. Null for a row with neither value or with a
    // value that is not a path inside the data folder.
    SpriteDescription* getProtoDescription(const tinyxml2::XMLElement* row);
    // One description per top-level folder of the layout at path, in the
    // layout's folder order.
    void loadAnimationFolder(const std::wstring& path);
    // The frame of that full layer name in that animation of a stored
    // description; null when either is missing.
    OstrelFrameEntry* findFrame(const std::wstring& description, const std::wstring& frame,
                                const std::wstring& animation) const;
    // Deletes every description.
    void clear();

    const std::vector<std::unique_ptr<SpriteDescription>>& getDescriptions() const
    {
        return mDescriptions;
    }

private:
    std::vector<std::unique_ptr<SpriteDescription>> mDescriptions;
};
