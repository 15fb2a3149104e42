#pragma once

#include "Core/Base/Singletone.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace file
{

// profiles.xml in the user-data folder: the named player profiles and which
// one is current. The game keeps its own nodes inside the current "Profile"
// element. A damaged file is moved aside, never written over.
class Profiles : public base::Singletone<Profiles>
{
public:
    static const wchar_t* const kDefaultName;

    Profiles();
    // Saves the document, then frees it.
    ~Profiles() override;

    // Destroyed (and saved) before the user-data container.
    std::vector<base::SingletoneBase*> GetDependencies() override;

    // (Re)reads profiles.xml; a missing file starts one default profile.
    // Removes the temporary files of saves that did not finish.
    void Load();
    // Writes the document's declaration (when it has one) and its Profiles
    // element, in a form Load reads back; 0 on success, else the XML
    // library's error. Two processes may save at once: each writes its own
    // temporary file and renames it over profiles.xml.
    int Save();
    // A second instance of the program reads the profiles of the one
    // already running but never writes them.
    void SetSavingAllowed(bool allowed) { mSavingAllowed = allowed; }

    std::vector<std::wstring> GetProfileNames() const;
    std::wstring GetCurrentProfileName() const;
    // Switches to the named profile, creating it when there is none.
    void SetCurrentProfile(const std::wstring& name);
    // Renames the current profile. Refused (false) when another profile
    // already has the name, which would make one of the two unreachable.
    bool RenameCurrentProfile(const std::wstring& name);
    void DeleteProfile(const std::wstring& name);

    // The current "Profile" element, for the game's progress store.
    tinyxml2::XMLElement* GetCurrentProfile() const { return mCurrent; }
    tinyxml2::XMLDocument* GetDocument() const { return mDocument.get(); }

private:
    tinyxml2::XMLElement* FindProfile(const std::wstring& name) const;
    void StartFresh();
    // False when the damaged file stays where it is.
    bool MoveDamagedFileAside();

    std::unique_ptr<tinyxml2::XMLDocument> mDocument;
    tinyxml2::XMLElement* mRoot = nullptr;
    tinyxml2::XMLElement* mCurrent = nullptr;
    bool mSavingAllowed = true;
    // A damaged profiles.xml that could not be moved aside is never
    // written over.
    bool mKeepingDamagedFile = false;
};

} // namespace file
