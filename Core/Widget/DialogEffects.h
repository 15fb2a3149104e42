#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/Base/Task.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

namespace lightwave
{
class MeshImageLoader;
}

namespace widget
{

class Dialog;

// How a dialog appears and disappears: a task ticked by the frame manager
// while it runs. Show ends in Dialog::OnShown, Hide in Dialog::Close. Stop
// ends the task at once and lets the dialog go, leaving its layers as they
// are.
class DialogEffects : public base::Task
{
public:
    DialogEffects(bool deleteOnFinish, bool autoFinish, bool keepsParentAlive)
        : base::Task(deleteOnFinish, autoFinish, keepsParentAlive)
    {
    }
    // The dialog forgets these effects.
    ~DialogEffects() override;

    virtual PvResultEnum SetDialog(Dialog* dialog);
    virtual PvResultEnum Show() = 0;
    virtual PvResultEnum Hide() = 0;
    virtual void Stop();

    Dialog* GetDialog() const { return mDialog; }

protected:
    Dialog* mDialog = nullptr;
};

// One configured effect: read from its element of the configuration, it
// makes the effects of each dialog that uses it.
class DialogEffectsData
{
public:
    virtual ~DialogEffectsData() = default;
    virtual PvResultEnum Load(const tinyxml2::XMLElement* element) = 0;
    virtual PvResultEnum CreateEffects(Dialog* dialog, DialogEffects** effects) = 0;
};

class DialogEffectsDataCreatorBase
{
public:
    virtual ~DialogEffectsDataCreatorBase() = default;
    virtual DialogEffectsData* Create() = 0;
};

template <class T>
class DialogEffectsDataCreator : public DialogEffectsDataCreatorBase
{
public:
    DialogEffectsData* Create() override { return new T; }
};

// The configured effects: effect descriptions by name, made by the creator
// registered for their type, and the effect each dialog name uses.
class DialogEffectsManager : public base::Singletone<DialogEffectsManager>
{
public:
    // Knows the type "Anim": effects played by keyframe animations.
    DialogEffectsManager();
    // Preloaded effects hold animation resources.
    std::vector<base::SingletoneBase*> GetDependencies() override;

    // The "DialogEffects" element: "Data" holds one child per effect (the
    // element name is the type, attribute "name" the effect name), "Dialogs"
    // one child per dialog name with the attribute "effects". A malformed
    // entry fails with 1; the entries before it stay.
    PvResultEnum Load(const tinyxml2::XMLElement* element);
    // No effects (and 0) for a dialog name that is not configured; 1 when
    // its effect name names no description.
    PvResultEnum CreateEffects(Dialog* dialog, DialogEffects** effects);
    // 1 when the type is registered already.
    template <class T>
    PvResultEnum RegisterDataCreator(const std::string& type)
    {
        if (mCreators.count(type) != 0)
        {
            return PV_FAIL;
        }
        mCreators[type] = std::make_unique<DialogEffectsDataCreator<T>>();
        return PV_OK;
    }

    bool HasEffect(const std::string& name) const { return mData.count(name) != 0; }
    const std::map<std::string, std::string>& GetDialogs() const { return mDialogs; }

    // The loader the effects' animations load their mesh textures through:
    // the application's renderer, installed before the configuration loads.
    void SetImageLoader(lightwave::MeshImageLoader* loader) { mImageLoader = loader; }
    lightwave::MeshImageLoader* GetImageLoader() const { return mImageLoader; }

private:
    std::map<std::string, std::unique_ptr<DialogEffectsDataCreatorBase>> mCreators;
    std::map<std::string, std::unique_ptr<DialogEffectsData>> mData;
    std::map<std::string, std::string> mDialogs;
    lightwave::MeshImageLoader* mImageLoader = nullptr;
};

} // namespace widget
