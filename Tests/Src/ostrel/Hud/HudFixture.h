#pragma once

#include "Platform/Audio/Audio.h"
#include "Platform/Audio/FakeDevice.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"
#include "Tests/Src/ostrel/Fakes/RecordingFont.h"
#include "Tests/Src/ostrel/Fakes/RecordingScreenRect.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test
{

// HUD windows over a temporary data root: pictures through the fake device,
// the board's six fonts as recording fonts, a screen rectangle the test sets,
// the click sound "simple" on the fake audio device and the log captured.
class HudTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        LogText::Capture(&mLog);
        for (const wchar_t* name : {kFontMain32Regular, kFontMain32Bold, kFontMain42Regular,
                                    kFontMain42Bold, kFontMain42Condensed, kFontTitle})
        {
            mFonts[name] = std::make_unique<RecordingFont>();
            mBoard.mFonts[name] = mFonts[name].get();
        }
        mContext.mBoard = &mBoard;
        mContext.mScreen = &mScreen;
        mData.Write("ostrel/data/sound/click.ogg", std::string(64, 'x'));
        mData.Write("ostrel/sounds_sheet.csv", "simple;click;1;0\n");
        audio::UseDevice(&mAudio);
        w7::SoundTags::Instance()->load(L"ostrel/sounds_sheet.csv");
        mAudio.ClearCalls();
    }
    void TearDown() override
    {
        mImages.clear();
        GameDataTest::TearDown();
        audio::Free();
        audio::UseDevice(nullptr);
    }

    RecordingFont& Font(const wchar_t* name) { return *mFonts.at(name); }
    // A picture of that size, kept until the test ends.
    render::Image* MakeImage(int width, int height)
    {
        std::unique_ptr<render::Texture> texture;
        EXPECT_EQ(mRig.mRender.CreateTexture(&texture), PV_OK);
        EXPECT_EQ(texture->CreateDynamic(width, height), PV_OK);
        mImages.push_back(std::make_unique<render::Image>(std::move(texture)));
        return mImages.back().get();
    }
    int ClickSounds() const
    {
        return int(std::count_if(mAudio.Calls().begin(), mAudio.Calls().end(),
                                 [](const std::string& call) { return call.rfind("Play ", 0) == 0; }));
    }
    // Lines of the captured log that hold the text.
    int LogLinesWith(const std::wstring& text) const
    {
        int count = 0;
        for (size_t at = mLog.find(text); at != std::wstring::npos; at = mLog.find(text, at + 1))
        {
            ++count;
        }
        return count;
    }

    std::wstring mLog; // outlives the log, which goes in TearDown
    audio::FakeDevice mAudio;
    std::map<std::wstring, std::unique_ptr<RecordingFont>> mFonts;
    RecordingBoard mBoard;
    RecordingScreenRect mScreen;
    HudContext mContext;
    std::vector<std::unique_ptr<render::Image>> mImages;
};

} // namespace test
