#pragma once

#include <filesystem>
#include <string>

namespace test
{

// The whole file, empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The gems of the first profile in the text of a profiles.xml, -1 when the
// text does not parse or holds none.
int StoredGems(const std::string& profiles);

} // namespace test
