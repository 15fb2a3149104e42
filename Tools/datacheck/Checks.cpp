/*
 * Shared tests for a string key, a layer and a data path, each of which writes its own error to
 * the report, so callers need not report the fault again.
 */
#include "Tools/datacheck/Checks.h"

#include "Tools/datacheck/DataSet.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Text.h"

namespace datacheck
{

void RequireString(DataSet& data, Report& report, const std::string& key,
                   const std::string& file, int line, const std::string& element)
{
    const StringsFile& strings = data.GetStrings();
    // When the strings file was not found, keys are not reported one by one.
    if (!strings.mFound || strings.Has(key))
    {
        return;
    }
    report.Error(file, line, element,
                 "string key " + Quoted(key) + " is missing from " + kStringsFile);
}

// Returns whether the layer exists. A layer without its picture is reported but still gives true.
bool RequireLayer(LayerFolder& folder, Report& report, const std::string& name, bool picture,
                  const std::string& why)
{
    const LayerEntry* layer = folder.Find(name);
    const std::string because = why.empty() ? std::string() : " (" + why + ")";
    if (layer == nullptr)
    {
        // A missing layer has no line of its own, hence 0.
        report.Error(folder.GetIndexFile(), 0, name, "missing layer" + because);
        return false;
    }
    if (picture && !folder.HasPicture(name))
    {
        report.Error(folder.GetIndexFile(), layer->mLine, name,
                     "the layer has no picture file" + because);
    }
    return true;
}

bool CheckDataPath(Report& report, const std::string& path, const std::string& file, int line,
                   const std::string& element)
{
    // PathFault gives a value only for a bad path, and its text opens the message.
    if (const std::optional<std::string> fault = PathFault(path))
    {
        report.Error(file, line, element, *fault + ": " + Quoted(path));
        return false;
    }
    return true;
}

} // namespace datacheck
