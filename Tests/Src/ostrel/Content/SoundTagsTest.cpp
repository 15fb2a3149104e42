/*
 * Drives the tag-to-sound table and the music call against a fake audio device that records its
 * calls, so playing, volumes and sample lifetimes can be checked without real output. A sheet is
 * written into the data root and loaded; its rows become entries that hold a sound where the file
 * is found, and play looks a tag up and starts that sound's channel. The player's volumes come
 * from a source object set on the table, which has to be unset before a test's local source goes.
 */
#include "Src/ostrel/Content/SoundTags.h"

#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/FakeDevice.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingVolumeSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

const wchar_t* const kSheet = L"ostrel/sounds_sheet.csv";

class SoundTagsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"click", "shot", "boom"})
        {
            // Filler bytes suffice because the samples go to the fake device.
            mData.Write(std::string("ostrel/data/sound/") + name + ".ogg", std::string(64, 'x'));
        }
        mData.Write("ostrel/data/music/main_menu.ogg", std::string(4000, 'x'));
        audio::UseDevice(&mFake);
    }
    void TearDown() override
    {
        // The sounds have to go while the audio layer still runs on the fake device; then the
        // layer is freed, and the pointer to mFake is dropped before that member is destroyed.
        base::SingletoneBase::DestroyAll();
        audio::Free();
        audio::UseDevice(nullptr);
    }

    w7::SoundTags* Load(const std::string& sheet)
    {
        mData.Write("ostrel/sounds_sheet.csv", sheet);
        w7::SoundTags* tags = w7::SoundTags::Instance();
        tags->load(kSheet);
        return tags;
    }

    // Gives 0 for an entry without a sound.
    audio::ChannelId ChannelOf(size_t entry) const
    {
        const auto& entries = w7::SoundTags::Instance()->getEntries();
        return entries.at(entry).mSound != nullptr ? entries.at(entry).mSound->GetChannel() : 0;
    }

    // Compares whole call texts, so Play 1 does not count Play 12.
    int CountCalls(const std::string& call) const
    {
        return int(std::count(mFake.Calls().begin(), mFake.Calls().end(), call));
    }

    test::DataRoot mData;
    audio::FakeDevice mFake;
    std::wstring mLog; // outlives the log, which goes in TearDown
};

TEST_F(SoundTagsTest, ReadsTagsFilesAndCarriedOverColumns)
{
    // Blanks inside a tag are removed too: tower 1shot becomes tower1shot. Columns left out take
    // the values of an earlier row, so that row gets 0.5 and 1 from simple, and the last hit gets
    // 0.25 and 3. The # row and the empty row make no entry, while a row without a file makes one
    // without a sound.
    const w7::SoundTags* tags = Load("simple;click;0.5;1\n"
                                     "tower 1shot ; shot\n"
                                     "#tower2shot;shot;1;2\n"
                                     "\n"
                                     "hit;;0.25;3;unused\n"
                                     "hit;boom\n");
    struct Expected
    {
        std::wstring mTag;
        std::wstring mFile;
        float mVolume;
        int mGroup;
        bool mSound;
    };
    const Expected expected[] = {
        {L"simple", L"click", 0.5f, 1, true},
        {L"tower1shot", L"shot", 0.5f, 1, true},
        {L"hit", L"", 0.25f, 3, false},
        {L"hit", L"boom", 0.25f, 3, true},
    };
    const auto& entries = tags->getEntries();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].mTag, expected[i].mTag) << i;
        EXPECT_EQ(entries[i].mFile, expected[i].mFile) << i;
        EXPECT_FLOAT_EQ(entries[i].mVolume, expected[i].mVolume) << i;
        EXPECT_EQ(entries[i].mGroup, expected[i].mGroup) << i;
        EXPECT_EQ(entries[i].mSound != nullptr, expected[i].mSound) << i;
    }
    // One sample per file: the sounds found their files without extension.
    EXPECT_EQ(mFake.SampleCount(), 3u);
}

TEST_F(SoundTagsTest, PlaysTheFirstEntryOfTheTagThatHasAFile)
{
    // Entry 0 is the hit row without a file, so boom is entry 1 and click entry 2; the # row takes
    // no index.
    w7::SoundTags* tags = Load("hit;;1;0\nhit;boom\nsimple;click\n#simple;shot\n");
    const audio::ChannelId boom = ChannelOf(1);
    const audio::ChannelId click = ChannelOf(2);
    mFake.ClearCalls();

    EXPECT_TRUE(tags->play(L"hit"));
    EXPECT_EQ(CountCalls("Play " + std::to_string(boom)), 1);
    // An unknown tag, a tag from a # row and a tag in another letter case play nothing and report
    // it.
    EXPECT_FALSE(tags->play(L"none"));
    EXPECT_FALSE(tags->play(L"#simple"));
    EXPECT_FALSE(tags->play(L"Simple"));

    // A replay restarts the sound from its beginning.
    EXPECT_TRUE(tags->play(L"simple"));
    EXPECT_TRUE(tags->play(L"simple"));
    EXPECT_EQ(CountCalls("Play " + std::to_string(click)), 2);
}

