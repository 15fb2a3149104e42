/*
 * Runs the sound system against a fake device whose clock and stream ends are moved by hand, so
 * fades and track changes need neither real time nor real audio. A step first changes the fake
 * device and then dispatches the notifications, and only after that does a test look at tracks,
 * streams and volumes. The recorded device calls show what was loaded, opened or played, and how
 * often. Sound and track names are relative, so the tests work inside a temporary folder that
 * holds the files.
 */
#include "Core/Sound/SoundSystem.h"
#include "Core/File/FileManager.h"
#include "Platform/Audio/FakeDevice.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

class SoundSystemTest : public testing::Test
{
protected:
    // The order matters: the files are in place and the fake device is in use before Instance
    // creates the sound system.
    void SetUp() override
    {
        mPreviousFolder = std::filesystem::current_path();
        for (const char* name : {"fx/click.wav", "music/a.ogg", "music/b.ogg", "music/c.ogg"})
        {
            mData.WriteFile(name, std::string(4000, 'x'));
        }
        std::filesystem::current_path(mData.Path());
        audio::UseDevice(&mFake);
        mSystem = SoundSystem::Instance();
    }

    // Undoes SetUp from the inside out. The sound system goes while the fake device is still in
    // use, then the audio layer is freed, and only then is the fake taken away, since it dies with
    // the fixture. The old working folder comes back before mData is destroyed.
    void TearDown() override
    {
        base::SingletoneBase::DestroyAll();
        audio::Free();
        audio::UseDevice(nullptr);
        std::filesystem::current_path(mPreviousFolder);
    }

    // Moves the clock and hands over what became due, as the frame loop does.
    void Advance(uint64_t milliseconds)
    {
        mFake.AdvanceClock(milliseconds);
        mSystem->DispatchNotifications();
    }

    // The stream played to its end (reported from the mixer's side).
    void EndMusic()
    {
        // The stream is read before the dispatch, because the dispatch may put the next track's
        // stream in its place.
        mFake.EndStream(mSystem->GetMusicStream());
        mSystem->DispatchNotifications();
    }

