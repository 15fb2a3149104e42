// Feeds arbitrary bytes to the profiles store as profiles.xml. A file it
// sets aside as damaged is never written over; a file it accepts is saved
// and read back with the same profiles and the same current one, without
// being set aside: what Load accepts, Save writes in a form Load accepts.

#include "Core/Base/StringUtils.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "Tools/fuzz/formats/FuzzSupport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

bool SetAside(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().filename().string().rfind("profiles.xml.bad", 0) == 0)
        {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
    {
        return 0;
    }
    const std::string folder = fuzz::PrivateFolder() + "user/";
    static const bool ready = [&folder]
    {
        return file::UserDataFileContainer::Instance()->SetRoot(
                   base::ToWideString(folder, base::StringEncoding::Utf8)) == PV_OK;
    }();
    fuzz::Check(ready, "profiles_fuzz", "no user folder");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        std::filesystem::remove(entry.path());
    }
    fuzz::WriteFile(folder + "profiles.xml", data, size);

    file::Profiles* profiles = file::Profiles::Instance();
    profiles->Load();
    if (SetAside(folder))
    {
        return 0;
    }
    const std::vector<std::wstring> names = profiles->GetProfileNames();
    const std::wstring current = profiles->GetCurrentProfileName();
    fuzz::Check(profiles->Save() == 0, "profiles_fuzz", "an accepted file cannot be saved");
    profiles->Load();
    fuzz::Check(!SetAside(folder), "profiles_fuzz", "a saved file is set aside as damaged");
    fuzz::Check(profiles->GetProfileNames() == names, "profiles_fuzz",
                "the profiles changed through a save");
    fuzz::Check(profiles->GetCurrentProfileName() == current, "profiles_fuzz",
                "the current profile changed through a save");
    return 0;
}
