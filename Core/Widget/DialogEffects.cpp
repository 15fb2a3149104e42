/*
 * Reads the effects configuration and makes the effects a dialog is configured for. Load fills two
 * maps: effect name to data, then dialog name to effect name. CreateEffects follows them in turn
 * and lets the data build the object. A dialog and its effects point at each other, so either side
 * clears the link when it goes: Stop at the dialog's request, the destructor when the effects go
 * first.
 */
#include "Core/Widget/DialogEffects.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffects.h"

#include <tinyxml2.h>

namespace widget
{

// ---------------------------------------------------------------------------
// DialogEffects

DialogEffects::~DialogEffects()
{
    // The dialog may hold newer effects by now; those are left alone.
    if (mDialog != nullptr && mDialog->GetEffects() == this)
    {
        mDialog->ForgetEffects();
    }
}

PvResultEnum DialogEffects::SetDialog(Dialog* dialog)
{
    mDialog = dialog;
    return PV_OK;
}

void DialogEffects::Stop()
{
    Finish();
    // From here on the destructor does not touch the dialog, which may be gone by then.
    mDialog = nullptr;
}

// ---------------------------------------------------------------------------
// DialogEffectsManager

namespace
{

std::wstring Wide(const char* text)
{
    return base::ToWideString(text != nullptr ? text : "", base::StringEncoding::Utf8);
}

} // namespace

DialogEffectsManager::DialogEffectsManager()
{
    RegisterDataCreator<DialogAnimEffectsData>("Anim");
}

std::vector<base::SingletoneBase*> DialogEffectsManager::GetDependencies()
{
    return {resource::ResourceManager::Instance()};
}

PvResultEnum DialogEffectsManager::Load(const tinyxml2::XMLElement* element)
{
    if (element == nullptr)
    {
        return PV_OK;
    }
    if (const tinyxml2::XMLElement* data = element->FirstChildElement("Data"); data != nullptr)
    {
        for (const tinyxml2::XMLElement* entry = data->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement())
        {
            // The element's name picks the type, so Anim gives a DialogAnimEffectsData.
            auto creator = mCreators.find(entry->Name());
            if (creator == mCreators.end())
            {
                PV_LOG(L"Dialog effects: unknown type %s\n") % Wide(entry->Name());
                return PV_FAIL;
            }
            const char* name = entry->Attribute("name");
            if (name == nullptr)
            {
                PV_LOG(L"Dialog effects: an effect of type %s has no name\n") % Wide(entry->Name());
                return PV_FAIL;
            }
            std::unique_ptr<DialogEffectsData> effect(creator->second->Create());
            if (PvResultEnum result = effect->Load(entry); result != PV_OK)
            {
                PV_LOG(L"Dialog effects: effect %s cannot be loaded\n") % Wide(name);
                return result;
            }
            // emplace keeps the first effect of a name; a second one counts as an error.
            if (!mData.emplace(name, std::move(effect)).second)
            {
                PV_LOG(L"Dialog effects: effect %s is defined twice\n") % Wide(name);
                return PV_FAIL;
            }
        }
    }
    if (const tinyxml2::XMLElement* dialogs = element->FirstChildElement("Dialogs");
        dialogs != nullptr)
    {
        for (const tinyxml2::XMLElement* entry = dialogs->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement())
        {
            const char* effect = entry->Attribute("effects");
            if (effect == nullptr)
            {
                PV_LOG(L"Dialog effects: dialog %s names no effects\n") % Wide(entry->Name());
                return PV_FAIL;
            }
            // The effect's name is not compared with mData here, so a misspelt one shows up in
            // CreateEffects.
            if (!mDialogs.emplace(entry->Name(), effect).second)
            {
                PV_LOG(L"Dialog effects: dialog %s is listed twice\n") % Wide(entry->Name());
                return PV_FAIL;
            }
        }
    }
    return PV_OK;
}

PvResultEnum DialogEffectsManager::CreateEffects(Dialog* dialog, DialogEffects** effects)
{
    *effects = nullptr;
    // Say dialog Menu is listed with effects fade: mDialogs turns Menu into fade, and mData turns
    // fade into the data. An unlisted dialog is no error and gets null; a listed one whose effect
    // is undefined fails.
    auto entry = mDialogs.find(dialog->GetName());
    if (entry == mDialogs.end())
    {
        return PV_OK;
    }
    auto data = mData.find(entry->second);
    if (data == mData.end())
    {
        return PV_FAIL;
    }
    return data->second->CreateEffects(dialog, effects);
}

} // namespace widget
