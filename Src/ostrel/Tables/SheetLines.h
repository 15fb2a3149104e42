#pragma once

#include <string>
#include <vector>

// The lines of a semicolon-separated sheet whose fields hold no spaces, as
// readSheetLines gives them, each with every space removed and trimmed of
// tabs. A missing file has no lines.
std::vector<std::string> readPackedSheetLines(const std::wstring& path);
