/*
 * Reads a file's bytes into a string and picks the gem amount out of profile XML. The two are
 * independent: StoredGems takes text, so it also works on XML that never was a file.
 */
#include "Tests/Helpers/StoredProfiles.h"

#include <tinyxml2.h>

#include <fstream>
#include <sstream>

namespace test
{

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int StoredGems(const std::string& profiles)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(profiles.data(), profiles.size()) != tinyxml2::XML_SUCCESS)
    {
        return -1;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("Profiles");
    // A missing element passes null down the chain and ends as -1.
    const tinyxml2::XMLElement* profile = root ? root->FirstChildElement("Profile") : nullptr;
    const tinyxml2::XMLElement* gems = profile ? profile->FirstChildElement("gems") : nullptr;
    return gems != nullptr ? gems->IntAttribute("amount", -1) : -1;
}

} // namespace test
