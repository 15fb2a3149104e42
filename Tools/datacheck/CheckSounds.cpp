/*
 * Holds the sound sheet, the sound files and the music tracks against each other and against the
 * tags the game asks for. SoundChecks::Run starts an audio session, then walks the sheet, the
 * required tags, the leftover files and last the music. The sheet pass comes first because it
 * records the files it finds, and the pass for unused files reads that record. If the audio
 * library does not start, one error is reported and none of these passes runs.
 */
#include "Platform/Audio/Audio.h"
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Requirements.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"

#include <cstdlib>
#include <map>
#include <set>

namespace datacheck
{

namespace
{

const char* const kSoundFolder = "ostrel/data/sound/";

// Tags the code plays by fixed names.
const char* const kFixedTags[] = {
    "simple",   "buildTower", "sellTower",     "buySpot", "upgradeTower", "context_in",
    "context_out", "winSound", "loseSound",    "teleportEnemy", "spell0", "spell1",
    "spell2",   "spell3",     "spell4",
};

// The audio library over SDL's dummy driver: decoding without a device.
class AudioSession
{
public:
    AudioSession()
    {
        // The last argument overwrites a driver already set in the environment. It has to come
        // before audio::Init, because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mStarted = audio::Init();
    }
    ~AudioSession()
    {
        // Free pairs only with an Init that succeeded.
        if (mStarted)
        {
            audio::Free();
        }
    }
    bool IsStarted() const { return mStarted; }

    // The decoded length in frames; 0 when the bytes do not decode.
    uint32_t Decode(const std::string& bytes)
    {
        // Empty input counts as a failed decode, so CheckFile can pass an empty string for a file
        // it could not read and still get 0.
        if (!mStarted || bytes.empty())
        {
            return 0;
        }
        // The sample is freed as soon as it is measured, so no more than one decoded sound is held
        // at a time. The id is not tested here; a failed decode shows as a frame count of 0.
        const audio::SampleId sample = audio::LoadSample(bytes.data(), bytes.size());
        const uint32_t frames = audio::GetSampleFrames(sample);
        audio::FreeSample(sample);
        return frames;
    }

private:
    bool mStarted = false;
};

class SoundChecks
{
public:
    SoundChecks(DataSet& data, Report& report)
        : mData(data), mReport(report), mSounds(data.GetSounds())
    {
    }

    void Run()
    {
        AudioSession audio;
        if (!audio.IsStarted())
        {
            mReport.Error("", 0, "audio", "the audio library does not start; nothing decoded");
            return;
        }
        // Without the sheet the tag and file passes would have nothing to compare with, but the
        // music is still decoded.
        if (mSounds.mFound)
        {
            CheckSheet(audio);
            CheckTags();
            NoteUnusedFiles();
        }
        for (const char* music : kMusic)
        {
            const std::optional<std::string> bytes = mData.Read(music);
            // A track that cannot be read is passed over without an error; only one that is read
            // and does not decode is reported.
            if (!bytes)
            {
                continue;
            }
            if (audio.Decode(*bytes) == 0)
            {
                mReport.Error(music, 0, "music", "does not decode");
            }
            else
            {
                ++mReport.GetCounts().mMusicTracks;
            }
        }
    }

private:
    void CheckSheet(AudioSession& audio)
    {
        CheckSheetBytes(kSoundsFile, mSounds.mBytes, mReport);
        std::set<std::string> tags;
        for (const SoundEntry& entry : mSounds.mEntries)
        {
            if (entry.mComment)
            {
                continue;
            }
            const std::string element = "tag " + entry.mTag;
            if (entry.mWritten.find(' ') != std::string::npos)
            {
                mReport.Error(kSoundsFile, entry.mLine, element,
                              "spaces in the line; the game removes every space");
            }
            // The field count is tested before fields 2 and 3 are read. In a line such as
            // hit;boom;0.5;1 there are 4 fields, field 2 is the volume 0.5 and field 3 the group
            // 1. A faulty line is not dropped: its tag and file are still handled below.
            if (entry.mFieldCount < 4 || entry.mFieldCount > 5 || entry.mTag.empty())
            {
                mReport.Error(kSoundsFile, entry.mLine, element,
                              "a line is tag;file;volume;group");
            }
            else if (!IsNumber(entry.mFields[2]) || !IsInteger(entry.mFields[3]))
            {
                mReport.Error(kSoundsFile, entry.mLine, element,
                              "the volume is not a number or the group not an integer");
            }
            tags.insert(entry.mTag);
            // Tags may share a file. It is checked once, and its errors name the first line that
            // uses it. An empty file name is no error here; RequireTag reports it when the code
            // needs the tag.
            if (!entry.mFile.empty() && mChecked.insert(entry.mFile).second)
            {
                CheckFile(audio, entry, element);
            }
        }
        // Counts distinct tags, so a tag written twice adds one.
        mReport.GetCounts().mSoundTags += int(tags.size());
    }

