/*
 * Loads a sound by finding its file, reading it whole into a temporary buffer and handing the
 * bytes to the audio library, which returns a sample id.
 */
#include "Core/Sound/ResourceSound.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/Resource/ResourceManager.h"

#include <memory>
#include <vector>

namespace resource
{

namespace
{
const wchar_t* const kSoundExtensions[] = {L"", L".ogg", L".wav"};
}

void ResourceSound::Release()
{
    // The type of this selects the manager's map for sounds. The call may delete the object, so
    // nothing may touch it afterwards.
    ResourceManager::Instance()->Release(this);
}

PvResultEnum ResourceSound::DoLoad()
{
    std::unique_ptr<file::FileInfo> info(
        file::FileManager::Instance()->Open(mName, kSoundExtensions, 3, nullptr));
    if (info == nullptr)
    {
        return PV_FAIL;
    }
    std::unique_ptr<base::Stream> stream(info->OpenStream());
    if (stream == nullptr)
    {
        return PV_FAIL;
    }
    int size = stream->GetSize();
    // The extra byte keeps the buffer non-empty even for a size of 0; only the stream's own size
    // is read and passed on.
    std::vector<unsigned char> buffer(size_t(size > 0 ? size : 0) + 1);
    if (size <= 0 || stream->Read(buffer.data(), size) != size)
    {
        PV_LOG(L"Cannot read sound file '%s'\n") % info->mFullPath;
        return PV_FAIL;
    }
    mSample = audio::LoadSample(buffer.data(), size_t(size));
    return PV_OK;
}

PvResultEnum ResourceSound::DoUnload()
{
    audio::FreeSample(mSample);
    mSample = 0;
    return PV_OK;
}

} // namespace resource