TEST_F(SoundTagsTest, PlaysAtThePlayersSoundVolumeClamped)
{
    w7::SoundTags* tags = Load("simple;click;0.5;0\n");
    const audio::ChannelId click = ChannelOf(0);

    // Without a source (the progress store is not there yet) at full volume.
    EXPECT_TRUE(tags->play(L"simple"));
    // The sheet's 0.5 does not scale the channel.
    EXPECT_FLOAT_EQ(audio::GetVolume(click), 1.0f);

    test::RecordingVolumeSource volumes;
    tags->setVolumeSource(&volumes);
    // Pairs of the source's volume and the one played: 7 is cut to 1 and -1 raised to 0. NaN fails
    // ordered comparisons, so a plain bounds check would pass it on; it plays at full volume
    // instead.
    const std::pair<float, float> cases[] = {
        {0.4f, 0.4f}, {0.0f, 0.0f}, {7.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 1.0f}};
    for (const auto& [given, played] : cases)
    {
        volumes.mSound = given;
        EXPECT_TRUE(tags->play(L"simple"));
        EXPECT_FLOAT_EQ(audio::GetVolume(click), played) << given;
    }
    // One read per play, so a changed setting counts from the next play on.
    EXPECT_EQ(volumes.mSoundReads, int(std::size(cases)));
    // The table lives until TearDown, the source only to the end of this test.
    tags->setVolumeSource(nullptr);
}

TEST_F(SoundTagsTest, FilesOutsideTheSoundFolderPlayNothing)
{
    // Starts before the load so that messages from it are caught.
    test::LogText::Capture(&mLog);
    // A parent folder, an absolute path, a climb out through a subfolder and a drive prefix. Such
    // rows stay in the table without a sound.
    w7::SoundTags* tags = Load("a;../click\nb;/tmp/click\nc;sub/../../click\nd;C:click\n");
    for (const auto& entry : tags->getEntries())
    {
        EXPECT_EQ(entry.mSound, nullptr) << testing::PrintToString(entry.mFile);
        EXPECT_FALSE(tags->play(entry.mTag));
    }
    EXPECT_EQ(mFake.SampleCount(), 0u);
    EXPECT_NE(mLog.find(L"../click"), std::wstring::npos) << testing::PrintToString(mLog);
}

TEST_F(SoundTagsTest, LoadReplacesTheTableAndAMissingSheetEmptiesIt)
{
    w7::SoundTags* tags = Load("simple;click\n");
    mData.Write("ostrel/other.csv", "boom;boom\n");
    tags->load(L"ostrel/other.csv");
    EXPECT_FALSE(tags->play(L"simple"));
    EXPECT_TRUE(tags->play(L"boom"));

    tags->load(L"ostrel/missing.csv");
    EXPECT_TRUE(tags->getEntries().empty());
    EXPECT_FALSE(tags->play(L"boom"));
    // The replaced sounds let their samples go.
    EXPECT_EQ(mFake.SampleCount(), 0u);
}

TEST_F(SoundTagsTest, MusicPlaysAtThePlayersMusicVolumeClamped)
{
    const std::wstring track = L"ostrel/data/music/main_menu.ogg";
    playMusic(track);
    SoundSystem* sound = SoundSystem::Instance();
    EXPECT_EQ(sound->GetCurrentTrack(), "ostrel/data/music/main_menu.ogg");
    EXPECT_NE(sound->GetMusicStream(), 0u);
    EXPECT_FLOAT_EQ(sound->GetMusicVolume(), 1.0f);

    test::RecordingVolumeSource volumes;
    w7::SoundTags::Instance()->setVolumeSource(&volumes);
    for (const auto& [given, played] : {std::pair{0.3f, 0.3f}, std::pair{2.0f, 1.0f}})
    {
        volumes.mMusic = given;
        // Starting the same track again applies the new volume.
        playMusic(track);
        EXPECT_FLOAT_EQ(sound->GetMusicVolume(), played) << given;
    }
    // A one-track playlist: the track follows itself.
    EXPECT_EQ(sound->GetNextTrack(), "ostrel/data/music/main_menu.ogg");
    w7::SoundTags::Instance()->setVolumeSource(nullptr);
}

TEST_F(SoundTagsTest, SoundsGoBeforeTheSoundSystemAndTheirSamples)
{
    // Made before the table, so that creation order alone would tear the
    // sound system and the resources down first.
    resource::ResourceManager::Instance();
    SoundSystem::Instance();
    Load("simple;click\n");
    const audio::ChannelId click = ChannelOf(0);
    // From here on the log holds teardown calls alone.
    mFake.ClearCalls();

    base::SingletoneBase::DestroyAll();
    const auto& calls = mFake.Calls();
    const auto stop = std::find(calls.begin(), calls.end(), "Stop " + std::to_string(click));
    // Matches by prefix, since the rest of the call's text is not known here.
    const auto freed =
        std::find_if(calls.begin(), calls.end(),
                     [](const std::string& call) { return call.rfind("FreeSample", 0) == 0; });
    // Both must be found first: an end iterator would make the order check below meaningless.
    ASSERT_NE(stop, calls.end()) << mFake.CallLog();
    ASSERT_NE(freed, calls.end()) << mFake.CallLog();
    EXPECT_LT(stop, freed) << mFake.CallLog();
    EXPECT_EQ(mFake.SampleCount(), 0u);
}

} // namespace
