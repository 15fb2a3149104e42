#pragma once

// The names the game's code asks for by fixed names, as the checks hold
// them; tools and tests build data roots from them.

#include <string>
#include <utility>
#include <vector>

namespace datacheck
{

// Keys of ostrel/strings.csv the code looks up by fixed names.
std::vector<std::string> FixedStringKeys();
// Sound tags the code plays by fixed names.
std::vector<std::string> FixedSoundTags();
// Effects the code creates by name, each with whether it must loop (true)
// or play once (false); effects that may do either are listed as once.
std::vector<std::pair<std::string, bool>> FixedEffects();
// Root frames of the description ostrel/ui ("ui/brush", ...).
std::vector<std::string> UiFrames();
// Descriptions the code looks up by name ("ui", "spots", ...).
std::vector<std::string> NamedDescriptions();
// The layers a layout must have, each with whether it needs a picture.
std::vector<std::pair<std::string, bool>> RequiredLayers(const std::string& layout);

} // namespace datacheck
