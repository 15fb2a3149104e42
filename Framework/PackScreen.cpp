/*
 * Writes the packs one after another and stops at the first failure; packs finished before it stay
 * on disk.
 */
#include "Framework/PackScreen.h"

#include "Core/File/FileManager.h"
#include "Framework/PackWriter.h"

namespace gui
{

PvResultEnum PackScreen::Init()
{
    for (const auto& [folder, pack] : file::FileManager::Instance()->GetMounts())
    {
        if (PvResultEnum result = framework::WritePack(folder, pack); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

} // namespace gui
