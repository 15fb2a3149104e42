#pragma once

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Image;
}

// The logo list of the start-up splash, "logo/logo.ini": lines of
// "label;name,name,...", of which the second field names the pages (each the
// picture logo/<name>) in order. Spaces are removed everywhere; a line whose
// second field is missing or empty names one page without a picture.
inline constexpr const wchar_t* kLogoListPath = L"logo/logo.ini";

// The page names in file order; a missing file gives none. Each name loses one
// carriage return at its end and blank lines are skipped, so lists with CR LF
// ends read like LF ones.
std::vector<std::string> readLogoNames(const std::wstring& path);

// The picture logo/<name>; null for an empty name, for a name that is not a
// plain file name (a folder part, "..", an absolute path: logged) and for a
// picture that does not load.
std::unique_ptr<render::Image> loadLogoImage(const std::string& name);