    // Counts the recorded calls that begin with the prefix. rfind with position 0 can match only
    // at the start of the string, so a prefix such as "Play" also counts longer call names that
    // begin the same way.
    int CountCalls(const std::string& prefix) const
    {
        int count = 0;
        for (const std::string& call : mFake.Calls())
        {
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    test::TempDir mData;
    std::filesystem::path mPreviousFolder;
    audio::FakeDevice mFake;
    SoundSystem* mSystem = nullptr;
};

TEST_F(SoundSystemTest, SoundsOfOneNameShareOneSample)
{
    // The name is given without its extension, yet it finds fx/click.wav; a later test gives the
    // full name.
    std::unique_ptr<Sound> first(mSystem->CreateSound("fx/click"));
    std::unique_ptr<Sound> second(mSystem->CreateSound("fx/click"));
    EXPECT_EQ(CountCalls("LoadSample"), 1);
    EXPECT_NE(first->GetChannel(), 0u);
    EXPECT_NE(first->GetChannel(), second->GetChannel());

    // The sample belongs to both sounds: deleting the first leaves it for the second, and deleting
    // the second frees it.
    first.reset();
    EXPECT_EQ(mFake.SampleCount(), 1u);
    EXPECT_TRUE(second->Play());
    second.reset();
    EXPECT_EQ(mFake.SampleCount(), 0u);
}

TEST_F(SoundSystemTest, MissingSoundPlaysNothing)
{
    std::unique_ptr<Sound> sound(mSystem->CreateSound("fx/none"));
    // A missing file still gives an object, with channel 0, so a caller can use it without a null
    // check.
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetChannel(), 0u);
    EXPECT_FALSE(sound->Play());
}

TEST_F(SoundSystemTest, PlayRestartsAndFadesFollowTheirTime)
{
    std::unique_ptr<Sound> sound(mSystem->CreateSound("fx/click.wav"));
    sound->Play();
    // Forgets the first Play, so the count below covers the second one alone.
    mFake.ClearCalls();
    sound->Play();
    EXPECT_EQ(CountCalls("Play"), 1); // played again from the start
    EXPECT_TRUE(sound->IsPlaying());

    // The fade time is in seconds and the clock in milliseconds: 0.25 s is 250 ms, so after 125 ms
    // the volume is halfway from 1.0 to 0.0.
    sound->SetVolume(0.0f, 0.25f);
    Advance(125);
    EXPECT_NEAR(audio::GetVolume(sound->GetChannel()), 0.5f, 1e-3f);
    Advance(125);
    EXPECT_NEAR(audio::GetVolume(sound->GetChannel()), 0.0f, 1e-3f);

    // A fade time of zero or less sets the volume at once, with no Advance. Setting it back to 0
    // at the end of each round makes sure the second round cannot pass on the first one's 0.75.
    for (float fade : {0.0f, -1.0f})
    {
        sound->SetVolume(0.75f, fade);
        EXPECT_FLOAT_EQ(audio::GetVolume(sound->GetChannel()), 0.75f);
        sound->SetVolume(0.0f, 0.0f);
    }
}

TEST_F(SoundSystemTest, SwitchFadesOverOneSecondThenStartsNextAtMusicVolume)
{
    mSystem->SetMusicVolume(0.6f); // no music yet: recorded for the next track
    mSystem->PlayMusic("music/a.ogg");
    audio::ChannelId first = mSystem->GetMusicStream();
    EXPECT_FLOAT_EQ(audio::GetVolume(first), 0.6f);

    mSystem->PlayMusic("music/b.ogg");
    EXPECT_EQ(mSystem->GetCurrentTrack(), "music/a.ogg");
    // Half of the one-second fade brings 0.6 down to 0.3. The old track stays the current one
    // until the fade is over.
    Advance(500);
    EXPECT_NEAR(audio::GetVolume(first), 0.3f, 1e-3f);
    EXPECT_EQ(mSystem->GetMusicStream(), first);
    Advance(500);
    EXPECT_EQ(mSystem->GetCurrentTrack(), "music/b.ogg");
    EXPECT_NE(mSystem->GetMusicStream(), first);
    EXPECT_FLOAT_EQ(audio::GetVolume(mSystem->GetMusicStream()), 0.6f);
    EXPECT_TRUE(audio::IsActive(mSystem->GetMusicStream()));
}

TEST_F(SoundSystemTest, RequestsDuringAFadeKeepOneSwitchToTheLatest)
{
    mSystem->PlayMusic("music/a.ogg");
    mSystem->PlayMusic("music/b.ogg");
    Advance(600);
    mSystem->PlayMusic("music/c.ogg"); // a new full-second slide
    mSystem->PlayMusic("music/a.ogg"); // the fading track: the fade goes on
    EXPECT_EQ(mSystem->GetNextTrack(), "music/c.ogg");
    // 1200 ms have passed since b was asked for, so the first fade would be over, but the request
    // for c began a new second and only 600 ms of it are gone. The next 400 ms complete it.
    Advance(600);
    EXPECT_EQ(mSystem->GetCurrentTrack(), "music/a.ogg");
    Advance(400);
    EXPECT_EQ(mSystem->GetCurrentTrack(), "music/c.ogg");
    EXPECT_EQ(CountCalls("OpenStream"), 2); // b never played
}

TEST_F(SoundSystemTest, PlaylistWrapsAndOneTrackRepeats)
{
    mSystem->SetPlaylist({"music/a.ogg", "music/b.ogg", "music/c.ogg"});
    std::vector<std::string> played = {mSystem->GetCurrentTrack()};
    for (int i = 0; i < 3; ++i)
    {
        EndMusic();
        played.push_back(mSystem->GetCurrentTrack());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"music/a.ogg", "music/b.ogg", "music/c.ogg",
                                                "music/a.ogg"}));

    // The third end brought the list round to a, which is still playing, so the new list has to
    // fade it out first.
    mSystem->SetPlaylist({"music/b.ogg"});
    Advance(1000); // fade from a to b
    ASSERT_EQ(mSystem->GetCurrentTrack(), "music/b.ogg");
    EndMusic();
    EXPECT_EQ(mSystem->GetCurrentTrack(), "music/b.ogg");
    EXPECT_TRUE(audio::IsActive(mSystem->GetMusicStream()));
}

