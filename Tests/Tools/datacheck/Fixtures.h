#pragma once

// For each family of checks, the smallest data root that passes it: only the
// files that family reads. Tests start from one and apply one fault.

#include "Tests/Tools/datacheck/DataRoot.h"

namespace datacheck_test
{

void PathsRoot(DataRoot& root);
void LayerFilesRoot(DataRoot& root);
void SpritesRoot(DataRoot& root);
void SheetsRoot(DataRoot& root);
void CampaignRoot(DataRoot& root);
void SpellsRoot(DataRoot& root);
void UpgradesRoot(DataRoot& root);
void LevelsRoot(DataRoot& root);
void ScenesRoot(DataRoot& root);
void TutorialRoot(DataRoot& root);
void LayoutsRoot(DataRoot& root);
void MediaRoot(DataRoot& root);
void TextBoxesRoot(DataRoot& root);
void StringsRoot(DataRoot& root);
void SoundsRoot(DataRoot& root);
void OtherRoot(DataRoot& root);

// The level of those roots (ostrel/levels_normal/level_01_01.xml): its
// elements one per line, see Fixtures.cpp for the line numbers.
std::vector<std::string> LevelLines();
// A font description with the printable ASCII glyphs on one page.
std::string FontText(const std::string& page);
// A valid effect file holding the given emitters (name, loops).
std::string EffectText(const std::vector<std::pair<std::string, bool>>& emitters);

} // namespace datacheck_test
