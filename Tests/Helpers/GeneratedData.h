#pragma once

#include "Tests/Helpers/TempDir.h"

#include <filesystem>

namespace test
{

// The data root generated in this build tree, as the build names it in the
// environment variable ZENTH_DATA_DIR; empty when there is none. Tests never
// run on it directly (the game writes into its data root): they copy it.
std::filesystem::path GeneratedDataDir();

// Copies the generated data root into dir (its files at dir's top). False
// when there is no generated data root or the copy fails; tests then skip.
bool CopyGeneratedData(const TempDir& dir);

} // namespace test