TEST_F(SoundSystemTest, PlayingTrackIsLeftUndisturbedAndSingleTrackEndsSilent)
{
    mSystem->PlayMusic("music/a.ogg");
    audio::ChannelId stream = mSystem->GetMusicStream();
    mFake.ClearCalls();
    mSystem->PlayMusic("music/a.ogg");
    // Asking for the track that is already playing must not reach the device at all.
    EXPECT_TRUE(mFake.Calls().empty());

    EndMusic(); // played once: stays silent
    EXPECT_FALSE(audio::IsActive(stream));
    // The ended stream is kept, and the next request for the same track restarts it under the same
    // id.
    EXPECT_EQ(mSystem->GetMusicStream(), stream);
    mSystem->PlayMusic("music/a.ogg"); // asked for again: from the beginning
    EXPECT_TRUE(audio::IsActive(stream));
}

// A track that played once to its end, then a playlist that starts with it:
// the playlist goes on from there as any other.
TEST_F(SoundSystemTest, APlaylistSetAfterItsTrackEndedKeepsPlaying)
{
    struct Case
    {
        std::vector<std::string> playlist;
        std::vector<std::string> following; // the tracks after each end
    };
    const Case cases[] = {
        {{"music/a.ogg"}, {"music/a.ogg", "music/a.ogg", "music/a.ogg"}},
        {{"music/a.ogg", "music/b.ogg"}, {"music/b.ogg", "music/a.ogg", "music/b.ogg"}},
    };
    for (const Case& c : cases)
    {
        // Clears what the case before left playing, so each case starts from a single track that
        // ends in silence, as the ASSERT below makes sure.
        mSystem->PlayMusic("");
        mSystem->PlayMusic("music/a.ogg");
        EndMusic();
        ASSERT_FALSE(audio::IsActive(mSystem->GetMusicStream()));
        mSystem->SetPlaylist(c.playlist);
        EXPECT_EQ(mSystem->GetCurrentTrack(), "music/a.ogg");
        // Checked without an Advance: the ended track has nothing to fade out, so the playlist
        // starts it again at once.
        EXPECT_TRUE(audio::IsActive(mSystem->GetMusicStream()));
        std::vector<std::string> following;
        for (size_t i = 0; i < c.following.size(); ++i)
        {
            EndMusic();
            following.push_back(mSystem->GetCurrentTrack());
            EXPECT_TRUE(audio::IsActive(mSystem->GetMusicStream())) << i;
        }
        EXPECT_EQ(following, c.following);
    }
}

TEST_F(SoundSystemTest, EmptyNameStopsAtOnceAndMissingTrackCanRecover)
{
    mSystem->PlayMusic("music/a.ogg");
    mSystem->PlayMusic("");
    // No time has passed here, unlike in a switch to another track, which needs a full second.
    EXPECT_EQ(mSystem->GetMusicStream(), 0u);
    EXPECT_EQ(mSystem->GetCurrentTrack(), "");

    mSystem->PlayMusic("music/a.ogg");
    mSystem->PlayMusic("music/missing.ogg");
    Advance(1000); // fades out a, then finds nothing to play
    EXPECT_EQ(mSystem->GetMusicStream(), 0u);
    EXPECT_EQ(mSystem->GetCurrentTrack(), "");
    // The failed switch left no current track, so this request is not taken for the track already
    // playing.
    mSystem->PlayMusic("music/a.ogg"); // the earlier track opens afresh
    EXPECT_NE(mSystem->GetMusicStream(), 0u);
}

TEST_F(SoundSystemTest, PauseAndResumeWholeOutput)
{
    mSystem->PauseAll();
    EXPECT_TRUE(mFake.IsOutputPaused());
    mSystem->ResumeAll();
    EXPECT_FALSE(mFake.IsOutputPaused());
}

} // namespace
