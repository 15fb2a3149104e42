/*
 * Finds a data folder through an environment variable and copies its tree into a temporary
 * directory; an empty path means no usable folder.
 */
#include "Tests/Helpers/GeneratedData.h"

#include <cstdlib>

namespace test
{

std::filesystem::path GeneratedDataDir()
{
    const char* folder = std::getenv("ZENTH_DATA_DIR");
    std::error_code error;
    if (folder == nullptr || *folder == '\0' || !std::filesystem::is_directory(folder, error))
    {
        return std::filesystem::path();
    }
    return folder;
}

bool CopyGeneratedData(const TempDir& dir)
{
    const std::filesystem::path source = GeneratedDataDir();
    if (source.empty())
    {
        return false;
    }
    std::error_code error;
    // Errors land in error instead of being thrown; a failure midway can leave dir partly filled.
    std::filesystem::copy(source, dir.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
}

} // namespace test
