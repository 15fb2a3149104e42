#pragma once

#include "Core/Base/Singletone.h"

#include <memory>
#include <string>
#include <vector>

class Sound;
class VolumeSource;

namespace w7
{

// Sounds played by tag ("simple", "buildTower", "tower%dshot", ...) at the
// player's sound volume. The table comes from a semicolon sheet of lines
// "tag;file;volume;group"; the files lie under "ostrel/data/sound/" and are
// named without extension.
class SoundTags : public base::Singletone<SoundTags>
{
public:
    struct Entry
    {
        std::wstring mTag;
        std::wstring mFile;   // without folder and extension; empty plays nothing
        float mVolume = 0.0f; // as the sheet says; playback does not use it
        int mGroup = 0;       // as the sheet says; playback does not use it
        std::unique_ptr<Sound> mSound;
    };

    SoundTags();
    ~SoundTags() override;

    // The sounds must go while the sound system and the resource manager
    // still exist.
    std::vector<base::SingletoneBase*> GetDependencies() override;

    // Replaces the table with the lines of the sheet at path and loads their
    // sounds. A missing sheet leaves the table empty.
    void load(const std::wstring& path);

    // Plays the first entry of the tag that has a sound, from its start, at
    // the player's sound volume; false when none has.
    bool play(const std::wstring& tag);

    // Where the volumes come from; null (the default) plays at full volume.
    // The owner clears it before it goes.
    void setVolumeSource(VolumeSource* source) { mVolumes = source; }
    VolumeSource* getVolumeSource() const { return mVolumes; }

    const std::vector<Entry>& getEntries() const { return mEntries; }

private:
    std::vector<Entry> mEntries;
    VolumeSource* mVolumes = nullptr;
};

} // namespace w7

// Starts the music file at path (with its extension) as a one-track playlist,
// which repeats, at the player's music volume.
void playMusic(const std::wstring& path);

// A volume as the audio side takes it: clamped to 0..1, and full for a value
// that is not a number.
float clampVolume(float volume);
