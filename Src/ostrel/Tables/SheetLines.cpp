/*
 * Packs the lines of a sheet one by one; lines that end up empty are kept, so line positions still
 * match those of readSheetLines.
 */
#include "Src/ostrel/Tables/SheetLines.h"

#include "Core/Base/StringUtils.h"
#include "Src/ostrel/Content/GameData.h"

std::vector<std::string> readPackedSheetLines(const std::wstring& path)
{
    std::vector<std::string> packedLines;
    for (const std::string& line : readSheetLines(path))
    {
        std::string packed;
        base::RemoveChar(line, ' ', packed);
        base::Trim(packed);
        packedLines.push_back(packed);
    }
    return packedLines;
}
