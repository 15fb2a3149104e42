#pragma once

#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

namespace render
{
class Image;
}

namespace tinyxml2
{
class XMLElement;
}

// How the game reaches its data files.

// The folder of the game's data below the data root.
inline constexpr const wchar_t* kGameFolder = L"ostrel/";

// Whether a name taken from data may become a path below the data root: a
// non-empty relative path, without a leading '/' or '\', without a drive
// letter and without a ".." part.
bool isSafeDataPath(const std::wstring& name);

// A new picture of path (a layer name when a container is given), loaded
// through the game application's renderer; null when it cannot be loaded or
// there is no application. The caller owns it.
render::Image* loadGameImage(const std::wstring& path, file::ImageContainer* container);

// The lines of a semicolon sheet: the file read whole (a UTF-8 signature
// skipped), trimmed of spaces and tabs, split at line feeds. Each line is
// trimmed and loses one carriage return at its end, so sheets with CR LF ends
// read like those with LF ends; lines left empty are skipped. A missing file
// gives no lines.
std::vector<std::string> readSheetLines(const std::wstring& path);

// The attribute of a data row as wide text; empty when the row or the
// attribute is missing.
std::wstring readRowText(const tinyxml2::XMLElement* row, const char* name);