    // ostrel/data/sound/<file>, found as the engine finds it: the bare name,
    // then .ogg, then .wav.
    void CheckFile(AudioSession& audio, const SoundEntry& entry, const std::string& element)
    {
        const std::string& name = entry.mFile;
        if (!CheckDataPath(mReport, name, kSoundsFile, entry.mLine, element))
        {
            return;
        }
        const std::string bare = kSoundFolder + name;
        // A name written with its extension is reported but not dropped: the search below finds it
        // through the empty extension and decodes it.
        if (EndsWith(name, ".ogg") || EndsWith(name, ".wav"))
        {
            mReport.Error(kSoundsFile, entry.mLine, element,
                          "the file " + Quoted(name) + " is written with its extension");
        }
        else if (mData.IsFile(bare))
        {
            mReport.Error(kSoundsFile, entry.mLine, element,
                          bare + " has no extension; the engine would take it before " + bare +
                              ".ogg");
            return;
        }
        std::string found;
        for (const char* extension : {"", ".ogg", ".wav"})
        {
            // The first match wins. For the name hit with both hit.ogg and hit.wav present, the
            // .ogg is decoded and the .wav is later noted as unused.
            if (found.empty() && mData.IsFile(bare + extension))
            {
                found = bare + extension;
            }
        }
        if (found.empty())
        {
            mReport.Error(kSoundsFile, entry.mLine, element,
                          "the sound " + bare + ".ogg (or .wav) is missing");
            return;
        }
        // Recorded before decoding, so a broken file gets its decode error and is not also noted
        // as unused.
        mUsedFiles.insert(found);
        if (audio.Decode(mData.Read(found).value_or("")) == 0)
        {
            mReport.Error(found, 0, "sound", "does not decode (or has no length)");
            return;
        }
        ++mReport.GetCounts().mSoundFiles;
    }

    void RequireTag(const std::string& tag, const std::string& file, int line,
                    const std::string& element)
    {
        const SoundEntry* entry = mSounds.Find(tag);
        // A missing tag is reported where it is needed, at the given file and line; a tag without
        // a file is reported at its own line of the sound sheet.
        if (entry == nullptr)
        {
            mReport.Error(file, line, element,
                          "the sound tag " + Quoted(tag) + " is not in " + kSoundsFile);
        }
        else if (entry->mFile.empty())
        {
            mReport.Error(kSoundsFile, entry->mLine, "tag " + tag, "the tag names no file");
        }
    }

    void CheckTags()
    {
        for (const char* tag : kFixedTags)
        {
            RequireTag(tag, kSoundsFile, 0, tag);
        }
        const Sheets& sheets = mData.GetSheets();
        for (const SheetRow& row : sheets.mTowers.mRows)
        {
            // A tower goes without a shot sound only if its strength is exactly -1 and its
            // goldIncome is below 1. Strength -1 with goldIncome 5 still needs the tag.
            if (row.Float("strength") != -1.0f || row.Int("goldIncome") >= 1)
            {
                RequireTag("tower" + std::to_string(row.mId) + "shot", kTowersFile, row.mLine,
                           row.Describe("tower"));
            }
        }
        for (const SheetRow& row : sheets.mAmmo.mRows)
        {
            if (!row.Text("onHit").empty())
            {
                RequireTag("ammo" + std::to_string(row.mId) + "hit", kAmmoFile, row.mLine,
                           row.Describe("ammunition"));
            }
        }
        for (const SheetRow& row : sheets.mUnits.mRows)
        {
            // The hit sound is asked of top-level rows only, the die sound of every row.
            if (row.IsTopLevel())
            {
                RequireTag("enemy" + std::to_string(row.mId) + "hit", kUnitsFile, row.mLine,
                           row.Describe("unit"));
            }
            RequireTag("enemy" + std::to_string(row.mId) + "die", kUnitsFile, row.mLine,
                       row.Describe("unit"));
        }
    }

    void NoteUnusedFiles()
    {
        for (const std::string& path : mData.ListFiles(kSoundFolder))
        {
            if (mUsedFiles.count(path) == 0)
            {
                mReport.Note(path, 0, "sound", "no tag of " + std::string(kSoundsFile) + " uses it");
            }
        }
    }

    DataSet& mData;
    Report& mReport;
    const SoundsFile& mSounds;
    // Holds names as the sheet writes them, while mUsedFiles holds full paths with the extension
    // that was found, so the two sets cannot stand in for each other.
    std::set<std::string> mChecked;
    std::set<std::string> mUsedFiles;
};

} // namespace

void CheckSounds(DataSet& data, Report& report)
{
    SoundChecks(data, report).Run();
}

std::vector<std::string> FixedSoundTags()
{
    // The same table CheckTags goes through, so callers get the tags that are really required.
    return std::vector<std::string>(std::begin(kFixedTags), std::end(kFixedTags));
}

} // namespace datacheck
