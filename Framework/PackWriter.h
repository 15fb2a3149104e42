#pragma once

#include "Core/Base/Result.h"

#include <string>

namespace framework
{

// Writes every file below folder (recursively, names relative to folder and
// ordered by their UTF-16 code units) into one pack archive at packPath: the
// header, then the bodies back to back. The pack is written to a temporary
// file beside packPath and renamed over it only when complete, so a failed
// write leaves any earlier pack as it was.
PvResultEnum WritePack(const std::wstring& folder, const std::wstring& packPath);

} // namespace framework
