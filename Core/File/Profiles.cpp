#include "Core/File/Profiles.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/FileStream.h"
#include "Core/File/Path.h"
#include "Core/File/UserDataFileContainer.h"
#include "Platform/Win32/Process.h"

#include <tinyxml2.h>

namespace file
{

const wchar_t* const Profiles::kDefaultName = L"Player01234567890123456789";

namespace
{

const wchar_t* const kFileName = L"profiles.xml";

std::wstring NameOf(const tinyxml2::XMLElement* profile)
{
    const char* name = profile->Attribute("name");
    return base::ToWideString(name != nullptr ? name : "", base::StringEncoding::Utf8);
}

std::string Utf8(const std::wstring& text)
{
    return base::ToNarrowString(text, base::StringEncoding::Utf8);
}

bool ReadUserFile(const std::wstring& name, std::string& bytes)
{
    std::unique_ptr<FileInfo> info(
        UserDataFileContainer::Instance()->Open(name, nullptr, 0, nullptr));
    if (info == nullptr)
    {
        return false;
    }
    std::unique_ptr<base::Stream> stream(info->OpenStream());
    if (stream == nullptr)
    {
        return false;
    }
    int size = stream->GetSize();
    bytes.assign(size_t(size > 0 ? size : 0), '\0');
    return size >= 0 && stream->Read(bytes.data(), size) == size;
}

// The process number in the name of a save's temporary file
// (profiles.xml.<process>.<counter>.tmp), 0 when name is not one.
unsigned TemporaryOwner(const std::wstring& name)
{
    const std::wstring prefix = std::wstring(kFileName) + L".";
    const std::wstring suffix = L".tmp";
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    {
        return 0;
    }
    const std::wstring middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dot = middle.find(L'.');
    const auto digits = [](const std::wstring& text) {
        return !text.empty() && text.size() <= 9 &&
               text.find_first_not_of(L"0123456789") == text.npos;
    };
    if (dot == std::wstring::npos || !digits(middle.substr(0, dot)) ||
        !digits(middle.substr(dot + 1)))
    {
        return 0;
    }
    return unsigned(std::stoul(middle.substr(0, dot)));
}

// A save that was cut short (the process was killed, the machine went off)
// leaves its temporary file; profiles.xml itself is still the previous
// whole file. The temporaries of processes that no longer run are removed;
// those of a process still saving are left to it.
void RemoveUnfinishedSaves()
{
    UserDataFileContainer* folder = UserDataFileContainer::Instance();
    std::vector<std::wstring> names;
    folder->ListFiles(L"", names, false, true);
    const unsigned self = platform::GetCurrentProcessId();
    for (const std::wstring& name : names)
    {
        const unsigned owner = TemporaryOwner(name);
        if (owner == 0 || (owner != self && platform::IsProcessRunning(owner)))
        {
            continue;
        }
        if (FileManager::Instance()->DeleteFile(folder->GetFullPath() + name) == PV_OK)
        {
            PV_LOG(L"Removed %s, left by a save that did not finish\n") % name;
        }
    }
}

// Temporary names a save tries before it gives up.
constexpr int kTemporaryAttempts = 16;

// Opens a temporary file of this process beside path that no other save
// uses: the process number and a counter in its name, made only when no file
// has that name yet.
bool OpenTemporary(const std::wstring& path, base::FileStream& stream, std::wstring* temporary)
{
    static unsigned sCounter = 0;
    const std::wstring process = std::to_wstring(platform::GetCurrentProcessId());
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt)
    {
        *temporary = path + L"." + process + L"." + std::to_wstring(++sCounter) + L".tmp";
        if (stream.Open(*temporary, FileHandleWin32::kWrite, FileHandleWin32::kCreateNew) == PV_OK)
        {
            return true;
        }
    }
    return false;
}

// Writes bytes to path through a temporary file in the same folder, flushed
// to disk before it replaces path, so that a crash or a full disk leaves the
// previous file whole; the folder is flushed after the rename, so that the
// new name survives a power loss too.
int WriteFileSafely(const std::wstring& path, const std::string& bytes)
{
    std::wstring temporary;
    {
        base::FileStream stream;
        if (!OpenTemporary(path, stream, &temporary))
        {
            return tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED;
        }
        bool written = stream.Write(bytes.data(), int(bytes.size())) == int(bytes.size()) &&
                       stream.GetHandle().Flush() == PV_OK;
        bool closed = stream.GetHandle().Close() == PV_OK;
        if (!written || !closed)
        {
            FileManager::Instance()->DeleteFile(temporary);
            return tinyxml2::XML_ERROR_FILE_READ_ERROR;
        }
    }
    if (FileManager::Instance()->RenameFile(temporary, path) != PV_OK)
    {
        FileManager::Instance()->DeleteFile(temporary);
        return tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED;
    }
    if (FileManager::Instance()->FlushDirectory(GetDirectory(path)) != PV_OK)
    {
        PV_LOG(L"Cannot flush the folder of %s\n") % path;
    }
    return tinyxml2::XML_SUCCESS;
}

} // namespace

