/*
 * Turns a semicolon sheet into a table of loaded sounds and plays the first usable one for a tag.
 * Loading replaces the table, and playing searches it from the front. Sound effects and music both
 * ask the same volume source for their level when they start, and pass its answer through
 * clampVolume.
 */
#include "Src/ostrel/Content/SoundTags.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Base/Tokenizer.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Ports/VolumeSource.h"

#include <cmath>

namespace
{

const char* const kSoundFolder = "ostrel/data/sound/";

} // namespace

namespace w7
{

SoundTags::SoundTags() = default;

SoundTags::~SoundTags() = default;

std::vector<base::SingletoneBase*> SoundTags::GetDependencies()
{
    std::vector<base::SingletoneBase*> dependencies;
    if (SoundSystem* sound = SoundSystem::Peek())
    {
        dependencies.push_back(sound);
    }
    if (resource::ResourceManager* resources = resource::ResourceManager::Peek())
    {
        dependencies.push_back(resources);
    }
    return dependencies;
}

void SoundTags::load(const std::wstring& path)
{
    mEntries.clear();
    // A missing volume or group field carries the previous line's value.
    float volume = 0.0f;
    int group = 0;
    for (const std::string& line : readSheetLines(path))
    {
        std::string packed;
        // Spaces go before the split, so "shot ; bang ; 0.5" yields the fields "shot", "bang" and
        // 0.5.
        base::RemoveChar(line, ' ', packed);
        base::Tokenizer<char> fields(packed, ';');
        std::string tag;
        std::string file;
        fields.Next(&tag);
        fields.Next(&file);
        fields >> volume >> group;
        if (!tag.empty() && tag[0] == '#')
        {
            continue;
        }
        Entry entry;
        entry.mTag = base::ToWideString(tag, base::StringEncoding::Utf8);
        entry.mFile = base::ToWideString(file, base::StringEncoding::Utf8);
        entry.mVolume = volume;
        entry.mGroup = group;
        if (!entry.mFile.empty())
        {
            if (isSafeDataPath(entry.mFile))
            {
                entry.mSound.reset(SoundSystem::Instance()->CreateSound(kSoundFolder + file));
            }
            else
            {
                PV_LOG(L"Sound tag %s names a file outside the sound folder: %s\n") % entry.mTag %
                    entry.mFile;
            }
        }
        // A line without a file, or with a rejected one, still gets an entry. It has no sound, so
        // play passes over it and tries later entries of the same tag.
        mEntries.push_back(std::move(entry));
    }
}

bool SoundTags::play(const std::wstring& tag)
{
    for (Entry& entry : mEntries)
    {
        if (entry.mTag != tag || entry.mFile.empty() || entry.mSound == nullptr)
        {
            continue;
        }
        // The level is read at each play, so a changed setting applies from the next sound on.
        entry.mSound->SetVolume(
            mVolumes != nullptr ? clampVolume(mVolumes->getSoundVolume()) : 1.0f, 0.0f);
        entry.mSound->Play();
        return true;
    }
    return false;
}

} // namespace w7

void playMusic(const std::wstring& path)
{
    SoundSystem* sound = SoundSystem::Instance();
    sound->SetPlaylist({base::ToNarrowString(path, base::StringEncoding::Utf8)});
    VolumeSource* volumes = w7::SoundTags::Instance()->getVolumeSource();
    sound->SetMusicVolume(volumes != nullptr ? clampVolume(volumes->getMusicVolume()) : 1.0f);
}

float clampVolume(float volume)
{
    // NaN needs its own test: both comparisons below are false for it, so it would be returned
    // unchanged. Otherwise -0.2 gives 0 and 1.7 gives 1.
    if (std::isnan(volume))
    {
        return 1.0f;
    }
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}
