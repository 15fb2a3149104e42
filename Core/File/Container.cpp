/*
 * Defines the image extension list and opens a found file through its container, giving null when
 * none is set.
 */
#include "Core/File/Container.h"

namespace file
{

const wchar_t* const kImageExtensions[kImageExtensionCount] = {L"",     L".dds", L".jpg",
                                                               L".gif", L".png", L".tga"};

base::Stream* FileInfo::OpenStream()
{
    return mContainer != nullptr ? mContainer->OpenFile(mFullPath) : nullptr;
}

} // namespace file
