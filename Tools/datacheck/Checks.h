#pragma once

// Helpers the families of checks share.

#include <string>

namespace datacheck
{

class DataSet;
class LayerFolder;
class Report;

// A string key asked for at file:line (line 0: by the code itself). Reported
// there when ostrel/strings.csv exists and lacks the key; a missing
// strings.csv is reported once, as a missing file.
void RequireString(DataSet& data, Report& report, const std::string& key,
                   const std::string& file, int line, const std::string& element);

// A layer the code asks for by name, with a picture when picture is set.
// Missing layers are reported against the folder's layers.xml (line 0), a
// missing picture at the layer's line. True when the layer is there.
bool RequireLayer(LayerFolder& folder, Report& report, const std::string& name, bool picture,
                  const std::string& why = std::string());

// A path taken from data: false, with a problem line, when it may not be
// used as a path.
bool CheckDataPath(Report& report, const std::string& path, const std::string& file, int line,
                   const std::string& element);

} // namespace datacheck