Profiles::Profiles() = default;

Profiles::~Profiles()
{
    if (mDocument != nullptr)
    {
        Save();
    }
}

std::vector<base::SingletoneBase*> Profiles::GetDependencies()
{
    return {UserDataFileContainer::Instance()};
}

void Profiles::StartFresh()
{
    mDocument = std::make_unique<tinyxml2::XMLDocument>(true);
    mRoot = mDocument->NewElement("Profiles");
    mDocument->InsertEndChild(mRoot);
    mCurrent = nullptr;
    SetCurrentProfile(kDefaultName);
}

bool Profiles::MoveDamagedFileAside()
{
    // Earlier damaged copies stay: the first free name is taken.
    UserDataFileContainer* folder = UserDataFileContainer::Instance();
    std::wstring target = std::wstring(kFileName) + L".bad";
    for (int n = 2; folder->Exists(target, nullptr, 0, nullptr); ++n)
    {
        target = std::wstring(kFileName) + L".bad" + std::to_wstring(n);
    }
    std::wstring root = folder->GetFullPath();
    if (FileManager::Instance()->RenameFile(root + kFileName, root + target) == PV_OK)
    {
        PV_LOG(L"The damaged profiles file was kept as %s\n") % (root + target);
        return true;
    }
    PV_LOG(L"Cannot move the damaged profiles file aside; it is kept and the profiles of this "
           L"run are not saved\n");
    return false;
}

void Profiles::Load()
{
    mRoot = nullptr;
    mCurrent = nullptr;
    mKeepingDamagedFile = false;
    RemoveUnfinishedSaves();
    if (!UserDataFileContainer::Instance()->Exists(kFileName, nullptr, 0, nullptr))
    {
        StartFresh();
        return;
    }

    std::string bytes;
    mDocument = std::make_unique<tinyxml2::XMLDocument>(true);
    bool read = ReadUserFile(kFileName, bytes);
    if (read && mDocument->Parse(bytes.data(), bytes.size()) == tinyxml2::XML_SUCCESS)
    {
        mRoot = mDocument->FirstChildElement("Profiles");
        if (mRoot != nullptr)
        {
            const char* current = mRoot->Attribute("currentProfile");
            SetCurrentProfile(
                base::ToWideString(current != nullptr ? current : "", base::StringEncoding::Utf8));
            return;
        }
        PV_LOG(L"profiles.xml has no Profiles element; starting with a new profile\n");
    }
    else if (!read)
    {
        PV_LOG(L"profiles.xml cannot be read; starting with a new profile\n");
    }
    else
    {
        PV_LOG(L"profiles.xml is damaged (%s); starting with a new profile\n") %
            base::ToWideString(mDocument->ErrorStr(), base::StringEncoding::Utf8);
    }
    mKeepingDamagedFile = !MoveDamagedFileAside();
    StartFresh();
}

