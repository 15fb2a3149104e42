/*
 * Gives a test its own folder on disk, made by the constructor and deleted by the destructor.
 * Names passed to WriteFile and ReadFile are relative to it.
 */
#include "Tests/Helpers/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test
{

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zenth-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot create a temporary folder");
    }
    mPath = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(mPath, ignored);
}

void TempDir::WriteFile(const std::string& relative, const std::string& bytes) const
{
    std::filesystem::path path = mPath / relative;
    // Lets a name such as "a/b.txt" work without preparing "a".
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string TempDir::ReadFile(const std::string& relative) const
{
    std::ifstream in(mPath / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace test
