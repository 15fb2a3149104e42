/*
 * Looks up one interface picture by frame name in the shared resources, without taking ownership
 * of it.
 */
#include "Src/ostrel/Controller/UiPictures.h"

#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"

render::Image* findUiPicture(const std::wstring& frame)
{
    const OstrelFrameEntry* entry = OstrelResources::Instance()->findFrame(L"ostrel/ui", frame, L"");
    return entry != nullptr ? entry->mImage : nullptr;
}
