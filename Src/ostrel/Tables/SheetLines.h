#pragma once

#include <string>
#include <vector>

// The lines of a semicolon-separated sheet whose fields hold no spaces: the
// file read whole (a UTF-8 signature skipped) and split at line feeds, each
// line with every space removed and trimmed of tabs; blank lines are left
// out. A missing file has no lines.
std::vector<std::string> readPackedSheetLines(const std::wstring& path);
