#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Particles/EffectDesc.h"

namespace particles
{

// Reads and checks an effect file. Returns null when anything is wrong, with
// every fault found appended to errors, one line each.
std::unique_ptr<EffectDesc> ParseEffect(const char* data, std::size_t size,
                                        std::vector<std::string>& errors);

// Whether a name taken from an effect file may become a file name: not empty,
// not absolute (no leading '/' or '\', no drive letter), no ".." part.
bool IsSafeRelativeName(const std::string& name);

} // namespace particles
