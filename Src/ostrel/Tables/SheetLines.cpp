#include "Src/ostrel/Tables/SheetLines.h"

#include "Core/Base/StringUtils.h"
#include "Core/Base/Tokenizer.h"
#include "Core/File/FileUtils.h"

std::vector<std::string> readPackedSheetLines(const std::wstring& path)
{
    std::string text = file::ReadTextFile(path);
    base::Trim(text);
    base::Tokenizer<char> lines(text, '\n', true);
    std::vector<std::string> packedLines;
    std::string line;
    while (lines.Next(&line))
    {
        std::string packed;
        base::RemoveChar(line, ' ', packed);
        base::Trim(packed);
        packedLines.push_back(packed);
    }
    return packedLines;
}