int Profiles::Save()
{
    if (mDocument == nullptr || mRoot == nullptr)
    {
        // A document without its root would wipe every profile.
        return tinyxml2::XML_ERROR_EMPTY_DOCUMENT;
    }
    if (mKeepingDamagedFile)
    {
        // Saving would replace the only copy of the player's damaged data.
        PV_LOG(L"profiles.xml could not be set aside; not saved\n");
        return tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED;
    }
    if (!mSavingAllowed)
    {
        PV_LOG(L"profiles.xml belongs to the instance already running; not saved\n");
        return tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED;
    }
    // Only what Load reads: the declaration the file began with and the
    // root. Text, stray tags or elements beside the root would come out in a
    // form the parser refuses, and the next start would set the file aside.
    tinyxml2::XMLPrinter printer;
    const tinyxml2::XMLNode* first = mDocument->FirstChild();
    if (first != nullptr && first->ToDeclaration() != nullptr)
    {
        first->Accept(&printer);
    }
    mRoot->Accept(&printer);
    std::string bytes(printer.CStr(), size_t(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
    std::wstring path = UserDataFileContainer::Instance()->GetFullPath() + kFileName;
    tinyxml2::XMLDocument check(true);
    if (check.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS ||
        check.FirstChildElement("Profiles") == nullptr)
    {
        PV_LOG(L"The profiles would not read back; %s is kept as it is\n") % path;
        return tinyxml2::XML_ERROR_PARSING;
    }
    int result = WriteFileSafely(path, bytes);
    if (result != tinyxml2::XML_SUCCESS)
    {
        PV_LOG(L"Cannot save %s\n") % path;
    }
    return result;
}

tinyxml2::XMLElement* Profiles::FindProfile(const std::wstring& name) const
{
    if (mRoot == nullptr)
    {
        return nullptr;
    }
    for (tinyxml2::XMLElement* profile = mRoot->FirstChildElement("Profile"); profile != nullptr;
         profile = profile->NextSiblingElement("Profile"))
    {
        if (NameOf(profile) == name)
        {
            return profile;
        }
    }
    return nullptr;
}

std::vector<std::wstring> Profiles::GetProfileNames() const
{
    std::vector<std::wstring> names;
    if (mRoot == nullptr)
    {
        return names;
    }
    for (const tinyxml2::XMLElement* profile = mRoot->FirstChildElement("Profile");
         profile != nullptr; profile = profile->NextSiblingElement("Profile"))
    {
        names.push_back(NameOf(profile));
    }
    return names;
}

std::wstring Profiles::GetCurrentProfileName() const
{
    return mCurrent != nullptr ? NameOf(mCurrent) : std::wstring();
}

void Profiles::SetCurrentProfile(const std::wstring& name)
{
    if (mRoot == nullptr)
    {
        Load();
    }
    mCurrent = FindProfile(name);
    if (mCurrent == nullptr)
    {
        mCurrent = mDocument->NewElement("Profile");
        mCurrent->SetAttribute("name", Utf8(name).c_str());
        mRoot->InsertEndChild(mCurrent);
    }
    mRoot->SetAttribute("currentProfile", Utf8(NameOf(mCurrent)).c_str());
}

bool Profiles::RenameCurrentProfile(const std::wstring& name)
{
    if (mCurrent == nullptr)
    {
        return false;
    }
    tinyxml2::XMLElement* holder = FindProfile(name);
    if (holder != nullptr && holder != mCurrent)
    {
        return false;
    }
    mCurrent->SetAttribute("name", Utf8(name).c_str());
    mRoot->SetAttribute("currentProfile", Utf8(name).c_str());
    return true;
}

void Profiles::DeleteProfile(const std::wstring& name)
{
    tinyxml2::XMLElement* profile = FindProfile(name);
    bool removedCurrent = profile != nullptr && profile == mCurrent;
    if (profile != nullptr)
    {
        mRoot->DeleteChild(profile);
    }
    if (removedCurrent)
    {
        mCurrent = nullptr;
    }
    if (removedCurrent || (profile == nullptr && mCurrent == nullptr))
    {
        std::vector<std::wstring> names = GetProfileNames();
        SetCurrentProfile(names.empty() ? std::wstring(kDefaultName) : names.front());
    }
}

} // namespace file
